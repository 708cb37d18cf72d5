// The other-income rows as each studio writer leaves them, column by column:
// the writers share one column list, so a column a writer has nothing for
// must still hold what the table gives it (NULL, or Estatus 'C'), and an
// empty text must stay empty, not NULL.
#include "otros_ingresos_fixture.h"
#include "studio/otros_ingresos.h"
#include "studio/otros_ingresos_tabla.h"
#include "studio/venta_estudio.h"
#include "support/columnas_nulas.h"
#include "support/grabar.h"

#include <functional>

using namespace kelba;
using namespace kelba::studio;

class OtrosIngresosTablaTest : public test::OtrosIngresosBase {
protected:
    // The NULL columns of the table's only row.
    QStringList columnasNulas() {
        const db::Recordset r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
        EXPECT_EQ(r.recordCount(), 1);
        return test::ColumnasNulas(r);
    }
    // A charge to a named person with every free text filled in.
    MovimientoOtroIngreso cargoConDatos() {
        MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 12345, QStringLiteral("Constancia"));
        m.nombre = QStringLiteral("ANA");
        m.direccion = QStringLiteral("CALLE 5");
        m.telefono = QStringLiteral("33-1234");
        m.rfc = QStringLiteral("ONJ800101AB1");
        m.ciudad = QStringLiteral("ZAPOPAN");
        return m;
    }
};
KELBA_DB_TEST_SUITE(OtrosIngresosTablaTest);

TEST_P(OtrosIngresosTablaTest, EachWriterLeavesTheColumnsItHasNothingForAsTheTableGivesThem) {
    const struct Caso {
        const char* nombre;
        std::function<void()> graba;
        QStringList nulas;  // in lower case, sorted
        QString estatus;
        QString vacias;     // the free-text columns that hold an empty text
    } casos[] = {
        {"cobro a nombre de una persona", [this] { grabar(cargoConDatos()); },
         {QStringLiteral("descripcion"), QStringLiteral("pagocubierto"), QStringLiteral("tipo"),
          QStringLiteral("tipomovimiento")},
         QStringLiteral("C"),
         {}},
        {"deposito",
         [this] {
             MovimientoOtroIngreso m = movimiento(1, QStringLiteral("0"), 900000, QStringLiteral("banco"), true);
             m.nombre = m.direccion = m.telefono = m.rfc = m.ciudad = QStringLiteral("-");
             grabar(m);
         },
         {QStringLiteral("descripcion"), QStringLiteral("pagocubierto"), QStringLiteral("tipo")},
         QStringLiteral("C"),
         {}},
        {"linea de la venta del estudio",
         [this] {
             AgregarLineaCarrito(conn(), 1, QStringLiteral("Retoque de Pestañas"), Money::pesos(400));
             VentaEstudio v;
             v.estacion = {.usuario = 27, .plantel = 1, .pc = QStringLiteral("CAJA-01"), .fecha = kHoy, .hora = kHora,
                           .semana = 11, .tipoFolio = 2};
             v.cliente = QStringLiteral("Mostrador");
             v.lineas = LeerCarrito(conn(), 1);
             v.efectivo = Money::pesos(400);
             test::grabar(conn(), [&](db::SaveTx& t) { return GrabarVentaEstudio(t, v); });
         },
         {QStringLiteral("descripcion"), QStringLiteral("pagocubierto"), QStringLiteral("tipomovimiento")},
         QStringLiteral("C"),
         QStringLiteral("DireccionLibre TelefonoLibre RFCLibre CiudadyEstadoLibre")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        c.graba();
        EXPECT_EQ(columnasNulas(), c.nulas);
        const db::Recordset r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
        EXPECT_EQ(r.text(QStringLiteral("Estatus")), c.estatus);
        for (const QString& vacia : c.vacias.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(r.isNull(vacia)) << vacia.toStdString();
            EXPECT_TRUE(r.text(vacia).isEmpty()) << vacia.toStdString();
        }
    }
}

// The loader's read maps every column it shows.
TEST_P(OtrosIngresosTablaTest, TheFolioReadMapsEveryColumnItShows) {
    grabar(cargoConDatos());
    const auto g = CargarFolioOtroIngreso(conn(), 1, 1);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->folio, 1);
    EXPECT_EQ(g->credencial, QStringLiteral("0"));
    EXPECT_EQ(g->importe, Money::centavos(12345));
    EXPECT_EQ(g->descripcion, QStringLiteral("Constancia"));
    EXPECT_EQ(g->estatus, QStringLiteral("C"));
    EXPECT_EQ(g->nombre, QStringLiteral("ANA"));
    EXPECT_EQ(g->direccion, QStringLiteral("CALLE 5"));
    EXPECT_EQ(g->telefono, QStringLiteral("33-1234"));
    EXPECT_EQ(g->rfc, QStringLiteral("ONJ800101AB1"));
    EXPECT_EQ(g->ciudad, QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(g->fecha, kHoy);
    EXPECT_FALSE(g->cancelado());
}
