// What an other-income deposit keeps for a look after a lost answer: the
// deposit run for real, its folio coming with the commit; the look-up built
// from the data it kept and its mark finds the deposit while it stands, and
// nothing once it was cancelled. A SEP justification's row, written with the
// commit as the SEP cashier writes it, is found by the key its mark kept
// until it is taken out of the books.
#include "otros_ingresos_fixture.h"

#include "studio/otros_ingresos_tabla.h"
#include "support/vigencia.h"

using namespace kelba;
using namespace kelba::studio;

namespace {
class VigenciaOtrosIngresosTest : public test::OtrosIngresosBase {};
KELBA_DB_TEST_SUITE(VigenciaOtrosIngresosTest);
}  // namespace

TEST_P(VigenciaOtrosIngresosTest, EachSavesLookUpFindsItsWorkUntilItIsUndone) {
    // A charge of the campus under the folio before: not the deposit.
    grabar(movimiento(1, QStringLiteral("0"), 9000, QStringLiteral("Constancia")));
    const MovimientoOtroIngreso deposito = movimiento(1, QStringLiteral("0"), 15000, QStringLiteral("Depósito"), true);
    // The SEP cashier's justification row: folio 0, no folio of its own.
    const cashier::TipoObra justificacionEnCaja{QStringLiteral("prueba-justificacion-en-caja"), QStringLiteral("la justificación"),
                                                QStringLiteral("justifícala de nuevo"), VigenteJustificacionOtroIngreso};
    FilaOtroIngreso justi;
    justi.estatus = QStringLiteral("JUSTI");
    justi.pagoCubierto = 1;
    justi.fecha = kHoy;
    justi.hora = kHora;
    justi.credencial = QStringLiteral("250301A01");
    justi.plantel = 1;
    justi.descripcion = QStringLiteral("est");
    justi.tipoMovimiento = 2;
    const QList<test::CasoVigencia> casos{
        {"a deposit, cancelled since", &kObraDepositoOtrosIngresos,
         [&] { return test::grabarGuardando(conn(), [&](db::SaveTx& t) { return GrabarOtroIngreso(t, deposito); }); },
         [&](const test::Guardado&) {
             // As the other-income cancellation writes its row.
             const qint64 id = conn().scalar(QStringLiteral("SELECT id FROM OtrosIngresos WHERE TipoMovimiento = 1")).toLongLong();
             const qint64 folio = ultimoFolio(1);
             test::grabar(conn(), [&](db::SaveTx& t) {
                 t.exec(SentenciaCancelarOtrosIngresos(1, folio, {id}));
                 return db::Commit<int>::known(QStringLiteral("la cancelación del depósito"), 0);
             });
         }},
        {"a SEP justification's row, taken out of the books", &justificacionEnCaja,
         [&] {
             return test::grabarGuardando(conn(), [&](db::SaveTx& t) {
                 db::Commit<int> k = db::Commit<int>::known(QStringLiteral("la justificación de arancel"), 0,
                                                            {SentenciaInsertarOtroIngresoConId(t.connection(), justi)});
                 k.markValueFrom = 0;
                 k.data = DatosJustificacionOtroIngreso(justi.plantel, justi.credencial);
                 return k;
             });
         },
         [&](const test::Guardado&) { conn().exec(QStringLiteral("DELETE FROM OtrosIngresos WHERE Estatus = 'JUSTI'")); }},
    };
    test::ComprobarVigencia(conn(), casos);
}
