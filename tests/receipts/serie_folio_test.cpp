// One folio number reached by two series of the campus: an adviser's
// re-enrolment numbered by `folioIns` (recorded through the re-enrolment
// window) and a tuition receipt numbered by the shift's series (charged at the
// tuition cashier), both under folio type 0. Each is cancelled, reprinted and
// invoiced alone, with its own total, once the operator has said which.
#include "eleccion.h"
#include "lifecycle/ciclo_fixture.h"
#include "lifecycle/frmreingreso.h"
#include "platform/print/recorder.h"
#include "receipts/cancelacion.h"
#include "receipts/facturacion.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/frmReimprimeRecibo.h"
#include "receipts/frmcancelaciones.h"
#include "receipts/reimpresion.h"
#include "receipts/ventana_eleccion_recibo.h"
#include "cashier/Form3.h"
#include "support/buscar.h"
#include "support/disposicion.h"
#include "support/grabar.h"
#include "tuition/Form1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace kelba;
using namespace kelba::receipts;
using test::buscar;

class SerieFolioTest : public test::CicloBase {
protected:
    // X pays tuition at the cashier; Y comes back through an adviser.
    static inline const QString kX = QStringLiteral("120101A01");
    static inline const QString kY = QStringLiteral("110601A01");

    static inline const QString kHecha = QStringLiteral("Se ha generado la cancelación satisfactoriamente");
    // The cancellation run as its window runs it (through the one call).
    static void grabarCancelacion(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
        test::grabar(c, [&](db::SaveTx& t) { return Cancelar(t, r, d); });
    }

    void SetUp() override {
        CicloBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s.intTipoFolioMatutino = 0;
        s.intTipoFolioVespertino = 1;
        s.intTipoFolio = 0;
        s.intMesActual = 1;
        // Both series stand at 500: the next receipt of each is 501.
        conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = 500, folioIns = 500 WHERE bdplan = 1"));
        conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES "
                                   "(?, 'LUZ SOTO', 'AV. VALLARTA 10', 'GUADALAJARA', 'SOLL-800101-XY1'), "
                                   "(?, 'PEDRO SOTO', 'CALLE 5', 'ZAPOPAN', 'SOPE-700101-AB2')"),
                    {kX, kY});
        // X: active, paid up to the week before this one, 400 a week.
        alumno(Alumno{.cred = kX, .scom = 2, .sing = 2, .sbeza = 2, .schef = 2, .cole = 400});
        for (int w = 1; w <= kSemanaHoy - 1; ++w) fila(kX, 2013, w, QStringLiteral("C"), inicioSemana(2013, w));
        // Y: dropped, his last weeks paid in 2012.
        alumno(kY);
        fila(kY, 2012, 44);
        fila(kY, 2012, 45);
    }

    // X's next week charged at the tuition cashier (its own window).
    void cobrarColegiatura(const QString& cred, const QString& semanas = QStringLiteral("1")) {
        tuition::Form1 w;
        buscar(w, cred);
        ui.script.queueModal([](QDialog* d) {
            auto* f = qobject_cast<cashier::Form3*>(d);
            if (!f) return int(QDialog::Rejected);
            f->txtefec->setText(QStringLiteral("5000"));
            int k = 13;
            f->txtefec_KeyPress(k);
            return f->result();
        });
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        ui.script.clear();
    }

    // Y re-enrolled by an adviser at week 6 of 2013 through the re-enrolment
    // window: a COBRO of 450.00, or an ABONO of `abono`.
    void reingresoPorAsesor(const QString& cred, const QString& abono = {}) {
        lifecycle::frmreingreso w;
        buscar(w, cred);
        w.Option2->click();
        w.Text1->setText(QStringLiteral("LIC. MARIA LOPEZ"));
        w.txticoleg->setText(QStringLiteral("450"));
        if (!abono.isEmpty()) {
            w.optAbono->click();
            w.txtiAbono->setText(abono);
        }
        w.cbianyo->setCurrentText(QStringLiteral("2013"));
        w.txtisemana->setText(QStringLiteral("6"));
        w.btnreingreso_Click();
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("El alumno fue REINGRESADO correctamente"))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        ui.script.clear();
    }

    // The rows of a folio: "credential code series amount", oldest first.
    QStringList filasDel(qint64 folio) {
        QStringList out;
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT bdcred, bdcome, bdserie, bdimpc, bdfact FROM cobros WHERE bdfoli = ? ORDER BY id"),
            {folio});
        for (const auto& f : r.rows())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(f[0].toString(), f[1].toString(), f[2].toString(), db::moneyFromVariant(f[3]).decimal())
                       .arg(f[4].toInt());
        return out;
    }

    void teclearFolio(frmcancelaciones& w, const QString& folio) {
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
    }
    // The cancellation window, from the folio to OK; `eleccion`: the row
    // picked when the folio names several receipts.
    void cancelar(const QString& folio, std::optional<int> eleccion, test::RecibosListados* listados = nullptr,
                  QString* total = nullptr) {
        frmcancelaciones w;
        if (eleccion) test::elegirRecibo(ui.script, *eleccion, listados);
        teclearFolio(w, folio);
        ASSERT_TRUE(w.Command1->isEnabled()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        if (total) *total = w.Label13->text() + QLatin1Char('/') + w.Label14->text() + QLatin1Char('/') + w.Label10->text();
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
        ASSERT_EQ(ui.script.texts().last(), kHecha);
        ui.script.clear();
    }

    // The reprint's look-up: what it shows, "total/weeks/concept".
    QString reimpresion(const QString& folio, const QString& cred, std::optional<int> eleccion,
                        test::RecibosListados* listados = nullptr) {
        frmReimprimeRecibo w;
        if (eleccion) test::elegirRecibo(ui.script, *eleccion, listados);
        w.txtfoli->setText(folio);
        w.txtcred->setText(cred);
        w.dtpFechaCobro->setDate(kHoy);
        w.cmdRecuperar->click();
        if (!w.cmdImprimir->isEnabled()) return ui.script.texts().join(QLatin1Char('|'));
        const QString visto = QStringLiteral("%1/%2/%3").arg(w.lblTotal->text()).arg(w.intSemanas).arg(w.strConcepto);
        w.cmdImprimir->click();
        ui.script.clear();
        return visto;
    }

    // The invoice of one receipt, looked up and printed: "total/weeks/credential".
    QString facturar(const QString& folio, std::optional<int> eleccion, test::RecibosListados* listados = nullptr) {
        frmFacturaRecibos w;
        if (eleccion) test::elegirRecibo(ui.script, *eleccion, listados);
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
        if (!w.Command1->isEnabled()) return ui.script.texts().join(QLatin1Char('|'));
        const QString visto = w.Label13->text() + QLatin1Char('/') + w.Label14->text() + QLatin1Char('/') + w.Label10->text();
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
        ui.script.clear();
        return visto;
    }

    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(SerieFolioTest);

// X's tuition receipt 501 and Y's adviser re-enrolment 501: the look-up shows
// both, OK cancels the one picked, and X's receipt can be cancelled after.
TEST_P(SerieFolioTest, TwoStudentsUnderOneNumberAreCancelledEachAloneAndBothStayReachable) {
    cobrarColegiatura(kX);
    reingresoPorAsesor(kY);
    ASSERT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" CRA folioIns 450.00 1")}));

    test::RecibosListados listados;
    QString visto;
    cancelar(QStringLiteral("501"), 0, &listados, &visto);
    ASSERT_EQ(listados.size(), 2);
    // The latest first, each with its student, date, the concept its paper
    // printed, its series, its amount and its weeks.
    EXPECT_EQ(listados[0], (QStringList{kY, QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("28/enero/2013"),
                                        QStringLiteral("COLEGIATURA DE REINGRESO"), QStringLiteral("Inscripciones"),
                                        QStringLiteral("$450.00"), QStringLiteral("(2013) - 6")}));
    EXPECT_EQ(listados[1], (QStringList{kX, QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("28/enero/2013"),
                                        QStringLiteral("COLEGIATURA"), QStringLiteral("Tipo de folio 0"),
                                        QStringLiteral("$400.00"), QStringLiteral("(2013) - 5")}));
    EXPECT_EQ(visto, QStringLiteral("450.00/1/") + kY);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" CANCEL folioIns 450.00 1")}));

    // X's receipt is now the folio's only live one: found without asking.
    cancelar(QStringLiteral("501"), std::nullopt, nullptr, &visto);
    EXPECT_EQ(visto, QStringLiteral("400.00/1/") + kX);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" CANCEL bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" CANCEL folioIns 450.00 1")}));
    EXPECT_EQ(cuenta(QStringLiteral("cancelaciones"), QStringLiteral("bdfoli = 501")), 2);

    // Nothing of the folio is left to cancel.
    frmcancelaciones w;
    teclearFolio(w, QStringLiteral("501"));
    EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kYaCancelado});
}

TEST_P(SerieFolioTest, TwoStudentsUnderOneNumberAreReprintedAndInvoicedEachAlone) {
    cobrarColegiatura(kX);
    reingresoPorAsesor(kY);
    impresora->documents.clear();

    // The reprint names the student: each receipt is found alone.
    EXPECT_EQ(reimpresion(QStringLiteral("501"), kX, std::nullopt), QStringLiteral("400.00/1/COLEGIATURA"));
    EXPECT_EQ(reimpresion(QStringLiteral("501"), kY, std::nullopt), QStringLiteral("450.00/1/COLEGIATURA DE REINGRESO"));
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("Credencial:  ") + kX), nullptr);
    EXPECT_NE(impresora->documents[1].pages.first().find(QStringLiteral("Credencial:  ") + kY), nullptr);

    // The invoice: the folio names both, and each is marked alone.
    EXPECT_EQ(facturar(QStringLiteral("501"), 1), QStringLiteral("400.00/1/") + kX);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 100"),
                                          kY + QStringLiteral(" CRA folioIns 450.00 1")}));
    EXPECT_EQ(facturar(QStringLiteral("501"), 0), QStringLiteral("450.00/1/") + kY);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 100"),
                                          kY + QStringLiteral(" CRA folioIns 450.00 100")}));
    ASSERT_EQ(impresora->count(), 4);
    EXPECT_NE(impresora->documents[2].pages.first().find(QStringLiteral("LUZ SOTO")), nullptr);
    EXPECT_NE(impresora->documents[3].pages.first().find(QStringLiteral("PEDRO SOTO")), nullptr);
}

// One student: his re-enrolment CRA 450.00 and two tuition weeks, all folio 41.
TEST_P(SerieFolioTest, OneStudentsReEnrolmentAndTuitionUnderOneNumberKeepTheirOwnTotals) {
    conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = 40, folioIns = 40 WHERE bdplan = 1"));
    reingresoPorAsesor(kY);
    cobrarColegiatura(kY, QStringLiteral("2"));
    ASSERT_EQ(filasDel(41), (QStringList{kY + QStringLiteral(" CRA folioIns 450.00 1"),
                                         kY + QStringLiteral(" C bdfoli0 450.00 1"),
                                         kY + QStringLiteral(" C bdfoli0 450.00 1")}));
    impresora->documents.clear();

    // Reprint: each receipt alone, after the choice.
    test::RecibosListados listados;
    EXPECT_EQ(reimpresion(QStringLiteral("41"), kY, 1, &listados),
              QStringLiteral("450.00/1/COLEGIATURA DE REINGRESO"));
    ASSERT_EQ(listados.size(), 2);
    EXPECT_EQ(listados[0].mid(3), (QStringList{QStringLiteral("COLEGIATURA"), QStringLiteral("Tipo de folio 0"),
                                               QStringLiteral("$900.00"), QStringLiteral("(2013) - 7 - 8")}));
    EXPECT_EQ(listados[1].mid(3), (QStringList{QStringLiteral("COLEGIATURA DE REINGRESO"), QStringLiteral("Inscripciones"),
                                               QStringLiteral("$450.00"), QStringLiteral("(2013) - 6")}));
    EXPECT_EQ(reimpresion(QStringLiteral("41"), kY, 0), QStringLiteral("900.00/2/COLEGIATURA"));
    // No choice: nothing is reprinted.
    EXPECT_EQ(reimpresion(QStringLiteral("41"), kY, -1), QString());
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("No. Semana(s) que paga: 1")), nullptr);
    EXPECT_NE(impresora->documents[1].pages.first().find(QStringLiteral("No. Semana(s) que paga: 2")), nullptr);

    // Invoice of the re-enrolment alone: the tuition rows keep their mark.
    EXPECT_EQ(facturar(QStringLiteral("41"), 1), QStringLiteral("450.00/1/") + kY);
    EXPECT_EQ(filasDel(41), (QStringList{kY + QStringLiteral(" CRA folioIns 450.00 100"),
                                         kY + QStringLiteral(" C bdfoli0 450.00 1"),
                                         kY + QStringLiteral(" C bdfoli0 450.00 1")}));

    // Cancelling the tuition receipt: its two weeks, its own total.
    QString visto;
    cancelar(QStringLiteral("41"), 0, &listados, &visto);
    EXPECT_EQ(visto, QStringLiteral("900.00/2/") + kY);
    EXPECT_EQ(filasDel(41), (QStringList{kY + QStringLiteral(" CRA folioIns 450.00 100"),
                                         kY + QStringLiteral(" CANCEL bdfoli0 450.00 1"),
                                         kY + QStringLiteral(" CANCEL bdfoli0 450.00 1")}));
    // The re-enrolment is then the folio's only live receipt.
    cancelar(QStringLiteral("41"), std::nullopt, nullptr, &visto);
    EXPECT_EQ(visto, QStringLiteral("450.00/1/") + kY);
}

// The adviser's re-enrolment paid as an instalment ("ABOC", folioIns 501)
// beside X's tuition receipt 501.
TEST_P(SerieFolioTest, AnAdvisersInstalmentAndATuitionReceiptOfOneNumberStayApart) {
    cobrarColegiatura(kX);
    reingresoPorAsesor(kY, QStringLiteral("200"));
    ASSERT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" ABOC folioIns 200.00 1")}));
    impresora->documents.clear();

    // The adviser's re-enrolment, an instalment or not, printed the re-enrolment's paper.
    EXPECT_EQ(reimpresion(QStringLiteral("501"), kY, std::nullopt), QStringLiteral("200.00/1/COLEGIATURA DE REINGRESO"));
    EXPECT_EQ(facturar(QStringLiteral("501"), 0), QStringLiteral("200.00/1/") + kY);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" ABOC folioIns 200.00 100")}));

    // The open instalment is cancelled alone; X's receipt is untouched and
    // still found, reprinted and cancelled on its own.
    test::RecibosListados listados;
    QString visto;
    cancelar(QStringLiteral("501"), 0, &listados, &visto);
    ASSERT_EQ(listados.size(), 2);
    EXPECT_EQ(listados[0].mid(3), (QStringList{QStringLiteral("COLEGIATURA DE REINGRESO"), QStringLiteral("Inscripciones"),
                                               QStringLiteral("$200.00"), QStringLiteral("(2013) - 6")}));
    EXPECT_EQ(visto, QStringLiteral("200.00/1/") + kY);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" CANCEL folioIns 200.00 100")}));
    EXPECT_EQ(reimpresion(QStringLiteral("501"), kX, std::nullopt), QStringLiteral("400.00/1/COLEGIATURA"));
    cancelar(QStringLiteral("501"), std::nullopt, nullptr, &visto);
    EXPECT_EQ(visto, QStringLiteral("400.00/1/") + kX);
}

// Closing the choice, or another workstation acting on the chosen receipt
// meanwhile, leaves every receipt of the folio as it was.
TEST_P(SerieFolioTest, NoChoiceOrAChosenReceiptThatMovedCancelsNothing) {
    cobrarColegiatura(kX);
    reingresoPorAsesor(kY);
    {
        frmcancelaciones w;
        test::elegirRecibo(ui.script, -1);
        teclearFolio(w, QStringLiteral("501"));
        EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_TRUE(w.txtfoli->isEnabled());
        EXPECT_TRUE(w.Label10->text().isEmpty());
    }
    // Without anyone to ask, the look-up itself refuses.
    try {
        BuscarCobro(conn(), 1, 501, 0);
        ADD_FAILURE() << "a folio of two receipts was taken without a choice";
    } catch (const ReciboNoElegido& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("El folio 501 corresponde a varios recibos y no se eligió ninguno; no se hizo nada."));
    }

    frmcancelaciones w;
    test::elegirRecibo(ui.script, 0);
    teclearFolio(w, QStringLiteral("501"));
    ASSERT_EQ(w.Label10->text(), kY);
    // Another workstation cancels Y's re-enrolment meanwhile.
    const ReciboACancelar otro = BuscarCobro(conn(), 1, 501, 0, [](qint64, const QList<OpcionRecibo>&) { return 0; });
    grabarCancelacion(conn(), otro, {{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QString()});
    ui.script.queueAnswer(ui::Answer::Ok);
    w.Command1->click();
    EXPECT_EQ(ui.script.texts().last(), mensaje::kYaCancelado);
    EXPECT_EQ(filasDel(501), (QStringList{kX + QStringLiteral(" C bdfoli0 400.00 1"),
                                          kY + QStringLiteral(" CANCEL folioIns 450.00 1")}));
    EXPECT_EQ(cuenta(QStringLiteral("cancelaciones")), 1);
}

TEST_P(SerieFolioTest, TheLookUpAndTheCancellationOfAFolioOfTwoReceiptsKeepTheirRoundTrips) {
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    cobrarColegiatura(kX);
    reingresoPorAsesor(kY);
    db::Connection& c = conn();
    const qint64 antes = c.roundTrips();
    const ReciboACancelar r = BuscarCobro(c, 1, 501, 0, [](qint64, const QList<OpcionRecibo>&) { return 1; });
    EXPECT_LE(c.roundTrips() - antes, 2);
    EXPECT_EQ(r.credencial, kX);
    const qint64 antesCancelar = c.roundTrips();
    grabarCancelacion(c, r, {{.usuario = 27, .puesto = rol::kAdministrador, .fecha = kHoy, .hora = kHora}, QString()});
    EXPECT_LE(c.roundTrips() - antesCancelar, 2);
    const qint64 antesFactura = c.roundTrips();
    const ReciboAFacturar f = BuscarReciboAFacturar(c, 1, 501);
    EXPECT_LE(c.roundTrips() - antesFactura, 2);
    EXPECT_EQ(f.credencial, kY);
}

// The picker shows its captions whole, and its "Aceptar" waits for a row.
TEST_P(SerieFolioTest, ThePickerAcceptsOnlyAChosenReceipt) {
    const QList<OpcionRecibo> opciones{
        {kY, QStringLiteral("RUIZ SOTO ANA"), kHoy, QStringLiteral("COLEGIATURA DE REINGRESO"), QStringLiteral("folioIns"),
         Money::pesos(450), QStringLiteral("(2013) - 6")},
        {kX, QStringLiteral("RUIZ SOTO ANA"), kHoy, QStringLiteral("COLEGIATURA"), QStringLiteral("bdfoli0"),
         Money::pesos(1400), QStringLiteral("(2013) - 5 - 6 - 7")}};
    VentanaEleccionRecibo v(501, opciones);
    test::ComprobarTextosCompletos(&v, QStringLiteral("VentanaEleccionRecibo"));
    EXPECT_EQ(v.lblAviso->text(),
              QStringLiteral("El folio 501 corresponde a 2 recibos. Elige el que corresponde al recibo que tienes:"));
    EXPECT_EQ(v.lsvRecibos->topLevelItem(1)->text(5), QStringLiteral("$1,400.00"));
    EXPECT_EQ(v.lsvRecibos->topLevelItem(1)->text(4), QStringLiteral("Tipo de folio 0"));
    EXPECT_FALSE(v.elegido());
    EXPECT_FALSE(v.cmdAceptar->isEnabled());
    v.lsvRecibos->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(v.cmdAceptar->isEnabled());
    EXPECT_EQ(v.elegido(), 1);
    v.cmdAceptar->click();
    EXPECT_EQ(v.result(), int(QDialog::Accepted));
}
