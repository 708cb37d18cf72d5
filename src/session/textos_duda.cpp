/*
 * Builds the Spanish sentences told to the operator about money saves whose outcome was in doubt,
 * with one function per verdict or situation, each filling a fixed template through QString::arg.
 * Small helpers join document names into one phrase, choose singular or plural verbs, and add the
 * folio clause. EnLaBaseDeDatos, SegunLaBase and PorCierre rewrite a finished sentence by literal
 * substring replacement, so they only act on the exact phrases the templates use, such as "el
 * servidor" and "al perderse la conexión". Rewording a template can therefore stop those rewrites
 * without any error.
 */
#include "session/textos_duda.h"

#include "platform/db/db.h"
#include "platform/db/marks.h"

#include <QRegularExpression>
#include <utility>

namespace kelba::dudas {

namespace {

QString conMayuscula(QString s) {
    // Only the first character is upper-cased: "el recibo" becomes "El recibo", and an empty
    // string comes back as is.
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// "el recibo", "el recibo y el pase".
QString enumerar(QStringList n) {
    // An empty list gives an empty string, and a single name comes back unchanged. n is a copy, so
    // takeLast does not touch the caller's list. For example, ["el recibo","el pase","la nota"]
    // gives "el recibo, el pase y la nota".
    if (n.size() <= 1) return n.value(0);
    const QString ultimo = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

// Whether the papers named are several ("el recibo y el pase", "los recibos").
bool varios(const QStringList& papeles) {
    // An empty list counts as singular, because value(0) is then an empty string.
    return papeles.size() > 1 || papeles.value(0).startsWith(QLatin1String("los ")) ||
           papeles.value(0).startsWith(QLatin1String("las "));
}

// "su recibo y su pase", "sus recibos": the papers as the customer's own.
QString suyos(const QStringList& papeles) {
    QStringList s;
    for (const QString& p : papeles) {
        // The first word is treated as an article only when the space is not at position 0. "el
        // recibo" gives blanco 2 and becomes "su" + " recibo"; "los recibos" becomes "sus
        // recibos"; a name with no article, such as "recibo", is kept as written.
        const qsizetype blanco = p.indexOf(QLatin1Char(' '));
        const QString articulo = blanco > 0 ? p.left(blanco) : QString();
        const bool plural = articulo == QLatin1String("los") || articulo == QLatin1String("las");
        const bool conArticulo = plural || articulo == QLatin1String("el") || articulo == QLatin1String("la");
        s << (conArticulo ? (plural ? QStringLiteral("sus") : QStringLiteral("su")) + p.mid(blanco) : p);
    }
    return enumerar(s);
}

QString conFolio(const QString& folio) {
    // The clause carries its own commas. Callers pass a bare "," instead when the folio is empty,
    // so the sentence keeps its pause.
    return folio.isEmpty() ? QString() : QStringLiteral(", con el folio %1,").arg(folio);
}

}  // namespace

// There are three folio cases: a folio still holding "%1" (assigned only at commit), no folio, or
// a known one. For example, "12" gives ", que llevaría el folio 12 si se grabó,".
QString TextoEnDuda(const QString& que, const QString& folio, const QStringList& papeles, bool preguntaAlRepetir) {
    // A folio that comes with the commit is not known before it is found.
    const QString conElFolio = folio.contains(QLatin1String("%1"))
                                   ? QStringLiteral(", cuyo folio se sabrá cuando se sepa si se grabó,")
                               : folio.isEmpty() ? QStringLiteral(",")
                                                 : QStringLiteral(", que llevaría el folio %1 si se grabó,").arg(folio);
    // While this program runs it alone tells it: another program of the
    // station passes it by.
    QString dicho = QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba %1%2 y no se pudo revisar "
                                   "si se grabó: todavía no se sabe. Antes de grabar cualquier otra cosa aquí, este "
                                   "programa lo revisará en el servidor y te lo dirá; %3")
                        .arg(que, conElFolio,
                             preguntaAlRepetir ? QStringLiteral("si lo repites aquí, primero se revisa y, si ya estaba "
                                                                "grabado, se te pregunta antes de cobrarlo otra vez.")
                                               : QStringLiteral("si lo repites aquí, se revisa primero y no queda dos "
                                                                "veces."));
    // The papers open a sentence of their own, capitalized, with the verb number chosen by varios:
    // ["los recibos"] takes "no se imprimieron".
    if (!papeles.isEmpty())
        dicho += (varios(papeles) ? QStringLiteral(" %1 no se imprimieron: se imprimirán cuando se sepa que se grabó.")
                                 : QStringLiteral(" %1 no se imprimió: se imprimirá cuando se sepa que se grabó."))
                 .arg(conMayuscula(enumerar(papeles)));
    return dicho;
}

QString TextoGrabada(const QString& que, const QString& folio, const QStringList& papeles, const QString& sinPapel) {
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó%2 y no se vuelve a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
    // Papers take precedence over sinPapel. A "%1" in sinPapel is filled with the folio; otherwise
    // sinPapel is appended verbatim after one space.
    if (!papeles.isEmpty())
        dicho += QStringLiteral(" Se imprime ahora %1.").arg(enumerar(papeles));
    else if (!sinPapel.isEmpty())
        dicho += QLatin1Char(' ') + (sinPapel.contains(QLatin1String("%1")) ? sinPapel.arg(folio) : sinPapel);
    return dicho;
}

QString TextoGrabadaCancelada(const QString& que, const QString& folio, const QStringList& papeles) {
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó%2 pero después se canceló, y no se vuelve a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
    // A cancelled save names its papers as no longer valid, with the verb number taken from
    // varios.
    if (!papeles.isEmpty())
        dicho += (varios(papeles) ? QStringLiteral(" No se imprimen %1: ya no valen.") : QStringLiteral(" No se imprime %1: ya no vale."))
                 .arg(enumerar(papeles));
    return dicho;
}

QString TextoGrabadaQuitada(const QString& que, const QString& folio, const QStringList& papeles) {
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                                   "grabó%2 pero ya no está en los libros: se quitó o se corrigió después, fuera del "
                                   "programa. No se vuelve a grabar; revisa con el administrador del sistema qué se "
                                   "cambió antes de volver a hacerlo.")
                        .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
    // Here the papers are only said not to be printed, with no reason added, because the sentence
    // before already sends the operator to the administrator.
    if (!papeles.isEmpty())
        dicho += (varios(papeles) ? QStringLiteral(" No se imprimen %1.") : QStringLiteral(" No se imprime %1."))
                     .arg(enumerar(papeles));
    return dicho;
}

QString TextoImporteCorregido(const QString& antes, const QString& ahora, const QStringList& papeles) {
    QString dicho = QStringLiteral("Después se corrigió en el servidor, fuera del programa: se grabó por %1 y ahora es por "
                                   "%2; vale lo del servidor.")
                        .arg(antes, ahora);
    // antes is the amount as it was written, and it is also the amount the printed papers carry.
    if (!papeles.isEmpty())
        dicho += (varios(papeles) ? QStringLiteral(" %1 se imprimen como se grabaron entonces, por %2.")
                                  : QStringLiteral(" %1 se imprime como se grabó entonces, por %2."))
                     .arg(conMayuscula(enumerar(papeles)), antes);
    return dicho;
}

QString TextoNoGrabada(const QString& que, const QString& repetir) {
    // repetir is trimmed, capitalized and closed with a period: "cóbralo de nuevo" adds " Cóbralo
    // de nuevo.", while a blank value adds nothing.
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no está, no "
                               "se grabó.")
                    .arg(que);
    // A doubt kept by an older program may not say what to do.
    if (!repetir.trimmed().isEmpty()) dicho += QLatin1Char(' ') + conMayuscula(repetir.trimmed()) + QLatin1Char('.');
    return dicho;
}

QString TextoYaNoSeRevisa(const QString& que, const QString& folio, int dias, const QDate& fecha) {
    // Chained single-argument arg calls fill %1..%5 in turn. The date is written dd/MM/yyyy, and
    // the number of days is db::kMarksKeptDays. A folio that is empty or still holds "%1" leaves
    // out the bracketed folio clause.
    return QStringLiteral("%1 quedó en duda al perderse la conexión hace %2 días, el %3, y ya no se puede revisar desde el "
                          "programa si se grabó: el servidor guarda %4 días lo que lo diría. Revísalo a mano en el "
                          "servidor, en el corte de ese día%5, antes de volver a grabarlo.")
        .arg(conMayuscula(que))
        .arg(dias)
        .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(db::kMarksKeptDays)
        .arg(folio.isEmpty() || folio.contains(QLatin1String("%1")) ? QString()
                                                                     : QStringLiteral(" (con el folio %1, si se grabó)").arg(folio));
}

QString TextoSinServidor(const QString& que, const QString& otra) {
    QString dicho = QStringLiteral("Todavía no se puede revisar en el servidor si se grabó %1, que había quedado en duda al "
                               "perderse la conexión.")
                    .arg(que);
    // A non-empty otra names the other work that was blocked as well; without it, the message only
    // says the same work was not repeated.
    if (!otra.isEmpty())
        dicho += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    else
        dicho += QStringLiteral(" No se volvió a grabar.");
    return dicho + QStringLiteral(" Intenta de nuevo cuando haya conexión con el servidor.");
}

QString TextoSinPrueba(const QString& que, const QString& otra) {
    QString dicho = QStringLiteral("Todavía no se sabe si se grabó %1, que había quedado en duda al perderse la conexión: "
                                   "el servidor todavía tiene abierta la sesión que la mandó, y mientras siga abierta "
                                   "podría grabarse.")
                        .arg(que);
    // The branching is the same as in TextoSinServidor; only the cause and the closing advice
    // differ.
    if (!otra.isEmpty())
        dicho += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    else
        dicho += QStringLiteral(" No se volvió a grabar.");
    return dicho + QStringLiteral(" Intenta de nuevo en unos momentos.");
}

QString TextoGrabadaConFalla(const QString& que, const QString& folio, const QString& causa, const QStringList& papeles) {
    QString dicho = QStringLiteral("Se grabó %1%2 pero después falló algo: %3. Ya está grabado: no lo vuelvas a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio), causa);
    if (!papeles.isEmpty()) dicho += QStringLiteral(" Se imprime ahora %1.").arg(enumerar(papeles));
    return dicho;
}

QString TextoNuncaEnviada(const QString& que, const QString& repetir) {
    // Its statements may have reached the server, or not; its COMMIT never
    // left: nothing of it was recorded either way.
    QString dicho = QStringLiteral("%1 quedó a medias al cerrarse el programa, antes de confirmarse: no se grabó.")
                    .arg(conMayuscula(que));
    if (!repetir.trimmed().isEmpty()) dicho += QLatin1Char(' ') + conMayuscula(repetir.trimmed()) + QLatin1Char('.');
    return dicho;
}

QString TextoFechaAdelantada(const QString& que, const QString& folio, const QDate& fecha) {
    // The folio clause follows the same rule as in TextoYaNoSeRevisa, but here all three values go
    // in through one multi-argument arg call.
    return QStringLiteral("%1 quedó en duda al perderse la conexión con la fecha del %2, posterior a la de hoy (el reloj "
                          "del equipo estaba adelantado), y no se puede saber desde el programa si se grabó. Revísalo a "
                          "mano en el servidor, en el corte de los días en que se hizo%3, antes de volver a grabarlo.")
        .arg(conMayuscula(que), fecha.toString(QStringLiteral("dd/MM/yyyy")),
             folio.isEmpty() || folio.contains(QLatin1String("%1")) ? QString()
                                                                    : QStringLiteral(" (con el folio %1, si se grabó)").arg(folio));
}

QString TextoRevisionRechazada(const QString& que, const QString& rechazo, const QString& otra) {
    QString dicho = QStringLiteral("No se pudo revisar en el servidor si se grabó %1, que había quedado en duda al perderse la "
                               "conexión: el servidor rechazó la revisión (%2).")
                    .arg(que, rechazo);
    // Unlike the two functions above, an empty otra adds nothing before the advice to call the
    // administrator.
    if (!otra.isEmpty()) dicho += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    return dicho + QStringLiteral(" Avisa al administrador del sistema.");
}

QString TextoOcupada(const QString& que, const QString& quien, const QString& otra) {
    return QStringLiteral("%1 lo está grabando o revisando %2; hasta que termine no se graba %3. Intenta de nuevo en un "
                          "momento.")
        .arg(conMayuscula(que), quien, otra);
}

QString TextoEnOtroPrograma(const QString& que, const QString& quien, const QString& otra) {
    return QStringLiteral("%1 quedó en duda en %2, que sigue abierto: ese programa dirá si se grabó. Hasta saberlo no se "
                          "graba %3. Vuelve a ese programa, o ciérralo e intenta de nuevo.")
        .arg(conMayuscula(que), quien, otra);
}

QString TextoEnOtraVentana(const QString& que, const QString& otra) {
    return QStringLiteral("%1 quedó en duda en otra ventana de este programa, que sigue abierta: esa ventana dirá si se "
                          "grabó. Hasta saberlo no se graba %2. Vuelve a esa ventana, o ciérrala e intenta de nuevo.")
        .arg(conMayuscula(que), otra);
}

QString TextoRevisadaEnOtraParte(const QString& que, bool grabada, const QString& folio, const QStringList& papeles) {
    // A save found not recorded ignores folio and papeles. When it was recorded, an empty folio
    // adds nothing here instead of the bare "," used elsewhere, because the sentence runs straight
    // on to "y no se vuelve a grabar".
    if (!grabada)
        return QStringLiteral("%1, que había quedado en duda aquí al perderse la conexión, ya se revisó en el servidor desde "
                              "otro programa de esta estación: no se grabó.")
            .arg(conMayuscula(que));
    QString dicho = QStringLiteral("%1, que había quedado en duda aquí al perderse la conexión, ya se revisó en el servidor "
                                   "desde otro programa de esta estación: sí se grabó%2 y no se vuelve a grabar.")
                        .arg(conMayuscula(que), folio.isEmpty() ? QString() : QStringLiteral(", con el folio %1,").arg(folio));
    if (!papeles.isEmpty())
        dicho += (varios(papeles) ? QStringLiteral(" %1 se imprimieron entonces.") : QStringLiteral(" %1 se imprimió entonces."))
                     .arg(conMayuscula(enumerar(papeles)));
    return dicho;
}

QString TextoRehecha(const QString& que, const QString& folio) {
    // folio here is the folio of the later save that did the work, not the folio the doubtful save
    // would have taken.
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no se grabó "
                          "entonces, pero ya se hizo después, con el folio %2. No lo vuelvas a hacer. El efectivo que "
                          "se recibió entonces no está en ningún libro: devuélvelo.")
        .arg(que, folio);
}

QString TextoEnLosLibrosConSuFolio(const QString& que, const QString& folio) {
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: está grabado "
                          "con el folio %2, el que llevaría, aunque el servidor no tiene la marca que guardó esta "
                          "estación; vale lo del servidor y no se vuelve a hacer.")
        .arg(que, folio);
}

QString TextoDesacuerdo(const QString& enElDiario, const QString& enElServidor) {
    return QStringLiteral("El diario de esta estación decía «%1», pero en el servidor está grabado «%2»: vale lo del "
                          "servidor, y así se dijo.")
        .arg(enElDiario, enElServidor);
}

// razon and obra are inserted as given; the text itself says that nothing is recorded at the
// station until the journal can be checked.
QString TextoCarpetaSinCandado(const QString& razon, const QString& obra) {
    return QStringLiteral("No se pudo revisar el diario de las grabaciones de esta estación: %1. Hasta corregirlo no se "
                          "graba nada en esta estación: no se grabó %2. Avisa al administrador del sistema.")
        .arg(razon, obra);
}

QString ConNoSeGrabo(const QString& motivo, const QString& obra, bool aparte) {
    // With aparte, the motive and "No se grabó …" are separated by a blank line; without it, by
    // one space.
    return motivo + (aparte ? QStringLiteral("\n\n") : QStringLiteral(" ")) + QStringLiteral("No se grabó %1.").arg(obra);
}

QString TextoNoSeGraboAhora(const QString& obra, bool releer) {
    // releer only changes the advice, telling the operator to look at the screen again before
    // asking anew.
    return releer ? QStringLiteral("No se grabó ahora %1: revisa lo que se muestra ahora y vuelve a pedirlo si todavía "
                                   "hace falta.")
                        .arg(obra)
                  : QStringLiteral("No se grabó ahora %1: vuelve a pedirlo si todavía hace falta.").arg(obra);
}

QString TextoAhoraSeGrabaLaDeOtroCliente(const QString& venta) {
    return QStringLiteral("Ahora se graba %1 que está en pantalla, de otro cliente.").arg(venta);
}

QString TextoAhoraSeGrabaOtroDeposito() { return QStringLiteral("Ahora se graba aparte el depósito que está en pantalla."); }

QString ConAparte(const QString& veredicto, const QString& aparte) {
    // An empty aparte returns the verdict unchanged, with no trailing blank line.
    return aparte.isEmpty() ? veredicto : veredicto + QStringLiteral("\n\n") + aparte;
}

QString EnLaBaseDeDatos(const QString& palabras) {
    // Longest first: "del servidor" before the "el servidor" inside it.
    static const std::pair<QLatin1String, QLatin1String> cambios[] = {
        {QLatin1String("del servidor"), QLatin1String("de la base de datos")},
        {QLatin1String("al servidor"), QLatin1String("a la base de datos")},
        {QLatin1String("El servidor"), QLatin1String("La base de datos")},
        {QLatin1String("el servidor"), QLatin1String("la base de datos")},
    };
    QString t = palabras;
    // Each pattern is replaced everywhere, case-sensitively, in array order. Had "el servidor"
    // gone first, "del servidor" would have become "dla base de datos".
    for (const auto& [servidor, base] : cambios) t.replace(servidor, base);
    return t;
}

// Delegates on c.hasServer(): true keeps the words, and false rewrites them through
// EnLaBaseDeDatos.
QString SegunLaBase(const db::Connection& c, const QString& palabras) { return SegunLaBase(c.hasServer(), palabras); }

QString SegunLaBase(bool conServidor, const QString& palabras) {
    return conServidor ? palabras : EnLaBaseDeDatos(palabras);
}

QString PorCierre(const QString& palabras, bool respondida) {
    QString t = palabras;
    // A program that knew its answer (recorded) and closed before its papers
    // went out left no doubt of it: what is said is what it knew.
    if (respondida)
        return t.replace(QStringLiteral("en duda aquí al perderse la conexión"),
                         QStringLiteral("pendiente aquí al cerrarse el programa justo después de grabarse"))
            .replace(QStringLiteral("en duda al perderse la conexión"),
                     QStringLiteral("pendiente al cerrarse el programa justo después de grabarse"));
    // Every "al perderse la conexión" becomes the closing-program cause; a text without that
    // phrase comes back unchanged.
    return t.replace(QStringLiteral("al perderse la conexión"),
                     QStringLiteral("al cerrarse el programa antes de saberse si se grabó"));
}

QString MarcaCopia(const QString& cajero) {
    // A blank cashier name gives kMarcaCopia alone; otherwise the trimmed name follows an em dash,
    // as in "COPIA — cobró <cajero>".
    return cajero.trimmed().isEmpty() ? kMarcaCopia : QStringLiteral("%1 — cobró %2").arg(kMarcaCopia, cajero.trimmed());
}

// For example, ["el recibo"] gives "El recibo pudo haberse impreso … esta copia es su recibo.".
// Several papers turn every verb, and "estas copias", to plural.
QString TextoSeImprimeCopia(const QStringList& papeles) {
    // Nobody knows whether they came out then: the copies may be the customer's only papers.
    return (varios(papeles) ? QStringLiteral("%1 pudieron haberse impreso antes de que se cerrara el programa: se "
                                             "imprimen ahora marcados como copia; si no salieron entonces, estas "
                                             "copias son %2.")
                            : QStringLiteral("%1 pudo haberse impreso antes de que se cerrara el programa: se imprime "
                                             "ahora marcado como copia; si no salió entonces, esta copia es %2."))
        .arg(conMayuscula(enumerar(papeles)), suyos(papeles));
}

QString TextoNoSeQuito(const QString& razon, bool dicha) {
    // razon comes first, followed by one space. dicha chooses between the verdict having been told
    // and its being only recorded on the server.
    if (!dicha)
        return QStringLiteral("%1 Lo que pasó con esa grabación ya quedó anotado en el servidor: si el programa vuelve a "
                              "mencionarla, no la repitas.")
            .arg(razon);
    return QStringLiteral("%1 Ya se dijo lo que pasó con esa grabación: si el programa vuelve a mencionarla, no la repitas.")
        .arg(razon);
}

QString TextoEsLaMismaVenta(const QString& que, const QString& folio, const QString& resumen) {
    // A non-empty resumen is added as its own sentence, before the blank line that opens the
    // yes/no question.
    const QString cual = resumen.isEmpty() ? QString() : QStringLiteral(" Esa venta se grabó %1.").arg(resumen);
    // Asked after a restart, and also where another program of the station
    // rang it: no word of a restart. The question is the verdict, told once
    // with its cause (PorCierre where its program closed before it knew it).
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se grabó, "
                          "con el folio %2, y tiene lo mismo que esta venta.%3\n\n¿Es esta "
                          "la misma venta? Sí: no se vuelve a grabar ni a cobrar. No: es de otro cliente, y se graba "
                          "como suya.")
        .arg(que, folio, cual);
}

QString TextoEsElMismoDeposito(const QString& que, const QString& folio, const QString& resumen) {
    // The deposit version lists the fields compared, and its "No" answer records a separate
    // deposit rather than another customer's sale.
    const QString cual = resumen.isEmpty() ? QString() : QStringLiteral(" Ese depósito se grabó %1.").arg(resumen);
    // The question is the verdict, told once with its cause, as a sale's.
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se grabó, "
                          "con el folio %2, y tiene lo mismo que este depósito (plantel, fecha, importe y descripción).%3\n\n¿Es este el mismo "
                          "depósito? Sí: no se vuelve a grabar. No: es otro depósito, y se graba aparte.")
        .arg(que, folio, cual);
}

QString TextoSeImprimeAhora(const QString& folio, const QStringList& papeles, const QString& sinPapel) {
    // With no papers the result is sinPapel, with "%1" filled by the folio, and it may be empty.
    // With papers, the folio is named only when it is known.
    if (papeles.isEmpty()) return sinPapel.contains(QLatin1String("%1")) ? sinPapel.arg(folio) : sinPapel;
    return folio.isEmpty() ? QStringLiteral("Se imprime ahora %1.").arg(enumerar(papeles))
                           : QStringLiteral("Se imprime ahora %1 del folio %2.").arg(enumerar(papeles), folio);
}

QString TextoGrabadaAntes(const QString& que, const QString& folio, const QString& cuando) {
    // The pieces are joined with commas: "el pago", "12" and "a las 10:42" give "el pago, con el
    // folio 12, a las 10:42". An empty folio or cuando is left out.
    QString t = que;
    if (!folio.isEmpty()) t += QStringLiteral(", con el folio %1").arg(folio);
    if (!cuando.isEmpty()) t += QStringLiteral(", ") + cuando;
    return t;
}

QString TextoCobrarAdemas(const QStringList& grabadas, const QString& ahora) {
    // Several earlier charges are joined with "; y " into one list after "Ya se grabó".
    return QStringLiteral("Ya se grabó %1. ¿Cobrar además %2?\n\nSí: se cobra también. No: no se graba ni se cobra nada "
                          "ahora.")
        .arg(grabadas.join(QStringLiteral("; y ")), ahora);
}

QString TextoNoSeCobroAdemas(const QString& ahora) {
    // The verb agrees with what is named: "No se cobraron las semanas …".
    static const QRegularExpression plural(QStringLiteral("^(los|las|unos|unas)\\s"));
    // The pattern is anchored at the start, is case-sensitive and needs whitespace after the
    // article, so "las semanas" is plural while "la semana" and "Las semanas" are singular. The
    // static pattern is compiled only once.
    return (plural.match(ahora).hasMatch() ? QStringLiteral("No se cobraron %1: no se grabó nada.")
                                           : QStringLiteral("No se cobró %1: no se grabó nada."))
        .arg(ahora);
}

QString TextoNoSeRevisoDicho(const QString& razon, const QString& ahora) {
    return QStringLiteral("No se pudo revisar en el servidor lo que esta estación ya dijo grabado antes de cobrar %1 "
                          "(%2). No se cobró nada ahora; intenta de nuevo cuando haya conexión con el servidor.")
        .arg(ahora, razon);
}

QString TextoMismaVentaNoSeGraboAhora(const QString& folio) {
    return QStringLiteral("No se grabó nada ahora ni se cobró: la venta que estaba en pantalla se tomó por la del folio "
                          "%1, que ya estaba grabada. Si es de otro cliente, vuelve a capturarla y grábala: se grabará "
                          "como suya.")
        .arg(folio);
}

QString TextoMismoDepositoNoSeGraboAhora(const QString& folio) {
    return QStringLiteral("No se grabó nada ahora: el depósito que estaba en pantalla se tomó por el del folio %1, que ya "
                          "estaba grabado. Si es otro depósito, vuelve a capturarlo y grábalo: se grabará aparte.")
        .arg(folio);
}

}  // namespace kelba::dudas
