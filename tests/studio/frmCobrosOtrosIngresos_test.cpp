// The other-income cashier driven through its controls and handlers.
#include "folios_impresos.h"
#include "otros_ingresos_fixture.h"
#include "cashier/grabar_obra.h"
#include "core/caracteres.h"
#include "platform/db/marks.h"
#include "platform/db/messages.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "studio/frmCobrosOtrosIngresos.h"
#include "studio/otros_ingresos.h"
#include "studio/recibo_otros_ingresos.h"
#include "support/buscar.h"
#include "support/conducida.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/marca_copia.h"
#include "support/teclas.h"
#include "support/rol.h"
#include "support/servidor_caido.h"

#include <QCoreApplication>
#include <memory>
#include <utility>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::studio;
using test::buscar;

class CajeroOtrosIngresosTest : public test::OtrosIngresosBase {
protected:
    void SetUp() override {
        OtrosIngresosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(QStringLiteral("250301A01"), QStringLiteral("LUISA"), QStringLiteral("PEREZ"), QStringLiteral("SOTO"), 1,
               55000, 9, 2025, QDate(2025, 2, 28));
        alumno(QStringLiteral("250302A07"), QStringLiteral("RAUL"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    }

    // Concept, amount and cash typed, then Enter in the cash box.
    void cobrar(frmCobrosOtrosIngresos& w, const QString& concepto, const QString& importe, const QString& efectivo) {
        w.txtdesc->setPlainText(concepto);
        w.txtAbono->setText(importe);
        w.txtefec->setText(efectivo);
        test::pulsar(w, &frmCobrosOtrosIngresos::txtefec_KeyPress, 13);
    }
    // The same, typed key by key as the cashier types it (another charge: a
    // capture of its own).
    void teclearCobro(frmCobrosOtrosIngresos& w, const QString& concepto, const QString& importe, const QString& efectivo) {
        w.txtdesc->clear();
        test::teclear(w.txtdesc, concepto);
        w.txtAbono->clear();
        test::teclear(w.txtAbono, importe);
        w.txtefec->clear();
        test::teclear(w.txtefec, efectivo);
        test::pulsar(w, &frmCobrosOtrosIngresos::txtefec_KeyPress, 13);
    }
    int filas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(); }
    QStringList titulos() {
        QStringList t;
        for (const auto& m : ui.script.messages) t << m.title;
        return t;
    }

    static inline const QString kPregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");
    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(CajeroOtrosIngresosTest);

TEST_P(CajeroOtrosIngresosTest, NamedPersonChargeStoresCredentialZeroAndNeedsOnlyTheName) {
    frmCobrosOtrosIngresos w;
    // A student still shown on the first tab does not leak into the charge.
    buscar(w, QStringLiteral("250301A01"));
    ASSERT_FALSE(w.Label23->text().isEmpty());
    w.TabData->setCurrentIndex(1);

    cobrar(w, QString(), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Captura el Nombre de la persona")});
    EXPECT_EQ(filas(), 0);

    // A charge of nothing is no charge, nor an amount with a third decimal.
    ui.script.clear();
    w.txtinombre->setText(QStringLiteral("  PEDRO O'DONNELL "));
    w.txtiTelefono->setText(QStringLiteral("33-1234-5678"));
    w.txticiudad->setText(QStringLiteral("ZAPOPAN, JAL."));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtefec_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escribe una cantidad mayor a cero...")});
    EXPECT_EQ(titulos(), QStringList{QStringLiteral("Cantidad a Pagar no Válida...")});
    ui.script.clear();
    cobrar(w, QString(), QStringLiteral("0.004"), QStringLiteral("1"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Importe: admite a lo más dos decimales. No se grabó nada.")});
    EXPECT_EQ(filas(), 0);

    ui.script.clear();
    cobrar(w, QString(), QStringLiteral("150"), QStringLiteral("200"));
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                              QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("aviso"), QStringLiteral("Grabado")}));

    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("0"));
    EXPECT_EQ(r.text(QStringLiteral("NombreLibre")), QStringLiteral("PEDRO O'DONNELL"));
    EXPECT_EQ(r.text(QStringLiteral("TelefonoLibre")), QStringLiteral("33-1234-5678"));
    EXPECT_EQ(r.text(QStringLiteral("CiudadyEstadoLibre")), QStringLiteral("ZAPOPAN, JAL."));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 15000);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("TurnoCobro")), 1);  // 16:20 is afternoon
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 1);
    EXPECT_EQ(w.folio(), 1);

    // The receipt names who was charged, not the student left on the other tab.
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial:  0")), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("PEDRO O'DONNELL")), nullptr);
    // The capture is cleared for the next charge.
    EXPECT_TRUE(w.txtinombre->text().isEmpty());
    EXPECT_TRUE(w.txtcred->text().isEmpty());
}

// The person's data and the concept are checked as every save checks what was
// typed, before the question: a zero-width space in the name, or a code the
// program's tables do not know in the concept, is refused naming the field and
// the code, nothing asked or recorded and the capture kept; the concept, a box
// of several lines, keeps its line breaks and an emoji with its selector.
TEST_P(CajeroOtrosIngresosTest, ANameTheScreenCannotShowIsRefusedAndAConceptKeepsItsLines) {
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    const struct {
        const char* que;
        QString nombre;
        QString concepto;
        QString negativa;
    } casos[] = {
        {"an invisible character in the name", QString::fromUcs4(U"PEDRO\u200B LOPEZ"), QStringLiteral("CONSTANCIA"),
         QStringLiteral("Nombre: tiene el carácter invisible U+200B (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
        {"an unknown code in the concept", QStringLiteral("PEDRO LOPEZ"), QString::fromUcs4(U"CONSTANCIA \U0001FAF9"),
         QStringLiteral("Descripción: tiene el carácter U+1FAF9, que no conocen las tablas de caracteres de este "
                        "programa (Unicode %1): puede ser de una versión de Unicode más nueva o un código que aún no "
                        "tiene carácter, y el programa no puede saber cómo se ve ni cómo se imprimiría: bórrelo. No se "
                        "grabó nada.")
             .arg(VersionUnicode())},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ui.script.clear();
        w.txtinombre->setText(c.nombre);
        cobrar(w, c.concepto, QStringLiteral("150"), QStringLiteral("200"));
        EXPECT_EQ(ui.script.texts(), QStringList{c.negativa});
        EXPECT_EQ(titulos(), QStringList{QStringLiteral("¡Error!")});
        EXPECT_EQ(filas(), 0);
        EXPECT_EQ(impresora->count(), 0);
        EXPECT_EQ(w.txtinombre->text(), c.nombre);
        EXPECT_EQ(w.txtdesc->toPlainText(), c.concepto);
    }

    ui.script.clear();
    w.txtinombre->setText(QStringLiteral("PEDRO LOPEZ"));
    const QString concepto = QString::fromUcs4(U"CONSTANCIA\nY KARDEX \u2714\uFE0F");
    cobrar(w, concepto, QStringLiteral("150"), QStringLiteral("200"));
    EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT DescripcionTexto FROM OtrosIngresos")).toString(), concepto);
}

TEST_P(CajeroOtrosIngresosTest, StudentChargeRecordsTheLookedUpStudentOfThisCampus) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(w.Label23->text(), QStringLiteral("LUISA PEREZ SOTO"));
    EXPECT_EQ(w.Label40->text(), QStringLiteral("ALTA"));
    EXPECT_EQ(w.Label26->text(), QStringLiteral("550.00"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("9"));
    EXPECT_EQ(w.Label28->text(), QStringLiteral("28/02/2025"));

    cobrar(w, QStringLiteral("Reposición de credencial d'Artagnan"), QStringLiteral("150"), QStringLiteral("500"));
    auto r = conn().query(QStringLiteral("SELECT * FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("250301A01"));
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("Reposición de credencial d'Artagnan"));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 15000);
    EXPECT_TRUE(r.text(QStringLiteral("NombreLibre")).isEmpty());
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("LUISA PEREZ SOTO")), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("$350.00")), nullptr);

    // The history is the student's: rows of another campus show too, under
    // the same headings on both backends.
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Importe) VALUES (40, 2, '250301A01', 1)"));
    buscar(w, QStringLiteral("250301A01"));
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 2);
    QStringList encabezados;
    for (int c = 0; c < w.grdHistoricoPagos->columnCount(); ++c) encabezados << w.grdHistoricoPagos->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Folio"), QStringLiteral("FechaCobro"), QStringLiteral("Importe"),
                                        QStringLiteral("SemanaCobro"), QStringLiteral("DescripcionTexto"),
                                        QStringLiteral("UsuarioCobro")}));
}

TEST_P(CajeroOtrosIngresosTest, AStudentChargeNeedsALookedUpStudent) {
    frmCobrosOtrosIngresos w;
    struct Caso {
        const char* nombre;
        std::function<void(frmCobrosOtrosIngresos&)> preparar;
    } casos[] = {
        {"sin buscar", [](frmCobrosOtrosIngresos&) {}},
        {"credencial cambiada tras la busqueda",
         [this](frmCobrosOtrosIngresos& w) {
             buscar(w, QStringLiteral("250301A01"));
             w.txtcred->setText(QStringLiteral("250302A07"));
         }},
        {"no encontrada", [this](frmCobrosOtrosIngresos& w) {
             buscar(w, QStringLiteral("250301A01"));
             buscar(w, QStringLiteral("999999Z99"));
         }},
    };
    for (const Caso& c : casos) {
        int key = 8;
        w.txtcred_KeyPress(key);  // a fresh capture
        w.txtcred->clear();
        c.preparar(w);
        ui.script.clear();
        cobrar(w, QStringLiteral("Credencial"), QStringLiteral("100"), QStringLiteral("100"));
        EXPECT_EQ(ui.script.texts().value(ui.script.texts().size() - 1),
                  QStringLiteral("Captura todos los datos correspondientes"))
            << c.nombre;
        EXPECT_EQ(filas(), 0) << c.nombre;
    }
}

TEST_P(CajeroOtrosIngresosTest, AStudentOfAnotherCampusIsRefusedWithTheReasonAndClearsTheEarlierOne) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    ASSERT_EQ(w.Label23->text(), QStringLiteral("LUISA PEREZ SOTO"));
    buscar(w, QStringLiteral("250302A07"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("El alumno no pertenece al plantel actual: 1")));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    for (QLabel* l : {w.Label23, w.Label40, w.Label24, w.Label28}) EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);

    cobrar(w, QStringLiteral("Credencial"), QStringLiteral("100"), QStringLiteral("100"));
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Captura todos los datos correspondientes"));
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(cnConexion.isOpen());
}

// A NUL pasted into the credential reached the server cut short on
// PostgreSQL ("250301A01\0X" found 250301A01): refused as a save refuses it,
// and nothing of the student shown before stays to be charged.
TEST_P(CajeroOtrosIngresosTest, ANulInTheCredentialIsRefusedAndClearsTheEarlierStudent) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    ASSERT_EQ(w.Label23->text(), QStringLiteral("LUISA PEREZ SOTO"));
    ui.script.clear();
    buscar(w, QStringLiteral("250301A0") + QChar(0));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    for (QLabel* l : {w.Label23, w.Label40, w.Label24, w.Label28}) EXPECT_TRUE(l->text().isEmpty());
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
    cobrar(w, QStringLiteral("Credencial"), QStringLiteral("100"), QStringLiteral("100"));
    EXPECT_EQ(filas(), 0);
}

TEST_P(CajeroOtrosIngresosTest, AFreeCampusChargesAStudentOfAnotherCampus) {
    sesion().intPlantelLibre = 1;
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250302A07"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    cobrar(w, QStringLiteral("Examen"), QStringLiteral("80"), QStringLiteral("100"));
    auto r = conn().query(QStringLiteral("SELECT Credencial, PlantelId FROM OtrosIngresos"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("Credencial")), QStringLiteral("250302A07"));
    EXPECT_EQ(r.toInt(QStringLiteral("PlantelId")), 1);
}

TEST_P(CajeroOtrosIngresosTest, CashAndConfirmationRefusals) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    cobrar(w, QStringLiteral("Examen"), QStringLiteral("150"), QString());
    cobrar(w, QStringLiteral("Examen"), QStringLiteral("150"), QStringLiteral("100"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0.00"));
    ui.script.queueAnswer(ui::Answer::Cancel);
    cobrar(w, QStringLiteral("Examen"), QStringLiteral("150"), QStringLiteral("150"));
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("Escribe una Cantidad"),
                           QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar"),
                           QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                           QStringLiteral("Operacion cancelada, no se grabará ningún registro")}));
    EXPECT_EQ(titulos(), (QStringList{ui::kProgramTitle, QStringLiteral("Aviso"), QStringLiteral("aviso"),
                                      QStringLiteral("aviso")}));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_EQ(ultimoFolio(1), 0);
}

TEST_P(CajeroOtrosIngresosTest, APrinterFailureAfterTheCommitSaysTheChargeWasRecorded) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    impresora->notReady = true;
    ui.script.queueAnswer(ui::Answer::Ok);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    cobrar(w, QStringLiteral("Examen"), QStringLiteral("150"), QStringLiteral("200"));
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(impresora->count(), 0);
    ASSERT_FALSE(ui.script.messages.isEmpty());
    EXPECT_TRUE(ui.script.messages.last().text.startsWith(
        QStringLiteral("Se grabó el movimiento con el folio 1, pero no se imprimió el recibo")))
        << ui.script.messages.last().text.toStdString();
    EXPECT_FALSE(ui.script.texts().contains(QStringLiteral("Se grabo el movimiento")));
    // Cleared: another Enter cannot charge the same thing twice.
    test::pulsar(w, &frmCobrosOtrosIngresos::txtefec_KeyPress, 13);
    EXPECT_EQ(filas(), 1);
}

TEST_P(CajeroOtrosIngresosTest, ReprintIsRefusedForRole100AndAllowedFor900) {
    {
        frmCobrosOtrosIngresos w;
        buscar(w, QStringLiteral("250301A01"));
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("500"));
    }
    ASSERT_EQ(impresora->count(), 1);
    sesion().datFechaActual = kHoy.addDays(3);  // the reprint shows the charge's own date

    for (Rol puesto : {rol::kCajero, rol::kAdministrador}) {
        sesion().intPuesto = puesto;
        impresora->clear();
        ui.script.clear();
        frmCobrosOtrosIngresos w;
        w.txtFolio->setText(QStringLiteral("1"));
        test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
        EXPECT_TRUE(ui.script.messages.isEmpty()) << puesto;
        EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
        EXPECT_EQ(w.Label23->text(), QStringLiteral("LUISA PEREZ SOTO"));
        EXPECT_EQ(w.txtdesc->toPlainText(), QStringLiteral("Constancia"));
        EXPECT_EQ(w.txtAbono->text(), QStringLiteral("150"));
        EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0.00"));
        EXPECT_FALSE(w.txtdesc->isEnabled());
        EXPECT_FALSE(w.TabData->isEnabled());
        EXPECT_EQ(w.Command2->isEnabled(), puesto == rol::kAdministrador);

        w.Command2_Click();  // the handler checks the role itself
        if (puesto == rol::kCajero) {
            EXPECT_EQ(impresora->count(), 0);
            ASSERT_EQ(ui.script.messages.size(), 1);
            EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Solo el administrador puede reimprimir recibos."));
        } else {
            ASSERT_EQ(impresora->count(), 1);
            EXPECT_TRUE(ui.script.messages.isEmpty());  // never "Se grabo el movimiento"
            const print::Page& page = impresora->lastPage();
            EXPECT_NE(page.find(QStringLiteral("Folio: 1")), nullptr);
            EXPECT_NE(page.find(QStringLiteral("lunes, 10-marzo-2025")), nullptr);
            EXPECT_NE(page.findStartingWith(QStringLiteral("Concepto: Constancia")), nullptr);
            EXPECT_EQ(page.find(kMarcaCancelado), nullptr);
        }
    }
    EXPECT_EQ(filas(), 1);
}

TEST_P(CajeroOtrosIngresosTest, ACancelledChargeReloadsMarkedAndReprintsAsCancelled) {
    sesion().intPuesto = rol::kAdministrador;
    {
        frmCobrosOtrosIngresos w;
        w.TabData->setCurrentIndex(1);
        w.txtinombre->setText(QStringLiteral("PEDRO"));
        w.txtidomicilio->setText(QStringLiteral("CALLE 5"));
        w.txtirfc->setText(QStringLiteral("PEPJ800101AB1"));
        cobrar(w, QStringLiteral("Curso"), QStringLiteral("300"), QStringLiteral("300"));
    }
    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = 1 AND Folio = 1 AND Credencial = '0'"));
    impresora->clear();
    ui.script.clear();
    frmCobrosOtrosIngresos w;
    w.txtFolio->setText(QStringLiteral("1"));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("El folio 1 está CANCELADO.")});
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("PEDRO"));
    EXPECT_EQ(w.txtidomicilio->text(), QStringLiteral("CALLE 5"));
    EXPECT_EQ(w.txtirfc->text(), QStringLiteral("PEPJ800101AB1"));
    w.Command2_Click();
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_NE(impresora->lastPage().find(kMarcaCancelado), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("Credencial:  0")), nullptr);
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("PEDRO")), nullptr);
}

TEST_P(CajeroOtrosIngresosTest, AFolioOfADepositOrAnotherCampusDoesNotExistHere) {
    sesion().intPuesto = rol::kAdministrador;
    MovimientoOtroIngreso dep = movimiento(1, QStringLiteral("0"), 100000, QString(), true);
    grabar(dep);  // folio 1 of campus 1: a deposit
    dep.plantel = dep.estacion.plantel = 2;
    dep.deposito = false;
    grabar(dep);  // a charge of campus 2 under its own folio 1
    lineaEstudio(1, 5, QStringLiteral("CORTE"), 15000);
    justificacion(1, QStringLiteral("250301A01"), QStringLiteral("VACACIONES"));
    ui.script.clear();
    frmCobrosOtrosIngresos w;
    for (const char* folio : {"1", "5", "0"}) {
        ui.script.clear();
        w.txtFolio->setText(QString::fromLatin1(folio));
        test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No existe el folio para este plantel, verifícalo")}) << folio;
        EXPECT_FALSE(w.Command2->isEnabled());
        EXPECT_TRUE(w.txtcred->text().isEmpty());
    }
    // A failed reload leaves nothing of an earlier one to be reprinted.
    dep.plantel = dep.estacion.plantel = 1;
    grabar(dep);  // campus 1's folio 2, a charge
    w.txtFolio->setText(QStringLiteral("2"));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
    ASSERT_TRUE(w.Command2->isEnabled());
    w.txtFolio->setText(QStringLiteral("9"));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.recargado());
    EXPECT_TRUE(w.txtdesc->isEnabled());
}

TEST_P(CajeroOtrosIngresosTest, BackspaceInTheCredentialClearsTheCaptureButNotTheCredential) {
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    w.txtdesc->setPlainText(QStringLiteral("algo"));
    w.txtAbono->setText(QStringLiteral("150"));
    w.txtefec->setText(QStringLiteral("500"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("350.00"));
    EXPECT_EQ(w.Label31->text(), QStringLiteral("(CIENTO CINCUENTA PESOS 00/100 M.N.)"));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtcred_KeyPress, 8);
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
    EXPECT_TRUE(w.Label23->text().isEmpty());
    EXPECT_TRUE(w.txtdesc->toPlainText().isEmpty());
    EXPECT_TRUE(w.txtAbono->text().isEmpty());
    EXPECT_EQ(w.Label26->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.lblCambio->text(), QStringLiteral("0"));
    EXPECT_EQ(w.grdHistoricoPagos->rowCount(), 0);
}

TEST_P(CajeroOtrosIngresosTest, TheSearchButtonOpensTheStudentSearchAndWritesTheChosenCredential) {
    const auto enter = [](QWidget* w) { test::tecla(w, Qt::Key_Return); };
    frmCobrosOtrosIngresos w;
    w.Form_Load();
    ui.script.queueModal([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmbuskeda"));
        auto* paterno = d->findChild<QLineEdit*>(QStringLiteral("txtipaterno"));
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("gridalumno"));
        paterno->setText(QStringLiteral("PEREZ"));
        enter(paterno);
        // Only the students of the session's campus are listed.
        EXPECT_EQ(grid->rowCount(), 1);
        enter(grid);
        return d->result();
    });
    w.Command1->click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
    // The dialog closed the connection; the cashier opens it again.
    EXPECT_TRUE(cnConexion.isOpen());
    // Nothing chosen: the box keeps what it had.
    w.Command1->click();
    EXPECT_EQ(w.txtcred->text(), QStringLiteral("250301A01"));
    EXPECT_EQ(ui.script.modalShown.size(), 2);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // Enter in the box looks the student up.
    buscar(w, w.txtcred->text());
    EXPECT_EQ(w.Label23->text().simplified(), QStringLiteral("LUISA PEREZ SOTO"));
}

// The cashier's search by name: the student is found whichever way his
// accents are typed, and his credential comes back to the box; Ñ is a letter
// of its own.
TEST_P(CajeroOtrosIngresosTest, TheSearchByNameFindsTheStudentTypedWithOrWithoutAccents) {
    alumno(QStringLiteral("250301A02"), QStringLiteral("MARÍA"), QStringLiteral("PÉREZ"), QStringLiteral("LÓPEZ"), 1);
    alumno(QStringLiteral("250301A03"), QStringLiteral("IÑIGO"), QStringLiteral("NUÑEZ"), QStringLiteral("ÜBER"), 1);
    const struct {
        const char* nombre;
        const char* paterno;
        const char* materno;
        const char* cred;  // empty: "No se localizó", the box keeps its text
    } casos[] = {
        {"MARIA", "PEREZ", "", "250301A02"}, {"maría", "", "lopez", "250301A02"}, {"", "PÉREZ", "LÓPEZ", "250301A02"},
        {"IÑIGO", "NUÑEZ", "UBER", "250301A03"}, {"", "nuñez", "über", "250301A03"}, {"INIGO", "NUNEZ", "", ""},
    };
    frmCobrosOtrosIngresos w;
    w.Form_Load();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + '|' + c.paterno + '|' + c.materno);
        w.txtcred->setText(QStringLiteral("250301A01"));
        ui.script.clear();
        ui.script.queueModal([&](QDialog* d) {
            const auto caja = [d](const char* nombre) { return d->findChild<QLineEdit*>(QLatin1String(nombre)); };
            caja("txtinombre")->setText(QString::fromUtf8(c.nombre));
            caja("txtipaterno")->setText(QString::fromUtf8(c.paterno));
            caja("txtimaterno")->setText(QString::fromUtf8(c.materno));
            const qint64 antes = cnConexion.roundTrips();
            test::tecla(caja("txtimaterno"), Qt::Key_Return);
            EXPECT_EQ(cnConexion.roundTrips() - antes, 1);
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("gridalumno"));
            if (*c.cred) {
                EXPECT_EQ(grid->rowCount(), 1);
                test::tecla(grid, Qt::Key_Return);
            } else {
                EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó")});
                d->reject();
            }
            return d->result();
        });
        w.Command1->click();
        EXPECT_EQ(w.txtcred->text(), *c.cred ? QString::fromLatin1(c.cred) : QStringLiteral("250301A01"));
    }
    buscar(w, QStringLiteral("250301A02"));
    EXPECT_EQ(w.Label23->text().simplified(), QStringLiteral("MARÍA PÉREZ LÓPEZ"));
}

TEST_P(CajeroOtrosIngresosTest, AWholeChargeWithItsLookupAndReceiptTakesAHandfulOfRoundTrips) {
    frmCobrosOtrosIngresos w;
    const qint64 antes = cnConexion.roundTrips();
    buscar(w, QStringLiteral("250301A01"));
    cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("500"));
    ASSERT_EQ(ui.script.texts().value(1), QStringLiteral("Se grabo el movimiento"));
    // The student, his history and the receipt lines (one flight), the charge
    // (one flight, his campus read in it should the rule stop the charge).
    // SQLite counts every statement.
    if (isPg()) {
        EXPECT_LE(cnConexion.roundTrips() - antes, 2);
    } else {
        EXPECT_LE(cnConexion.roundTrips() - antes, 9);
    }
}

TEST_P(CajeroOtrosIngresosTest, ABusyCampusIsSaidInSpanishAndTheCaptureStays) {
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    w.txtinombre->setText(QStringLiteral("PEDRO"));
    auto detenida = holdFolios(1);
    ASSERT_TRUE(detenida);
    shortLockWait(1000);
    cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("500"));
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[1].text, db::kBusyMessage);
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(impresora->count(), 0);
    detenida->rollback();
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("150"));  // kept for another try
}

// The server out of reach when the charge is made: its opening says so once,
// nothing is asked of a charge that cannot be recorded (never "¿Deseas
// grabar…?" after it), nothing is written and the capture stays.
TEST_P(CajeroOtrosIngresosTest, AServerOutOfReachIsSaidOnceAndNothingIsAsked) {
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    w.txtinombre->setText(QStringLiteral("PEDRO LOPEZ"));
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("PEDRO LOPEZ"));
    EXPECT_EQ(w.txtAbono->text(), QStringLiteral("150"));
}

// Enter typed in the credential box and the entry point the group cashier
// console drives run the same look-up: the same screen, messages and windows,
// whether the student is found, unknown or of another campus.
TEST_P(CajeroOtrosIngresosTest, EnterInTheBoxAndTheDrivenLookUpEndAlike) {
    const std::function<QStringList(frmCobrosOtrosIngresos&)> pantalla = [](frmCobrosOtrosIngresos& w) {
        QStringList p{w.txtcred->text()};
        for (const QLabel* l : {w.Label23, w.Label40, w.Label26, w.Label24, w.Label28}) p << l->text();
        const QTableWidget* g = w.grdHistoricoPagos;
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) p << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return p;
    };
    // One charge on file, so that the history shows a row.
    {
        frmCobrosOtrosIngresos w;
        buscar(w, QStringLiteral("250301A01"));
        ui.script.queueAnswer(ui::Answer::Ok);
        cobrar(w, QStringLiteral("UNIFORME"), QStringLiteral("150"), QStringLiteral("200"));
        ASSERT_EQ(filas(), 1);
    }
    const struct {
        const char* nombre;
        QString cred;
        int mensajes;
    } casos[] = {
        {"found", QStringLiteral("250301A01"), 0},
        {"of another campus", QStringLiteral("250302A07"), 1},
        {"unknown", QStringLiteral("999999Z99"), 1},
    };
    for (const auto& caso : casos) {
        const test::Desenlace tecleado = test::BuscarTecleando<frmCobrosOtrosIngresos>(ui.script, caso.cred, pantalla);
        const test::Desenlace conducido = test::BuscarConducida<frmCobrosOtrosIngresos>(ui.script, caso.cred, pantalla);
        EXPECT_EQ(conducido, tecleado) << caso.nombre;
        EXPECT_EQ(tecleado.mensajes.size(), caso.mensajes) << caso.nombre;
        EXPECT_EQ(tecleado.pantalla.value(1).isEmpty(), caso.mensajes != 0) << caso.nombre;
    }
}

// A named person's charge whose answer is lost with the server out of reach:
// the window says only that nobody knows and keeps the capture; its next
// Enter looks again before it asks anything. Still away, refused, the
// question never asked; recorded, it says so with the folio the look read,
// asks nothing, prints the receipt it never drew with that folio and writes
// nothing; not recorded, it asks and is charged once. The folio comes with
// the commit: the doubt cannot name it, only the verdict does.
TEST_P(CajeroOtrosIngresosTest, AChargeWhoseAnswerWasLostIsLookedForAtTheNextEnter) {
    const QString que = QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ");
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    const test::GuardadoDeVentana g{
        [&] { cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200")); },
        [&] { return filas(); }, que, {QStringLiteral("el recibo")}, {}, /*folioConElCommit=*/true};
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        w.txtinombre->setText(QStringLiteral("PEDRO LOPEZ"));
        const int antes = filas();
        test::GuardarSinSaber(cnConexion, ui.script, g, grabada);
        test::GuardarConLaDudaSinServidor(ui.script, g);
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(que))});
        EXPECT_EQ(w.txtinombre->text(), QStringLiteral("PEDRO LOPEZ"));  // kept for another try
        ui.script.clear();
        g.guardar();
        // Round one took folio 1; round two's lost charge left its folio 2 free.
        EXPECT_EQ(ui.script.texts(),
                  grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}))}
                          : (QStringList{test::Dicho(dudas::TextoNoGrabada(que, QString())), kPregunta,
                                         QStringLiteral("Se grabo el movimiento")}));
        EXPECT_EQ(filas(), antes + 1);
    }
    // Each charge's receipt once, with its own folio, and the capture cleared.
    EXPECT_EQ(test::foliosImpresos(*impresora), (QStringList{QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}));
    for (const print::Document& d : impresora->documents) {
        ASSERT_FALSE(d.pages.isEmpty());
        EXPECT_NE(d.pages.first().find(QStringLiteral("PEDRO LOPEZ")), nullptr);
    }
    EXPECT_EQ(ultimoFolio(1), 2);
    EXPECT_TRUE(w.txtinombre->text().isEmpty());
    EXPECT_TRUE(w.txtAbono->text().isEmpty());
}

// The words of a charge in doubt name the place its books are kept as the
// station's database is: the server on PostgreSQL, the database itself on
// SQLite, a file the program opens with no server at all; the rest of the
// words are the same on both.
TEST_P(CajeroOtrosIngresosTest, TheWordsOfAChargeInDoubtNameTheServerOnlyWhereThereIsOne) {
    const QString el = isPg() ? QStringLiteral("el servidor") : QStringLiteral("la base de datos");
    const QString que = QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ");
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    w.txtinombre->setText(QStringLiteral("PEDRO LOPEZ"));
    const auto cobrarConstancia = [&] {
        ui.script.clear();
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
        return ui.script.texts();
    };
    conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
    EXPECT_EQ(cobrarConstancia(),
              (QStringList{kPregunta,
                           QStringLiteral("Se perdió la conexión con %1 mientras se confirmaba %2, cuyo folio se sabrá "
                                          "cuando se sepa si se grabó, y no se pudo revisar si se grabó: todavía no se "
                                          "sabe. Antes de grabar cualquier otra cosa aquí, este programa lo revisará en "
                                          "%1 y te lo dirá; si lo repites aquí, se revisa primero y no queda dos veces. El "
                                          "recibo no se imprimió: se imprimirá cuando se sepa que se grabó.")
                               .arg(el, que)}));
    db::lookOutOfReachForTests(1);
    EXPECT_EQ(cobrarConstancia(),
              QStringList{QStringLiteral("Todavía no se puede revisar en %1 si se grabó %2, que había quedado en duda al "
                                         "perderse la conexión. No se volvió a grabar. Intenta de nuevo cuando haya "
                                         "conexión con %1.")
                              .arg(el, que)});
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(cobrarConstancia(),
              QStringList{QStringLiteral("Se revisó en %1 %2, que había quedado en duda al perderse la conexión: sí se "
                                         "grabó, con el folio 1, y no se vuelve a grabar. Se imprime ahora el recibo.")
                              .arg(el, que)});
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(test::foliosImpresos(*impresora), QStringList{QStringLiteral("Folio: 1")});
}

// A charge in doubt, then another charge at the same cashier, of another
// student, of another person or another of the same student: the other is
// never swallowed by the first, and the window does not rest on what the
// first's verdict says of him, so it goes on. While the server is
// away it is refused, naming both, before its question; once it answers the
// first's verdict is said in its own words (recorded: with the folio the look
// read, its receipt drawn from the books and printed then), then the
// question, and the other is charged with its own folio and receipt (the
// window never shows the first's folio as the other's).
TEST_P(CajeroOtrosIngresosTest, AnotherChargeHearsTheEarlierVerdictAndIsCharged) {
    alumno(QStringLiteral("250301A02"), QStringLiteral("MARTA"), QStringLiteral("RIOS"), QStringLiteral("PAZ"), 1);
    const struct {
        const char* caso;
        int pestana;
        QString primero, otro;  // a credential, or a person's name
        QString que, otroNombre;
        QString columna;
    } casos[] = {
        {"another student", 0, QStringLiteral("250301A01"), QStringLiteral("250301A02"),
         QStringLiteral("el cobro de $150.00 al alumno 250301A01"),
         QStringLiteral("el cobro de otros ingresos del alumno 250301A02"), QStringLiteral("Credencial")},
        {"another person", 1, QStringLiteral("PEDRO LOPEZ"), QStringLiteral("MARIA RUIZ"),
         QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ"), QStringLiteral("el cobro de otros ingresos a MARIA RUIZ"),
         QStringLiteral("NombreLibre")},
        {"another charge of the same student", 0, QStringLiteral("250301A01"), QStringLiteral("250301A01"),
         QStringLiteral("el cobro de $150.00 al alumno 250301A01"),
         QStringLiteral("el cobro de otros ingresos del alumno 250301A01"), QStringLiteral("Credencial")},
    };
    for (const auto& caso : casos) {
        for (bool grabada : {true, false}) {
            SCOPED_TRACE(std::string(caso.caso) + (grabada ? ", the first recorded" : ", the first not recorded"));
            fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
            dudas::OlvidarProcesoParaPruebas();  // each round a program of its own
            impresora->clear();
            frmCobrosOtrosIngresos w;
            w.TabData->setCurrentIndex(caso.pestana);
            const auto ponerA = [&](const QString& quien) {
                if (caso.pestana == 0)
                    buscar(w, quien);
                else
                    w.txtinombre->setText(quien);
            };
            // The first charges a constancia, the other a credential.
            const auto cobrosDe = [&](const QString& quien, const QString& concepto) {
                return conn()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE %1 = ? AND DescripcionTexto = ?")
                                .arg(caso.columna),
                            {quien, concepto})
                    .toInt();
            };
            const auto delPrimero = [&] { return cobrosDe(caso.primero, QStringLiteral("Constancia")); };
            const auto delOtro = [&] { return cobrosDe(caso.otro, QStringLiteral("Credencial")); };
            const auto cobrarAlOtro = [&] {
                ponerA(caso.otro);
                ui.script.clear();
                teclearCobro(w, QStringLiteral("Credencial"), QStringLiteral("90"), QStringLiteral("100"));
            };
            ponerA(caso.primero);
            test::GuardarSinSaber(
                cnConexion, ui.script,
                {[&] { cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200")); },
                 delPrimero, caso.que, {QStringLiteral("el recibo")}, {}, /*folioConElCommit=*/true},
                grabada);
            const int primero = grabada ? 1 : 0;

            db::lookOutOfReachForTests(1);
            cobrarAlOtro();
            db::lookOutOfReachForTests(0);
            EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoSinServidor(caso.que, caso.otroNombre))});
            EXPECT_EQ(delOtro(), 0);
            EXPECT_EQ(delPrimero(), primero);

            // The same student's charge after one of his said recorded asks,
            // in place of the confirmation, whether it is besides it (Sí).
            const bool mismoAlumno = caso.pestana == 0 && caso.primero == caso.otro && grabada;
            if (mismoAlumno) {
                ui.script.queueAnswer(ui::Answer::Ok);   // the verdict
                ui.script.queueAnswer(ui::Answer::Yes);  // besides it
            }
            cobrarAlOtro();
            QString veredicto = grabada ? dudas::TextoGrabada(caso.que, QStringLiteral("1"), {QStringLiteral("el recibo")})
                                        : dudas::TextoNoGrabada(caso.que, QStringLiteral("cóbralo de nuevo"));
            // A walk-in's: the one on screen is said to be the next customer's.
            if (caso.pestana == 1)
                veredicto = dudas::ConAparte(veredicto, dudas::TextoAhoraSeGrabaLaDeOtroCliente(
                                                            QStringLiteral("el cobro de otros ingresos")));
            QStringList dichos = ui.script.texts();
            if (mismoAlumno && dichos.size() > 1)
                dichos[1].replace(QRegularExpression(QStringLiteral("a las \\d\\d:\\d\\d")), QStringLiteral("a las 10:00"));
            const QString pregunta =
                mismoAlumno ? dudas::TextoCobrarAdemas(
                                  {dudas::TextoGrabadaAntes(QStringLiteral("el cobro de otros ingresos del alumno 250301A01 "
                                                                           "(el concepto «Constancia» por $150.00)"),
                                                            QStringLiteral("1"), QStringLiteral("a las 10:00"))},
                                  QStringLiteral("el concepto «Credencial» por $90.00"))
                            : kPregunta;
            EXPECT_EQ(dichos, (QStringList{test::Dicho(veredicto), pregunta, QStringLiteral("Se grabo el movimiento")}));
            EXPECT_EQ(delOtro(), 1);
            EXPECT_EQ(delPrimero(), primero);
            // The other's folio follows the first's only where the first stands.
            const qint64 folio = grabada ? 2 : 1;
            EXPECT_EQ(w.folio(), folio);
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE %1 = ? AND DescripcionTexto = "
                                                 "'Credencial'")
                                      .arg(caso.columna),
                                  {caso.otro})
                          .toLongLong(),
                      folio);
            // The first's receipt where it stands, drawn from the books at its
            // verdict (its folio came with a commit whose answer was lost), then
            // the other's.
            QStringList impresos;
            if (grabada) impresos << QStringLiteral("Folio: 1");
            impresos << QStringLiteral("Folio: %1").arg(folio);
            EXPECT_EQ(test::foliosImpresos(*impresora), impresos);
            const QString recibo = impresora->lastPage().allTexts().join(QLatin1Char(' '));
            EXPECT_TRUE(recibo.contains(QStringLiteral("Credencial")) && !recibo.contains(QStringLiteral("Constancia")))
                << recibo.toStdString();
            EXPECT_TRUE(w.txtAbono->text().isEmpty());
        }
    }
}

// A walk-in's charge left in doubt with the server out of reach, then the
// next Enter once it answers. Pressed again untouched, it is the same charge
// (a retry): found recorded, said and nothing recorded; not, recorded once.
// Anything typed in the capture, even the same values typed again, or the
// capture cleared and rung again, makes it another customer's: the first's
// verdict is said on its own (recorded: its receipt from the books, with the
// cash the books know), then hers is asked and recorded with her own folio
// and receipt, never taken for the first's.
TEST_P(CajeroOtrosIngresosTest, TypingInTheCaptureMakesAnotherChargeAndPressingAgainRetriesIt) {
    const QString que = QStringLiteral("el cobro de $150.00 a Cliente");
    const auto de = [](QWidget* caja, const QString& texto) {
        return [caja, texto] {
            if (auto* e = qobject_cast<QLineEdit*>(caja)) e->clear();
            if (auto* t = qobject_cast<QPlainTextEdit*>(caja)) t->clear();
            test::teclear(caja, texto);
        };
    };
    for (bool grabada : {true, false}) {
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        frmCobrosOtrosIngresos w;
        const struct {
            const char* caso;
            std::function<void()> teclear;  // none: pressed again untouched
        } casos[] = {
            {"pressed again untouched", {}},
            {"the same name typed again", de(w.txtinombre, QStringLiteral("Cliente"))},
            {"the same concept typed again", de(w.txtdesc, QStringLiteral("Constancia"))},
            {"the same amount typed again", de(w.txtAbono, QStringLiteral("150"))},
            {"another cash typed", de(w.txtefec, QStringLiteral("500"))},
            {"the capture cleared and rung again",
             [&] {
                 test::pulsar(w, &frmCobrosOtrosIngresos::txtcred_KeyPress, 8);
                 w.TabData->setCurrentIndex(1);
                 w.txtinombre->setText(QStringLiteral("Cliente"));
                 w.txtdesc->setPlainText(QStringLiteral("Constancia"));
                 w.txtAbono->setText(QStringLiteral("150"));
                 w.txtefec->setText(QStringLiteral("150"));
             }},
        };
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.caso) + (grabada ? ", the first recorded" : ", the first not recorded"));
            fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
            impresora->clear();
            w.TabData->setCurrentIndex(1);
            w.txtinombre->setText(QStringLiteral("Cliente"));
            test::GuardarSinSaber(
                cnConexion, ui.script,
                {[&] { cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200")); },
                 [&] { return filas(); }, que, {QStringLiteral("el recibo")}, {}, /*folioConElCommit=*/true},
                grabada);
            if (caso.teclear) caso.teclear();
            ui.script.clear();
            test::pulsar(w, &frmCobrosOtrosIngresos::txtefec_KeyPress, 13);
            const QStringList cobrado{kPregunta, QStringLiteral("Se grabo el movimiento")};
            QStringList dichos;
            int cobros = 1;
            QStringList impresos{QStringLiteral("Folio: 1")};
            if (!caso.teclear) {
                dichos = grabada ? QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}))}
                                 : QStringList{test::Dicho(dudas::TextoNoGrabada(que, QString()))} + cobrado;
            } else {
                // The first's verdict, and the one on screen said to be the next customer's.
                const QString suya = dudas::TextoAhoraSeGrabaLaDeOtroCliente(QStringLiteral("el cobro de otros ingresos"));
                dichos = QStringList{test::Dicho(dudas::ConAparte(grabada ? dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})
                                                              : dudas::TextoNoGrabada(que, QStringLiteral("cóbralo de nuevo")),
                                                      suya))} +
                         cobrado;
                if (grabada) {
                    cobros = 2;
                    impresos << QStringLiteral("Folio: 2");
                }
            }
            EXPECT_EQ(ui.script.texts(), dichos);
            EXPECT_EQ(filas(), cobros);
            EXPECT_EQ(w.folio(), cobros) << "the window shows another charge's folio";
            EXPECT_EQ(test::foliosImpresos(*impresora), impresos);
            EXPECT_TRUE(dudas::EnElDiario().isEmpty());
            EXPECT_TRUE(w.txtAbono->text().isEmpty()) << "the capture cleared once the charge is recorded";
        }
    }
}

// A charge found recorded by a program started again (its doubt read from
// the workstation's file, nothing kept of the program that lost its answer),
// at a cashier of role 100, who has no reprint: wherever its verdict is
// said, once a console has loaded, before another person's charge or before
// the same charge again, its receipt is drawn from the books and printed
// then, with the folio the look read and the lines of the charge, the words
// saying so; and it is said once; nothing of it is written twice. Cancelled
// meanwhile, it is said cancelled and nothing is printed; deleted by hand,
// it is said gone from the books, never cancelled; its amount corrected by
// hand, it is told and printed as the books read it, with the cash and
// change as they were handed. Its program closed
// after its COMMIT was sent, its receipt (which may have come out then) is
// printed marked as a copy, naming who took the money where the campus's
// receipt has no line for the cashier.
TEST_P(CajeroOtrosIngresosTest, AChargeFoundRecordedAfterARestartIsPrintedFromTheBooksAtItsVerdict) {
    sesion().intPuesto = rol::kCajero;
    const QString que = QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ");
    const QString veredicto = test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}));
    const QString cancelado = test::Dicho(dudas::TextoGrabadaCancelada(que, QStringLiteral("1"), {}));
    const QString copia = test::Dicho(dudas::PorCierre(dudas::TextoGrabada(que, QStringLiteral("1"), {}))) + QLatin1Char(' ') +
                          dudas::TextoSeImprimeCopia({QStringLiteral("el recibo")});
    const QStringList cobrado{kPregunta, QStringLiteral("Se grabo el movimiento")};
    const auto cobrarA = [&](frmCobrosOtrosIngresos& w, const QString& quien) {
        w.txtinombre->setText(quien);
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
    };
    const auto alEntrar = [](frmCobrosOtrosIngresos&) { cashier::SaldarDudasAlEntrar(cnConexion, estacionActual()); };
    const QStringList cobro150{QStringLiteral("150.00"), QStringLiteral("$200.00"), QStringLiteral("$50.00")};
    const struct {
        const char* donde;
        QString aMano;  // what an administrator changed in the books before the verdict
        bool cerrado;   // its program closed after its COMMIT was sent
        std::function<void(frmCobrosOtrosIngresos&)> despues;
        QStringList dichos;
        int filas;
        QStringList impresos;
        bool limpia;  // the capture cleared, as after a charge
        QStringList enRecibo = {};  // its amount, cash and change as printed
        QString marca = {};         // what marks it printed again
    } casos[] = {
        {"once a console has loaded", {}, false, alEntrar, {veredicto}, 1, {QStringLiteral("Folio: 1")}, false, cobro150},
        {"before another person's charge", {}, false,
         [&](frmCobrosOtrosIngresos& w) { cobrarA(w, QStringLiteral("MARIA RUIZ")); },
         QStringList{dudas::ConAparte(veredicto, dudas::TextoAhoraSeGrabaLaDeOtroCliente(
                                                     QStringLiteral("el cobro de otros ingresos")))} +
             cobrado,
         2, {QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}, true, cobro150},
        {"before the same charge again", {}, false,
         [&](frmCobrosOtrosIngresos& w) { cobrarA(w, QStringLiteral("PEDRO LOPEZ")); }, {veredicto}, 1,
         {QStringLiteral("Folio: 1")}, true, cobro150},
        {"cancelled, once a console has loaded", QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Folio = 1"),
         false, alEntrar, {cancelado}, 1, {}, false},
        {"cancelled, before the same charge again",
         QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Folio = 1"), false,
         [&](frmCobrosOtrosIngresos& w) { cobrarA(w, QStringLiteral("PEDRO LOPEZ")); },
         {dudas::ConAparte(cancelado,
                           dudas::TextoNoSeGraboAhora(QStringLiteral("el cobro de otros ingresos a PEDRO LOPEZ (el "
                                                                     "concepto «Constancia» por $150.00)"),
                                                      false))},
         1, {}, false},
        {"deleted by hand, once a console has loaded", QStringLiteral("DELETE FROM OtrosIngresos WHERE Folio = 1"), false,
         alEntrar, {dudas::TextoGrabadaQuitada(que, QStringLiteral("1"), {})}, 0, {}, false},
        {"corrected by hand to $170.00, once a console has loaded",
         QStringLiteral("UPDATE OtrosIngresos SET Importe = 170 WHERE Folio = 1"), false, alEntrar,
         {dudas::TextoGrabada(QStringLiteral("el cobro de $170.00 a PEDRO LOPEZ"), QStringLiteral("1"),
                              {QStringLiteral("el recibo")}) +
          QLatin1Char(' ') + dudas::TextoImporteCorregido(QStringLiteral("$150.00"), QStringLiteral("$170.00"), {})},
         1, {QStringLiteral("Folio: 1")}, false, {QStringLiteral("170.00"), QStringLiteral("$200.00"), QStringLiteral("$50.00")}},
        {"its program closed at its commit, once a console has loaded", {}, true, alEntrar, {copia}, 1,
         {QStringLiteral("Folio: 1")}, false, cobro150, dudas::kMarcaCopia},
        {"its program closed at its commit, its campus's receipt without a line for the cashier",
         QStringLiteral("UPDATE razon SET ln17 = NULL WHERE bdplan = 1"), true, alEntrar, {copia}, 1,
         {QStringLiteral("Folio: 1")}, false, cobro150, QStringLiteral("COPIA — cobró MARTA CAJERA")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.donde);
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        fixture().exec(QStringLiteral("UPDATE razon SET ln17 = 'Atendio: ' WHERE bdplan = 1"));
        impresora->clear();
        frmCobrosOtrosIngresos w;
        w.TabData->setCurrentIndex(1);
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrarA(w, QStringLiteral("PEDRO LOPEZ")); }, [&] { return filas(); }, que, {QStringLiteral("el recibo")}, {},
                               /*folioConElCommit=*/true},
                              true);
        if (!caso.aMano.isEmpty()) fixture().exec(caso.aMano);
        if (caso.cerrado)
            test::ComoCerradoAlConfirmar();
        else
            dudas::OlvidarProcesoParaPruebas();
        // Another cashier at the station now: the receipt still names the one who took the money.
        const QString cajera = std::exchange(sesion().strNombreUsuario, QStringLiteral("LUISA RELEVO"));
        ui.script.clear();
        caso.despues(w);
        sesion().strNombreUsuario = cajera;
        EXPECT_EQ(ui.script.texts(), test::Dichos(caso.dichos));
        EXPECT_EQ(filas(), caso.filas);
        EXPECT_EQ(test::foliosImpresos(*impresora), caso.impresos);
        EXPECT_EQ(w.txtAbono->text().isEmpty(), caso.limpia);
        if (!caso.impresos.isEmpty()) {
            // The charge as the books read it, printed by the cashier who took
            // it, with the cash it was paid with and its change (kept with its mark).
            const print::Page& papel = impresora->documents.first().pages.value(0);
            const QString recibo = papel.allTexts().join(QLatin1Char(' '));
            for (const QString& t : QStringList{QStringLiteral("PEDRO LOPEZ"), QStringLiteral("Constancia"),
                                                QStringLiteral("Credencial:  0")} + caso.enRecibo)
                EXPECT_TRUE(recibo.contains(t)) << t.toStdString() << " | " << recibo.toStdString();
            // Its line for the cashier, where the campus's receipt has one.
            EXPECT_EQ(papel.find(QStringLiteral("Atendio: MARTA CAJERA")) != nullptr,
                      caso.marca != QStringLiteral("COPIA — cobró MARTA CAJERA"))
                << recibo.toStdString();
            EXPECT_FALSE(recibo.contains(QStringLiteral("LUISA RELEVO"))) << recibo.toStdString();
            EXPECT_FALSE(recibo.contains(kMarcaCancelado));
            if (caso.marca.isEmpty()) {
                EXPECT_FALSE(recibo.contains(dudas::kMarcaCopia)) << recibo.toStdString();
            } else {
                EXPECT_TRUE(test::MarcaLegible(papel, caso.marca));
            }
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        // Said once: the next charge hears nothing of it.
        ui.script.clear();
        cobrarA(w, QStringLiteral("JUAN PEREZ"));
        EXPECT_EQ(ui.script.texts(), cobrado);
        EXPECT_EQ(filas(), caso.filas + 1);
    }
}

// Other income left in doubt, recorded, and its amount corrected by hand in
// the books before its verdict ($150.00 to $160.00; the customer handed
// $200.00 and took $50.00 back): wherever the verdict is told, at the window
// that made it, at another window of the same program, at a console's start
// or at the next press after a restart, one paper is printed, the same: the
// books' amount, the cash handed and the change given then; and the words
// say the difference, never that it prints as recorded then.
TEST_P(CajeroOtrosIngresosTest, AChargeCorrectedByHandIsPrintedAlikeWhereverItsVerdictIsTold) {
    const QString que = QStringLiteral("el cobro de $150.00 a PEDRO LOPEZ");
    const QString veredicto =
        dudas::TextoGrabada(QStringLiteral("el cobro de $160.00 a PEDRO LOPEZ"), QStringLiteral("1"), {QStringLiteral("el recibo")}) +
        QLatin1Char(' ') + dudas::TextoImporteCorregido(QStringLiteral("$150.00"), QStringLiteral("$160.00"), {});
    const QString pregunta = dudas::TextoEsLaMismaVenta(
        QStringLiteral("el cobro de $160.00 a PEDRO LOPEZ"), QStringLiteral("1"),
        QStringLiteral("a las 16:20, por $150.00, con $200.00 de efectivo recibido, y la cobró MARTA CAJERA"));
    const QStringList cobrado{kPregunta, QStringLiteral("Se grabo el movimiento")};
    using Ventana = std::unique_ptr<frmCobrosOtrosIngresos>;
    const auto cobrarA = [&](frmCobrosOtrosIngresos& w, const QString& quien) {
        w.TabData->setCurrentIndex(1);
        w.txtinombre->setText(quien);
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
    };
    const auto otraVentana = [](Ventana& w) {
        w.reset();
        w = std::make_unique<frmCobrosOtrosIngresos>();
    };
    const struct {
        const char* donde;
        bool reiniciado;  // a program started again since
        std::function<void(Ventana&)> despues;
        QStringList dichos;
        int filas;
    } casos[] = {
        {"at the window that made it, pressed again", false,
         [&](Ventana& w) { cobrarA(*w, QStringLiteral("PEDRO LOPEZ")); }, {veredicto}, 1},
        {"at another window, before another person's charge", false,
         [&](Ventana& w) {
             otraVentana(w);
             cobrarA(*w, QStringLiteral("MARIA RUIZ"));
         },
         QStringList{dudas::ConAparte(veredicto, dudas::TextoAhoraSeGrabaLaDeOtroCliente(
                                                     QStringLiteral("el cobro de otros ingresos")))} +
             cobrado,
         2},
        {"at a console's start", true,
         [](Ventana&) { cashier::SaldarDudasAlEntrar(cnConexion, estacionActual()); }, {veredicto}, 1},
        {"at the next press after a restart, the same charge taken for it", true,
         [&](Ventana& w) {
             otraVentana(w);
             cobrarA(*w, QStringLiteral("PEDRO LOPEZ"));
         },
         // The question told the verdict: after it, its paper and the difference alone.
         {pregunta, dudas::ConAparte(dudas::TextoSeImprimeAhora(QStringLiteral("1"), {QStringLiteral("el recibo")}) +
                                         QLatin1Char(' ') +
                                         dudas::TextoImporteCorregido(QStringLiteral("$150.00"), QStringLiteral("$160.00"), {}),
                                     dudas::TextoMismaVentaNoSeGraboAhora(QStringLiteral("1")))},
         1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.donde);
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        dudas::OlvidarProcesoParaPruebas();
        impresora->clear();
        Ventana w = std::make_unique<frmCobrosOtrosIngresos>();
        test::GuardarSinSaber(cnConexion, ui.script,
                              {[&] { cobrarA(*w, QStringLiteral("PEDRO LOPEZ")); }, [&] { return filas(); }, que,
                               {QStringLiteral("el recibo")}, {}, /*folioConElCommit=*/true},
                              true);
        fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Importe = 160 WHERE Folio = 1"));
        if (caso.reiniciado) dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        caso.despues(w);
        // The session clock runs: the time the question names is the charge's, to the minute.
        QStringList dichos = ui.script.texts();
        for (QString& d : dichos)
            d.replace(QRegularExpression(QStringLiteral("a las \\d\\d:\\d\\d")), QStringLiteral("a las 16:20"));
        EXPECT_EQ(dichos, test::Dichos(caso.dichos));
        EXPECT_EQ(filas(), caso.filas);
        // Its one paper, first, as the books read it with the cash as handed.
        ASSERT_EQ(impresora->count(), caso.filas) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(test::foliosImpresos(*impresora).count(QStringLiteral("Folio: 1")), 1);
        QStringList totales;
        for (const QString& linea : print::cellLines(impresora->documents.first().pages.value(0)))
            if (linea.contains(QStringLiteral("--->"))) totales << linea.section(QLatin1Char('|'), 1).simplified();
        EXPECT_EQ(totales, (QStringList{QStringLiteral("SUBTOTAL ---> $160.00"), QStringLiteral("I.V.A. ---> $0.00"),
                                        QStringLiteral("TOTAL ---> $160.00"), QStringLiteral("Efectivo ---> $200.00"),
                                        QStringLiteral("Cambio ---> $50.00")}));
        EXPECT_NE(impresora->documents.first().pages.value(0).find(QStringLiteral("PEDRO LOPEZ")), nullptr);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// A student's charge in doubt, recorded, and the program restarted: the
// cashier rings it again in a new window. The verdict is said (at the
// console's start, or at the press), and the charge on screen asks, in place
// of "¿Deseas grabar…?", whether to charge it besides the one recorded,
// naming it: Enter records nothing (no second folio); "Sí" records it.
TEST_P(CajeroOtrosIngresosTest, AStudentsChargeRungAgainAfterARestartAsksBeforeItIsChargedTwice) {
    const QString cred = QStringLiteral("250301A01");
    const QString que = QStringLiteral("el cobro de $150.00 al alumno 250301A01");
    const QString ahora = QStringLiteral("el concepto «Constancia» por $150.00");
    for (const bool alEntrar : {true, false}) {
        SCOPED_TRACE(alEntrar ? "said at the console's start" : "said at the press");
        fixture().execScript(QStringLiteral("DELETE FROM OtrosIngresos; DELETE FROM folios"));
        impresora->clear();
        {
            frmCobrosOtrosIngresos w;
            buscar(w, cred);
            test::GuardarSinSaber(cnConexion, ui.script,
                                  {[&] { cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200")); },
                                   [&] { return filas(); }, que, {QStringLiteral("el recibo")}, {},
                                   /*folioConElCommit=*/true},
                                  true);
        }
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        if (alEntrar) cashier::SaldarDudasAlEntrar(cnConexion, estacionActual());
        frmCobrosOtrosIngresos w;
        buscar(w, cred);
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
        const QStringList dichos = ui.script.texts();
        ASSERT_EQ(dichos.size(), 3) << dichos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(dichos[0], test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")})));
        EXPECT_TRUE(dichos[1].startsWith(
            QStringLiteral("Ya se grabó el cobro de otros ingresos del alumno 250301A01 (%1), con el folio 1, a las ").arg(ahora)))
            << dichos[1].toStdString();
        EXPECT_TRUE(dichos[1].contains(QStringLiteral("¿Cobrar además %1?").arg(ahora))) << dichos[1].toStdString();
        EXPECT_EQ(dichos[2], dudas::TextoNoSeCobroAdemas(ahora));
        EXPECT_FALSE(dichos.contains(kPregunta));
        EXPECT_EQ(filas(), 1) << "the same charge recorded twice";
        EXPECT_EQ(test::foliosImpresos(*impresora), QStringList{QStringLiteral("Folio: 1")});

        ui.script.clear();
        ui.script.queueAnswer(ui::Answer::Yes);
        cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
        EXPECT_EQ(ui.script.texts().size(), 2) << ui.script.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ui.script.texts().value(1), QStringLiteral("Se grabo el movimiento"));
        EXPECT_EQ(filas(), 2);
    }
}

// The receipt a verdict draws from the books is the reprint's: the same
// lines for a student's charge as the administrator's «Reimprimir» prints.
TEST_P(CajeroOtrosIngresosTest, TheReceiptDrawnFromTheBooksIsTheReprintsOwn) {
    sesion().intPuesto = rol::kAdministrador;
    frmCobrosOtrosIngresos w;
    buscar(w, QStringLiteral("250301A01"));
    cobrar(w, QStringLiteral("Constancia"), QStringLiteral("150"), QStringLiteral("200"));
    ASSERT_EQ(filas(), 1);
    impresora->clear();
    w.txtFolio->setText(QStringLiteral("1"));
    test::pulsar(w, &frmCobrosOtrosIngresos::txtFolio_KeyPress, 13);
    w.Command2_Click();
    ASSERT_EQ(impresora->count(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const std::optional<cashier::PapelDeLibros> p =
        PapelOtroIngresoDeLibros(cnConexion, DatosReciboOtroIngreso(1), 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nombre, QStringLiteral("el recibo"));
    ASSERT_FALSE(p->documento.pages.isEmpty());
    EXPECT_EQ(p->documento.pages.first().allTexts(), impresora->lastPage().allTexts());
    EXPECT_TRUE(p->documento.pages.first().allTexts().join(QLatin1Char(' ')).contains(QStringLiteral("LUISA PEREZ SOTO")));
    // No such charge, or no receipt lines for its campus: nothing to draw.
    EXPECT_FALSE(PapelOtroIngresoDeLibros(cnConexion, DatosReciboOtroIngreso(1), 2));
    EXPECT_FALSE(PapelOtroIngresoDeLibros(cnConexion, QJsonObject{}, 1));
}

// "Otra persona" PEDRO LOPEZ charged $150 (folio 1); in the same second the
// same cashier charges MARIA RUIZ $200 and the link is cut at its commit.
// Cut before the server had it: not recorded, said so, and no receipt (never
// one of PEDRO's folio for MARIA). Cut after: recorded with folio 2, and
// MARIA's receipt says so. A real cut on PostgreSQL, the layer's hook on SQLite.
TEST_P(CajeroOtrosIngresosTest, ASecondChargeOfTheSameSecondCutAtItsCommitIsToldFromTheFirst) {
    using Momento = test::CorteAlGrabar::Momento;
    frmCobrosOtrosIngresos w;
    w.TabData->setCurrentIndex(1);
    const auto otraPersona = [&](const QString& nombre, const QString& importe) {
        w.txtinombre->setText(nombre);
        cobrar(w, QStringLiteral("Constancia"), importe, importe);
    };
    otraPersona(QStringLiteral("PEDRO LOPEZ"), QStringLiteral("150"));
    ASSERT_EQ(filas(), 1);
    const QString deMaria = QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE NombreLibre = 'MARIA RUIZ'");
    {
        test::CorteAlGrabar corte(settings());
        ui.script.clear();
        corte.cortar(Momento::AntesDelCommit, "INSERT INTO OtrosIngresos");
        otraPersona(QStringLiteral("MARIA RUIZ"), QStringLiteral("200"));
        EXPECT_TRUE(corte.cortado());
        EXPECT_EQ(ui.script.texts(),
                  (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                               db::notRecordedAfterLostAnswer(QStringLiteral("el cobro de $200.00 a MARIA RUIZ"))}));
    }
    EXPECT_EQ(conn().scalar(deMaria).toInt(), 0);
    EXPECT_EQ(ultimoFolio(1), 1);
    EXPECT_EQ(test::foliosImpresos(*impresora), QStringList{QStringLiteral("Folio: 1")});
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("MARIA RUIZ"));  // kept for another try
    {
        test::CorteAlGrabar corte(settings());
        ui.script.clear();
        corte.cortar(Momento::TrasElCommit, "INSERT INTO OtrosIngresos");
        otraPersona(QStringLiteral("MARIA RUIZ"), QStringLiteral("200"));
        EXPECT_TRUE(corte.cortado());
        EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                                  QStringLiteral("Se grabo el movimiento")}));
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE NombreLibre = 'MARIA RUIZ'")).toInt(), 2);
    EXPECT_EQ(test::foliosImpresos(*impresora), (QStringList{QStringLiteral("Folio: 1"), QStringLiteral("Folio: 2")}));
    EXPECT_NE(impresora->lastPage().find(QStringLiteral("MARIA RUIZ")), nullptr);
}
