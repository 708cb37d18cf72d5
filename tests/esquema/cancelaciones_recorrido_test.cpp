// The week's cancellations, through the windows of a school started from its
// own file: the administrator cancels two first payments (the registration's
// paper and a payment's) and a tuition receipt in "Cancelaciones", and the
// director's "Reporte de Cancelaciones" of that week lists the three, each
// named as the paper that was cancelled.
#include "debtors/ventanas_reportes_alumnos.h"
#include "escuela_ejemplo.h"
#include "receipts/frmcancelaciones.h"
#include "support/escuela.h"
#include "support/visor.h"
#include "widgets/ventana_reporte_semana.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;

namespace {

class CancelacionesRecorridoTest : public test::EscuelaEjemplo {
protected:
    void SetUp() override {
        EscuelaEjemplo::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The report's file, beside the logo the school put in its folder.
        ASSERT_TRUE(QFile::copy(test::rutaFuente(QStringLiteral("reportes/rptcancelaciones.json")),
                                tmp.filePath(QStringLiteral("reportes/rptcancelaciones.json"))));
    }

    // A student of campus 1 enrolled this week, with the rows of his receipts.
    void alumno(const QString& cred, const QString& nombre) {
        test::alumno(conn(), {cred, 1, nombre, QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                              {{QStringLiteral("bdscom"), 2}, {QStringLiteral("bdfalt"), kHoy}}});
    }
    void fila(const QString& cred, qint64 folio, const QString& come, int semana, qint64 pesos, int fact,
              const QString& serie) {
        test::cobro(conn(), {cred, 2026, semana, come, Money::pesos(pesos), 1, kHoy, QTime(9, 0), folio, 0, 0,
                             {{QStringLiteral("bdfact"), fact}, {QStringLiteral("bdserie"), serie}}});
    }

    // "Cancelaciones" as the menu opens it, the folio typed, the reason and OK.
    void cancelar(bool primerPago, const QString& folio, const QString& razon) {
        receipts::frmcancelaciones w;
        w.Parametros(primerPago ? QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG.") : QString(), primerPago);
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
        ASSERT_TRUE(w.Command1->isEnabled()) << textos().toStdString();
        w.Text1->setText(razon);
        ui.script.queueAnswer(ui::Answer::Ok);
        w.Command1->click();
        ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se ha generado la cancelación satisfactoriamente"));
        ui.script.clear();
    }
};
KELBA_DB_TEST_SUITE(CancelacionesRecorridoTest);

TEST_P(CancelacionesRecorridoTest, EveryReceiptCancelledInTheWeekIsListedAndNamedAsItsPaper) {
    entrar();
    ASSERT_TRUE(consola) << textos().toStdString();
    AbrirConexion();
    // A new student's registration (folio 302, its paper "Reporte Efectivo
    // Alta."), another's payment (folio 1501), and a third student's tuition
    // weeks (folio 298) after an earlier one, so that it is not his only income.
    alumno(QStringLiteral("260301A01"), QStringLiteral("ANA"));
    alumno(QStringLiteral("260301A02"), QStringLiteral("LUIS"));
    alumno(QStringLiteral("260301A03"), QStringLiteral("EVA"));
    fila(QStringLiteral("260301A01"), 302, QStringLiteral("CPCI"), 11, 300, 2, QStringLiteral("bdfoli0"));
    fila(QStringLiteral("260301A02"), 1501, QStringLiteral("CPCI"), 11, 730, 1, QStringLiteral("folioIns"));
    fila(QStringLiteral("260301A03"), 297, QStringLiteral("C"), 10, 250, 1, QStringLiteral("bdfoli0"));
    fila(QStringLiteral("260301A03"), 298, QStringLiteral("C"), 11, 250, 1, QStringLiteral("bdfoli0"));
    fila(QStringLiteral("260301A03"), 298, QStringLiteral("C"), 12, 250, 1, QStringLiteral("bdfoli0"));
    for (const char* cred : {"260301A01", "260301A02"})
        conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, 1, 1030, 0)"),
                    {QString::fromLatin1(cred)});

    ASSERT_NO_FATAL_FAILURE(cancelar(true, QStringLiteral("302"), QStringLiteral("ALTA EQUIVOCADA")));
    ASSERT_NO_FATAL_FAILURE(cancelar(true, QStringLiteral("1501"), QStringLiteral("PAGO EN OTRO FOLIO")));
    ASSERT_NO_FATAL_FAILURE(cancelar(false, QStringLiteral("298"), QStringLiteral("SEMANAS DUPLICADAS")));

    // "Reporte de Cancelaciones" of week 11 of 2026.
    widgets::VentanaReporteSemana w(debtors::DescriptorReporteAlumnos(QStringLiteral("frmrptcancelaciones")));
    w.selector->Text2->setText(QStringLiteral("2026"));
    w.selector->Text1->setText(QStringLiteral("11"));
    w.selector->Command2_Click();
    ASSERT_TRUE(w.selector->Command1->isEnabled()) << textos().toStdString();
    auto vista = test::VerReporte(ui.script);
    w.selector->Command1->click();
    ASSERT_TRUE(vista->abierto) << textos().toStdString();
    // Each row as it is drawn: the folio, its folio type, the receipt named as
    // its paper, who cancelled it, the reason typed.
    const QStringList& t = vista->textos;
    for (const QStringList& fila : {QStringList{"302", "0", "Reporte Efectivo Alta.", "ADMINISTRADOR DE LA", "ESCUELA", "ALTA EQUIVOCADA"},
                                    QStringList{"1501", "0", "Inscrip. y/o 1er. Coleg.", "ADMINISTRADOR DE LA", "ESCUELA",
                                                "PAGO EN OTRO FOLIO"},
                                    QStringList{"298", "0", "COLEGIATURA", "ADMINISTRADOR DE LA", "ESCUELA", "SEMANAS DUPLICADAS"}}) {
        const qsizetype i = t.indexOf(fila.first());
        ASSERT_GE(i, 0) << fila.first().toStdString() << "\n" << t.join('|').toStdString();
        EXPECT_EQ(t.mid(i, fila.size()), fila) << t.join('|').toStdString();
    }
    EXPECT_EQ(vista->filas.size(), 3);
    // Each on the day it was cancelled, and the three counted.
    EXPECT_EQ(vista->textos.count(QStringLiteral("10/03/2026")), 3);
    EXPECT_EQ(vista->textos.mid(vista->textos.size() - 2), (QStringList{QStringLiteral("Total de cancelaciones:"),
                                                                         QStringLiteral("3")}));
}

}  // namespace
