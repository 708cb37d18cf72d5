#include "tuition/procedimientos_cobros.h"

#include "server/procedimientos.h"
#include "session/estacion.h"
#include "tuition/cobros.h"

#include <algorithm>

namespace kelba::tuition {

namespace {

const QString kStatus = QStringLiteral("Status");
const QString kFolio = QStringLiteral("Folio");

// An optional whole-number input; `porOmision` when absent or empty.
std::optional<int> entero(const server::Parametros& p, const QString& nombre, std::optional<int> porOmision = {}) {
    if (!p.contiene(nombre)) return porOmision;
    const QString texto = p.valor(nombre).toString().trimmed();
    if (texto.isEmpty()) return porOmision;
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The caller's window (cashier::Obra::ventana): 0 when absent or empty (no
// window: the program's own save); nullopt when it is no number.
std::optional<quint64> ventanaDe(const server::Parametros& p) {
    if (!p.contiene(QStringLiteral("Ventana"))) return 0;
    const QString texto = p.valor(QStringLiteral("Ventana")).toString().trimmed();
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const quint64 n = texto.toULongLong(&ok);
    return ok ? std::optional<quint64>(n) : std::nullopt;
}

void salida(server::Parametros& p, const QString& nombre, const QVariant& valor) {
    if (p.contiene(nombre))
        p.asignar(nombre, valor);
    else
        p.agregar({nombre, server::adVarChar, 0, server::adParamOutput, valor});
}

// A refusal before anything is asked of the server: said as every refusal
// of the save is (its reason, then the command's own warning).
void rechazar(server::Parametros& p, const QString& texto) {
    salida(p, kStatus, texto);
    salida(p, QStringLiteral("Rechazo"), true);
}

void spCreateViewCobrosHead(db::Connection& c, server::Parametros& p) {
    VacacionesCabecera vac;
    vac.anio = entero(p, QStringLiteral("AnioVacaciones"), 0).value_or(0);
    vac.numSemVac = entero(p, QStringLiteral("NumSemVac"), 2).value_or(2);
    salida(p, QStringLiteral("Filas"),
           QVariant::fromValue(CabeceraCobros(c, p.valor(QStringLiteral("Credencial")).toString(), vac)));
}

void spCreateTmpCobros(db::Connection&, server::Parametros& p) {
    salida(p, QStringLiteral("Filas"), QVariant::fromValue(QList<FilaCobro>{}));
}

void spSaveCobros(db::Connection& c, server::Parametros& p) {
    salida(p, kFolio, QVariant());
    const std::optional<int> plantel = entero(p, QStringLiteral("Plantel"));
    const std::optional<int> tipo = entero(p, QStringLiteral("Tipo"));
    if (!plantel || *plantel < 0) {
        rechazar(p, QStringLiteral("El plantel '%1' no es válido; no se grabó el cobro.")
                        .arg(p.valor(QStringLiteral("Plantel")).toString().trimmed()));
        return;
    }
    if (!tipo) {
        rechazar(p, QStringLiteral("El tipo de folio '%1' no es válido; no se grabó el cobro.")
                        .arg(p.valor(QStringLiteral("Tipo")).toString().trimmed()));
        return;
    }
    const std::optional<quint64> ventana = ventanaDe(p);
    if (!ventana) {
        rechazar(p, QStringLiteral("La identidad de ventana '%1' no es válida; no se grabó el cobro.")
                        .arg(p.valor(QStringLiteral("Ventana")).toString().trimmed()));
        return;
    }
    // No rows given is a charge without weeks, refused by the save.
    const QList<FilaCobro> filas = p.contiene(QStringLiteral("Filas"))
                                       ? p.valor(QStringLiteral("Filas")).value<QList<FilaCobro>>()
                                       : QList<FilaCobro>{};
    std::optional<CierreAbonos> cierre;
    if (p.contiene(QStringLiteral("CerrarAbonos"))) {
        const QString cod = p.valor(QStringLiteral("CerrarAbonos")).toString().trimmed().toUpper();
        if (cod == codigo::ABOC || cod == codigo::AVAC)
            cierre = CierreAbonos{cod};
        else if (!cod.isEmpty()) {
            rechazar(p, QStringLiteral("El código de abono '%1' no es válido; no se grabó el cobro.").arg(cod));
            return;
        }
    }
    // A charge is money: its own transaction, through the one call that
    // settles what a lost answer left on this station first.
    const QString cred = filas.isEmpty() ? QString() : filas.first().bdcred;
    // An instalment: its rows of an instalment's code, or the closing of the open ones.
    const bool abono = cierre || std::any_of(filas.begin(), filas.end(), [](const FilaCobro& f) {
                           const QString cod = f.bdcome.trimmed().toUpper();
                           return cod == codigo::ABOC || cod == codigo::AVAC;
                       });
    const cashier::Desenlace<CobroGrabado> d = cashier::GrabarObra(
        c, estacionActual(),
        {.tipo = kObraCobroColegiatura,
         .sujeto = cashier::SujetoAlumno(cred),
         .trabajo = TrabajoCobro(filas),
         .trabajoTexto = TextoTrabajoCobro(filas, false, abono),
         .ventana = *ventana},
        [&](db::SaveTx& t) { return GrabarCobros(t, *plantel, *tipo, filas, cierre); });
    if (d.grabada() || (d.yaGrabada() && d.valor)) {
        salida(p, kFolio, d.valor->folio);
        salida(p, kStatus, QStringLiteral("OK"));
        return;
    }
    salida(p, kStatus, cashier::TextoDeFalla(d));
    salida(p, QStringLiteral("Rechazo"), bool(d.negativa<CobroRechazado>() || d.negativa<cashier::PagoRechazado>()));
    salida(p, QStringLiteral("Dicho"), cashier::YaSeDijo(d) || d.yaGrabada() || d.releer());
}

}  // namespace

void registrarProcedimientosCobros() {
    server::registrarProcedimiento(QStringLiteral("sp_CreateViewCobrosHead"), spCreateViewCobrosHead);
    server::registrarProcedimiento(QStringLiteral("sp_CreateTmpCobros"), spCreateTmpCobros);
    server::registrarProcedimiento(QStringLiteral("sp_SaveCobros"), spSaveCobros, server::Transaccion::Propia);
}

}  // namespace kelba::tuition
