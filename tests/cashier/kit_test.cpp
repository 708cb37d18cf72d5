// The cashier kit: typed amounts and change, the cash box and the cash
// dialog, the campus rule over a connection, the student header and the
// weeks body of the receipt frame.
#include "cashier/Form3.h"
#include "cashier/cabecera_alumno.h"
#include "cashier/caja_efectivo.h"
#include "cashier/efectivo.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo35.h"
#include "core/teclas.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "widgets/boton_multilinea.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <memory>

using namespace kelba;
using namespace kelba::cashier;

namespace {

// ---- typed amounts and change ----------------------------------------------

TEST(ImporteTecleado, EachCaptureAndWhatAnEmptyBoxMeans) {
    // Each row pairs the typed text, the capture mode and the empty-box policy with the expected
    // amount in centavos, or nullopt when the text is refused. For example, Pesos reads "0150" as
    // 150 whole pesos, giving 15000, while Importe reads " 400.5 " as 40050.
    struct Caso {
        const char* texto;
        Captura captura;
        Vacio vacio;
        std::optional<qint64> centavos;
    } casos[] = {
        {"0150", Captura::Pesos, Vacio::SinImporte, 15000},
        {" 400 ", Captura::Pesos, Vacio::SinImporte, 40000},
        {"12.5", Captura::Pesos, Vacio::SinImporte, std::nullopt},  // whole pesos only
        {"1,250", Captura::Pesos, Vacio::SinImporte, std::nullopt},
        {"-3", Captura::Pesos, Vacio::SinImporte, std::nullopt},
        {"", Captura::Pesos, Vacio::SinImporte, std::nullopt},
        {"  ", Captura::Pesos, Vacio::Cero, 0},
        {" 400.5 ", Captura::Importe, Vacio::SinImporte, 40050},
        {"1,250.00", Captura::Importe, Vacio::SinImporte, 125000},
        {"$ 300", Captura::Importe, Vacio::SinImporte, 30000},
        {"-3", Captura::Importe, Vacio::Cero, std::nullopt},  // never a negative amount
        {"12a", Captura::Importe, Vacio::Cero, std::nullopt},
        {"", Captura::Importe, Vacio::Cero, 0},
        {"", Captura::Importe, Vacio::SinImporte, std::nullopt},
        {"0.004", Captura::Importe, Vacio::SinImporte, std::nullopt},  // never rounded to 0.00
        {"12.345", Captura::Importe, Vacio::SinImporte, std::nullopt},
        {"9,999,999,999.99", Captura::Importe, Vacio::SinImporte, 999'999'999'999},
        {"10000000000", Captura::Importe, Vacio::SinImporte, std::nullopt},  // beyond NUMERIC(12,2)
    };
    // Every row checks two things: whether an amount came back at all, and then its value. A
    // failure names the row by its text.
    for (const Caso& c : casos) {
        const std::optional<Money> m = ImporteTecleado(QString::fromLatin1(c.texto), c.captura, c.vacio);
        EXPECT_EQ(m.has_value(), c.centavos.has_value()) << c.texto;
        // Centavos are compared only when both sides hold a value, so a mismatch in presence is
        // reported once and never dereferences an empty optional.
        if (m && c.centavos) {
            EXPECT_EQ(m->centavos(), *c.centavos) << c.texto;
        }
    }
}

// The test expects the default Money both when cash equals the total and when it falls short. In
// the first case, 500 less 150 gives 350.
TEST(Cambio, CashLessTotalNeverBelowZero) {
    EXPECT_EQ(Cambio(Money::pesos(500), Money::pesos(150)), Money::pesos(350));
    EXPECT_EQ(Cambio(Money::pesos(150), Money::pesos(150)), Money());
    EXPECT_EQ(Cambio(Money::pesos(100), Money::pesos(150)), Money());
}

// RevisarEfectivo reports which case applies through falta and what it read through efectivo: an
// empty box, fewer pesos than the total, too many digits, or enough.
TEST(RevisarEfectivo, EmptyLongShortOrEnough) {
    const Money total = Money::pesos(1200);
    EXPECT_EQ(RevisarEfectivo(QString(), total).falta, FaltaEfectivo::Vacio);
    EXPECT_EQ(RevisarEfectivo(QStringLiteral("1199"), total).falta, FaltaEfectivo::Insuficiente);
    const RevisionEfectivo igual = RevisarEfectivo(QStringLiteral("1200"), total);
    EXPECT_EQ(igual.falta, FaltaEfectivo::Ninguna);  // cash equal to the total is accepted
    EXPECT_EQ(igual.efectivo, total);
    // Six digits are the most the box takes. 999999 is well above 1200, so it passes.
    EXPECT_EQ(RevisarEfectivo(QStringLiteral("999999"), total).falta, FaltaEfectivo::Ninguna);
    // Seven digits are more than the box takes: refused, never read as six.
    EXPECT_EQ(RevisarEfectivo(QStringLiteral("1234567"), total).falta, FaltaEfectivo::Cifras);
    // The refusal text is pinned word for word, because the dialog tests below compare against
    // this same function.
    EXPECT_EQ(TextoCifrasEfectivo(),
              QStringLiteral("La cantidad recibida admite a lo más 6 cifras (999,999): escríbela de nuevo."));
}

// TeclaDeDigitos takes the key by reference. Digits, 13 and 8 return true with the key unchanged.
// Every other key shown returns false and is rewritten to 7, the ring the test name speaks of.
TEST(TeclaDeDigitos, DigitsEnterAndBackspacePassTheRestRings) {
    for (int k : {int('0'), int('7'), int('9'), 13, 8}) {
        int tecla = k;
        EXPECT_TRUE(TeclaDeDigitos(tecla)) << k;
        EXPECT_EQ(tecla, k);
    }
    for (int k : {int('.'), int('a'), int(' '), int('-'), 27}) {
        int tecla = k;
        EXPECT_FALSE(TeclaDeDigitos(tecla)) << k;
        EXPECT_EQ(tecla, 7);
    }
}

// ---- the cash box and the cash dialog --------------------------------------

class CajaEfectivoTest : public ::testing::Test {
protected:
    // ScopedScript records every message box and modal dialog for the test's length, so ui.script
    // can be read for what the code said.
    ui::ScopedScript ui;
};

TEST_F(CajaEfectivoTest, ADigitBeyondTheBoxSaysSoAndTheAmountIsNotCut) {
    // The total is 250 pesos, so the 300 in cash at the end leaves 50 in change.
    Form3 f(Money::pesos(250));
    f.txtefec->setText(QStringLiteral("123456"));
    int k = '7';
    // A seventh digit on a full box sets the key to 0 rather than 7: it is refused without a ring,
    // the digits message is shown, and the text is unchanged.
    f.txtefec_KeyPress(k);
    EXPECT_EQ(k, 0);  // refused, with the reason
    EXPECT_EQ(ui.script.texts(), QStringList{TextoCifrasEfectivo()});
    EXPECT_EQ(f.txtefec->text(), QStringLiteral("123456"));

    // A longer amount put in the box whole (pasted) stays whole and is refused
    // when accepted, instead of being cut to six digits and charged.
    ui.script.clear();
    // setText does not pass through the key handler, so all seven digits stay in the box. Only the
    // check on Enter refuses them.
    f.txtefec->setText(QStringLiteral("1234567"));
    EXPECT_EQ(f.txtefec->text(), QStringLiteral("1234567"));
    k = 13;
    f.txtefec_KeyPress(k);
    // Enter with seven digits leaves the dialog unaccepted and shows exactly one message, titled
    // Aviso.
    EXPECT_FALSE(f.aceptado());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, TextoCifrasEfectivo());
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));

    // A selection is replaced by the digit typed: no refusal.
    ui.script.clear();
    f.txtefec->setText(QStringLiteral("123456"));
    // With the whole text selected, the typed digit replaces the selection. The length stays at
    // six, so the key passes untouched.
    f.txtefec->selectAll();
    k = '5';
    f.txtefec_KeyPress(k);
    EXPECT_EQ(k, '5');
    EXPECT_TRUE(ui.script.messages.isEmpty());

    f.txtefec->setText(QStringLiteral("300"));
    k = 13;
    f.txtefec_KeyPress(k);
    // 300 in cash against 250 is accepted: efectivo is 300 and cambio is 50.
    EXPECT_TRUE(f.aceptado());
    EXPECT_EQ(f.efectivo(), Money::pesos(300));
    EXPECT_EQ(f.cambio(), Money::pesos(50));
}

TEST_F(CajaEfectivoTest, BackspaceEmptiesTheBoxAndTheChangeBesideIt) {
    QLineEdit caja;
    QLabel cambio(QStringLiteral("50.00"));
    // CajaEfectivo works on a line edit and a label that belong to the test's stack, not to it.
    CajaEfectivo c(&caja, &cambio);
    caja.setText(QStringLiteral("300"));
    // Backspace (8) empties both the box and the change label at once and sets the key to 0. tecla
    // returns false.
    int k = 8;
    EXPECT_FALSE(c.tecla(k));
    EXPECT_EQ(k, 0);
    EXPECT_TRUE(caja.text().isEmpty());
    EXPECT_TRUE(cambio.text().isEmpty());
    EXPECT_TRUE(c.vacia());
    // aceptar on an empty box shows the message the caller passes in and returns nullopt.
    EXPECT_EQ(c.aceptar(Money::pesos(10), QStringLiteral("Escribe una Cantidad")), std::nullopt);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Escribe una Cantidad")});
    // An 'x' rings: tecla returns false and the key becomes 7.
    k = 'x';
    EXPECT_FALSE(c.tecla(k));
    EXPECT_EQ(k, 7);
    caja.setText(QStringLiteral("9"));
    k = 13;
    // Enter on a box holding text makes tecla return true.
    EXPECT_TRUE(c.tecla(k));
    ui.script.clear();
    // 9 pesos against a total of 10 is refused with kEfectivoInsuficiente. The empty message
    // argument is not what gets shown.
    EXPECT_EQ(c.aceptar(Money::pesos(10), QString()), std::nullopt);
    EXPECT_EQ(ui.script.texts(), QStringList{kEfectivoInsuficiente});
}

TEST_F(CajaEfectivoTest, PedirEfectivoAnswersWithTheCashOrTheCancellation) {
    // queueModal hands the next modal dialog to the lambda. The lambda's return value stands for
    // that dialog's result.
    ui.script.queueModal([](QDialog* d) {
        auto* f = qobject_cast<Form3*>(d);
        f->txtefec->setText(QStringLiteral("500"));
        // Command1_Click accepts: 500 is at least the 420 total, so PedirEfectivo answers aceptado
        // with that cash.
        f->Command1_Click();
        return f->result();
    });
    const RespuestaEfectivo r = PedirEfectivo(nullptr, Money::pesos(420));
    EXPECT_TRUE(r.aceptado);
    EXPECT_EQ(r.efectivo, Money::pesos(500));
    ui.script.queueModal([](QDialog* d) {
        // Command3_Click cancels, and the lambda answers Rejected, so aceptado is false.
        qobject_cast<Form3*>(d)->Command3_Click();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(PedirEfectivo(nullptr, Money::pesos(420)).aceptado);
    // modalShown keeps each dialog's window name, so the two calls record Form3's name twice.
    EXPECT_EQ(ui.script.modalShown, (QList<QString>{Form3::kNombreVentana, Form3::kNombreVentana}));
}

// A style that underlines no shortcut: a caption with "&" then draws exactly
// as the same caption without it.
class SinSubrayado : public QProxyStyle {
public:
    // Only SH_UnderlineShortcut is overridden, to 0. Every other hint comes from the base style.
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w, QStyleHintReturn* r) const override {
        if (h == QStyle::SH_UnderlineShortcut) return 0;
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

TEST(BotonMultilinea, TheShortcutMarkIsNotDrawn) {
    SinSubrayado estilo;
    // Each caption is drawn on a fresh button at the same 150 by 50 size and style, so the grabbed
    // images compare pixel for pixel.
    const auto dibujo = [&](const QString& texto) {
        BotonMultilinea b(texto);
        b.setStyle(&estilo);
        b.resize(150, 50);
        return b.grab().toImage();
    };
    // A single "&" marks a shortcut and draws nothing. "&&" draws a real ampersand, so that image
    // differs from the one with two spaces.
    EXPECT_EQ(dibujo(QStringLiteral("Cambiar &Semanas a Cobrar")), dibujo(QStringLiteral("Cambiar Semanas a Cobrar")));
    EXPECT_NE(dibujo(QStringLiteral("Cambiar && Cobrar")), dibujo(QStringLiteral("Cambiar  Cobrar")));
    // The cash dialog's disabled button among them.
    ui::ScopedScript ui;
    // Building Form3 needs the ScopedScript above. Its Command2 caption carries the shortcut mark
    // this test shows is not drawn.
    Form3 f(Money::pesos(100));
    EXPECT_EQ(f.Command2->text(), QStringLiteral("Cambiar &Semanas a Cobrar"));
}

// ---- the campus rule ----------------------------------------------------------

class PlantelAlumnoTest : public test::DbTest {
protected:
    // When the base setup skipped or failed, nothing more is done. Otherwise the session's current
    // campus is set to 1.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().intPlantel = 1;
    }
};
KELBA_DB_TEST_SUITE(PlantelAlumnoTest);

TEST_P(PlantelAlumnoTest, StudentOfAnotherCampusIsRefusedUnlessTheCampusIsFree) {
    // '25060201A' belongs to campus 2 and '25060101A' to campus 1. The current campus is 1.
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan) VALUES ('25060201A', 2), ('25060101A', 1)"));
    // The spaces around the credential are trimmed before the look-up, and the campus matches.
    EXPECT_TRUE(ValidarPlantelAlumno(QStringLiteral(" 25060101A "), 1));
    // A credential with no academia row passes without a message.
    EXPECT_TRUE(ValidarPlantelAlumno(QStringLiteral("25069999Z"), 1));  // no academia row: passes
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // The overload taking only text opens cnConexion itself and leaves it closed afterwards.
    EXPECT_FALSE(cnConexion.isOpen());  // the check closes the connection

    // The lowercase credential still finds the row stored in uppercase. ObtenerPlantelAlumno
    // returns the campus as text.
    EXPECT_EQ(ObtenerPlantelAlumno(QStringLiteral("25060201a")), QStringLiteral("2"));
    // Campus 2 against current campus 1 is refused, with an Information box naming both campuses.
    EXPECT_FALSE(ValidarPlantelAlumno(QStringLiteral("25060201A"), 1));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("El alumno no pertenece al plantel actual: 1\n"
                                                         "Por favor cambia al plantel: 2 para procesar la información..."));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);

    ui.script.clear();
    // With intPlantelLibre at 0, the Libre variant refuses as the plain one does; at 1 it passes
    // without a word.
    sesion().intPlantelLibre = 0;
    EXPECT_FALSE(ValidarPlantelAlumnoLibre(QStringLiteral("25060201A"), 1));
    EXPECT_EQ(ui.script.messages.size(), 1);
    ui.script.clear();
    sesion().intPlantelLibre = 1;
    EXPECT_TRUE(ValidarPlantelAlumnoLibre(QStringLiteral("25060201A"), 1));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// The rule over a connection a window holds: it says why it refuses and
// closes nothing, so the window goes on on the same connection.
TEST_P(PlantelAlumnoTest, TheRuleOverAConnectionClosesNothing) {
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan) VALUES ('25060201A', 2), ('25060101A', 1)"));
    // PlantelDelAlumno returns the campus as an int, or nullopt when there is no row. Neither case
    // shows a message.
    EXPECT_EQ(PlantelDelAlumno(conn(), QStringLiteral(" 25060201a ")), 2);
    EXPECT_EQ(PlantelDelAlumno(conn(), QStringLiteral("25069999Z")), std::nullopt);
    EXPECT_TRUE(ui.script.messages.isEmpty());

    sesion().intPlantelLibre = 0;
    EXPECT_TRUE(ValidarPlantelAlumno(conn(), QStringLiteral("25060101A"), 1));
    EXPECT_FALSE(ValidarPlantelAlumnoLibre(conn(), QStringLiteral("25060201A"), 1));
    EXPECT_EQ(ui.script.texts().size(), 1);
    // The overloads taking a connection leave conn() open and its two rows in place.
    EXPECT_TRUE(conn().isOpen());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM academia")).toInt(), 2);

    sesion().intPlantelLibre = 1;
    ui.script.clear();
    EXPECT_TRUE(ValidarPlantelAlumnoLibre(conn(), QStringLiteral("25060201A"), 1));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// The campus rule is the first look-up of many windows: a credential holding
// a NUL is refused there as a save refuses it, after the window cleared its
// student, and read from nowhere.
TEST_P(PlantelAlumnoTest, ACredentialHoldingANulIsRefusedBeforeAnyRead) {
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan) VALUES ('25060101A', 1)"));
    // Appending QChar(0) leaves the NUL inside the credential, after its nine characters.
    const QString cred = QStringLiteral("25060101A") + QChar(0);
    bool limpiado = false;
    // roundTrips counts exchanges with the server. Being unchanged at the end shows none of the
    // three calls queried.
    const qint64 antes = conn().roundTrips();
    // The third argument runs when the credential is refused, here standing in for the window
    // clearing its student.
    EXPECT_FALSE(ValidarPlantelAlumno(cred, 1, [&] { limpiado = true; }));
    EXPECT_TRUE(limpiado);
    EXPECT_FALSE(ValidarPlantelAlumno(conn(), cred, 1));
    sesion().intPlantelLibre = 0;
    EXPECT_FALSE(ValidarPlantelAlumnoLibre(cred, 1));
    EXPECT_EQ(conn().roundTrips(), antes);
    // One message per refusal, three in all, each with the same text and the Exclamation icon.
    ASSERT_EQ(ui.script.messages.size(), 3);
    for (const auto& m : ui.script.messages) {
        EXPECT_EQ(m.text, QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
        EXPECT_EQ(m.icon, ui::Icon::Exclamation);
    }
}

TEST(PlantelPermitido, TheRuleOnACampusAlreadyRead) {
    // Arguments are the campus read, the current campus and an optional free flag. The rule passes
    // on equal campuses, on no campus read, or when free is set.
    EXPECT_TRUE(PlantelPermitido(1, 1));
    EXPECT_TRUE(PlantelPermitido(std::nullopt, 1));  // no campus: passes
    EXPECT_FALSE(PlantelPermitido(2, 1));
    EXPECT_TRUE(PlantelPermitido(2, 1, true));  // a free campus takes every student
}

// ---- the student header ------------------------------------------------------

TEST(CabeceraAlumno, TheControlsByNameAndEachWindowsCaptions) {
    QWidget ventana;
    // With default options the header creates all thirteen named children under the window, which
    // owns and deletes it.
    auto* cajero = new CabeceraAlumno(&ventana);
    for (const char* n : {"txtcred", "Command1", "Label23", "Label27", "Label40", "Label26", "Label26b", "Label24",
                          "Label28", "Label29", "Label10", "Label41", "Label25"})
        EXPECT_NE(ventana.findChild<QWidget*>(QString::fromLatin1(n)), nullptr) << n;
    // The credential box takes at most 9 characters, the length of credentials such as 25060201A.
    EXPECT_EQ(cajero->txtcred->maxLength(), 9);
    EXPECT_EQ(cajero->Label10->text(), QStringLiteral("Colegiaturas de Adeudo:"));

    QWidget otra;
    // The justificacion options leave Command1, Label40 and Label26b unbuilt, so those pointers
    // are null.
    auto* justificacion = new CabeceraAlumno(&otra, OpcionesCabecera::justificacion());
    EXPECT_EQ(justificacion->Command1, nullptr);
    EXPECT_EQ(justificacion->Label40, nullptr);
    EXPECT_EQ(justificacion->Label26b, nullptr);
    EXPECT_EQ(justificacion->Label41->text(), QStringLiteral("Semanas de Adelanto:"));
    // The window must be shown, because isVisible is false for every child of a hidden window,
    // whatever the header sets.
    otra.show();
    // mostrarAdelanto(true) shows Label41 and hides Label10. limpiar below shows Label10 again.
    justificacion->mostrarAdelanto(true);
    EXPECT_TRUE(justificacion->Label41->isVisible());
    EXPECT_FALSE(justificacion->Label10->isVisible());
    justificacion->Label23->setText(QStringLiteral("RUIZ SOTO ANA"));
    justificacion->Label26->setText(QStringLiteral("400"));
    // limpiar empties the text labels and puts the amount labels back to "0.00".
    justificacion->limpiar();
    EXPECT_TRUE(justificacion->Label23->text().isEmpty());
    EXPECT_EQ(justificacion->Label26->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(justificacion->Label10->isVisible());
}

// ---- the weeks body of the receipt frame --------------------------------------

TEST(Recibo35, TheWeeksOfAChargeUnderTheirTitle) {
    // ScopedRecorder keeps every printed page, so page.find can locate each text item by its exact
    // string.
    print::ScopedRecorder rec;
    print::Printer p;
    LineasRazon l;
    l[1] = QStringLiteral("ESCUELA");
    Recibo35 r(p, l, Recibo35::Formato::centrado(), QStringLiteral("recibo de prueba"));
    r.encabezado();
    // y is the position after the header. Every detail line is checked as an offset from it.
    const double y = r.y();
    r.detalleSemanas(QStringLiteral("Detalle: "), QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - 26 - 27"));
    p.endDoc();
    const print::Page& page = rec->lastPage();
    const print::TextItem* titulo = page.find(QStringLiteral("Detalle: "));
    ASSERT_NE(titulo, nullptr);
    // The title prints 1.0 below y, and each line of weeks steps 0.7 further: 1.7, then 2.4.
    EXPECT_DOUBLE_EQ(titulo->cells.y(), y + 1.0);
    // 36 characters would cut "26": 34 first.
    const print::TextItem* primera = page.find(QStringLiteral("(2025) - 21 - 22 - 23 - 24 - 25 - "));
    ASSERT_NE(primera, nullptr);
    EXPECT_DOUBLE_EQ(primera->cells.y(), y + 1.7);
    // The lines of weeks print in Courier New at size 8.
    EXPECT_EQ(primera->fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(primera->size, 8);
    const print::TextItem* segunda = page.find(QStringLiteral("26 - 27"));
    ASSERT_NE(segunda, nullptr);
    EXPECT_DOUBLE_EQ(segunda->cells.y(), y + 2.4);
}

}  // namespace
