#include "cashier/grabar_obra.h"

#include "cashier/envio.h"
#include "core/negativa.h"
#include "platform/print/print.h"
#include "session/dataaccess.h"
#include "session/dudas_guardadas.h"

#include <QDateTime>

namespace kelba::cashier {

namespace {

QStringList nombres(const QList<PapelEnDuda>& papeles) {
    QStringList n;
    for (const PapelEnDuda& p : papeles) n << p.nombre;
    return n;
}

void enviar(const QString& que, const PapelEnDuda& p) {
    const print::Document documento = p.documento;
    EnviarTrasGrabar(QStringLiteral("Se grabó %1").arg(que), p.nombre, [&] {
        const std::shared_ptr<print::Device> dispositivo = print::currentDevice();
        if (!dispositivo) throw print::PrinterNotReady();
        dispositivo->send(documento);
    });
}

// A verdict is news; one that asks the operator to act again is a warning.
void avisar(const QString& texto, ui::Icon icono = ui::Icon::Information) {
    ui::MsgBox(texto, ui::Buttons::Ok, icono, QStringLiteral("Aviso"));
}

// What the server holds of a kept doubt's work now.
enum class Veredicto {
    Esta,        // recorded, and it still stands
    Cancelada,   // recorded, and its receipt cancelled since
    NoEsta,      // not recorded
    NoSeSabe,    // its mark not found, but kept longer than the server keeps marks
    SinServidor, // the server out of reach
};
struct Revision {
    Veredicto veredicto = Veredicto::SinServidor;
    QList<db::StatementResult> hallado;
    QString folio;  // as recorded, its mark's value put in
    int dias = 0;   // since it was kept
};

// One look for a kept doubt, through the link the station uses now (which may
// be another way to the same database than the one that went down).
Revision revisar(db::Connection& c, const DudaGuardada& d) {
    Revision r;
    db::Settled s;
    try {
        s = db::settleDoubt(d.duda, c.isOpen() ? &c.settings() : nullptr);
    } catch (const db::DbError& e) {
        if (e.commitInDoubt()) return r;
        throw;
    }
    if (s.recorded) {
        r.veredicto = s.stands ? Veredicto::Esta : Veredicto::Cancelada;
        r.hallado = s.rows;
        r.folio = s.folio;
        return r;
    }
    // Not found: unrecorded only while the server still keeps the marks of
    // its days. Its age by the workstation's clock, which kept it, and by the
    // server's date, whichever is longer; a doubt without a date is old.
    const QDateTime ahora = QDateTime::currentDateTime();
    r.dias = d.cuando.isValid() ? int(std::max(d.cuando.daysTo(ahora), d.cuando.date().daysTo(s.serverDate)))
                                : db::kMarksKeptDays;
    r.veredicto = r.dias >= db::kMarksKeptDays - 1 ? Veredicto::NoSeSabe : Veredicto::NoEsta;
    return r;
}

// The verdict of a kept doubt in its own words, said once, its documents
// printed when it is there and still stands; `tras` is added to its words.
void decir(const DudaGuardada& d, const Revision& r, const QString& repetir, bool conPapel, const QString& tras = {}) {
    const auto con = [&](QString t) { return tras.isEmpty() ? t : t + QLatin1Char(' ') + tras; };
    switch (r.veredicto) {
    case Veredicto::Esta:
        avisar(con(dudas::TextoGrabada(d.duda.what, r.folio, nombres(d.papeles), conPapel ? QString() : d.sinPapel)));
        for (const PapelEnDuda& p : d.papeles)
            enviar(r.folio.isEmpty() ? d.duda.what : QStringLiteral("%1 con el folio %2").arg(d.duda.what, r.folio), p);
        return;
    case Veredicto::Cancelada:
        avisar(con(dudas::TextoGrabadaCancelada(d.duda.what, r.folio, nombres(d.papeles))), ui::Icon::Exclamation);
        return;
    case Veredicto::NoEsta:
        avisar(con(dudas::TextoNoGrabada(d.duda.what, repetir)), ui::Icon::Exclamation);
        return;
    case Veredicto::NoSeSabe:
        avisar(con(dudas::TextoYaNoSeRevisa(d.duda.what, d.duda.folio, r.dias, d.cuando.date())), ui::Icon::Exclamation);
        return;
    case Veredicto::SinServidor:
        return;
    }
}

QString obraDe(const Obra& o) { return o.tipo.nombre + QLatin1Char(' ') + o.sujeto.texto; }

}  // namespace

Sujeto SujetoAlumno(const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    return {QStringLiteral("alumno ") + cred, QStringLiteral("del alumno ") + cred};
}

namespace detalle {

Antes SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o, bool conTrabajo) {
    Antes antes;
    const dudas::Lectura lectura = dudas::Leer(e.pc);
    // A file of doubts that could not be read: said once, before anything is written.
    if (const std::optional<dudas::Apartado>& a = lectura.apartado) {
        if (a->bloquea) {
            antes.que = Antes::Negada;
            antes.palabras = a->texto + QStringLiteral(" No se grabó %1.").arg(obraDe(o));
            return antes;
        }
        avisar(a->texto, ui::Icon::Exclamation);
    }
    bool releer = false;
    for (const DudaGuardada& d : lectura.dudas) {
        const bool mismoSujeto = d.sujeto == o.sujeto.clave;
        const bool misma =
            conTrabajo && mismoSujeto && d.obra == o.tipo.clave && d.trabajoConocido && d.trabajo == o.trabajo;
        const Revision r = revisar(c, d);
        if (r.veredicto == Veredicto::SinServidor) {
            antes.que = Antes::Negada;
            antes.palabras = dudas::TextoSinServidor(d.duda.what, misma ? QString() : obraDe(o));
            return antes;
        }
        // Only the program that takes it out of the station's file says it.
        switch (dudas::Tomar(d.duda.mark)) {
        case dudas::Toma::YaNoEsta:
            continue;
        case dudas::Toma::Ocupado:
            antes.que = Antes::Negada;
            antes.palabras = QStringLiteral("Otro programa de esta estación está revisando las grabaciones que quedaron "
                                            "en duda; no se grabó %1. Intenta de nuevo en un momento.")
                                 .arg(obraDe(o));
            return antes;
        case dudas::Toma::Tomada:
            break;
        }
        const bool encontrada = r.veredicto == Veredicto::Esta;
        if (misma && encontrada) {
            // The same work: the window goes on as after it, its paper printed
            // now or, without one, by the window from that save's result.
            decir(d, r, d.repetir, bool(d.duda.result));
            antes.que = Antes::YaGrabada;
            if (d.duda.result) antes.resultado = d.duda.result(r.hallado);
            return antes;
        }
        if (misma && r.veredicto == Veredicto::NoEsta) {
            // Saved now: its save says the rest, after what the window asked
            // to say of the earlier one.
            if (!o.siNoEstaba.isEmpty()) decir(d, r, o.siNoEstaba, false);
            continue;
        }
        // What the window read of the subject no longer holds: it reads him
        // again, and nothing of this work is written or charged now.
        const bool aReleer = misma || (mismoSujeto && o.leeAlSujeto && r.veredicto != Veredicto::NoEsta);
        QString tras;
        if (aReleer && o.leeAlSujeto)
            tras = QStringLiteral("No se grabó %1: revisa lo que se muestra ahora y vuelve a pedirlo si todavía hace falta.")
                       .arg(obraDe(o));
        else if (aReleer)
            tras = QStringLiteral("No se grabó %1: vuelve a pedirlo si todavía hace falta.").arg(obraDe(o));
        decir(d, r, d.repetir, false, tras);
        releer = releer || aReleer;
    }
    if (releer) antes.que = Antes::Releer;
    return antes;
}

Falla TrasFalla(const Estacion& e, const Obra& o, const std::exception& ex) {
    Falla f;
    if (const auto* n = dynamic_cast<const Negativa*>(&ex)) {
        f.palabras = n->texto();
        return f;
    }
    if (const auto* hecho = dynamic_cast<const db::FailedAfterCommit*>(&ex)) {
        // Committed with its mark: recorded, whatever failed after it. Its
        // documents were drawn before the commit and are good.
        QString causa;
        try {
            std::rethrow_exception(hecho->cause);
        } catch (const std::exception& x) {
            causa = TextoError(x);
        } catch (...) {
            causa = QStringLiteral("un error desconocido");
        }
        QStringList papeles;
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent()) papeles << p.nombre;
        // A folio that came with the commit's flight is not known here.
        const QString folio = hecho->folio().contains(QLatin1String("%1")) ? QString() : hecho->folio();
        avisar(dudas::TextoGrabadaConFalla(hecho->work(), folio, causa, papeles), ui::Icon::Exclamation);
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent())
                enviar(folio.isEmpty() ? hecho->work() : QStringLiteral("%1 con el folio %2").arg(hecho->work(), folio),
                       PapelEnDuda{p.nombre, p.impresora->document()});
        f.fin = Fin::YaGrabada;
        f.dichas = true;
        return f;
    }
    const auto* db = dynamic_cast<const db::DbError*>(&ex);
    if (db && db->commitInDoubt() && db->doubt) {
        DudaGuardada d;
        d.estacion = e.pc;
        d.obra = o.tipo.clave;
        d.sujeto = o.sujeto.clave;
        d.trabajo = o.trabajo;
        d.repetir = o.tipo.repetir;
        d.sinPapel = o.sinPapel;
        d.cuando = QDateTime::currentDateTime();
        d.duda = *db->doubt;
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent()) d.papeles << PapelEnDuda{p.nombre, p.impresora->document()};
        const QString noGuardada = dudas::Guardar(d);
        f.fin = Fin::EnDuda;
        f.palabras = dudas::TextoEnDuda(d.duda.what, d.duda.folio.contains(QLatin1String("%1")) ? QString() : d.duda.folio,
                                        nombres(d.papeles));
        if (!noGuardada.isEmpty())
            f.palabras += QStringLiteral(" (No se pudo guardar esta duda en el equipo: %1. Si se cierra el programa, "
                                         "revisa tú esta grabación.)")
                              .arg(noGuardada);
        return f;
    }
    f.dichas = YaAvisada(ex);
    f.palabras = TextoFallaGrabacion(o.noSeGrabo, ex);
    if (!o.tras.isEmpty()) f.palabras += QLatin1Char('\n') + o.tras;
    return f;
}

}  // namespace detalle

void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo) {
    if (fin == Fin::Grabada || fin == Fin::YaGrabada || fin == Fin::Releer || fin == Fin::Desistida || dichas) return;
    ui::MsgBox(palabras, ui::Buttons::Ok, icono, titulo);
    ui::SetPointer(ui::Pointer::Default);
}

TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o) {
    detalle::Antes a;
    try {
        a = detalle::SaldarAntes(c, e, o, false);
    } catch (const std::exception& ex) {
        const detalle::Falla f = detalle::TrasFalla(e, o, ex);
        MostrarPalabras(Fin::NoGrabada, f.palabras, f.dichas, ui::Icon::Critical, QStringLiteral("¡Error!"));
        return TrasLasDudas::Detener;
    }
    switch (a.que) {
    case detalle::Antes::Grabar:
        return TrasLasDudas::Seguir;
    case detalle::Antes::Negada:
        MostrarPalabras(Fin::NoGrabada, a.palabras, false, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return TrasLasDudas::Detener;
    case detalle::Antes::YaGrabada:
    case detalle::Antes::Releer:
        break;
    }
    return TrasLasDudas::Releer;
}

void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e) {
    const dudas::Lectura lectura = dudas::Leer(e.pc);
    if (lectura.apartado) avisar(lectura.apartado->texto, ui::Icon::Exclamation);
    for (const DudaGuardada& d : lectura.dudas) {
        const Revision r = revisar(c, d);
        if (r.veredicto == Veredicto::SinServidor) continue;  // said at the next save, which it holds back
        if (dudas::Tomar(d.duda.mark) != dudas::Toma::Tomada) continue;
        decir(d, r, d.repetir, false);
    }
}

}  // namespace kelba::cashier
