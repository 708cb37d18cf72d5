/*
 * Converts roles to and from the staff column and answers each action check by asking about the
 * station's operator through OperadorEs or SegunOperador.
 */
#include "session/roles.h"

#include "session/estacion.h"
#include "session/sesion.h"

namespace kelba {

namespace rol {

std::optional<Rol> DeColumna(const QVariant& v) {
    // Blank text is tested after trimming, so "  " is no role either; a number held as text, such
    // as "900", reads as kAdministrador.
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return static_cast<Rol>(v.toInt());
}

QVariant ValorColumna(Rol r) { return QVariant(static_cast<qint32>(r)); }

QString Texto(Rol r) { return QString::number(static_cast<qint32>(r)); }

// Any role not listed passes, including numbers the enum does not name.
bool NoAutorizado(Rol r) {
    switch (r) {
    case kMaestroIngles: case kMaestroComputacion: case kMaestroBelleza:
    case kSinAcceso9: case kSinAcceso11: case kSinAcceso13:
        return true;
    default:
        return false;
    }
}

}  // namespace rol

// Pairs the session's employee number and role in the order of Operador's fields.
Operador operadorActual() { return {sesion().lngUsuario, sesion().intPuesto}; }

bool PuedeCorrerMantenimiento(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeEditarNumeroCorto(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeTransferirPersonal(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeRealizarEgresos(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeDarBajaPromocion(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeReimprimirOtrosIngresos(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeExportarTodosExcel(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeVerReporteGlobal(const Estacion& e) { return OperadorEs(e, {rol::kSupervisor, rol::kAdministrador}); }
bool PuedeVerSemanasRecientes(const Estacion& e) {
    // The predicate is true for every role but kCoordinador, unnamed numbers included.
    return SegunOperador(e, [](const Operador& o) { return o.puesto != rol::kCoordinador; });
}
bool PuedeElegirTipoReingreso(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) { return o.puesto != rol::kCoordinador; });
}
bool VeAsistenciaRP(const Estacion& e) { return OperadorEs(e, {rol::kAsistenciaRP}); }

}  // namespace kelba
