// Receipts of campuses that charge students of every campus: a receipt's rows
// carry the campus whose counter issued its folio, so that campus, folio type
// and folio name one receipt for the reprint and the cancellation, and every
// reader of a student's standing finds his rows whatever campus took them.
#include "recibos_fixture.h"
#include "receipts/cancelacion.h"
#include "receipts/cardex_pago.h"
#include "receipts/reimpresion.h"
#include "tuition/cajero_colegiatura.h"
#include "tuition/cobros.h"

using namespace kelba;
using namespace kelba::receipts;

namespace {

const QString kAnaLibre = QStringLiteral("210101A01");   // of campus 1
const QString kLuisLibre = QStringLiteral("210201A01");  // of campus 2

class PlantelLibreTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAnaLibre, 1);
        alumno(kLuisLibre, 2);
        // Nine weeks paid each, at their own campus: no receipt is a student's only income.
        for (int w = 1; w <= 9; ++w) {
            cobro({kAnaLibre, 100 + w, QStringLiteral("C"), w});
            cobro({kLuisLibre, 100 + w, QStringLiteral("C"), w, 2021, 350, 0, 2});
        }
        Sesion& s = sesion();
        s.intPlantelLibre = 1;
        s.intSemanaActual = 11;
        s.intMesActual = 3;
        s.intTipoFolioMatutino = 2;
        s.intTipoFolioVespertino = 2;
    }

    struct Cargo {
        int plantel;   // where the cash is taken
        QString cred;
        int semana;    // the week the charge writes
    };
    // One week charged at the cashier of `plantel`, as a cashier does it.
    void cobrar(const Cargo& k) {
        sesion().intPlantel = k.plantel;
        tuition::CajeroColegiatura c;
        c.Form_Load();
        c.pedirEfectivo = [](Money total) { return tuition::RespuestaEfectivo{true, total}; };
        c.p.txtcred = k.cred;
        int enter = 13;
        c.txtcred_KeyPress(enter);
        ASSERT_EQ(c.p.Label24, QString::number(k.semana - 1)) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        c.p.txtsema = QStringLiteral("1");
        enter = 13;
        c.txtsema_KeyPress(enter);
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    }
};
KELBA_DB_TEST_SUITE(PlantelLibreTest);

// Free-campus and own-campus charges mixed: each receipt is its campus's,
// named by (campus, type, folio) alone; each is reprinted and then
// cancelled, and exactly its own row follows.
TEST_P(PlantelLibreTest, MixedChargesGiveReceiptsNoneShares) {
    // Campus 1 charges Luis first (campus 2's counter would give the same folio next).
    const Cargo cargos[] = {{1, kLuisLibre, 10}, {2, kLuisLibre, 11}, {2, kAnaLibre, 10}, {1, kAnaLibre, 11}};
    for (const Cargo& k : cargos) cobrar(k);

    const db::Recordset recibos = conn().query(QStringLiteral(
        "SELECT bdplan, bdtipo, bdfoli, COUNT(*), COUNT(DISTINCT bdcred), MIN(bdcred), MIN(bdspag) FROM cobros "
        "WHERE bdspag >= 10 GROUP BY bdplan, bdtipo, bdfoli ORDER BY bdplan, bdfoli"));
    ASSERT_EQ(recibos.recordCount(), 4);
    // Campus 1: folios 1 (Luis) and 2 (Ana); campus 2: folios 1 (Luis) and 2 (Ana).
    const struct {
        int plantel;
        qint64 folio;
        QString cred;
        int semana;
    } esperados[] = {{1, 1, kLuisLibre, 10}, {1, 2, kAnaLibre, 11}, {2, 1, kLuisLibre, 11}, {2, 2, kAnaLibre, 10}};
    for (int i = 0; i < 4; ++i) {
        const auto& e = esperados[i];
        EXPECT_EQ(recibos.value(i, 0).toInt(), e.plantel) << i;
        EXPECT_EQ(recibos.value(i, 1).toInt(), 2) << i;
        EXPECT_EQ(recibos.value(i, 2).toLongLong(), e.folio) << i;
        EXPECT_EQ(recibos.value(i, 3).toInt(), 1) << i;
        EXPECT_EQ(recibos.value(i, 4).toInt(), 1) << i;
        EXPECT_EQ(recibos.value(i, 5).toString(), e.cred) << i;
        EXPECT_EQ(recibos.value(i, 6).toInt(), e.semana) << i;
    }

    // Every reader of a student's standing finds his rows whatever campus took them.
    for (const QString& cred : {kAnaLibre, kLuisLibre}) {
        db::Recordset cab = tuition::CabeceraCobros(conn(), cred);
        cab.moveFirst();
        EXPECT_EQ(cab.toInt(QStringLiteral("Uspag")), 11) << cred.toStdString();
        EXPECT_EQ(cab.toInt(QStringLiteral("TotalSPag")), 11) << cred.toStdString();
        EXPECT_EQ(LeerPagosCardex(conn(), cred).usr, 11) << cred.toStdString();
    }

    // A reprint and a cancellation of each receipt, at its campus, by its folio.
    for (const auto& e : esperados) {
        const std::optional<ReciboEncontrado> r = BuscarReciboReimpresion(conn(), e.plantel, e.folio, e.cred, kHoy);
        ASSERT_TRUE(r) << e.plantel << "/" << e.folio;
        ASSERT_EQ(r->numSemanas(), 1);
        EXPECT_EQ(r->semanas[0].semana, e.semana);
        EXPECT_EQ(r->total, Money::pesos(350));

        const ReciboACancelar c = BuscarCobro(conn(), e.plantel, e.folio, 2);
        EXPECT_EQ(c.credencial, e.cred);
        EXPECT_EQ(c.semanas, 1);
        grabarCancelacion(conn(), c, {{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QStringLiteral("PRUEBA")});
        EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CANCEL' AND bdplan = ? AND bdfoli = ? AND "
                                                                   "bdcred = ? AND bdspag = ?"),
                         {e.plantel, e.folio, e.cred, e.semana}),
                  1);
    }
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'CANCEL'")), 4);
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdcome = 'C'")), 18);
    // Cancelled, the weeks are owed again at either campus.
    for (const QString& cred : {kAnaLibre, kLuisLibre}) {
        db::Recordset cab = tuition::CabeceraCobros(conn(), cred);
        cab.moveFirst();
        EXPECT_EQ(cab.toInt(QStringLiteral("Uspag")), 9) << cred.toStdString();
    }
}

}  // namespace
