/*
 * A fixed table that ties each kind of money save to the test suite whose cases run it with a late
 * commit. The table can be read as a whole, or filtered to the keys of one suite.
 */
#include "support/tipos_tardios.h"

namespace kelba::test {

const QList<TipoEnGrupo>& TiposConCommitTardio() {
    // The function-local static is built on the first call and shared by every later one. Rows of
    // a group sit together here, though the lookup below does not depend on that.
    static const QList<TipoEnGrupo> tabla{
        {"cobro-colegiatura", "VigenciaColegiaturaTest"},
        {"cierre-abonos", "VigenciaColegiaturaTest"},
        {"justificacion-colegiatura", "VigenciaColegiaturaTest"},
        {"cobro-repetido", "VigenciaColegiaturaTest"},
        {"alta-alumno", "VigenciaAltaTest"},
        {"primer-pago", "VigenciaAltaTest"},
        {"pago-arancel", "VigenciaSEPTest"},
        {"justificacion-arancel", "VigenciaSEPTest"},
        {"justificacion-arancel-caja", "VigenciaSEPTest"},
        {"cancelacion-pago-arancel", "VigenciaSEPTest"},
        {"cancelacion-justificacion-arancel", "VigenciaSEPTest"},
        {"cobro-arancel-mitades", "VigenciaMitadesTest"},
        {"cancelacion-recibo", "VigenciaRecibosTest"},
        {"cancelacion-primer-pago", "VigenciaRecibosTest"},
        {"cancelacion-otros-ingresos", "VigenciaRecibosTest"},
        {"marca-factura", "VigenciaRecibosTest"},
        {"entrega-manual", "VigenciaProductosTest"},
        {"entrada-manual", "VigenciaProductosTest"},
        {"deposito-libros", "VigenciaProductosTest"},
        {"venta-productos", "VigenciaProductosTest"},
        {"entrada-producto", "VigenciaProductosTest"},
        {"cambio-semana-pagada", "VigenciaCorreccionesTest"},
        {"reingreso", "VigenciaReingresoTest"},
        {"venta-estudio", "VigenciaOtrosIngresosTest"},
        {"cobro-otros-ingresos", "VigenciaOtrosIngresosTest"},
        {"deposito-otros-ingresos", "VigenciaOtrosIngresosTest"},
    };
    return tabla;
}

QStringList ClavesDelGrupo(const QString& grupo) {
    QStringList claves;
    for (const TipoEnGrupo& t : TiposConCommitTardio())
        if (grupo == QLatin1String(t.grupo)) claves << QString::fromLatin1(t.clave);
    return claves;
}

}  // namespace kelba::test
