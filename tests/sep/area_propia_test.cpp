// The SEP cashier reads every student on the area of his own programme:
// fresh, by the group console's entry, and after a save left the window on
// "est" and mode 0. A fee of another area is recorded only once the operator
// says so.
#include "sep_fixture.h"

#include "platform/print/recorder.h"
#include "sep/frmCobrosSEP.h"
#include "session/dataaccess.h"
#include "session/textos_duda.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/rol.h"
#include "support/teclas.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::sep;
using test::buscar;

namespace {

const QString kPregunta = QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?");

// The answers to the question of another area's fee: Enter (its default),
// "No" (what Escape answers) and "Yes", and whether the fee is recorded.
struct RespuestaArea {
    const char* respuesta;
    std::optional<ui::Answer> dada;  // none: Enter
    bool grabada;
};
const RespuestaArea kRespuestasArea[] = {
    {"Enter", std::nullopt, false},
    {"No", ui::Answer::No, false},
    {"Yes", ui::Answer::Yes, true},
};

class AreaPropiaSEPTest : public test::SepBase {
protected:
    void cobrar(frmCobrosSEP& w, const QString& importe) {
        w.txtAbono->setText(importe);
        w.txtefec->setText(importe);
        test::pulsar(w, &frmCobrosSEP::txtefec_KeyPress, 13);
    }
    // The area the window shows: the controller's, the option checked, and
    // the code of every debt row.
    static QString areaMostrada(frmCobrosSEP& w) {
        const QString codigo = QLatin1String(w.cobro().area().codigo);
        const QRadioButton* opciones[] = {w.Option1, w.Option2, w.Option3, w.Option4};
        for (int i = 0; i < 4; ++i)
            if (opciones[i]->isChecked() != (QLatin1String(areasSEP()[size_t(i)].codigo) == codigo))
                return QStringLiteral("option %1 does not show %2").arg(i + 1).arg(codigo);
        for (int r = 0; r < w.grdVacacionesvsPagos->rowCount(); ++r)
            if (w.grdVacacionesvsPagos->item(r, 0)->text() != codigo)
                return QStringLiteral("row %1 is of %2").arg(r).arg(w.grdVacacionesvsPagos->item(r, 0)->text());
        return codigo;
    }
    QString areaDe(const QString& cred, int nuco) {
        return conn()
            .scalar(QStringLiteral("SELECT bdarea FROM sep WHERE bdcred = ? AND bdnuco = ?"), {cred, nuco})
            .toString();
    }

    print::ScopedRecorder impresora;
};
KELBA_DB_TEST_SUITE(AreaPropiaSEPTest);

}  // namespace

// A student of each programme, read fresh, charged his first instalment (the
// window then clears to "est" and mode 0), read again by the entry the group
// cashier console drives and charged his second: every read shows his own
// area and its debt, each payment goes to his area's series, and no question
// but the payment's is asked.
TEST_P(AreaPropiaSEPTest, EveryReadOfAStudentShowsTheFeeOfHisOwnProgramme) {
    const struct {
        const char* programa;
        int carrera;
        const char* area;
        const char* nombre;
        const char* serie1;
        const char* serie2;
    } casos[] = {
        {"computing", kComputacion, "com", "Computacion", "bdfsep1com", "bdfsep2com"},
        {"English", kIngles, "ing", "Ingles", "bdfsep1ing", "bdfsep2ing"},
        {"beauty", kBelleza, "est", "Estilista", "FolioSep1Estilista", "FolioSep2Estilista"},
        {"chef", kChef, "che", "Chef", "FolioSep1Chef", "FolioSep2Chef"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.programa);
        const QString cred = QStringLiteral("250301C0%1").arg(++n);
        const QString area = QString::fromLatin1(c.area);
        estudiante(cred, 1, c.carrera);
        frmCobrosSEP w;
        buscar(w, cred);
        EXPECT_EQ(areaMostrada(w), area);
        ASSERT_EQ(w.cobro().adeudos().size(), 2);
        EXPECT_EQ(w.cobro().adeudos()[0].adeudo, Money::pesos(800));

        ui.script.clear();
        cobrar(w, QStringLiteral("800"));
        EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, QStringLiteral("Se grabo el movimiento")}));
        EXPECT_EQ(areaDe(cred, 1), area);
        EXPECT_EQ(contador(QString::fromLatin1(c.serie1)), 1);
        // Cleared for the next student, as ever.
        EXPECT_FALSE(w.cobro().alumno());
        EXPECT_TRUE(w.Option3->isChecked());
        EXPECT_TRUE(w.Modo1->isChecked());

        w.buscar(cred);
        EXPECT_EQ(areaMostrada(w), area);
        ASSERT_EQ(w.cobro().adeudos().size(), 2);
        EXPECT_EQ(w.cobro().adeudos()[0].adeudo, Money());
        EXPECT_EQ(w.grdVacacionesvsPagos->item(1, 4)->text(), QStringLiteral("700.00"));
        ui.script.clear();
        cobrar(w, QStringLiteral("700"));
        EXPECT_EQ(ui.script.texts(), (QStringList{kPregunta, QStringLiteral("Se grabo el movimiento")}));
        ASSERT_TRUE(w.ultimoPago());
        EXPECT_EQ(w.ultimoPago()->lineasPago,
                  (QStringList{QStringLiteral("PagoSEP#1 %1--$0--").arg(QLatin1String(c.nombre)),
                               QStringLiteral("PagoSEP#2 %1--$700--").arg(QLatin1String(c.nombre))}));
        EXPECT_EQ(areaDe(cred, 2), area);
        EXPECT_EQ(contador(QString::fromLatin1(c.serie2)), 1);
    }
    EXPECT_EQ(filasSep(), 8);
}

// A computing student, "est" chosen for him: the question names both areas
// and Enter (its default) records nothing, nor does "No" (nor Escape, which
// answers it), and the operator is told so; the student and the capture
// stay. "Yes" records the stylist fee, on its series, in the payment's two
// round trips.
TEST_P(AreaPropiaSEPTest, AFeeOfAnotherAreaIsRecordedOnlyWhenTheOperatorSaysSo) {
    carrera(kAna, kComputacion);
    const QString pregunta = PreguntaAreaAjena(*AreaDeCodigo(QStringLiteral("com")), *AreaDeCodigo(QStringLiteral("est")));
    ASSERT_TRUE(pregunta.contains(QStringLiteral("«com» (Computacion)")));
    ASSERT_TRUE(pregunta.contains(QStringLiteral("«est» (Estilista)")));
    for (const RespuestaArea& c : kRespuestasArea) {
        SCOPED_TRACE(c.respuesta);
        frmCobrosSEP w;
        buscar(w, kAna);
        ASSERT_EQ(areaMostrada(w), QStringLiteral("com"));
        w.Option3->click();
        ASSERT_EQ(areaMostrada(w), QStringLiteral("est"));
        ui.script.clear();
        if (c.dada) ui.script.queueAnswer(*c.dada);
        const qint64 antes = cnConexion.roundTrips();
        cobrar(w, QStringLiteral("800"));
        ASSERT_FALSE(ui.script.messages.isEmpty());
        const ui::RecordedMessage& m = ui.script.messages.first();
        EXPECT_EQ(m.text, pregunta);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(m.defaultButton, ui::DefaultButton::Second);
        EXPECT_EQ(m.title, QStringLiteral("aviso"));
        if (!c.grabada) {
            EXPECT_EQ(ui.script.texts(),
                      (QStringList{pregunta, QStringLiteral("No se cobró el arancel de «est»: no se grabó nada.")}));
            EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("aviso"));
            EXPECT_EQ(filasSep(), 0);
            EXPECT_EQ(impresora->count(), 0);
            ASSERT_TRUE(w.cobro().alumno());
            EXPECT_EQ(w.txtcred->text(), kAna);
            EXPECT_EQ(w.txtAbono->text(), QStringLiteral("800"));
            EXPECT_EQ(areaMostrada(w), QStringLiteral("est"));
            continue;
        }
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, kPregunta, QStringLiteral("Se grabo el movimiento")}));
        if (isPg()) {
            EXPECT_EQ(cnConexion.roundTrips() - antes, 2);
        }
        EXPECT_EQ(filasSep(), 1);
        EXPECT_EQ(areaDe(kAna, 1), QStringLiteral("est"));
        EXPECT_EQ(contador(QStringLiteral("FolioSep1Estilista")), 1);
        EXPECT_EQ(contador(QStringLiteral("bdfsep1com")), 0);
        EXPECT_EQ(impresora->count(), 1);
    }
}

// Ana, a beauty student, charged the computing fee (the operator said so)
// in doubt with the server out of reach, recorded there; then another
// payment of hers at the same window: once the verdict is said she is read
// again on her own area, in the mode she was being charged, nothing charged.
TEST_P(AreaPropiaSEPTest, AfterAVerdictTheStudentIsReadAgainOnHerOwnArea) {
    const QString que = QStringLiteral("el pago de arancel de $800.00 del alumno 250301A01");
    frmCobrosSEP w;
    buscar(w, kAna);
    w.Option1->click();
    ASSERT_EQ(areaMostrada(w), QStringLiteral("com"));
    test::GuardarSinSaber(cnConexion, ui.script,
                          {[&] {
                               ui.script.queueAnswer(ui::Answer::Yes);
                               cobrar(w, QStringLiteral("800"));
                           },
                           [&] { return filasSep(); }, que, {QStringLiteral("el recibo")}, QStringLiteral("1")},
                          true);
    ASSERT_EQ(areaDe(kAna, 1), QStringLiteral("com"));

    ui.script.clear();
    cobrar(w, QStringLiteral("1500"));
    ASSERT_EQ(ui.script.texts().size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.texts().first().startsWith(test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo")}))));
    EXPECT_EQ(filasSep(), 1);
    ASSERT_TRUE(w.cobro().alumno());
    EXPECT_EQ(areaMostrada(w), QStringLiteral("est"));
    EXPECT_EQ(w.cobro().modo(), 0);
    ASSERT_EQ(w.cobro().adeudos().size(), 2);
    EXPECT_EQ(w.cobro().adeudos()[0].adeudo, Money::pesos(800));
}

// The administrator's justification at the cashier ("Alt + J") of a fee of
// another area than the student's own, asked as its payment is asked, once
// for the rows chosen and before any reason: Enter (its default) and "No"
// record nothing, ask no reason and say so; the student stays. "Yes" asks the
// reason and records "est BECA".
TEST_P(AreaPropiaSEPTest, AJustificationOfAnotherAreaIsRecordedOnlyWhenTheOperatorSaysSo) {
    sesion().intPuesto = rol::kAdministrador;
    carrera(kAna, kComputacion);
    const QString pregunta = PreguntaAreaAjena(*AreaDeCodigo(QStringLiteral("com")), *AreaDeCodigo(QStringLiteral("est")),
                                               ObraArancel::Justificacion);
    EXPECT_EQ(pregunta, QStringLiteral("La especialidad del alumno es «com» (Computacion), no «est» (Estilista). "
                                       "¿Deseas justificarle el arancel de «est» de todos modos?"));
    const QString noGrabada = QStringLiteral("No se justificó el arancel de «est»: no se grabó nada.");
    const auto justificaciones = [this] {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt();
    };
    for (const RespuestaArea& c : kRespuestasArea) {
        SCOPED_TRACE(c.respuesta);
        frmCobrosSEP w;
        buscar(w, kAna);
        w.Option3->click();
        ASSERT_EQ(areaMostrada(w), QStringLiteral("est"));
        w.grdVacacionesvsPagos->selectRow(0);
        w.grdVacacionesvsPagos->selectRow(1);
        ui.script.clear();
        if (c.dada) ui.script.queueAnswer(*c.dada);
        ui.script.queueInput(QStringLiteral("BECA"));
        ui.script.queueInput(QStringLiteral("BECA"));
        w.Command3_Click();
        ASSERT_FALSE(ui.script.messages.isEmpty());
        const ui::RecordedMessage& m = ui.script.messages.first();
        EXPECT_EQ(m.text, pregunta);
        EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(m.defaultButton, ui::DefaultButton::Second);
        if (!c.grabada) {
            EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, noGrabada}));
            EXPECT_TRUE(ui.script.prompts.isEmpty());
            EXPECT_EQ(justificaciones(), 0);
            ASSERT_TRUE(w.cobro().alumno());
            EXPECT_EQ(w.txtcred->text(), kAna);
            continue;
        }
        // Asked once for both rows, each with its reason.
        EXPECT_EQ(ui.script.texts(), (QStringList{pregunta, QStringLiteral("Seleccion Justificada"),
                                                  QStringLiteral("Seleccion Justificada")}));
        EXPECT_EQ(ui.script.prompts.size(), 2);
        auto r = conn().query(QStringLiteral("SELECT DescripcionTexto, Credencial FROM OtrosIngresos"));
        ASSERT_EQ(r.recordCount(), 2);
        EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), QStringLiteral("est BECA"));
        EXPECT_EQ(r.text(QStringLiteral("Credencial")), kAna);
    }
    // A justification of his own area's fee asks nothing of areas.
    const QString estilista = QStringLiteral("250301A09");
    estudiante(estilista, 1);
    frmCobrosSEP w;
    buscar(w, estilista);
    w.grdVacacionesvsPagos->selectRow(0);
    ui.script.clear();
    ui.script.queueInput(QStringLiteral("BECA"));
    w.Command3_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Seleccion Justificada")});
}
