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

void imprimirPapeles(const DudaGuardada& d) {
    for (const PapelEnDuda& p : d.papeles) {
        const print::Document documento = p.documento;
        EnviarTrasGrabar(QStringLiteral("Se grabó %1").arg(d.duda.what), p.nombre, [&] {
            const std::shared_ptr<print::Device> dispositivo = print::currentDevice();
            if (!dispositivo) throw print::PrinterNotReady();
            dispositivo->send(documento);
        });
    }
}

// A verdict is news; one that asks the operator to act again is a warning.
void avisar(const QString& texto, ui::Icon icono = ui::Icon::Information) {
    ui::MsgBox(texto, ui::Buttons::Ok, icono, QStringLiteral("Aviso"));
}

enum class Veredicto { Esta, NoEsta, SinServidor };

// One look for a kept doubt, through the link the station uses now (which may
// be another way to the same database than the one that went down).
Veredicto revisar(db::Connection& c, const DudaGuardada& d, QList<db::StatementResult>* hallado) {
    try {
        const auto filas = db::settleDoubt(d.duda, c.isOpen() ? &c.settings() : nullptr);
        if (!filas) return Veredicto::NoEsta;
        if (hallado) *hallado = *filas;
        return Veredicto::Esta;
    } catch (const db::DbError& e) {
        if (e.commitInDoubt()) return Veredicto::SinServidor;
        throw;
    }
}

}  // namespace

Sujeto SujetoAlumno(const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    return {QStringLiteral("alumno ") + cred, QStringLiteral("del alumno ") + cred};
}

namespace detalle {

Antes SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o) {
    Antes antes;
    for (const DudaGuardada& d : dudas::DeEstacion(e.pc)) {
        const bool misma = d.obra == o.tipo.clave && d.sujeto == o.sujeto.clave;
        QList<db::StatementResult> hallado;
        switch (revisar(c, d, &hallado)) {
        case Veredicto::SinServidor:
            antes.que = Antes::Negada;
            antes.palabras = dudas::TextoSinServidor(
                d.duda.what, misma ? QString() : o.tipo.nombre + QLatin1Char(' ') + o.sujeto.texto);
            return antes;
        case Veredicto::Esta:
            avisar(dudas::TextoGrabada(d.duda.what, nombres(d.papeles)));
            imprimirPapeles(d);
            if (misma) {
                antes.que = Antes::YaGrabada;
                if (d.duda.result) antes.resultado = d.duda.result(hallado);
            }
            break;
        case Veredicto::NoEsta:
            // The same work not there is saved now: its save says the rest,
            // after what the window asked to say of the earlier one.
            if (!misma) avisar(dudas::TextoNoGrabada(d.duda.what, d.repetir), ui::Icon::Exclamation);
            else if (!o.siNoEstaba.isEmpty()) avisar(dudas::TextoNoGrabada(d.duda.what, o.siNoEstaba), ui::Icon::Exclamation);
            break;
        }
        dudas::Quitar(d.duda.mark);
        if (antes.que == Antes::YaGrabada) return antes;
    }
    return antes;
}

Falla TrasFalla(const Estacion& e, const Obra& o, const std::exception& ex) {
    Falla f;
    if (const auto* n = dynamic_cast<const Negativa*>(&ex)) {
        f.palabras = n->texto();
        return f;
    }
    const auto* db = dynamic_cast<const db::DbError*>(&ex);
    if (db && db->commitInDoubt() && db->doubt) {
        DudaGuardada d;
        d.estacion = e.pc;
        d.obra = o.tipo.clave;
        d.sujeto = o.sujeto.clave;
        d.repetir = o.tipo.repetir;
        d.cuando = QDateTime::currentDateTime();
        d.duda = *db->doubt;
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent()) d.papeles << PapelEnDuda{p.nombre, p.impresora->document()};
        const QString noGuardada = dudas::Guardar(d);
        f.fin = Fin::EnDuda;
        f.palabras = dudas::TextoEnDuda(d.duda.what, nombres(d.papeles));
        if (!noGuardada.isEmpty())
            f.palabras += QStringLiteral(" (No se pudo guardar esta duda en el equipo: %1. Si se cierra el programa, "
                                         "revisa tú esta grabación.)")
                              .arg(noGuardada);
        return f;
    }
    f.dichas = YaAvisada(ex);
    f.palabras = TextoFallaGrabacion(o.noSeGrabo, ex);
    return f;
}

}  // namespace detalle

void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo) {
    if (fin == Fin::Grabada || fin == Fin::YaGrabada || dichas) return;
    ui::MsgBox(palabras, ui::Buttons::Ok, icono, titulo);
    ui::SetPointer(ui::Pointer::Default);
}

void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e) {
    for (const DudaGuardada& d : dudas::DeEstacion(e.pc)) {
        switch (revisar(c, d, nullptr)) {
        case Veredicto::SinServidor:
            continue;  // said at the next save, which it holds back
        case Veredicto::Esta:
            avisar(dudas::TextoGrabada(d.duda.what, nombres(d.papeles)));
            imprimirPapeles(d);
            break;
        case Veredicto::NoEsta:
            avisar(dudas::TextoNoGrabada(d.duda.what, d.repetir), ui::Icon::Exclamation);
            break;
        }
        dudas::Quitar(d.duda.mark);
    }
}

}  // namespace kelba::cashier
