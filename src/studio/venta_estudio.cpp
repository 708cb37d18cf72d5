#include "studio/venta_estudio.h"

#include "core/money.h"
#include "server/folios.h"
#include "core/numeros.h"

#include <QStringList>

namespace kelba::studio {

const std::array<ServicioEstudio, 10>& serviciosEstudio() {
    static const std::array<ServicioEstudio, 10> s{{
        {"SSCommand9", "Paquete novia $2,500", "Paquete Novia", 2500},
        {"SSCommand4", "Paquete quinceañera $2,500", "Paquete Quinceañera", 2500},
        {"SSCommand1", "Pestañas Mink Clásicas $800", "Pestañas Mink Clásicas", 800},
        {"cbo2c", "Maquillaje con bases normales $800", "Maquillaje con Bases Normales", 800},
        {"SSCommand2", "Pestañas Mink Volumen $1,000", "Pestañas Mink Volumen", 1000},
        {"cbo1cAbo", "Maquillaje de larga duración $1,000", "Maquillaje de LArga Duración", 1000},
        {"SSCommand5", "Pestañas Mink Mega Volumen $1,200", "Pestañas Mink Mega Volumen", 1200},
        {"cbo1AVac", "Maquillaje con aerografo $1,200", "Maquillaje con Aerógrafo", 1200},
        {"cbo1C", "Retoque de pestañas $400", "Retoque de Pestañas", 400},
        {"cbo1V", "Otro Concepto e Importe", nullptr, 0},
    }};
    return s;
}

qint64 TotalCarrito(const QList<LineaCarrito>& lineas) {
    qint64 t = 0;
    for (const auto& l : lineas) t += l.importe;
    return t;
}

void AgregarLineaCarrito(db::Connection& c, qint32 plantel, const QString& concepto, qint64 importe) {
    c.exec(QStringLiteral("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) VALUES (?, ?, ?, 0)"),
           {concepto.isNull() ? QStringLiteral("") : concepto, Money::centavos(importe).decimal(), plantel});
}

namespace {

QList<LineaCarrito> lineasDe(const db::Recordset& r) {
    QList<LineaCarrito> out;
    for (int i = 0; i < r.recordCount(); ++i) {
        LineaCarrito l;
        l.id = r.value(i, 0).toLongLong();
        l.concepto = r.value(i, 1).toString();
        l.importe = db::centavosFromVariant(r.value(i, 2));
        out << l;
    }
    return out;
}

QString marcas(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

}  // namespace

QList<LineaCarrito> LeerCarrito(db::Connection& c, qint32 plantel) {
    return lineasDe(c.query(QStringLiteral("SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon "
                                           "WHERE GRABADO = 0 AND PLANTELID = ? ORDER BY ID"),
                            {plantel}));
}

void LimpiarCarrito(db::Connection& c, qint32 plantel) {
    c.exec(QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = ?"), {plantel});
}

bool CambiarImporteLinea(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada, qint64 importe) {
    return c.exec(QStringLiteral("UPDATE OtrosIngresosSalon SET IMPORTE = ? WHERE ID = ? AND PLANTELID = ? "
                                 "AND GRABADO = 0 AND IMPORTE = ? AND CONCEPTO = ?"),
                  {Money::centavos(importe).decimal(), mostrada.id, plantel, Money::centavos(mostrada.importe).decimal(),
                   mostrada.concepto}) == 1;
}

bool BorrarLineaCarrito(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada) {
    return c.exec(QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE ID = ? AND PLANTELID = ? AND GRABADO = 0 "
                                 "AND IMPORTE = ? AND CONCEPTO = ?"),
                  {mostrada.id, plantel, Money::centavos(mostrada.importe).decimal(), mostrada.concepto}) == 1;
}

qint64 GrabarVentaEstudio(db::Connection& c, const VentaEstudio& v, const std::function<void(qint64)>& dentro) {
    if (v.lineas.isEmpty()) throw VentaRechazada(QStringLiteral("No hay líneas que grabar en el carrito."));
    db::Transaction tx(c);
    const qint64 folio = server::siguienteFolio(c, v.plantel, server::columnaFolioTipo(v.tipoFolio));

    // The lines this window charged, locked and read again: a cart shared by
    // the campus may have changed since the window showed it.
    QVariantList ids;
    for (const auto& l : v.lineas) ids << l.id;
    QVariantList filtro{v.plantel};
    filtro << ids;
    const QList<LineaCarrito> actuales =
        lineasDe(c.query(QStringLiteral("SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon "
                                        "WHERE GRABADO = 0 AND PLANTELID = ? AND ID IN (%1) ORDER BY ID%2")
                             .arg(marcas(ids.size()), c.forUpdate()),
                         filtro));
    bool iguales = actuales.size() == v.lineas.size();
    for (const auto& l : v.lineas) iguales = iguales && actuales.contains(l);
    if (!iguales)
        throw VentaRechazada(QStringLiteral(
            "El carrito cambió en otra estación desde que se mostró (una línea fue modificada, borrada o ya se "
            "grabó). No se grabó el movimiento; revisa las líneas y vuelve a grabar."));

    const QString cliente = v.cliente.trimmed();
    const QString hora = v.hora.toString(QStringLiteral("HH:mm:ss"));
    QStringList filas;
    QVariantList valores;
    for (const auto& l : v.lineas) {
        filas << QStringLiteral("(?,?,?,?,'N/A',?,?,?,?,?,?,?,'','','','',?)");
        valores << folio << v.fecha << hora << v.semana << Money::centavos(l.importe).decimal() << v.usuario << v.pc
                << l.concepto << v.turno << v.plantel << cliente << v.tipoFolio;
    }
    c.exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, "
                          "UsuarioCobro, PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, "
                          "TelefonoLibre, RFCLibre, CiudadyEstadoLibre, Tipo) VALUES ") +
               filas.join(QLatin1Char(',')),
           valores);
    const int marcadas = c.exec(QStringLiteral("UPDATE OtrosIngresosSalon SET GRABADO = 1 "
                                               "WHERE GRABADO = 0 AND PLANTELID = ? AND ID IN (%1)")
                                    .arg(marcas(ids.size())),
                                filtro);
    if (marcadas != v.lineas.size())
        throw VentaRechazada(QStringLiteral("El carrito cambió en otra estación mientras se grababa. "
                                            "No se grabó el movimiento."));
    if (dentro) dentro(folio);
    tx.commit();
    return folio;
}

QString TextoConLetraEstudio(const QString& total) {
    // An empty total box reads as zero.
    const QString t = total.trimmed();
    return ImporteConLetra(t.isEmpty() ? QStringLiteral("0") : t);
}

}  // namespace kelba::studio
