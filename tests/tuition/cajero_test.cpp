// The tuition cashier driven through its window (offscreen) and through its
// headless cashier: the lookup, the charge of weeks, the cash, the save, the
// receipt and the pass.
#include "cajero_fixture.h"
#include "cashier/envio.h"
#include "session/comandos.h"
#include "session/general.h"
#include "students/academia.h"
#include "tuition/Form1.h"
#include "tuition/cajero_colegiatura.h"
#include "tuition/frmEfectivoInscrip.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/eleccion_alumno.h"
#include "support/duda_en_ventana.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <latch>
#include <thread>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

class CajeroTest : public test::CajeroBase {
protected:
    int cobrar(Form1& w, const QString& semanas) {
        w.txtsema->setText(semanas);
        int k = 13;
        w.txtsema_KeyPress(k);
        return k;
    }
    // The program's cash dialog, answered with an amount and its cash; `adeudo`
    // gets what it showed as owed.
    void pagar(const QString& abono, const QString& efectivo, QString* adeudo) {
        ui.script.queueModal([=](QDialog* d) {
            auto* f = qobject_cast<frmEfectivoInscrip*>(d);
            if (!f) return int(QDialog::Rejected);
            f->show();  // its activation reads what is owed
            *adeudo = f->lblAdeudo->text();
            f->txtAbono->setText(abono);
            f->txtefec->setText(efectivo);
            f->cmdAceptar->click();
            f->hide();
            return f->result();
        });
    }
};
KELBA_DB_TEST_SUITE(CajeroTest);

// ---- the lookup ---------------------------------------------------------------

TEST_P(CajeroTest, LookupShowsTheStudentAndTheWeeksOwed) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101a01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Label23->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.Label40->text(), QStringLiteral("ALTA"));
    EXPECT_EQ(w.Label26->text(), QStringLiteral("400"));
    EXPECT_EQ(w.Label26b->text(), QStringLiteral("450"));
    EXPECT_EQ(w.Label27->text(), QStringLiteral("LUN-VIE 08-10"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("20"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("5"));
    EXPECT_EQ(w.Label29->text(), QStringLiteral("20"));
    EXPECT_EQ(w.Label28->text(), kHoy.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(w.cajero().p.Label41);
    EXPECT_TRUE(w.Frame2->isEnabled());
    EXPECT_EQ(sesion().intPlantelAlumno, 1);
}

// "Fecha de Registro:" reads day first for every student, whichever path
// counts his standing: a weekly payer in a week that charges vacation weeks,
// a monthly payer, and one whose last row a writer dated with its time, all
// last registered on the same day.
TEST_P(CajeroTest, TheDateOfTheLastPaymentReadsAlikeForEveryStudent) {
    vacconfig(202501, 202553, 2, 0);
    vacaciones(2025, 29, 30);
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    alumno(Alumno{QStringLiteral("250101A02"), kChef});
    pagadas(QStringLiteral("250101A02"), 1, 5);
    alumno(QStringLiteral("250101A03"));
    pagadas(QStringLiteral("250101A03"), 1, 20);
    fixture().exec(QStringLiteral("UPDATE cobros SET bdfcob = ? WHERE bdcred = '250101A03'"),
                   {QDateTime(kHoy.addDays(-7), QTime(18, 40, 5))});
    for (const char* cred : {"250101A01", "250101A02", "250101A03"}) {
        Form1 w;
        buscar(w, QString::fromLatin1(cred));
        EXPECT_EQ(w.Label23->text(), QStringLiteral("RUIZ SOTO ANA")) << cred;
        EXPECT_EQ(w.Label28->text(), QStringLiteral("09/06/2025")) << cred;
    }
}

// A view another tool dropped under a working cashier: the look-up is
// refused in Spanish, saying that nothing was recorded and that entering the
// console again brings the view back; never the engine's text.
TEST_P(CajeroTest, AViewDroppedByAnotherToolIsSaidInSpanish) {
    alumno(QStringLiteral("250101A01"));
    conn().exec(QStringLiteral("DROP VIEW v_SumAbonosParciales"));
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_EQ(ui.script.messages.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const QString texto = ui.script.messages[0].text;
    EXPECT_TRUE(texto.contains(QStringLiteral("Falta en la base de datos la tabla o vista v_"), Qt::CaseInsensitive))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No se grabó nada. Sal de la consola y vuelve a entrar"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("no such table"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("does not exist"))) << texto.toStdString();
    EXPECT_TRUE(w.Label23->text().isEmpty());
}

// The vacation programmes he is told he owes: those whose last day to pay
// came on or after his enrolment, each at one weekly tuition.
TEST_P(CajeroTest, AVacationProgrammeClosedBeforeHisEnrolmentIsNotShownAsOwed) {
    conn().execScript(QStringLiteral(
        "INSERT INTO VacConfigProg (vacconfigprogid, Descripcion, FechaLimitePago) VALUES (2024, 'CUOTA 2024', '2024-07-10');"
        "INSERT INTO VacConfigProg (vacconfigprogid, Descripcion, FechaLimitePago) VALUES (2025, 'CUOTA 2025', '2025-07-10')"));
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    struct Caso {
        QDate alta;
        QString aviso;
    };
    const QString ambas = QStringLiteral("<H 1>V A C A C I O N E S<H 2> <H 2> CUOTA 2024--Adeudo$400<H 2> CUOTA 2025--Adeudo$400");
    for (const Caso& c : {Caso{QDate(2025, 1, 13), QStringLiteral("<H 1>V A C A C I O N E S<H 2> <H 2> CUOTA 2025--Adeudo$400")},
                          Caso{QDate(2024, 7, 10), ambas},  // enrolled on the last day to pay: his
                          Caso{QDate(2025, 7, 11), QString()}}) {
        conn().exec(QStringLiteral("UPDATE academia SET bdfalt = ? WHERE bdcred = '250101A01'"), {c.alta});
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
        EXPECT_EQ(w.textoAviso(), c.aviso) << c.alta.toString(Qt::ISODate).toStdString();
    }
}

// "?": the search's answer goes into the credential box without a look-up; a
// search closed without a choice leaves the box as it was.
TEST_P(CajeroTest, TheSearchButtonWritesTheChosenCredential) {
    alumno(QStringLiteral("250101A01"));
    Form1 w;
    w.txtcred->setText(QStringLiteral("250101A09"));
    ui.script.queueModal([](QDialog*) { return 0; });
    w.Command1->click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250101A09"));
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("250101A01")); });
    w.Command1->click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250101A01"));
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(ui.script.modalShown, (QList<QString>{QStringLiteral("frmbuskeda"), QStringLiteral("frmbuskeda")}));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// An unknown credential, or one holding a NUL (which PostgreSQL took cut
// short: "250101A0\0" would have been looked up as "250101A0"), clears what
// the last look-up showed, and no charge can follow on the earlier student.
TEST_P(CajeroTest, AnUnknownOrRefusedCredentialClearsWhatTheLastLookupShowed) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    const struct {
        const char* que;
        QString tecleada, mensaje, titulo;
    } casos[] = {
        {"unknown", QStringLiteral("999999Z99"), QStringLiteral("No existe la credencial o no es Válida, verifícalo"),
         QStringLiteral("Aviso")},
        {"holding a NUL", QStringLiteral("250101A0") + QChar(0),
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."),
         QStringLiteral("¡Error!")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_EQ(w.Label25->text(), QStringLiteral("5"));
        w.txtsema->setText(QStringLiteral("3"));
        ui.script.clear();
        buscar(w, k.tecleada);
        EXPECT_EQ(ui.script.texts(), QStringList{k.mensaje});
        EXPECT_EQ(titulos(), QStringList{k.titulo});
        for (QLabel* l : {w.Label23, w.Label24, w.Label25, w.Label27, w.Label28, w.Label29}) EXPECT_TRUE(l->text().isEmpty());
        EXPECT_EQ(w.Label26->text(), QStringLiteral("0.00"));
        ui.script.clear();
        w.txtcred->setText(QStringLiteral("250101A01"));
        cobrar(w, QStringLiteral("1"));
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO, CON ESTATUS DE ALTA")});
        EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 0);
    }
}

TEST_P(CajeroTest, CampusRuleWithFreeCampuses) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    alumno(QStringLiteral("250102A01"));
    conn().exec(QStringLiteral("UPDATE academia SET bdplan = 2 WHERE bdcred = '250102A01'"));
    pagadas(QStringLiteral("250102A01"), 1, 22);

    // A closed campus: the student of another campus is refused with the
    // reason, and the student shown before goes.
    sesion().intPlantelLibre = 0;
    {
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
        ASSERT_FALSE(w.Label23->text().isEmpty());
        buscar(w, QStringLiteral("250102A01"));
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("El alumno no pertenece al plantel actual: 1")));
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
        EXPECT_TRUE(w.Label23->text().isEmpty());
        EXPECT_TRUE(w.Label25->text().isEmpty());
        EXPECT_TRUE(w.cajero().credencialMostrada().isEmpty());
    }
    // A free campus charges students of every campus; the rows carry the
    // campus whose counter gave the folio, where the cash was taken.
    ui.script.clear();
    sesion().intPlantelLibre = 1;
    Form1 w;
    buscar(w, QStringLiteral("250102A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.Label25->text(), QStringLiteral("3"));
    EXPECT_EQ(sesion().intPlantelAlumno, 2);
    efectivo(QStringLiteral("400"));
    cobrar(w, QStringLiteral("1"));
    AbrirConexion();
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdplan, bdfoli, bdspag FROM cobros WHERE bdcred = '250102A01' AND bdspag = 23"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0, 0).toInt(), 1);
    EXPECT_EQ(r.value(0, 1).toInt(), 1);
    EXPECT_EQ(contador(2), 1);
}

TEST_P(CajeroTest, StatusDropOrGraduatedIsNotCharged) {
    Alumno a{QStringLiteral("250101A01")};
    a.scom = 4;
    alumno(a);
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("N/A"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("20"));
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO, CON ESTATUS DE ALTA")});
}

// A student of a career the school named English, who finished computing
// (status 7) and now studies English: the cashier shows his English group
// and status and counts the weeks he owes, as for any active student.
TEST_P(CajeroTest, TheEnglishCareersStudentWhoFinishedComputingIsChargedAsAnEnglishStudent) {
    conn().execScript(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo, ingles) VALUES (4, 'INGLES', 0, 1);"
                                     "INSERT INTO horarios (bdno, bdhora) VALUES (8, '09:00 A 14:00 DOMINGOS')"));
    Alumno a{QStringLiteral("250101A01")};
    a.carrera = 4;
    a.scom = 7;
    a.mas = {{QStringLiteral("bdhing"), 8}, {QStringLiteral("bdsing"), 2}};
    alumno(a);
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.Label40->text(), QStringLiteral("ALTA"));
    EXPECT_EQ(w.Label27->text(), QStringLiteral("09:00 A 14:00 DOMINGOS"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.Frame2->isEnabled());
}

TEST_P(CajeroTest, OpenInstalmentsAddingUpToTheTuitionAreClosedAndTheStudentLookedUpAgain) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("ABOC"), 200, kHoy.addDays(-3), 7);
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("ABOC"), 200, kHoy.addDays(-1), 8);
    // The latest one was an adviser's re-enrolment, numbered by folioIns.
    fixture().exec(QStringLiteral("UPDATE cobros SET bdserie = 'folioIns' WHERE bdfoli = 8"));
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("IMPORTE DE ABONOS: $400  SEMANA: 21"),
                                              QStringLiteral("Se ajustó el Ultimo abono, ya que la sumatoria coincide con colegiatura")}));
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral(" ABONOS DE **COLEGIATURA**"), QStringLiteral("Kelba")}));
    // The mark names its folio and that folio's series.
    EXPECT_EQ(filasDe(QStringLiteral("bddesc = 'FOLIO FINAL 8' AND bdseriefinal = 'folioIns'")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 8 AND bdcome = 'C'")), 1);
    // Looked up again: week 21 is paid now.
    EXPECT_EQ(w.Label24->text(), QStringLiteral("21"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("4"));
}

TEST_P(CajeroTest, FirstPaymentOwedGoesToTheFirstPaymentDialog) {
    alumno(QStringLiteral("250101A01"));
    primerPago(QStringLiteral("250101A01"), 0);
    SolicitudPrimerPago vista;
    int llamadas = 0;
    registrarDialogoPrimerPago([&](QWidget*, const SolicitudPrimerPago& s) {
        vista = s;
        ++llamadas;
    });
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(w.Frame2->isEnabled());
    ASSERT_EQ(titulos(), QStringList{QStringLiteral("Liquide Inscripcón y/o Primer Colegitura...")});
    EXPECT_EQ(vista.alumno, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(vista.inscripcion, Money::pesos(500));
    EXPECT_EQ(vista.colegiatura, Money::pesos(400));
    EXPECT_EQ(vista.credencial, QStringLiteral("250101A01"));
    EXPECT_EQ(vista.semana, kSemana);
    EXPECT_TRUE(vista.comit);
    EXPECT_FALSE(vista.tiRP);  // enrolled through the school
    // The second week is not charged while the first payment is owed.
    ui.script.clear();
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO, CON ESTATUS DE ALTA")});
}

// The program hands both to the cash dialog: the instalment it takes, and the
// first payment it records.
TEST_P(CajeroTest, TheProgramsCashDialogTakesInstalmentsAndFirstPayments) {
    RegistrarDialogosEfectivo();
    // An instalment that completes the week, with 150 already paid.
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("ABOC"), 150, kHoy.addDays(-1), 9);
    QString adeudo;
    pagar(QStringLiteral("250"), QStringLiteral("300"), &adeudo);
    {
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
    }
    EXPECT_EQ(adeudo, QStringLiteral("250.00"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdcome = 'C' AND bdspag = 21")), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 9 AND bddesc = 'FOLIO FINAL 1'")), 1);
    ASSERT_GE(impresora->count(), 1);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("$50.00")), nullptr);  // change of 300

    // A first payment still owed: the dialog records it and marks it paid.
    ui.script.clear();
    alumno(QStringLiteral("250101A02"));
    primerPago(QStringLiteral("250101A02"), 0);
    pagar(QStringLiteral("900"), QStringLiteral("1000"), &adeudo);
    ui.script.queueAnswer(ui::Answer::Ok);
    {
        Form1 w;
        buscar(w, QStringLiteral("250101A02"));
    }
    EXPECT_EQ(adeudo, QStringLiteral("900.00"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago WHERE CredAlum = '250101A02'")).toInt(), 1);
    EXPECT_GE(filasDe(QStringLiteral("bdcred = '250101A02' AND bdcome = 'CPCI'")), 1);
}

// A campus without its receipt lines: the payment is recorded and the cashier
// is told that no receipt came out; the session's campus minimum is untouched.
TEST_P(CajeroTest, AFirstPaymentWithoutTheCampusReceiptLinesSaysTheReceiptWasNotPrinted) {
    RegistrarDialogosEfectivo();
    conn().exec(QStringLiteral("DELETE FROM razon"));
    sesion().intMinimoIns = 777;
    alumno(QStringLiteral("250101A02"));
    primerPago(QStringLiteral("250101A02"), 0);
    QString adeudo;
    pagar(QStringLiteral("900"), QStringLiteral("1000"), &adeudo);
    ui.script.queueAnswer(ui::Answer::Ok);
    {
        Form1 w;
        buscar(w, QStringLiteral("250101A02"));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago WHERE CredAlum = '250101A02'")).toInt(), 1);
    EXPECT_GE(filasDe(QStringLiteral("bdcred = '250101A02' AND bdcome = 'CPCI'")), 1);
    EXPECT_TRUE(ui.script.texts().contains(QStringLiteral("Se grabó el pago del alumno 250101A02, pero no se imprimió el "
                                                          "recibo: el plantel no tiene sus datos de recibo (razon).")))
        << ui.script.texts().join('|').toStdString();
    EXPECT_FALSE(ui.script.texts().contains(QStringLiteral("Se grabo el movimiento, a continuación se imprimira su recibo...")));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(sesion().intMinimoIns, 777);
}

// ---- the weeks box -------------------------------------------------------------

TEST_P(CajeroTest, WeeksBoxAcceptsOneTo55) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    for (const char* n : {"56", "99"}) {
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        EXPECT_EQ(cobrar(w, QString::fromLatin1(n)), 7) << n;
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Debes capturar una cantidad mayor a 1 y menor a 55")}) << n;
        EXPECT_EQ(titulos(), QStringList{QStringLiteral("Aviso")});
        EXPECT_TRUE(w.txtsema->text().isEmpty());
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 0);

    // 55 weeks of 600 pesos: 33,000 exactly, cash of six digits.
    conn().exec(QStringLiteral("UPDATE academia SET bdcole = 600"));
    buscar(w, QStringLiteral("250101A01"));
    ui.script.clear();
    efectivo(QStringLiteral("100000"));
    cobrar(w, QStringLiteral("55"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1")), 55);
    AbrirConexion();
    EXPECT_EQ(db::centavosFromVariant(conn().scalar(QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdfoli = 1"))),
              3300000);
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("33000.00"));
    // The receipt's totals.
    const print::Page& recibo = impresora->documents.first().pages.first();
    EXPECT_NE(recibo.find(QStringLiteral("$33000.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$100000.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$67000.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$4,551.72")), nullptr);
}

TEST_P(CajeroTest, WeeksBoxKeys) {
    alumno(QStringLiteral("250101A01"));
    Form1 w;
    w.txtsema->setText(QStringLiteral("12"));
    int k = 8;
    w.txtsema_KeyPress(k);
    EXPECT_TRUE(w.txtsema->text().isEmpty());
    k = 'a';
    w.txtsema_KeyPress(k);
    EXPECT_EQ(k, 7);
    k = '5';
    w.txtsema_KeyPress(k);
    EXPECT_EQ(k, '5');
    // Enter on an empty box does nothing.
    k = 13;
    w.txtsema_KeyPress(k);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // The up and down buttons stop at 11 and 0.
    w.txtsema->setText(QStringLiteral("10"));
    w.Command3_Click();
    EXPECT_EQ(w.txtsema->text(), QStringLiteral("11"));
    w.Command3_Click();
    EXPECT_EQ(w.txtsema->text(), QStringLiteral("11"));
    w.txtsema->setText(QStringLiteral("0"));
    w.Command4_Click();
    EXPECT_EQ(w.txtsema->text(), QStringLiteral("0"));
}

// ---- the charge ------------------------------------------------------------------

// A whole charge, from the credential to the receipt and the pass, the way a
// cashier does it on the (offscreen) window.
TEST_P(CajeroTest, AWholeChargeFromTheCredentialToTheReceipt) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    efectivo(QStringLiteral("1000"));
    cobrar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("aviso"), QStringLiteral("Grabado")}));
    EXPECT_EQ(ui.script.modalShown, QList<QString>{QStringLiteral("Form3")});

    AbrirConexion();
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc, bdusua, bdspag, bdavig, bdfact "
        "FROM cobros WHERE bdfoli = 1 ORDER BY bdspag"));
    ASSERT_EQ(r.recordCount(), 2);
    db::Recordset x = r;
    x.moveFirst();
    EXPECT_EQ(x.toInt(QStringLiteral("bdspag")), 21);
    EXPECT_EQ(x.toInt(QStringLiteral("bdavig")), 2025);
    EXPECT_EQ(x.text(QStringLiteral("bdcome")), QStringLiteral("C"));
    EXPECT_EQ(x.toInt(QStringLiteral("bdtipo")), 2);
    EXPECT_EQ(x.toInt(QStringLiteral("bdturn")), 0);
    EXPECT_EQ(x.centavos(QStringLiteral("bdimpc")), 40000);
    EXPECT_EQ(x.toInt(QStringLiteral("bdusua")), 27);
    EXPECT_EQ(x.date(QStringLiteral("bdfcob")), kHoy);
    EXPECT_EQ(x.time(QStringLiteral("bdhcob")), kHora);
    EXPECT_EQ(x.toInt(QStringLiteral("bdfact")), 1);
    x.moveLast();
    EXPECT_EQ(x.toInt(QStringLiteral("bdspag")), 22);

    // Receipt, then the pass: 5 owed, 2 paid, 3 left.
    ASSERT_EQ(impresora->count(), 2);
    const print::Page& recibo = impresora->documents[0].pages.first();
    EXPECT_NE(recibo.find(QStringLiteral("Folio: 1")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("(2025) - 21 - 22")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$800.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$200.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("(OCHOCIENTOS PESOS 00/100 M.N.)")), nullptr);
    EXPECT_EQ(recibo.find(QStringLiteral("-FELICIDADES, CONTINUA REALIZANDO")), nullptr);
    const print::Page& pase = impresora->documents[1].pages.first();
    EXPECT_NE(pase.find(QStringLiteral("Colegiaturas de Adeudo:3")), nullptr);
    // The window is ready for the next student.
    EXPECT_TRUE(w.txtcred->text().isEmpty());
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.Label34->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("800.00"));
}

// The group cashier console drives the cashier before anything is shown.
// The cashier works in whole pesos: a tuition stored with centavos is taken
// as a whole number, halves to the even neighbour, in the row and on paper.
TEST_P(CajeroTest, ATuitionWithCentavosIsChargedAsWholePesos) {
    alumno(QStringLiteral("250101A01"));
    conn().exec(QStringLiteral("UPDATE academia SET bdcole = 350.50 WHERE bdcred = '250101A01'"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    efectivo(QStringLiteral("1000"));
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    AbrirConexion();
    EXPECT_EQ(db::centavosFromVariant(conn().scalar(QStringLiteral("SELECT bdimpc FROM cobros WHERE bdfoli = 1"))), 35000);
    ASSERT_EQ(impresora->count(), 2);
    for (const auto& d : impresora->documents)
        EXPECT_NE(d.pages.first().find(QStringLiteral("Importe de Colegiatura: $350.00")), nullptr)
            << d.pages.first().allTexts().join(QLatin1Char('|')).toStdString();
}

TEST_P(CajeroTest, TheHeadlessCashierChargesOneWeek) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 24);
    CajeroColegiatura c;
    c.Form_Load();
    c.pedirEfectivo = [](Money total) { return RespuestaEfectivo{true, total}; };
    c.p.txtcred = QStringLiteral("250101A01");
    int k = 13;
    c.txtcred_KeyPress(k);
    EXPECT_EQ(c.p.Label25, QStringLiteral("1"));
    c.p.txtsema = QStringLiteral("1");
    k = 13;
    c.txtsema_KeyPress(k);
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdspag = 25")), 1);
    // Paid up: congratulations on the receipt, and no pass.
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("-FELICIDADES, CONTINUA REALIZANDO")), nullptr);
}

TEST_P(CajeroTest, CashEqualToTheTotalIsAcceptedLessIsRefused) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    QStringList vistos;
    ui.script.queueModal([&](QDialog* d) {
        auto* f = qobject_cast<cashier::Form3*>(d);
        vistos << f->Label3->text();
        int k = 13;
        f->txtefec_KeyPress(k);  // empty
        f->txtefec->setText(QStringLiteral("1199"));
        k = 13;
        f->txtefec_KeyPress(k);  // one peso short
        k = 'x';
        f->txtefec_KeyPress(k);
        vistos << QString::number(k);
        f->txtefec->setText(QStringLiteral("1200"));
        k = 13;
        f->txtefec_KeyPress(k);
        return f->result();
    });
    cobrar(w, QStringLiteral("3"));
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1,200.00"), QStringLiteral("7")}));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("escribe una cantidad"),
                                              QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar"),
                                              QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    const print::Page& recibo = impresora->documents[0].pages.first();
    EXPECT_NE(recibo.find(QStringLiteral("$1200.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$0.00")), nullptr);  // the change
}

TEST_P(CajeroTest, ACancelledCashDialogWritesNothing) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    efectivoCancelado();
    cobrar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Operacion cancelada, no se grabará ningún registro")});
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("aviso")});
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 0);
    EXPECT_EQ(contador(2), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(w.Label34->text(), QStringLiteral("0.00"));

    // Cancel at "¿Imprimir recibo?" writes nothing either.
    ui.script.clear();
    buscar(w, QStringLiteral("250101A01"));
    efectivo(QStringLiteral("800"));
    ui.script.queueAnswer(ui::Answer::Cancel);
    cobrar(w, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"),
                                              QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli > 0")), 0);
    EXPECT_EQ(impresora->count(), 0);
}

TEST_P(CajeroTest, ARefusedSavePrintsNothingAndSaysWhy) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("ABOC"), 150, kHoy.addDays(-1), 9);
    // A folio type without a counter column: sp_SaveCobros refuses.
    sesion().intTipoFolioMatutino = 12;
    abono(250, 150);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));  // the open instalment starts the instalment mode
    const QStringList t = ui.script.texts();
    ASSERT_GE(t.size(), 3);
    EXPECT_EQ(t[t.size() - 2], QStringLiteral("No existe la serie de folios del tipo 12; no se grabó el cobro."));
    EXPECT_EQ(t.last(), QStringLiteral("R7Z cannot ejecute operation "));
    EXPECT_FALSE(t.contains(QStringLiteral("Se grabo el movimiento")));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(filasDe(QStringLiteral("bdspag = 21 AND bdfoli <> 9")), 0);
    // The instalment closing is part of the same save: still open.
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 9 AND bddesc IS NULL")), 1);
    EXPECT_FALSE(cnConexion.inTransaction());
}

TEST_P(CajeroTest, TheCompletingInstalmentClosesTheOpenOnesInTheSameSave) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    fila(QStringLiteral("250101A01"), 21, 2025, QStringLiteral("ABOC"), 150, kHoy.addDays(-1), 9);
    abono(250, 150, 400, 300);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    AbrirConexion();
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdcome = 'C' AND bdspag = 21")), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 9 AND bddesc = 'FOLIO FINAL 1'")), 1);
    // The receipt of an instalment: its lines, and the pass with the weeks owed unchanged.
    ASSERT_EQ(impresora->count(), 2);
    const print::Page& recibo = impresora->documents[0].pages.first();
    EXPECT_NE(recibo.find(QStringLiteral("Concepto: COLEGIATURA ABONO")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("Abonos Realizados:      $150.00-")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("Adeudo por:             $250.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("Resto de Adeudo:  $0.00")), nullptr);
    EXPECT_NE(recibo.find(QStringLiteral("$50.00")), nullptr);  // change of 300
    EXPECT_NE(impresora->documents[1].pages.first().find(QStringLiteral("Colegiaturas de Adeudo:5")), nullptr);
}

TEST_P(CajeroTest, APartialInstalmentIsAnAbocRowAndTheWeekStaysOpen) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    abono(100, 0);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    ASSERT_TRUE(ui.script.messages.isEmpty());
    w.Check1_Click();
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdcome = 'ABOC' AND bdspag = 21 AND bddesc IS NULL")), 1);
    AbrirConexion();
    EXPECT_EQ(db::centavosFromVariant(conn().scalar(QStringLiteral("SELECT bdimpc FROM cobros WHERE bdfoli = 1"))), 10000);
}

TEST_P(CajeroTest, VacationWeeksFirstAtTheVacationTuition) {
    // Two year-end vacation weeks configured; both are owed in week 50.
    vacconfig(202501, 202553, 2, 0);
    vacaciones(2025, 51, 52);
    sesion().intSemanaActual = 50;
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 48);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_EQ(w.textoAviso(), QStringLiteral("<H 1>A V I S O<H 2> El alumno debe vacaciones (51) y la (52)"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("2"));
    efectivo(QStringLiteral("2000"));
    cobrar(w, QStringLiteral("3"));
    AbrirConexion();
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT bdspag, bdavig, bdimpc FROM cobros WHERE bdfoli = 1 ORDER BY id"));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.value(0, 0).toInt(), 51);
    EXPECT_EQ(r.value(0, 1).toInt(), 2025);
    EXPECT_EQ(db::centavosFromVariant(r.value(0, 2)), 45000);
    EXPECT_EQ(r.value(1, 0).toInt(), 52);
    EXPECT_EQ(db::centavosFromVariant(r.value(1, 2)), 45000);
    EXPECT_EQ(r.value(2, 0).toInt(), 49);
    EXPECT_EQ(db::centavosFromVariant(r.value(2, 2)), 40000);
    ASSERT_GE(impresora->count(), 1);
    EXPECT_NE(impresora->documents[0].pages.first().findStartingWith(QStringLiteral("Vacaciones 1ra(51) y la 2da(52) ")),
              nullptr);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("$1300.00")), nullptr);
}

TEST_P(CajeroTest, IvaZeroShowsTheTotalAsSubtotal) {
    conn().exec(QStringLiteral("UPDATE iva SET bdiva = 0"));
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    QString subtotal, iva;
    ui.script.queueModal([&](QDialog* d) {
        subtotal = w.Label32->text();
        iva = w.Label33->text();
        auto* f = qobject_cast<cashier::Form3*>(d);
        f->txtefec->setText(QStringLiteral("400"));
        int k = 13;
        f->txtefec_KeyPress(k);
        return f->result();
    });
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(subtotal, QStringLiteral("400.00"));
    EXPECT_EQ(iva, QStringLiteral("0.00"));
}

// Two cashiers looked the same student up and save the same weeks at the
// same moment, each on its own connection: the first takes its folio, the
// second is refused by the paid-week guard with nothing written and no folio.
TEST_P(CajeroTest, TwoCashiersChargingTheSameStudentAtOnce) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    constexpr int kCajas = 2;
    std::latch salida(kCajas);
    std::vector<qint64> folios(kCajas, 0);
    std::vector<QString> rechazos(kCajas);
    std::vector<std::string> fallas(kCajas);
    std::vector<std::thread> hilos;
    for (int i = 0; i < kCajas; ++i) {
        QList<FilaCobro> filasCobro;
        for (int w = 21; w <= 23; ++w) filasCobro << cobro(QStringLiteral("250101A01"), w);
        hilos.emplace_back([&, i, filasCobro] {
            try {
                auto c = openAnother();
                const cashier::PagosAlumno visto = cashier::LeerPagos(*c, QStringLiteral("250101A01"));
                salida.arrive_and_wait();
                folios[i] = grabarCobros(*c, 1, 2, filasCobro, std::nullopt, [](qint64) {}, visto).folio;
            } catch (const cashier::PagoRechazado& e) {
                rechazos[i] = e.texto();
            } catch (const std::exception& e) {
                fallas[i] = e.what();
            }
        });
    }
    for (auto& h : hilos) h.join();
    for (const auto& f : fallas) EXPECT_TRUE(f.empty()) << f;
    std::sort(folios.begin(), folios.end());
    EXPECT_EQ(folios, (std::vector<qint64>{0, 1}));
    std::sort(rechazos.begin(), rechazos.end());
    EXPECT_EQ(rechazos, (std::vector<QString>{QString(), QStringLiteral("La semana 21 del 2025 ya está pagada; no se grabó nada.")}));
    EXPECT_EQ(filas(QStringLiteral("bdfoli = 1")), 3);
    EXPECT_EQ(filas(QStringLiteral("bdspag BETWEEN 21 AND 23")), 3);
    EXPECT_EQ(contador(2), 1);
}

// On PostgreSQL the save is the folio counter, the rows and the closing of the
// instalments in one flight, then the commit; the whole charge, from the
// credential to the receipt, stays within a handful of round trips. SQLite has
// no server: each statement counts there, so only PostgreSQL is bounded.
TEST_P(CajeroTest, RoundTripsOfTheSaveAndOfTheWholeCharge) {
    if (!isPg()) GTEST_SKIP() << "round trips are bounded on PostgreSQL";
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    alumno(QStringLiteral("250102A01"));
    fila(QStringLiteral("250102A01"), 21, 2025, QStringLiteral("ABOC"), 100, kHoy, 4);
    alumno(QStringLiteral("250103A01"));

    // A charge of three weeks, then the instalment that completes a week.
    struct Guardado {
        std::optional<CierreAbonos> cierre;
        QList<FilaCobro> filas;
    };
    const QList<Guardado> guardados{
        {std::nullopt,
         {cobro(QStringLiteral("250103A01"), 30), cobro(QStringLiteral("250103A01"), 31),
          cobro(QStringLiteral("250103A01"), 32)}},
        {CierreAbonos{QStringLiteral("ABOC")},
         {cobro(QStringLiteral("250102A01"), 21, 2025, 300, QStringLiteral("ABOC"))}}};
    for (const Guardado& g : guardados) {
        AbrirConexion();
        const qint64 antes = conn().roundTrips();
        ASSERT_GT(grabarCobros(conn(), 1, 2, g.filas, g.cierre).folio, 0);
        EXPECT_LE(conn().roundTrips() - antes, 2) << (g.cierre ? "ABOC" : "");
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250102A01' AND bddesc = 'FOLIO FINAL 2'")), 2);

    alumno(QStringLiteral("250104A01"));
    pagadas(QStringLiteral("250104A01"), 1, 20);
    CajeroColegiatura c;
    c.Form_Load();
    c.pedirEfectivo = [](Money total) { return RespuestaEfectivo{true, total}; };
    AbrirConexion();
    // The look-up is one flight with the student's header; the window's first
    // look-up also reads the year's last week, which the window then keeps.
    const auto cobrar = [&](const QString& cred) {
        const qint64 antes = conn().roundTrips();
        c.p.txtcred = cred;
        int k = 13;
        c.txtcred_KeyPress(k);
        c.p.txtsema = QStringLiteral("1");
        k = 13;
        c.txtsema_KeyPress(k);
        return conn().roundTrips() - antes;
    };
    EXPECT_LE(cobrar(QStringLiteral("250101A01")), 4);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag = 21 AND bdfoli = 3")), 1);
    EXPECT_EQ(impresora->count(), 2);  // the receipt and the pass: four weeks still owed
    EXPECT_LE(cobrar(QStringLiteral("250104A01")), 3);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250104A01' AND bdspag = 21 AND bdfoli = 4")), 1);
}

// The charge's weeks follow the standing the lookup worked out, whatever a
// label of the window shows: labels are shown text, never read back.
TEST_P(CajeroTest, TheWeeksChargedFollowTheStandingNotALabel) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    CajeroColegiatura c;
    c.Form_Load();
    c.pedirEfectivo = [](Money total) { return RespuestaEfectivo{true, total + Money::pesos(100)}; };
    c.p.txtcred = QStringLiteral("250101A01");
    int k = 13;
    c.txtcred_KeyPress(k);
    ASSERT_EQ(c.p.Label24, QStringLiteral("20"));
    c.p.Label24 = QStringLiteral("40");
    c.p.Label25 = QStringLiteral("1");
    c.p.txtsema = QStringLiteral("2");
    k = 13;
    c.txtsema_KeyPress(k);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag IN (21, 22) AND bdfoli > 0")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdspag > 22")), 0);
    // The receipt prints the cash and the change the cashier kept, and the
    // pass the weeks the standing still owes (5 less the 2 paid).
    ASSERT_EQ(impresora->count(), 2);
    const print::Page& recibo = impresora->documents[0].pages.at(0);
    EXPECT_NE(recibo.find(QStringLiteral("$900.00")), nullptr);  // cash: 800 and 100 more
    EXPECT_NE(recibo.find(QStringLiteral("$100.00")), nullptr);  // change
    EXPECT_NE(impresora->documents[1].pages.at(0).find(QStringLiteral("Colegiaturas de Adeudo:3")), nullptr);
}

// ---- a week is paid once ------------------------------------------------------------

// Two windows looked the same student up (last paid week 20); the first
// charges weeks 21 and 22, the second the same two weeks: refused, nothing
// written, no folio, and its stale screen cleared.
TEST_P(CajeroTest, TwoWindowsOnOneStudentTheSecondChargeIsRefused) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 a, b;
    buscar(a, QStringLiteral("250101A01"));
    buscar(b, QStringLiteral("250101A01"));
    ASSERT_EQ(b.Label24->text(), QStringLiteral("20"));
    efectivo(QStringLiteral("800"));
    cobrar(a, QStringLiteral("2"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    ui.script.clear();
    efectivo(QStringLiteral("800"));
    cobrar(b, QStringLiteral("2"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"),
                                              QStringLiteral("La semana 21 del 2025 ya está pagada; no se grabó nada."),
                                              QStringLiteral("R7Z cannot ejecute operation ")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdspag IN (21, 22)")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 2")), 0);
    EXPECT_EQ(contador(2), 1);
    EXPECT_EQ(impresora->count(), 2);  // the first charge's receipt and pass only
    EXPECT_TRUE(b.Label23->text().isEmpty());
    EXPECT_TRUE(b.cajero().credencialMostrada().isEmpty());
    // Looked up again, the window goes on from what was paid.
    buscar(b, QStringLiteral("250101A01"));
    EXPECT_EQ(b.Label24->text(), QStringLiteral("22"));
}

// A receipt that does not print after the commit: the charge stands once,
// the cashier is told so with its folio and may send the same receipt again;
// a retry records nothing more.
TEST_P(CajeroTest, AReceiptThatDidNotPrintIsOfferedAgainAndTheChargeStandsOnce) {
    struct Caso {
        ui::Answer respuesta;
        int documentos;  // the receipt (when sent again) and the pass
        bool grabadoDicho;
    } casos[] = {{ui::Answer::Retry, 2, true}, {ui::Answer::Cancel, 1, false}};
    alumno(QStringLiteral("250101A01"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.respuesta));
        fixture().exec(QStringLiteral("DELETE FROM cobros"));
        pagadas(QStringLiteral("250101A01"), 1, 20);
        impresora->clear();
        ui.script.clear();
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        impresora->notReady = true;
        efectivo(QStringLiteral("800"));
        ui.script.queueAnswer(ui::Answer::Ok);  // "¿Imprimir recibo?"
        ui.script.queueAnswer(c.respuesta);
        cobrar(w, QStringLiteral("2"));
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A01' AND bdspag IN (21, 22)")), 2);
        const qint64 folio = contador(2);
        EXPECT_EQ(filasDe(QStringLiteral("bdfoli = %1").arg(folio)), 2);
        EXPECT_EQ(impresora->count(), c.documentos);
        ASSERT_GE(ui.script.messages.size(), 2) << ui.script.texts().join('|').toStdString();
        const ui::RecordedMessage& m = ui.script.messages[1];
        EXPECT_TRUE(m.text.startsWith(
            QStringLiteral("Se grabó el movimiento con el folio %1, pero no se imprimió el recibo: ").arg(folio)))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(cashier::kOfrecerReenvio));
        EXPECT_EQ(m.buttons, ui::Buttons::RetryCancel);
        EXPECT_EQ(ui.script.texts().contains(QStringLiteral("Se grabo el movimiento")), c.grabadoDicho);
        if (c.respuesta == ui::Answer::Retry) {
            ASSERT_EQ(impresora->count(), 2);
            EXPECT_NE(impresora->documents[0].pages.at(0).find(QStringLiteral("$800.00")), nullptr);
        }
    }
}

// A movement at another cashier that pays none of the weeks charged still
// moves the standing the charge was worked out from: refused too.
TEST_P(CajeroTest, AMovementAtAnotherCashierRefusesAChargeOfOtherWeeks) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 b;
    buscar(b, QStringLiteral("250101A01"));
    {
        // The other cashier takes an instalment towards week 21.
        abono(100, 0);
        Form1 a;
        buscar(a, QStringLiteral("250101A01"));
        a.Check1_Click();
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    }
    ui.script.clear();
    efectivo(QStringLiteral("400"));
    cobrar(b, QStringLiteral("1"));
    // A refusal of the procedure's rules, in its two boxes.
    EXPECT_EQ(ui.script.texts().mid(ui.script.texts().size() - 2),
              (QStringList{QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo."),
                           QStringLiteral("R7Z cannot ejecute operation ")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'C' AND bdspag = 21")), 0);
    EXPECT_EQ(contador(2), 1);
    EXPECT_TRUE(b.Label25->text().isEmpty());
}

// The weekly pass dropped the student at another workstation after the
// cashier looked him up: the charge is refused, nothing is written and the
// cashier shows him no longer.
TEST_P(CajeroTest, AStudentDroppedByThePassAfterTheLookUpIsNotCharged) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    for (const db::Statement& s : students::SentenciasBajaDelPase(students::BajaDelPase::PorAdeudo,
                                                                 students::EstatusDelPase::LosCuatro,
                                                                 QDate(2025, 6, 1), {QStringLiteral("250101A01")}))
        conn().exec(s.sql, s.params);
    const qint64 folioAntes = contador(2);
    ui.script.clear();
    efectivo(QStringLiteral("400"));
    cobrar(w, QStringLiteral("1"));
    // A refusal of the procedure's rules, in its two boxes.
    EXPECT_EQ(ui.script.texts().mid(ui.script.texts().size() - 2),
              (QStringList{QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo."),
                           QStringLiteral("R7Z cannot ejecute operation ")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'C' AND bdspag = 21")), 0);
    EXPECT_EQ(contador(2), folioAntes);
    EXPECT_TRUE(w.Label25->text().isEmpty());
}

// A student enrolled in week 50 of 2026, after that year's vacation weeks 29
// and 30: nobody tells him he owes them, and the weeks he pays run to the
// last week of 2026's calendar, then into 2027.
TEST_P(CajeroTest, AStudentWhoStartedAfterTheVacationOwesNoneAndPaysUpToTheYearsLastWeek) {
    sesion().datFechaActual = QDate(2026, 12, 17);
    sesion().intSemanaActual = 51;
    sesion().intMesActual = 12;
    vacconfig(202601, 202653, 2, 28);
    vacaciones(2026, 29, 30);
    const QString cred = QStringLiteral("261201A01");
    alumno(cred);
    primerPago(cred, 1);
    fila(cred, 50, 2026, QStringLiteral("CPCI"), 900, QDate(2026, 12, 10), 1);
    Form1 w;
    buscar(w, cred);
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.textoAviso(), QString());
    EXPECT_EQ(w.Label24->text(), QStringLiteral("50"));
    EXPECT_EQ(w.Label25->text(), QStringLiteral("1"));
    efectivo(QStringLiteral("1200"));
    cobrar(w, QStringLiteral("3"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdavig, bdspag, bdimpc FROM cobros WHERE bdcred = ? AND bdcome = 'C' ORDER BY bdavig, bdspag"),
        {cred});
    ASSERT_EQ(r.recordCount(), 3);
    const QList<std::pair<int, int>> semanas{{2026, 51}, {2026, 52}, {2027, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.value(i, 0).toInt(), semanas[i].first) << i;
        EXPECT_EQ(r.value(i, 1).toInt(), semanas[i].second) << i;
        EXPECT_EQ(db::centavosFromVariant(r.value(i, 2)), 40000) << i;
    }
    ASSERT_GE(impresora->count(), 1);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("(2026) - 51 - 52 -  (2027) - 1")), nullptr)
        << impresora->documents[0].pages.first().allTexts().join(QLatin1Char('|')).toStdString();
}

class CajeroVacacionesTest : public CajeroTest {
protected:
    // Week 50 of 2026; the vacation weeks 29 and 30 of the vacation year, asked about.
    void SetUp() override {
        CajeroTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().datFechaActual = QDate(2026, 12, 10);
        sesion().intSemanaActual = 50;
        sesion().intMesActual = 12;
        vacconfig(202601, 202653, 2, 52);
        vacaciones(2026, 29, 30);
        // A student whose first payment, in week 20 of 2026 (before the
        // vacation weeks, which are his to pay), is all he paid.
        alumno(QStringLiteral("260101A01"));
        primerPago(QStringLiteral("260101A01"), 1);
        fila(QStringLiteral("260101A01"), 20, 2026, QStringLiteral("CPCI"), 900, QDate(2026, 5, 14), 1);
    }
    static inline const QString kPrimera = QStringLiteral("¿Desea pagar la primera semana de vacaciones?");
};
KELBA_DB_TEST_SUITE(CajeroVacacionesTest);

// Two charges of one week in a row, the first taking the vacation week: the
// vacation week it wrote (week 29, of 2027 as the charge dates it) counts as
// paid at the next look-up, which neither asks for it nor charges it again.
TEST_P(CajeroVacacionesTest, TheVacationWeekChargedIsNotOwedAgain) {
    Form1 w;
    for (int cargo = 0; cargo < 2; ++cargo) {
        buscar(w, QStringLiteral("260101A01"));
        ASSERT_FALSE(w.Label25->text().isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        if (cargo == 0) ui.script.queueAnswer(ui::Answer::Yes);  // the vacation week
        efectivo(QStringLiteral("450"));
        cobrar(w, QStringLiteral("1"));
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << cargo;
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdspag = 29 AND bdcome = 'C'")), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdspag = 29 AND bdavig = 2027 AND bdfoli = 1")), 1);
    EXPECT_EQ(ui.script.texts().count(kPrimera), 1);
    // The first look-up's notice named the week; the last one no longer does.
    buscar(w, QStringLiteral("260101A01"));
    EXPECT_FALSE(w.textoAviso().contains(QStringLiteral("(29)")));
}

// Both vacation questions of the cashier name No as the answer of Enter:
// a vacation week goes into the charge only on a Yes.
TEST_P(CajeroVacacionesTest, TheVacationQuestionsTakeTheWeekOnlyOnAYes) {
    static const QString kSegunda = QStringLiteral("¿Deseas pagar la segunda semana de vacaciones?");
    const struct {
        const char* caso;
        const char* semanas;
        QList<ui::Answer> respuestas;  // none left: Enter, the default
        QStringList preguntas;
        int semana29, semana30;
    } casos[] = {
        {"Enter at the first", "1", {}, {kPrimera}, 0, 0},
        {"Yes at the first", "1", {ui::Answer::Yes}, {kPrimera}, 1, 0},
        {"Yes at the first, Enter at the second", "2", {ui::Answer::Yes}, {kPrimera, kSegunda}, 1, 0},
        {"Yes at both", "2", {ui::Answer::Yes, ui::Answer::Yes}, {kPrimera, kSegunda}, 1, 1},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString cred = QStringLiteral("260101B%1").arg(++n, 2, 10, QLatin1Char('0'));
        alumno(cred);
        primerPago(cred, 1);
        fila(cred, 20, 2026, QStringLiteral("CPCI"), 900, QDate(2026, 5, 14), 1);
        Form1 w;
        buscar(w, cred);
        ui.script.clear();
        for (ui::Answer a : c.respuestas) ui.script.queueAnswer(a);
        efectivo(QStringLiteral("2000"));
        cobrar(w, QString::fromLatin1(c.semanas));
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        QStringList preguntas;
        for (const ui::RecordedMessage& m : ui.script.messages) {
            if (!m.text.contains(QStringLiteral("semana de vacaciones"))) continue;
            preguntas << m.text;
            EXPECT_EQ(m.buttons, ui::Buttons::YesNo) << m.text.toStdString();
            EXPECT_EQ(m.defaultButton, ui::DefaultButton::Second) << m.text.toStdString();
            EXPECT_EQ(m.title, ui::kProgramTitle);
        }
        EXPECT_EQ(preguntas, c.preguntas);
        const QString deEl = QStringLiteral("bdcred = '%1' AND bdcome = 'C' AND ").arg(cred);
        EXPECT_EQ(filasDe(deEl + QStringLiteral("bdspag = 29")), c.semana29);
        EXPECT_EQ(filasDe(deEl + QStringLiteral("bdspag = 30")), c.semana30);
        // The weeks typed are charged whatever the answers: ordinary weeks
        // take the place of the vacation weeks left out.
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '%1' AND bdcome = 'C'").arg(cred)), QString::fromLatin1(c.semanas).toInt());
    }
}

// The vacation week charged in doubt with the server out of reach, recorded
// there, the window still showing it owed. The next week asked for: what a
// lost answer left is settled before the question of the vacation week reads
// what the window showed, so the verdict is said (its receipt printed), the
// question is not asked, nothing is charged and he is shown again; the next
// week then goes without the question of that vacation week: the window's
// question of the second one comes first (Enter: not taken), then whether to
// charge it besides the one recorded (a yes is never refused by the weeks
// asked after it), the vacation week written once.
TEST_P(CajeroVacacionesTest, AVacationWeekInDoubtIsSettledBeforeItsQuestionIsAsked) {
    const QString cred = QStringLiteral("260101A01");
    const QString que = QStringLiteral("el cobro de $450.00 del alumno 260101A01");
    const QStringList papeles{QStringLiteral("el recibo"), QStringLiteral("el pase")};
    Form1 w;
    buscar(w, cred);
    test::GuardarSinSaber(conn(), ui.script,
                          {[&] {
                               ui.script.queueAnswer(ui::Answer::Yes);  // the vacation week
                               efectivo(QStringLiteral("450"));
                               cobrar(w, QStringLiteral("1"));
                           },
                           [&] { return filasDe(QStringLiteral("bdspag = 29")); }, que, papeles, QStringLiteral("1")},
                          true);
    ASSERT_EQ(w.txtcred->text(), cred) << "the student stays for another try";

    ui.script.clear();
    efectivo(QStringLiteral("450"));
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{yNoSeGrabo(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), papeles)),
                                     QStringLiteral("el cobro de colegiatura del alumno 260101A01 (1 semana)"))});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "cash asked for a charge not made";
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '260101A01' AND bdfoli IS NOT NULL AND bdcome = 'C'")), 1);
    EXPECT_EQ(impresora->count(), 2);
    EXPECT_EQ(w.txtcred->text(), cred);

    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::No);   // the second vacation week
    ui.script.queueAnswer(ui::Answer::Yes);  // besides the week recorded
    efectivo(QStringLiteral("450"));
    cobrar(w, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts().value(0), QStringLiteral("¿Deseas pagar la segunda semana de vacaciones?"))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.texts().value(1).startsWith(QStringLiteral("Ya se grabó el cobro de colegiatura del alumno 260101A01")))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ui.script.texts().contains(kPrimera));
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdspag = 29 AND bdcome = 'C'")), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '260101A01' AND bdcome = 'C'")), 2);
}

// Two windows looked the student up before either charged: the second charge
// of the vacation week is refused by the save itself.
TEST_P(CajeroVacacionesTest, AStaleLookUpCannotChargeTheVacationWeekTwice) {
    Form1 a, b;
    buscar(a, QStringLiteral("260101A01"));
    buscar(b, QStringLiteral("260101A01"));
    ui.script.queueAnswer(ui::Answer::Yes);  // the vacation week
    efectivo(QStringLiteral("450"));
    cobrar(a, QStringLiteral("1"));
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    ui.script.clear();
    ui.script.queueAnswer(ui::Answer::Yes);
    efectivo(QStringLiteral("450"));
    cobrar(b, QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), (QStringList{kPrimera, QStringLiteral("¿Imprimir recibo?"),
                                              QStringLiteral("La semana 29 del 2027 ya está pagada; no se grabó nada."),
                                              QStringLiteral("R7Z cannot ejecute operation ")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdspag = 29")), 1);
    EXPECT_EQ(contador(2), 1);
}

// ---- a monthly payer -------------------------------------------------------------

// A monthly payer (a programme of type 2) whose last movement is his first
// payment, stored as any first payment is: its row holds its month's tuition,
// so the charge starts at the month after it (month 1 of the next year after
// a first payment of month 12) and no month is charged twice; the header
// shows that month as the last registered. Charged again on a stale look-up,
// the month is refused in months.
TEST_P(CajeroTest, AMonthlyPayerAfterHisFirstPaymentIsChargedFromTheNextMonth) {
    const struct {
        const char* cred;
        int mesPrimerPago, anioPrimerPago;
        int meses;
        const char* efectivo;
        QList<std::pair<int, int>> escritos;  // month, year
    } casos[] = {{"250101M01", 5, 2025, 1, "400", {{6, 2025}}},
                 {"250101M02", 5, 2025, 2, "800", {{6, 2025}, {7, 2025}}},
                 {"240101M03", 12, 2024, 1, "400", {{1, 2025}}}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cred);
        const QString cred = QString::fromLatin1(k.cred);
        alumno(Alumno{cred, kChef});
        primerPago(cred, 1);
        fila(cred, k.mesPrimerPago, k.anioPrimerPago, QStringLiteral("CPCI"), 900,
             QDate(k.anioPrimerPago, k.mesPrimerPago, 12), 1);
        ui.script.clear();
        Form1 w, antes;
        buscar(w, cred);
        buscar(antes, cred);
        ASSERT_EQ(w.Label24->text(), QString::number(k.mesPrimerPago)) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        efectivo(QString::fromLatin1(k.efectivo));
        cobrar(w, QString::number(k.meses));
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        for (const auto& [mes, anio] : k.escritos)
            EXPECT_EQ(filasDe(QStringLiteral("bdcred = '%1' AND bdcome = 'C' AND bdavig = %2 AND bdspag = %3")
                                  .arg(cred)
                                  .arg(anio)
                                  .arg(mes)),
                      1)
                << mes;
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '%1' AND bdcome = 'C'").arg(cred)), k.meses);
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '%1' AND bdavig = %2 AND bdspag = %3")
                              .arg(cred)
                              .arg(k.anioPrimerPago)
                              .arg(k.mesPrimerPago)),
                  1);  // the first payment's row alone

        // Looked up again: the last month charged, each month once.
        Form1 despues;
        buscar(despues, cred);
        EXPECT_EQ(despues.Label24->text(), QString::number(k.escritos.last().first));
        EXPECT_EQ(despues.Label29->text(), QString::number(k.meses + 1));

        // The window that looked him up before the charge: the month is paid now.
        ui.script.clear();
        efectivo(QStringLiteral("400"));
        cobrar(antes, QStringLiteral("1"));
        EXPECT_EQ(ui.script.texts().mid(ui.script.texts().size() - 2),
                  (QStringList{QStringLiteral("El mes %1 del %2 ya está pagado; no se grabó nada.")
                                   .arg(k.escritos.first().first)
                                   .arg(k.escritos.first().second),
                               QStringLiteral("R7Z cannot ejecute operation ")}))
            << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '%1' AND bdcome = 'C'").arg(cred)), k.meses);
    }
}

// ---- 0 weeks ------------------------------------------------------------------------

// Typing 0 weeks asks for an instalment, as the group console does (the
// check boxes still do: APartialInstalmentIsAnAbocRowAndTheWeekStaysOpen).
TEST_P(CajeroTest, ZeroWeeksOpensTheInstalmentDialog) {
    alumno(QStringLiteral("250101A01"));
    pagadas(QStringLiteral("250101A01"), 1, 20);
    int pedidos = 0;
    tuition::registrarDialogoAbono([&](QWidget*, const tuition::SolicitudAbono& sa) {
        ++pedidos;
        EXPECT_EQ(sa.modo, 1);
        tuition::RespuestaAbono r;
        r.fin = tuition::RespuestaAbono::Fin::Aceptado;
        r.adeudoAnterior = Money::pesos(400);
        r.importe = Money::pesos(100);
        r.efectivo = Money::pesos(100);
        r.adeudoDespues = Money::pesos(300);
        return r;
    });
    Form1 w;
    buscar(w, QStringLiteral("250101A01"));
    EXPECT_NE(cobrar(w, QStringLiteral("0")), 7);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento"));
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 1 AND bdcome = 'ABOC' AND bdspag = 21")), 1);
}
