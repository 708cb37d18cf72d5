// "Reporte de Justificaciones" as a school meets it: weeks justified at the
// justification window with their reason, one of them charged again at the
// repeated charge's window, and both week reports of justifications print,
// on each justified week, the reason the window wrote and the repeated
// charge's mark beside it.
#include "debtors/ventanas_deudores.h"
#include "debtors/ventanas_reportes_alumnos.h"
#include "session/settings.h"
#include "support/buscar.h"
#include "support/personal_datos.h"
#include "support/visor.h"
#include "tuition/Form9.h"
#include "tuition/cajero_fixture.h"
#include "tuition/ventana_cobro_repetido.h"
#include "widgets/ventana_reporte_semana.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kelba;
using test::buscar;

class ReporteJustificacionesTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        sesion().intPuesto = rol::kAdministrador;
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdcole) VALUES (1, 420)"));
        vacaciones(2025, 51, 52);
        // Week 25 of the session's year, before the vacation weeks count.
        alumno(QStringLiteral("250101A01"));
        pagadas(QStringLiteral("250101A01"), 1, 18);
    }
    void TearDown() override {
        if (!IsSkipped()) ajustes() = guardados_;
        CajeroBase::TearDown();
    }
    // The week report of `descriptor` for week 24 of 2025 (the days of the
    // rows written today, 16/06/2025), as the operator looks it up and opens it.
    std::shared_ptr<test::VistaReporte> reporte(const DescriptorReporteSemana& descriptor) {
        widgets::VentanaReporteSemana w(descriptor);
        w.selector->Text2->setText(QStringLiteral("2025"));
        w.selector->Text1->setText(QStringLiteral("24"));
        w.selector->Command2_Click();
        auto v = test::VerReporte(ui.script);
        w.selector->Command1->click();
        return v;
    }
    Ajustes guardados_ = ajustes();
};
KELBA_DB_TEST_SUITE(ReporteJustificacionesTest);

TEST_P(ReporteJustificacionesTest, EachJustifiedWeekPrintsTheReasonItsWindowWrote) {
    tuition::Form9 justificacion;
    buscar(justificacion, QStringLiteral("250101A01"));
    justificacion.txtdesc->setPlainText(QStringLiteral("INCAPACIDAD MEDICA"));
    justificacion.txtsema->setText(QStringLiteral("2"));
    int enter = 13;
    justificacion.txtsema_KeyPress(enter);
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("ya se grabo el movimiento"))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();

    // The last of them (week 20) charged again: its rows carry the mark.
    ui.script.clear();
    tuition::frmcobespecial repetido;
    buscar(repetido, QStringLiteral("250101A01"));
    ASSERT_EQ(repetido.Label5->text(), QStringLiteral("2025-20")) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    repetido.Text2->setText(QStringLiteral("PAGO TARDIO"));
    repetido.btnreingreso_Click();
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("El movimiento fue grabado correctamente"))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();

    for (const DescriptorReporteSemana& d :
         {debtors::DescriptorSemana(QStringLiteral("frmrptjust")), debtors::DescriptorReporteAlumnos(QStringLiteral("frmrptjusty"))}) {
        SCOPED_TRACE(d.ventana.toStdString());
        ui.script.clear();
        const auto v = reporte(d);
        ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(v->filas.size(), 2);
        QStringList motivos;
        for (const auto& f : v->filas) motivos << f.last().toString();
        EXPECT_EQ(motivos, (QStringList{QStringLiteral("INCAPACIDAD MEDICA"),
                                        QStringLiteral("INCAPACIDAD MEDICA / SemanaDuplicada PAGO TARDIO")}));
        // As drawn: the reason on the page (over the lines of its column), not an empty column.
        const QString pagina = v->textos.join(QLatin1Char(' '));
        EXPECT_EQ(pagina.count(QStringLiteral("INCAPACIDAD MEDICA")), 2) << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("INCAPACIDAD MEDICA / SemanaDuplicada PAGO TARDIO"))) << pagina.toStdString();
    }
}
