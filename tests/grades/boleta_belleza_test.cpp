// The beauty report card: its grade in words from the grade's text, the card
// drawn at its positions (reprint and capture), and a card that does not go.
#include "calificaciones_fixture.h"
#include "grades/boleta_belleza.h"
#include "grades/ventana_belleza.h"

using namespace kelba;
using namespace kelba::grades;
using test::CalificacionesBase;

namespace {

// The grade text keeps its blanks on both sides, so the goldens can check that the card prints "
// 8.5 " as given while the words still read OCHO PUNTO CINCO; the teacher and director arrive
// already joined to their titles.
BoletaBelleza rosa() {
    BoletaBelleza b;
    b.credencial = QStringLiteral("140101A01");
    b.alumno = QStringLiteral("LUNA MAR ROSA");
    b.carrera = QStringLiteral("ESTILISMO PROFESIONAL");
    b.horario = QStringLiteral("MAR-JUE 16:00-18:00");
    b.clave = QStringLiteral("3");
    b.materia = QStringLiteral("CORTE BASICO");
    b.calificacion = QStringLiteral(" 8.5 ");
    b.clase = QStringLiteral("ORDINARIO");
    b.profesor = QStringLiteral("Est. SOFIA BELTRAN");
    b.director = QStringLiteral("Lic. LAURA MENDEZ");
    return b;
}

}  // namespace

// The table traces how the words come from the text: the text is trimmed first, so " 8.5 " reads
// like "8.5"; a text without a point, such as "8", gives an empty whole part, so the words open
// with a blank: " PUNTO OCHO"; an empty text gives " PUNTO CERO"; and "12.0" comes out as DIEZ
// PUNTO CERO.
TEST(CalificacionEnLetras, ReadsTheTextOfTheGrade) {
    const struct {
        const char* texto;
        const char* palabras;
    } casos[] = {
        {"8.5", "OCHO PUNTO CINCO"},  {"10.0", "DIEZ PUNTO CERO"},   {" 8.5 ", "OCHO PUNTO CINCO"},
        {"8", " PUNTO OCHO"},         {"0.5", "CERO PUNTO CINCO"},  {"9.0", "NUEVE PUNTO CERO"},
        {"0.0", "CERO PUNTO CERO"},   {"", " PUNTO CERO"},          {"12.0", "DIEZ PUNTO CERO"},
        {"7.1", "SIETE PUNTO UNO"},
    };
    // Streaming the case's text names the failing row, since all cases share one loop.
    for (const auto& c : casos)
        EXPECT_EQ(CalificacionEnLetras(QString::fromLatin1(c.texto)), QString::fromLatin1(c.palabras)) << c.texto;
}

// Each test gets its own script, which catches the message boxes, and its own recorder, which
// keeps the documents sent to print; the tests read these back through count(), last() and
// lastPage().
class BoletaBellezaTest : public ::testing::Test {
protected:
    ui::ScopedScript ui;
    print::ScopedRecorder impresora;
};

// The reprint variant sends one document of one page at quality 400; the first three rows carry c
// in place of an x position, and every other row is x|y|font|text.
TEST_F(BoletaBellezaTest, TheReprintCardGolden) {
    EXPECT_TRUE(ImprimirBoletaBelleza(rosa(), VarianteBoleta::Belleza, QDate(2013, 1, 28)));
    ASSERT_EQ(impresora->count(), 1);
    const print::Document& d = impresora->last();
    EXPECT_EQ(d.printQuality, 400);
    ASSERT_EQ(d.pages.size(), 1);
    const QStringList esperado{
        QStringLiteral("c|0|COURIER 11|L U N A R I A"),
        QStringLiteral("c|400|ARIAL 10|Formando profesionales de la belleza"),
        QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Belleza"),
        QStringLiteral("500|1700|ARIAL 10|Núm. de Credencial :"),
        QStringLiteral("4100|1700|ARIAL 10|140101A01"),
        QStringLiteral("500|2100|ARIAL 10|Nombre del Alumno :"),
        QStringLiteral("4100|2100|ARIAL 10|LUNA MAR ROSA"),
        QStringLiteral("500|2500|ARIAL 10|Carrera                    :"),
        QStringLiteral("4100|2500|ARIAL 10|ESTILISMO PROFESIONAL"),
        QStringLiteral("14200|2100|ARIAL 10|Horario :"),
        QStringLiteral("15700|2100|ARIAL 10|MAR-JUE 16:00-18:00"),
        QStringLiteral("14200|2500|ARIAL 10|Fecha   :"),
        QStringLiteral("15700|2500|ARIAL 10|28/01/2013"),
        QStringLiteral("1200|3600|ARIAL 10|CLAVE"),
        QStringLiteral("4700|3600|ARIAL 10|NOMBRE DE LA MATERIA"),
        QStringLiteral("11800|3600|ARIAL 10|CALIFICACIÓN"),
        QStringLiteral("15900|3600|ARIAL 10|CLASE DE EXAMEN"),
        QStringLiteral("1200|4300|ARIAL 10|3"),
        QStringLiteral("4700|4300|ARIAL 10|CORTE BASICO"),
        // The grade as given, its words from the text without the blanks.
        QStringLiteral("12600|4300|ARIAL 10| 8.5 "),
        QStringLiteral("11200|4800|ARIAL 10|OCHO PUNTO CINCO"),
        QStringLiteral("16500|4300|ARIAL 10|ORDINARIO"),
        QStringLiteral("5000|5500|ARIAL 10|Profesor"),
        QStringLiteral("1700|7200|ARIAL 10|Est. SOFIA BELTRAN"),
        QStringLiteral("13200|5500|ARIAL 10|Director"),
        QStringLiteral("10700|7200|ARIAL 10|Lic. LAURA MENDEZ"),
    };
    EXPECT_EQ(CalificacionesBase::textos(d.pages[0], 21590), esperado);
    // These are the eight rules: one under the title, the grade box (top, both sides, the divider
    // at 4100 and the bottom) and the two signature lines.
    EXPECT_EQ(CalificacionesBase::lineas(d.pages[0]),
              (QStringList{QStringLiteral("7200,800-14200,800"), QStringLiteral("500,3500-20000,3500"),
                           QStringLiteral("500,3500-500,5300"), QStringLiteral("20000,3500-20000,5300"),
                           QStringLiteral("500,4100-20000,4100"), QStringLiteral("500,5300-20000,5300"),
                           QStringLiteral("1700,7000-9200,7000"), QStringLiteral("10700,7000-18200,7000")}));
    // The reprint variant never asks for the printer: its only message is the sent notice, titled
    // AVISO.
    EXPECT_EQ(ui.script.texts(), QStringList{kSeMandoImpresion});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("AVISO"));
}

// The capture variant differs in three ways: it puts up the printer prompt before printing, its
// title names the students, and a blank director is printed as the two blanks given rather than
// dropped; the messages come in the order prompt, then the printed notice.
TEST_F(BoletaBellezaTest, TheCaptureCardAsksForThePrinterAndHasItsOwnTitle) {
    BoletaBelleza b = rosa();
    b.calificacion = QStringLiteral("10.0");
    b.director = QStringLiteral("  ");
    EXPECT_TRUE(ImprimirBoletaBelleza(b, VarianteBoleta::BellezaCaptura, QDate(2013, 1, 28)));
    const QStringList t = CalificacionesBase::textos(impresora->lastPage(), 21590);
    EXPECT_EQ(t.value(2), QStringLiteral("c|1000|ARIAL 10|Boleta de Calificaciones de Alumnos de Belleza"));
    EXPECT_TRUE(t.contains(QStringLiteral("11200|4800|ARIAL 10|DIEZ PUNTO CERO")));
    EXPECT_TRUE(t.contains(QStringLiteral("10700|7200|ARIAL 10|  ")));
    EXPECT_EQ(ui.script.texts(), (QStringList{kPrepareImpresora, kSeImprimioCalificacion}));
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Prepare Impresora"));
    EXPECT_EQ(ui.script.messages.value(1).title, QStringLiteral("KELBA"));
}

// With the printer not ready the call returns false and records no document; the only message is
// kImpresoraNoLista, critical and titled Atención, so the sent notice never shows.
TEST_F(BoletaBellezaTest, ACardThatDoesNotGoIsSaidAndNeverSaidSent) {
    impresora->notReady = true;
    EXPECT_FALSE(ImprimirBoletaBelleza(rosa(), VarianteBoleta::Belleza, QDate(2013, 1, 28)));
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(ui.script.texts(), QStringList{print::kImpresoraNoLista});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
}
