// Campus deposits driven through the window.
#include "otros_ingresos_fixture.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "studio/frmDepositosOtrosIngresos.h"
#include "studio/otros_ingresos.h"
#include "support/duda_en_ventana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::studio;

class DepositosTest : public test::OtrosIngresosBase {
protected:
    void elegir(frmDepositosOtrosIngresos& w, int plantel) {
        const int i = w.cboPlanteles->findData(plantel);
        ASSERT_GE(i, 0) << plantel;
        w.cboPlanteles->setCurrentIndex(i);
    }
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(DepositosTest);

TEST_P(DepositosTest, ADepositForAnotherCampusTakesThatCampusFolio) {
    campus(4, QStringLiteral("CERRADO"), false);
    const MovimientoOtroIngreso previo = movimiento(3, QStringLiteral("0"), 100);
    GrabarOtroIngreso(conn(), previo);  // campus 3 has issued folio 1
    GrabarOtroIngreso(conn(), previo);  // and 2

    frmDepositosOtrosIngresos w;
    // Active campuses other than 0, by number, showing the city.
    ASSERT_EQ(w.cboPlanteles->count(), 3);
    EXPECT_EQ(w.cboPlanteles->itemText(0), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(w.cboPlanteles->currentData().toInt(), 1);
    EXPECT_EQ(w.cboPlanteles->findData(4), -1);
    EXPECT_EQ(w.dtpFechaMov->date(), kHoy);

    elegir(w, 3);
    const QDate viernes(2025, 3, 7);
    w.dtpFechaMov->setDate(viernes);
    w.txtDeposito->setText(QStringLiteral("12500"));
    w.txtdesc->setPlainText(QStringLiteral("Depósito en O'Farrill Bank"));
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¿Deseas grabar el movimiento ?")});

    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos WHERE TipoMovimiento = 1"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 3);
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 3);
    EXPECT_EQ(r.date(QStringLiteral("FechaCobro")), viernes);
    EXPECT_EQ(r.toInt(QStringLiteral("SemanaCobro")), 11);  // the session's week, not the deposit day's
    EXPECT_EQ(r.time(QStringLiteral("HoraCobro")), kHora);
    EXPECT_EQ(r.toInt(QStringLiteral("TurnoCobro")), 1);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("0"));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 1250000);
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("Depósito en O'Farrill Bank"));
    EXPECT_EQ(r.toInt(QStringLiteral("UsuarioCobro")), 27);
    EXPECT_TRUE(r.text(QStringLiteral("NombreLibre")).isEmpty());
    EXPECT_EQ(impresora->count(), 0);  // no receipt

    // Cleared, campus and date kept, the list refreshed with the new deposit.
    EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_EQ(w.cboPlanteles->currentData().toInt(), 3);
    EXPECT_EQ(w.dtpFechaMov->date(), viernes);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 1);

    // The next other-income charge of campus 3 gets the folio after it.
    EXPECT_EQ(GrabarOtroIngreso(conn(), previo).value.folio, 4);
    EXPECT_EQ(ultimoFolio(1), 0);
}

TEST_P(DepositosTest, RefusalsAndAnEmptyDescription) {
    frmDepositosOtrosIngresos w;
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura el Importe del depósito a grabar")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));

    ui.script.clear();
    w.txtDeposito->setText(QStringLiteral("300"));
    w.txtdesc->setPlainText(QStringLiteral("banco"));
    ui.script.queueAnswer(ui::Answer::Cancel);
    w.cmdSave_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento ?"),
                                              QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);

    w.txtDeposito->setText(QStringLiteral("300"));
    w.cmdSave_Click();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE PlantelId = 1 AND Folio = 1")).toInt(), 1);
}

TEST_P(DepositosTest, TheListShowsTheChosenCampusDepositsCancelledOnesIncluded) {
    MovimientoOtroIngreso m = movimiento(2, QStringLiteral("0"), 50000, QString(), true);
    GrabarOtroIngreso(conn(), m);
    GrabarOtroIngreso(conn(), m);
    conn().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = 2 AND Folio = 2"));
    m.deposito = false;
    GrabarOtroIngreso(conn(), m);  // a charge: not a deposit

    frmDepositosOtrosIngresos w;
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
    elegir(w, 2);
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 2);
    EXPECT_EQ(w.grdHistoricoPagos->item(0, 2)->text(), QStringLiteral("500.00"));
    QStringList encabezados;
    for (int c = 0; c < w.grdHistoricoPagos->columnCount(); ++c) encabezados << w.grdHistoricoPagos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Folio"), QStringLiteral("FechaDeposito"), QStringLiteral("Importe"),
                                        QStringLiteral("DescripcionTexto")}));
    // Closing the window closes the shared connection.
    w.reject();
    EXPECT_FALSE(cnConexion.isOpen());
}

// A deposit whose answer is lost with the server out of reach is looked for
// at the next "Grabar": recorded, the window says so and goes on as after it
// (capture cleared, the list read again), writing nothing; not recorded, it
// is recorded once; still away, refused.
TEST_P(DepositosTest, ADepositWhoseAnswerWasLostIsLookedForAtTheNextGrabar) {
    frmDepositosOtrosIngresos w;
    elegir(w, 2);
    const test::GuardadoDeVentana g{
        [&] { w.cmdSave_Click(); },
        [&] {
            return conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE TipoMovimiento = 1 AND PlantelId = 2"))
                .toInt();
        },
        QStringLiteral("el depósito de $500.00 del plantel 2")};
    test::DudaSaldadaAntesDeRepetir(
        cnConexion, ui.script,
        [&] {
            w.txtDeposito->setText(QStringLiteral("500"));
            w.txtdesc->setPlainText(QStringLiteral("banco"));
        },
        g);
    EXPECT_TRUE(w.txtDeposito->text().isEmpty());
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 2);
    EXPECT_EQ(ultimoFolio(2), 2);
}

// A deposit of one campus in doubt, then one of another campus: the other is
// never swallowed by the first. While the server is away it is refused,
// naming both; once it answers the first's verdict is said and the other is
// recorded under its own campus's folio, and the list shows that campus's.
TEST_P(DepositosTest, AnotherCampusDepositHearsTheEarlierVerdictAndIsRecorded) {
    const auto depositosDe = [&](int plantel) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE TipoMovimiento = 1 AND PlantelId = ?"), {plantel})
            .toInt();
    };
    for (bool grabada : {true, false}) {
        conn().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        frmDepositosOtrosIngresos w;
        const auto capturar = [&](int plantel, const QString& importe) {
            elegir(w, plantel);
            w.txtDeposito->setText(importe);
            w.txtdesc->setPlainText(QStringLiteral("banco"));
        };
        capturar(2, QStringLiteral("500"));
        const test::GuardadoDeVentana primero{[&] { w.cmdSave_Click(); }, [&] { return depositosDe(2); },
                                              QStringLiteral("el depósito de $500.00 del plantel 2")};
        const test::OtroSujeto otro{{[&] { w.cmdSave_Click(); }, [&] { return depositosDe(3); }, QString()},
                                    QStringLiteral("el depósito del plantel 3"),
                                    QStringLiteral("regístralo de nuevo"),
                                    [&] { capturar(3, QStringLiteral("700")); }};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
        EXPECT_EQ(ultimoFolio(3), 1);
        EXPECT_EQ(ultimoFolio(2), grabada ? 1 : 0);
        EXPECT_TRUE(w.txtDeposito->text().isEmpty());
        ASSERT_EQ(w.grdHistoricoPagos->rowCount(), 1);
        EXPECT_EQ(w.grdHistoricoPagos->item(0, 2)->text(), QStringLiteral("700.00"));
    }
}
