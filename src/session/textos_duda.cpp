#include "session/textos_duda.h"

#include "platform/db/db.h"
#include "platform/db/marks.h"

#include <utility>

namespace kelba::dudas {

namespace {

QString conMayuscula(QString s) {
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

// "el recibo", "el recibo y el pase".
QString enumerar(QStringList n) {
    if (n.size() <= 1) return n.value(0);
    const QString ultimo = n.takeLast();
    return n.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultimo;
}

QString conFolio(const QString& folio) {
    return folio.isEmpty() ? QString() : QStringLiteral(", con el folio %1,").arg(folio);
}

}  // namespace

QString TextoEnDuda(const QString& que, const QString& folio, const QStringList& papeles) {
    // A folio that comes with the commit is not known before it is found.
    const QString conElFolio = folio.contains(QLatin1String("%1"))
                                   ? QStringLiteral(", cuyo folio se sabrá cuando se sepa si se grabó,")
                               : folio.isEmpty() ? QStringLiteral(",")
                                                 : QStringLiteral(", que llevaría el folio %1 si se grabó,").arg(folio);
    QString dicho = QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba %1%2 y no se pudo revisar "
                               "si se grabó: todavía no se sabe. Antes de grabar cualquier otra cosa en esta estación se "
                               "revisará en el servidor y se te dirá; si lo repites aquí, se revisa primero y no queda "
                               "dos veces.")
                    .arg(que, conElFolio);
    if (!papeles.isEmpty())
        dicho += (papeles.size() > 1 ? QStringLiteral(" %1 no se imprimieron: se imprimirán cuando se sepa que se grabó.")
                                 : QStringLiteral(" %1 no se imprimió: se imprimirá cuando se sepa que se grabó."))
                 .arg(conMayuscula(enumerar(papeles)));
    return dicho;
}

QString TextoGrabada(const QString& que, const QString& folio, const QStringList& papeles, const QString& sinPapel) {
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: sí se "
                               "grabó%2 y no se vuelve a grabar.")
                    .arg(que, folio.isEmpty() ? QStringLiteral(",") : conFolio(folio));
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
    if (!papeles.isEmpty())
        dicho += (papeles.size() > 1 ? QStringLiteral(" No se imprimen %1: ya no valen.") : QStringLiteral(" No se imprime %1: ya no vale."))
                 .arg(enumerar(papeles));
    return dicho;
}

QString TextoNoGrabada(const QString& que, const QString& repetir) {
    QString dicho = QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no está, no "
                               "se grabó.")
                    .arg(que);
    // A doubt kept by an older program may not say what to do.
    if (!repetir.trimmed().isEmpty()) dicho += QLatin1Char(' ') + conMayuscula(repetir.trimmed()) + QLatin1Char('.');
    return dicho;
}

QString TextoYaNoSeRevisa(const QString& que, const QString& folio, int dias, const QDate& fecha) {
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
    if (!otra.isEmpty()) dicho += QStringLiteral(" Hasta saberlo no se graba nada más en esta estación: no se grabó %1.").arg(otra);
    return dicho + QStringLiteral(" Avisa al administrador del sistema.");
}

QString TextoOcupada(const QString& que, const QString& quien, const QString& otra) {
    return QStringLiteral("%1 lo está grabando o revisando %2; hasta que termine no se graba %3. Intenta de nuevo en un "
                          "momento.")
        .arg(conMayuscula(que), quien, otra);
}

QString TextoEnOtraVentana(const QString& que, const QString& otra) {
    return QStringLiteral("%1 quedó en duda en otra ventana de este programa, que sigue abierta: esa ventana dirá si se "
                          "grabó. Hasta saberlo no se graba %2. Vuelve a esa ventana, o ciérrala e intenta de nuevo.")
        .arg(conMayuscula(que), otra);
}

QString TextoRevisadaEnOtraParte(const QString& que, bool grabada, const QString& folio, const QStringList& papeles) {
    if (!grabada)
        return QStringLiteral("%1, que había quedado en duda aquí al perderse la conexión, ya se revisó en el servidor desde "
                              "otro programa de esta estación: no se grabó.")
            .arg(conMayuscula(que));
    QString dicho = QStringLiteral("%1, que había quedado en duda aquí al perderse la conexión, ya se revisó en el servidor "
                                   "desde otro programa de esta estación: sí se grabó%2 y no se vuelve a grabar.")
                        .arg(conMayuscula(que), folio.isEmpty() ? QString() : QStringLiteral(", con el folio %1,").arg(folio));
    if (!papeles.isEmpty())
        dicho += (papeles.size() > 1 ? QStringLiteral(" %1 se imprimieron entonces.") : QStringLiteral(" %1 se imprimió entonces."))
                     .arg(conMayuscula(enumerar(papeles)));
    return dicho;
}

QString TextoRehecha(const QString& que, const QString& folio) {
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda al perderse la conexión: no se grabó "
                          "entonces, pero ya se hizo después, con el folio %2. No lo vuelvas a hacer.")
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

QString TextoCarpetaSinCandado(const QString& razon, const QString& obra) {
    return QStringLiteral("No se pudo revisar el diario de las grabaciones de esta estación: %1. Hasta corregirlo no se "
                          "graba nada en esta estación: no se grabó %2. Avisa al administrador del sistema.")
        .arg(razon, obra);
}

QString ConNoSeGrabo(const QString& motivo, const QString& obra, bool aparte) {
    return motivo + (aparte ? QStringLiteral("\n\n") : QStringLiteral(" ")) + QStringLiteral("No se grabó %1.").arg(obra);
}

QString TextoNoSeGraboAhora(const QString& obra, bool releer) {
    return releer ? QStringLiteral("No se grabó ahora %1: revisa lo que se muestra ahora y vuelve a pedirlo si todavía "
                                   "hace falta.")
                        .arg(obra)
                  : QStringLiteral("No se grabó ahora %1: vuelve a pedirlo si todavía hace falta.").arg(obra);
}

QString ConAparte(const QString& veredicto, const QString& aparte) {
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
    for (const auto& [servidor, base] : cambios) t.replace(servidor, base);
    return t;
}

QString SegunLaBase(const db::Connection& c, const QString& palabras) { return SegunLaBase(c.hasServer(), palabras); }

QString SegunLaBase(bool conServidor, const QString& palabras) {
    return conServidor ? palabras : EnLaBaseDeDatos(palabras);
}

QString PorCierre(const QString& palabras) {
    QString t = palabras;
    return t.replace(QStringLiteral("al perderse la conexión"),
                     QStringLiteral("al cerrarse el programa antes de saberse si se grabó"));
}

QString TextoSeImprimeCopia(const QStringList& papeles) {
    return QStringLiteral("%1 pudo haberse impreso antes de que se cerrara el programa: se imprime ahora marcado como "
                          "copia.")
        .arg(conMayuscula(enumerar(papeles)));
}

QString TextoNoSeQuito(const QString& razon, bool dicha) {
    if (!dicha)
        return QStringLiteral("%1 Lo que pasó con esa grabación ya quedó anotado en el servidor: si el programa vuelve a "
                              "mencionarla, no la repitas.")
            .arg(razon);
    return QStringLiteral("%1 Ya se dijo lo que pasó con esa grabación: si el programa vuelve a mencionarla, no la repitas.")
        .arg(razon);
}

QString TextoEsLaMismaVenta(const QString& que, const QString& folio, const QString& resumen) {
    const QString cual = resumen.isEmpty() ? QString() : QStringLiteral(" Esa venta se grabó %1.").arg(resumen);
    // Asked after a restart, and also where another program of the station
    // or another window rang it: no word of how it was left.
    return QStringLiteral("Se revisó en el servidor %1, que había quedado en duda: sí se grabó, con el folio %2, y tiene "
                          "lo mismo que esta venta.%3\n\n¿Es esta "
                          "la misma venta? Sí: no se vuelve a grabar ni a cobrar. No: es de otro cliente, y se graba "
                          "como suya.")
        .arg(que, folio, cual);
}

QString TextoMismaVentaNoSeGraboAhora(const QString& folio) {
    return QStringLiteral("No se grabó nada ahora ni se cobró: la venta que estaba en pantalla se tomó por la del folio "
                          "%1, que ya estaba grabada. Si es de otro cliente, vuelve a capturarla y grábala: se grabará "
                          "como suya.")
        .arg(folio);
}

}  // namespace kelba::dudas
