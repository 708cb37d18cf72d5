// What an other-income charge, deposit and studio sale keep for a look after
// a lost answer: each run for real, the deposit's folio coming with the
// commit; the look-up built from the data it kept and its mark finds the
// work while it stands, and nothing once it was cancelled. A SEP justification's row, written with the
// commit as the SEP cashier writes it, is found by the key its mark kept
// until it is taken out of the books. The same saves with their COMMIT
// delivered late (support/commit_tardio.h).
#include "otros_ingresos_fixture.h"

#include "studio/otros_ingresos_tabla.h"
#include "studio/venta_estudio.h"
#include "support/commit_tardio.h"

#include <memory>

using namespace kelba;
using namespace kelba::studio;

namespace {
class VigenciaOtrosIngresosTest : public test::OtrosIngresosBase {
protected:
    QList<test::CasoVigencia> casos() {
        // A charge of the campus under the folio before: not the deposit.
        grabar(movimiento(1, QStringLiteral("0"), 9000, QStringLiteral("Constancia")));
        const MovimientoOtroIngreso deposito = movimiento(1, QStringLiteral("0"), 15000, QStringLiteral("Depósito"), true);
        // The SEP cashier's justification row: folio 0, no folio of its own.
        static const cashier::TipoObra justificacionEnCaja{QStringLiteral("prueba-justificacion-en-caja"),
                                                           QStringLiteral("la justificación"),
                                                           QStringLiteral("justifícala de nuevo"),
                                                           VigenteJustificacionOtroIngreso,
                                                           {},
                                                           {},
                                                           kIdOtroIngreso};
        FilaOtroIngreso justi;
        justi.estatus = QStringLiteral("JUSTI");
        justi.pagoCubierto = 1;
        justi.fecha = kHoy;
        justi.hora = kHora;
        justi.credencial = QStringLiteral("250301A01");
        justi.plantel = 1;
        justi.descripcion = QStringLiteral("est");
        justi.tipoMovimiento = 2;
        // A charge of the campus and a studio sale of one line: their rows
        // cancelled since, those written after `antes`.
        const MovimientoOtroIngreso cargo = movimiento(1, QStringLiteral("0"), 12000, QStringLiteral("Credencial"));
        AgregarLineaCarrito(conn(), 1, QStringLiteral("Paquete Novia"), Money::pesos(2500));
        VentaEstudio venta;
        venta.estacion = {.usuario = 27, .plantel = 1, .pc = QStringLiteral("CAJA-1"), .fecha = kHoy, .hora = kHora,
                          .semana = 10};
        venta.cliente = QStringLiteral("Mostrador");
        venta.lineas = LeerCarrito(conn(), 1);
        venta.efectivo = TotalCarrito(venta.lineas);
        const auto antes = std::make_shared<qint64>(0);
        const auto cancelarNuevas = [this, antes](const test::Guardado&) {
            fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE id > ?"), {*antes});
        };
        const auto desde = [this, antes] {
            *antes = conn().scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM OtrosIngresos")).toLongLong();
        };
        return {
            {"a charge of the campus, cancelled since", &kObraCobroOtrosIngresos,
             [=, this] {
                 desde();
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarOtroIngreso(t, cargo); });
             },
             cancelarNuevas},
            {"a studio sale, cancelled since", &kObraVentaEstudio,
             [=, this] {
                 desde();
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarVentaEstudio(t, venta); });
             },
             cancelarNuevas},
            {"a deposit, cancelled since", &kObraDepositoOtrosIngresos,
             [=, this] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarOtroIngreso(t, deposito); }); },
             [this](const test::Guardado&) {
                 // As the other-income cancellation writes its row.
                 const qint64 id = conn().scalar(QStringLiteral("SELECT id FROM OtrosIngresos WHERE TipoMovimiento = 1")).toLongLong();
                 const qint64 folio = ultimoFolio(1);
                 test::grabar(conn(), [&](db::SaveTx& t) {
                     t.exec(SentenciaCancelarOtrosIngresos(1, folio, {id}));
                     return db::Commit<int>::known(QStringLiteral("la cancelación del depósito"), 0);
                 });
             }},
            {"a SEP justification's row, taken out of the books", &justificacionEnCaja,
             [=, this] {
                 return test::grabarGuardando(conn(), [&](db::SaveTx& t) {
                     db::Commit<int> k = db::Commit<int>::known(QStringLiteral("la justificación de arancel"), 0,
                                                                {SentenciaInsertarOtroIngreso(t.connection(), justi)});
                     k.markValue = db::MarkValue{0, kIdOtroIngreso.column};
                     k.data = DatosJustificacionOtroIngreso(justi.plantel, justi.credencial);
                     return k;
                 });
             },
             [this](const test::Guardado&) { fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos WHERE Estatus = 'JUSTI'")); }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaOtrosIngresosTest);
}  // namespace

TEST_P(VigenciaOtrosIngresosTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) { test::ComprobarVigencia(conn(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaOtrosIngresosTest)
