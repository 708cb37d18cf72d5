// A first payment and the tax data of a new student, through the windows of a
// school started from its own file: the enrolment desk types the student in
// the record window (his "R. F. C." tab included) and takes part or all of his
// first payment; the tuition cashier's look-up then asks for what remains of
// it, charges it and closes it; the invoice of one receipt finds the tax data
// typed at enrolment.
#include "alta_computacion.h"
#include "escuela_ejemplo.h"
#include "lifecycle/frmCambioColeg.h"
#include "platform/print/recorder.h"
#include "receipts/facturacion.h"
#include "receipts/frmFacturaRecibos.h"
#include "students/ficha_alumno.h"
#include "support/adeudo_restante.h"
#include "support/buscar.h"
#include "support/teclas.h"
#include "tuition/Form1.h"
#include "tuition/alta_primer_pago.h"

#include <QLabel>
#include <QPushButton>

using namespace kelba;

namespace {

// The tax boxes of the "R. F. C." tab, in the chain's order.
struct Rfc {
    QString nombre, domicilio, ciudad, rfc;
};

class PrimerPagoRecorridoTest : public test::EscuelaEjemplo {
protected:
    // The campus's minimum first payment, which the record window proposes
    // as the registration amount ("Reporte").
    void registroDelPlantel(qint64 pesos) {
        conn().exec(QStringLiteral("UPDATE razon SET minimoins = ? WHERE bdplan = 1"), {Money::pesos(pesos).decimal()});
    }

    // "Nuevo", the student typed as the desk types him, the tuition and the
    // inscription fee, Enter into the "R. F. C." tab.
    void hastaElRfc(students::frmalumno& w, const QString& colegiatura, const QString& inscripcion) {
        w.show();
        w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
        test::capturarAlumnoDeComputacion(w, kHoy, QStringLiteral("ROBERTO DIAZ PEÑA"));
        w.txticoleg->setText(colegiatura);
        w.txtInscripcion->setText(inscripcion);
        test::pulsar(w, &students::frmalumno::txtInscripcion_KeyPress);
        EXPECT_EQ(w.panel->currentIndex(), 2);  // the chain ends in the "R. F. C." tab
    }
    // The administrator in, on a campus without a registration amount, and a
    // new student typed up to the "R. F. C." tab (none without the console).
    std::unique_ptr<students::frmalumno> altaHastaElRfc() {
        registroDelPlantel(0);
        entrar();
        if (!consola) return nullptr;
        auto w = std::make_unique<students::frmalumno>();
        hastaElRfc(*w, QStringLiteral("280"), QStringLiteral("450"));
        return w;
    }
    // "Nuevo" up to the tab, its boxes and "Guardar".
    // The credential the box shows afterwards (empty when nothing was saved).
    QString inscribir(const QString& colegiatura, const QString& inscripcion, const Rfc& rfc) {
        students::frmalumno w;
        hastaElRfc(w, colegiatura, inscripcion);
        w.txtinombrerfc->setText(rfc.nombre);
        w.txtidomiciliorfc->setText(rfc.domicilio);
        w.txticiudadrfc->setText(rfc.ciudad);
        if (!rfc.rfc.isEmpty()) w.txtirfc->setText(rfc.rfc);
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
        return w.txticlave->text().trimmed();
    }

    // The cashier's dialog of the next look-up: what it shows, then the
    // amount it proposes paid with `efectivo`.
    struct Dialogo {
        QString registro, inscripcion, colegiatura, cubierto, adeudo, abono;
        bool abierto = false;
    };
    std::shared_ptr<Dialogo> pagarLoQueProponga(qint64 efectivo) {
        auto d = std::make_shared<Dialogo>();
        ui.script.queueModal([d, efectivo](QDialog* dlg) {
            auto* f = qobject_cast<tuition::frmEfectivoInscrip*>(dlg);
            EXPECT_NE(f, nullptr);
            if (!f) return 0;
            f->show();
            d->abierto = true;
            d->registro = f->lblRegistro->text();
            d->inscripcion = f->lblIncrip->text();
            d->colegiatura = f->lblColeg->text();
            d->cubierto = f->lblCubierto->text();
            d->adeudo = f->lblAdeudo->text();
            d->abono = f->txtAbono->text();
            f->txtefec->setText(QString::number(efectivo));
            f->cmdAceptar->click();
            return f->result();
        });
        return d;
    }

    int pagado(const QString& cred) {
        AbrirConexion();
        return conn().scalar(QStringLiteral("SELECT bolPagado FROM PrimerPago WHERE CredAlum = ?"), {cred}).toInt();
    }
    Money abonado(const QString& cred) {
        AbrirConexion();
        return db::moneyFromVariant(
            conn().scalar(QStringLiteral("SELECT SUM(bdimpc) FROM cobros WHERE bdcome = 'CPCI' AND bdcred = ?"), {cred}));
    }
    qint64 contar(const QString& tabla) {
        AbrirConexion();
        // The tests' own table names.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toLongLong();
    }
    // Registration 350, inscription 450 and first week 280 agreed at
    // enrolment, 350 paid then; "Cambiar Colegiatura" makes his tuition
    // `nueva`; the cashier's look-up then takes what its dialog proposes.
    // What the dialog showed.
    std::shared_ptr<Dialogo> cobrarTrasCambiarColegiatura(const QString& nueva, print::ScopedRecorder& impresora) {
        registroDelPlantel(350);
        entrar();
        EXPECT_TRUE(consola) << textos().toStdString();
        test::pagarPrimerPago(ui.script, QStringLiteral("350"), QStringLiteral("350"));
        const QString cred = inscribir(QStringLiteral("280"), QStringLiteral("450"), {});
        EXPECT_EQ(cred, QStringLiteral("260301A01")) << textos().toStdString();
        EXPECT_EQ(impresora->count(), 2);  // the payment's receipt and the registration's
        for (const auto& doc : impresora->documents)
            EXPECT_EQ(test::renglonAdeudoRestante(doc.pages.at(0)), QStringLiteral("Adeudo Restante ---> $730.00"));

        ui.script.clear();
        {
            lifecycle::frmCambioColeg w;
            test::buscar(w, cred);
            EXPECT_EQ(w.lblColeg->text(), QStringLiteral("280.00"));
            w.txtColeg->setText(nueva);
            w.txtColegVac->setText(nueva);
            w.cmdgrabar->click();
        }
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Alumno actualizado correctamente")});

        ui.script.clear();
        const auto dialogo = pagarLoQueProponga(730);
        {
            tuition::Form1 w;
            test::buscar(w, cred);
        }
        for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
        return dialogo;
    }

    void comoSeAcordo(const QString& nueva);

    // The invoice of one receipt: its folio typed and Enter.
    void buscarFolio(receipts::frmFacturaRecibos& w, qint64 folio) {
        w.txtfoli->setText(QString::number(folio));
        int k = 13;
        w.txtfoli_KeyPress(k);
    }
};
KELBA_DB_TEST_SUITE(PrimerPagoRecorridoTest);

// Registration 350, inscription 450 and first week 280 (1,080 due), 800 paid
// at enrolment: both receipts say 280 remain; the cashier's look-up asks for
// those 280, charges them and closes the first payment; the tax data typed at
// enrolment are on file, and the invoice of the receipt finds them.
TEST_P(PrimerPagoRecorridoTest, TheRestOfAFirstPaymentIsChargedAtTheCashierAndTheTaxDataReachTheInvoice) {
    registroDelPlantel(350);
    entrar();
    ASSERT_TRUE(consola) << textos().toStdString();

    print::ScopedRecorder impresora;
    test::pagarPrimerPago(ui.script, QStringLiteral("800"), QStringLiteral("800"));
    const QString cred = inscribir(QStringLiteral("280"), QStringLiteral("450"),
                                   {QStringLiteral("PEDRO RIOS LARA"), QStringLiteral("AV. JUAREZ 5, CENTRO"),
                                    QStringLiteral("GUADALAJARA, JALISCO"), QStringLiteral("RILP - 050412 - AB1")});
    ASSERT_EQ(cred, QStringLiteral("260301A01")) << textos().toStdString();
    for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
    ASSERT_EQ(impresora->count(), 2);  // the payment's receipt and the registration's
    for (const auto& doc : impresora->documents)
        EXPECT_EQ(test::renglonAdeudoRestante(doc.pages.at(0)), QStringLiteral("Adeudo Restante ---> $280.00"));
    EXPECT_EQ(pagado(cred), 0);
    const db::Recordset rfc =
        conn().query(QStringLiteral("SELECT bdnomb, bddomi, bdciud, bdrfc FROM rfc WHERE bdcred = ?"), {cred});
    ASSERT_EQ(rfc.recordCount(), 1);
    EXPECT_EQ(rfc.text(QStringLiteral("bdrfc")), QStringLiteral("RILP - 050412 - AB1"));
    EXPECT_EQ(rfc.text(QStringLiteral("bdciud")), QStringLiteral("GUADALAJARA, JALISCO"));

    // The tuition cashier: the look-up says what is owed and the dialog asks for the 280.
    ui.script.clear();
    const auto dialogo = pagarLoQueProponga(300);
    {
        tuition::Form1 w;
        test::buscar(w, cred);
    }
    ASSERT_TRUE(dialogo->abierto) << textos().toStdString();
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Liquide Inscripcón y/o Primer Colegitura..."));
    EXPECT_EQ(dialogo->registro, QStringLiteral("350.00"));
    EXPECT_EQ(dialogo->cubierto, QStringLiteral("800.00"));
    EXPECT_EQ(dialogo->adeudo, QStringLiteral("280.00"));
    EXPECT_EQ(dialogo->abono, QStringLiteral("280"));
    for (const auto& m : ui.script.messages) EXPECT_NE(m.icon, ui::Icon::Critical) << m.text.toStdString();
    EXPECT_EQ(pagado(cred), 1);
    EXPECT_EQ(abonado(cred), Money::pesos(1080));
    ASSERT_EQ(impresora->count(), 3);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Importe del Pago: $280.00")), nullptr);
    EXPECT_EQ(test::renglonAdeudoRestante(impresora->lastPage()), QStringLiteral("Adeudo Restante ---> $0.00"));

    // Looked up again: nothing of his first payment is owed, nor asked.
    ui.script.clear();
    {
        tuition::Form1 w;
        test::buscar(w, cred);
        EXPECT_TRUE(w.Frame2->isEnabled());
    }
    EXPECT_FALSE(ui.script.texts().join('|').contains(QStringLiteral("Inscripción y/o primer colegiatura")))
        << textos().toStdString();

    // "Facturación de Recibos": the receipt of the 280 with the data typed at enrolment.
    AbrirConexion();
    const qint64 folio =
        conn().scalar(QStringLiteral("SELECT bdfoli FROM cobros WHERE bdcred = ? AND bdcome = 'CPCI' AND bdimpc = 280"),
                      {cred}).toLongLong();
    ui.script.clear();
    receipts::frmFacturaRecibos factura;
    buscarFolio(factura, folio);
    EXPECT_TRUE(ui.script.messages.isEmpty()) << textos().toStdString();
    EXPECT_EQ(factura.Label10->text(), cred);
    EXPECT_EQ(factura.Label19->text(), QStringLiteral("PEDRO RIOS LARA"));
    EXPECT_EQ(factura.Label17->text(), QStringLiteral("AV. JUAREZ 5, CENTRO"));
    EXPECT_EQ(factura.Label16->text(), QStringLiteral("GUADALAJARA, JALISCO"));
    EXPECT_EQ(factura.Label15->text(), QStringLiteral("RILP - 050412 - AB1"));
    EXPECT_TRUE(factura.Command1->isEnabled());
}

// A tuition changed after enrolment changes his weeks, not his first payment:
// raised or lowered, the cashier asks for the 730 both papers of the
// enrolment say remain, shows the first week as agreed, charges it and
// closes the first payment with nothing owed and nothing over.
void PrimerPagoRecorridoTest::comoSeAcordo(const QString& nueva) {
    print::ScopedRecorder impresora;
    const auto dialogo = cobrarTrasCambiarColegiatura(nueva, impresora);
    const QString cred = QStringLiteral("260301A01");
    ASSERT_TRUE(dialogo->abierto) << textos().toStdString();
    EXPECT_EQ((QStringList{dialogo->registro, dialogo->inscripcion, dialogo->colegiatura, dialogo->cubierto,
                           dialogo->adeudo, dialogo->abono}),
              (QStringList{QStringLiteral("350.00"), QStringLiteral("450.00"), QStringLiteral("280.00"),
                           QStringLiteral("350.00"), QStringLiteral("730.00"), QStringLiteral("730")}));
    EXPECT_EQ(pagado(cred), 1);
    EXPECT_EQ(abonado(cred), Money::pesos(1080));
    ASSERT_EQ(impresora->count(), 3);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Importe del Pago: $730.00")), nullptr);
    EXPECT_EQ(test::renglonAdeudoRestante(impresora->lastPage()), QStringLiteral("Adeudo Restante ---> $0.00"));
}

// Raised to 300: the cashier asked for 750, and the 730 of the papers left 20 owed.
TEST_P(PrimerPagoRecorridoTest, ATuitionRaisedAfterEnrolmentLeavesTheFirstPaymentAsAgreed) {
    comoSeAcordo(QStringLiteral("300"));
}

// Lowered to 250: 700 closed it 30 short.
TEST_P(PrimerPagoRecorridoTest, ATuitionLoweredAfterEnrolmentLeavesTheFirstPaymentAsAgreed) {
    comoSeAcordo(QStringLiteral("250"));
}

// A "R. F. C." tab typed in part is refused as the update refuses it, before
// the first payment is asked and with nothing written; emptied, the student is
// saved without tax data. Without a registration amount and paid whole, his
// first payment is closed with him: the cashier asks nothing, and the invoice
// of his receipt says his tax data are missing.
TEST_P(PrimerPagoRecorridoTest, ATaxTabTypedInPartIsRefusedAndABlankOneWritesNoRow) {
    print::ScopedRecorder impresora;
    const auto ficha = altaHastaElRfc();
    ASSERT_TRUE(ficha) << textos().toStdString();
    students::frmalumno& w = *ficha;
    w.txtirfc->setText(QStringLiteral("RILP - 050412 - AB1"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(ui.script.texts(), QStringList{students::kLlenaDatosFiscales + QStringLiteral("\n") +
                                             tuition::kAlumnoNoGuardado});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "no first payment was asked";
    EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_btnguardar"))->isEnabled()) << "the record stays for the operator";
    for (const char* t : {"alumnos", "academia", "PrimerPago", "rfc", "cobros"}) EXPECT_EQ(contar(QLatin1String(t)), 0) << t;
    EXPECT_EQ(impresora->count(), 0);

    // The tab emptied: saved, paid whole, without tax data.
    w.txtirfc->clear();
    test::pagarPrimerPago(ui.script, QStringLiteral("730"), QStringLiteral("800"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    const QString cred = w.txticlave->text().trimmed();
    ASSERT_EQ(cred, QStringLiteral("260301A01")) << textos().toStdString();
    EXPECT_EQ(contar(QStringLiteral("rfc")), 0);
    EXPECT_EQ(pagado(cred), 1);
    ASSERT_EQ(impresora->count(), 1);  // no registration amount: one receipt
    EXPECT_EQ(test::renglonAdeudoRestante(impresora->lastPage()), QStringLiteral("Adeudo Restante ---> $0.00"));

    // The cashier asks nothing of his first payment.
    ui.script.clear();
    {
        tuition::Form1 c;
        test::buscar(c, cred);
        EXPECT_TRUE(c.Frame2->isEnabled());
    }
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << textos().toStdString();
    EXPECT_EQ(abonado(cred), Money::pesos(730));

    // His receipt cannot be invoiced to him.
    AbrirConexion();
    const qint64 folio =
        conn().scalar(QStringLiteral("SELECT bdfoli FROM cobros WHERE bdcred = ? AND bdcome = 'CPCI'"), {cred}).toLongLong();
    ui.script.clear();
    receipts::frmFacturaRecibos factura;
    buscarFolio(factura, folio);
    EXPECT_EQ(ui.script.texts(), QStringList{receipts::mensaje::kFaltanDatosRfc});
}

// An R. F. C. the desk stopped typing halfway ("AINS09": the mask shows
// "AINS - 09 -") is refused with the other three boxes filled, before the
// first payment is asked and with nothing written, naming what the box holds;
// typed on to the end, the student is saved with it.
TEST_P(PrimerPagoRecorridoTest, AnRfcTypedInPartIsRefusedAtEnrolment) {
    print::ScopedRecorder impresora;
    const auto ficha = altaHastaElRfc();
    ASSERT_TRUE(ficha) << textos().toStdString();
    students::frmalumno& w = *ficha;
    w.txtinombrerfc->setText(QStringLiteral("PEDRO RIOS LARA"));
    w.txtidomiciliorfc->setText(QStringLiteral("AV. JUAREZ 5, CENTRO"));
    w.txticiudadrfc->setText(QStringLiteral("GUADALAJARA, JALISCO"));
    w.txtirfc->setFocus();
    w.txtirfc->setCursorPosition(0);
    test::teclear(w.txtirfc, QStringLiteral("ains09"));
    const QString enParte = w.txtirfc->text().trimmed();
    ASSERT_EQ(enParte, QStringLiteral("AINS - 09 -"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{students::kRfcIncompleto.arg(enParte) + QStringLiteral("\n") + tuition::kAlumnoNoGuardado});
    EXPECT_TRUE(ui.script.modalShown.isEmpty()) << "no first payment was asked";
    EXPECT_TRUE(w.txticlave->text().trimmed().isEmpty());
    for (const char* t : {"alumnos", "academia", "PrimerPago", "rfc", "cobros"}) EXPECT_EQ(contar(QLatin1String(t)), 0) << t;
    EXPECT_EQ(impresora->count(), 0);

    // Typed on to its end: saved, paid whole, with his tax number.
    test::teclear(w.txtirfc, QStringLiteral("0412ab1"));
    ASSERT_EQ(w.txtirfc->text(), QStringLiteral("AINS - 090412 - AB1"));
    test::pagarPrimerPago(ui.script, QStringLiteral("730"), QStringLiteral("800"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    const QString cred = w.txticlave->text().trimmed();
    ASSERT_FALSE(cred.isEmpty()) << textos().toStdString();
    AbrirConexion();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdrfc FROM rfc WHERE bdcred = ?"), {cred}).toString(),
              QStringLiteral("AINS - 090412 - AB1"));
}

}  // namespace
