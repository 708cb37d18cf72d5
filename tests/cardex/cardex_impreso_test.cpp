// The printed cardex page: the campus header measured as the campus name
// line always was, the student block, the twenty rows cut to their columns,
// and every rule, drawn the same whether the rows are filled or not.
#include "cardex/cardex_impreso.h"
#include "cardex_fixture.h"
#include "platform/print/recorder.h"

using namespace kelba;
using namespace kelba::cardex;

namespace {

// Builds a full page with every header and student field set. Row 1 is long in each cell so every
// column cut shows, rows 2 and 20 hold only a module name, and rows 3 to 19 are empty.
CardexImpreso pagina() {
    CardexImpreso c;
    c.encabezado = {QStringLiteral("INSTITUTO VELMORA"), QStringLiteral("PLANTEL CENTRO"),
                    QStringLiteral("AV. JUAREZ 100"), QStringLiteral("TEL. 33-3333-0000")};
    // The expected text shows this credential exactly as given, lower case included.
    c.credencial = QStringLiteral("120601a01");
    c.alumno = QStringLiteral("RUIZ SOTO ANA");
    c.status = QStringLiteral("ALTA");
    // It is longer than the underline it sits on, yet the expected text keeps it whole, so this
    // field is not cut like the row cells.
    c.domicilio = QStringLiteral("AV. VALLARTA 10, COLONIA CENTRO, MUY LARGA PARA SU RAYA");
    c.ciudad = QStringLiteral("ZAPOPAN");
    c.telefono = QStringLiteral("33-1111-2222");
    c.tutor = QStringLiteral("LUZ SOTO");
    c.asesor = QStringLiteral("MARTA ASESORA");
    c.carrera = QStringLiteral("COMPUTACION ADMINISTRATIVA");
    c.profesor = QStringLiteral("ROBERTO DIAZ");
    c.horario = QStringLiteral("LUN-VIE 08:00-1");
    c.fechaInicio = QStringLiteral("04/06/2012");
    c.semanaInicio = QStringLiteral("23");
    c.colegiatura = QStringLiteral("$1,350.00");
    c.ultimaSemanaPagada = QStringLiteral("2");
    c.semanasPagadas = QStringLiteral("12");
    c.semanasJustificadas = QStringLiteral("1");
    // Row 1 whole and long in every cell; rows 2 and 20 a module name alone;
    // the other rows empty.
    c.filas << QStringList{QStringLiteral("ADMINISTRACION DE REDES WINDOWS"),
                           QStringLiteral("MARIA GUADALUPE HERNANDEZ"),
                           QStringLiteral("05/11/2012"),
                           QStringLiteral("14/12/2012"),
                           QStringLiteral("1234"),
                           QStringLiteral("LUN-VIE 08:00-10:00"),
                           QStringLiteral("10.0"),
                           QStringLiteral("APROBADO CON MENCION HONORIFICA")}
            << QStringList{QStringLiteral("WINDOWS XP")};
    while (c.filas.size() < 19) c.filas << QStringList();
    // Padding to 19 first makes JAVA row 20: row 1 sits at y 6000 and each row is 1000 lower, so
    // 6000 + 19 × 1000 gives the 25000 the test expects.
    c.filas << QStringList{QStringLiteral("JAVA")};
    return c;
}

// The rules of the page: the 17 underlines of the student block, the 2 of
// the footer and the 31 of the table (22 across, 9 down).
QStringList reglas() {
    // Each rule is written x1,y1-x2,y2. These 20 fixed rules are the 17 underlines between y 2300
    // and 4300, the two footer rules at 26300 and the table's top edge at 4700.
    QStringList out{
        "3000,2300-4500,2300",   "6100,2300-16000,2300",  "17000,2300-21000,2300", "1302,2700-8000,2700",
        "9000,2700-16000,2700",  "17200,2700-21000,2700", "802,3100-8000,3100",    "9000,3100-16000,3100",
        "1102,3500-8000,3500",   "9200,3500-16000,3500",  "17000,3500-21000,3500", "1602,3900-8000,3900",
        "10300,3900-16000,3900", "17600,3900-21000,3900", "2302,4300-8000,4300",   "10500,4300-16000,4300",
        "19000,4300-21000,4300", "1302,26300-8000,26300", "15400,26300-20000,26300", "2,4700-21500,4700",
    };
    // 21 row borders, from 5500 to 25500 in steps of 1000; with the top edge at 4700 they make the
    // 22 rules across.
    for (int y = 5500; y <= 25500; y += 1000) out << QStringLiteral("2,%1-21500,%1").arg(y);
    // Nine column rules run from the table's top at 4700 to its last border at 25500; 20 + 21 + 9
    // gives the 50 lines the tests count.
    for (int x : {2, 4802, 9500, 11300, 13400, 14900, 16700, 17600, 21500})
        out << QStringLiteral("%1,4700-%1,25500").arg(x);
    return out;
}

// The width of a text in the campus header's first face.
double anchoCourier(const QString& texto) {
    // A separate printer, set to the same scale and the bold 12-point COURIER face, used only to
    // measure and then discarded with killDoc.
    print::Printer p;
    p.setScaleMode(print::ScaleMode::Millimeters);
    p.setScaleWidth(21590);
    p.setScaleHeight(27940);
    p.setFontName(QStringLiteral("COURIER"));
    p.setFontSize(12);
    p.setFontBold(true);
    const double w = p.textWidth(texto);
    p.killDoc();
    return w;
}

}  // namespace

TEST(CardexImpreso, ThePageAsDrawn) {
    // The recorder captures what Printer draws; the printer lives in an inner block, ended with
    // endDoc, before the recording is read.
    print::ScopedRecorder impresora;
    {
        print::Printer p;
        DibujarCardex(p, pagina());
        p.endDoc();
    }
    ASSERT_EQ(impresora->count(), 1);
    ASSERT_EQ(impresora->last().pages.size(), 1);
    const print::Page& page = impresora->lastPage();
    // Each text becomes x|y|face size|text, with c in place of x for centred text across the width
    // 21590; lineas gives the rules in the x1,y1-x2,y2 form of reglas.
    const QStringList t = test::CalificacionesBase::textos(page, 21590);

    // The first line starts where the longer text with " PLANTEL " would.
    const print::TextItem* primera = page.find(QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO"));
    ASSERT_TRUE(primera);
    // Worked: the expected x is (21590 − width of the longer string) / 2. The drawn string is
    // narrower by one "PLANTEL ", so it ends short of the mirror of its start, which the checks
    // below confirm.
    EXPECT_NEAR(primera->at.x(), (21590 - anchoCourier(QStringLiteral("INSTITUTO VELMORA PLANTEL PLANTEL CENTRO"))) / 2,
                0.01);
    EXPECT_EQ(primera->at.y(), 0);
    EXPECT_TRUE(primera->bold);
    // The right margin, 21590 minus x, exceeds x plus the width, so the line sits left of the page
    // centre.
    EXPECT_LT(primera->at.x() + primera->width, 21590 - primera->at.x());  // left of centre
    const QStringList cabecera{
        QStringLiteral("c|450|ARIAL 8|AV. JUAREZ 100"),
        QStringLiteral("c|800|ARIAL 8|TEL. 33-3333-0000"),
        QStringLiteral("c|1200|ARIAL 8|CARDEX DE CALIFICACIONES"),
        QStringLiteral("2|2000|ARIAL 8|Número de Credencial: 120601a01"),
        QStringLiteral("5000|2000|ARIAL 8|Alumno: RUIZ SOTO ANA"),
        QStringLiteral("16000|2000|ARIAL 8|Status: ALTA"),
        QStringLiteral("2|2400|ARIAL 8|Dirección: AV. VALLARTA 10, COLONIA CENTRO, MUY LARGA PARA SU RAYA"),
        QStringLiteral("8000|2400|ARIAL 8|Ciudad: ZAPOPAN"),
        QStringLiteral("16000|2400|ARIAL 8|Teléfono: 33-1111-2222"),
        QStringLiteral("2|2800|ARIAL 8|Tutor: LUZ SOTO"),
        QStringLiteral("8000|2800|ARIAL 8|Asesor: MARTA ASESORA"),
        QStringLiteral("2|3200|ARIAL 8|Carrera: COMPUTACION ADMINISTRATIVA"),
        QStringLiteral("8000|3200|ARIAL 8|Profesor: ROBERTO DIAZ"),
        QStringLiteral("16000|3200|ARIAL 8|Horario: LUN-VIE 08:00-1"),
        QStringLiteral("2|3600|ARIAL 8|Fecha Inicio: 04/06/2012"),
        QStringLiteral("8000|3600|ARIAL 8|Semana de Inicio: 23"),
        QStringLiteral("16000|3600|ARIAL 8|Colegiatura: $1,350.00"),
        QStringLiteral("2|4000|ARIAL 8|Ult. Sem. Pagada: 2"),
        QStringLiteral("8000|4000|ARIAL 8|Semanas Pagadas: 12"),
        QStringLiteral("16000|4000|ARIAL 8|Semanas Justificadas: 1"),
        QStringLiteral("2|26000|ARIAL 8|REVISO : "),
        QStringLiteral("14200|26000|ARIAL 8|FECHA : "),
        QStringLiteral("2002|5000|ARIAL 8|Materia"),
        QStringLiteral("6600|5000|ARIAL 8|Profesor"),
        QStringLiteral("9600|5000|ARIAL 8|Fecha Inicio"),
        QStringLiteral("11400|5000|ARIAL 8|Fecha Finalizó"),
        QStringLiteral("13500|5000|ARIAL 8|Semanas"),
        QStringLiteral("15300|5000|ARIAL 8|Horario"),
        QStringLiteral("16800|5000|ARIAL 8|Calif."),
        QStringLiteral("18500|5000|ARIAL 8|Observaciones"),
        // Row 1 cut 17/21/10/10/3/11/4/15; row 2 its name alone.
        QStringLiteral("202|6000|ARIAL 8|ADMINISTRACION DE"),
        QStringLiteral("5000|6000|ARIAL 8|MARIA GUADALUPE HERNA"),
        QStringLiteral("9700|6000|ARIAL 8|05/11/2012"),
        QStringLiteral("11600|6000|ARIAL 8|14/12/2012"),
        QStringLiteral("13000|6000|ARIAL 8|123"),
        QStringLiteral("15000|6000|ARIAL 8|LUN-VIE 08:"),
        QStringLiteral("16900|6000|ARIAL 8|10.0"),
        QStringLiteral("19000|6000|ARIAL 8|APROBADO CON ME"),
        QStringLiteral("202|7000|ARIAL 8|WINDOWS XP"),
        QStringLiteral("202|25000|ARIAL 8|JAVA"),
    };
    // mid(1) drops the campus name line, because its x is checked by measurement above rather than
    // as a fixed number.
    EXPECT_EQ(t.mid(1), cabecera);
    EXPECT_EQ(test::CalificacionesBase::lineas(page), reglas());
    EXPECT_EQ(page.lines.size(), 50);
}

TEST(CardexImpreso, EmptyRowsDrawTheSameRulesAndAMissingCampusLineNothing) {
    print::ScopedRecorder impresora;
    // Only the credential and the campus name are set; every other field and every row are left
    // empty.
    CardexImpreso c;
    c.credencial = QStringLiteral("120601A01");
    c.encabezado.ln01 = QStringLiteral("INSTITUTO VELMORA");  // the rest of the campus lines empty
    {
        print::Printer p;
        DibujarCardex(p, c);
        p.endDoc();
    }
    const print::Page& page = impresora->lastPage();
    EXPECT_EQ(test::CalificacionesBase::lineas(page), reglas());
    const QStringList t = test::CalificacionesBase::textos(page, 21590);
    // The first line, the title, 17 labels, the footer's 2 and 8 headings:
    // no empty header line and no text in any row.
    EXPECT_EQ(t.size(), 1 + 1 + 17 + 2 + 8);
    EXPECT_TRUE(t.contains(QStringLiteral("c|1200|ARIAL 8|CARDEX DE CALIFICACIONES")));
    // An empty field still prints its label, with nothing after the colon and space.
    EXPECT_TRUE(t.contains(QStringLiteral("16000|2000|ARIAL 8|Status: ")));
    // The row bands run from y 6000 (row 1) to 25000 (row 20), and no text may fall in that range.
    for (const QString& linea : t) EXPECT_FALSE(linea.split(QLatin1Char('|'))[1].toInt() >= 6000 &&
                                                linea.split(QLatin1Char('|'))[1].toInt() <= 25000)
                                      << linea.toStdString();
}

// Uses the database fixture, so ImprimirCardex can read the campus lines that CardexBase stored
// for campus 1.
class CardexImpresoTest : public test::CardexBase {};
KELBA_DB_TEST_SUITE(CardexImpresoTest);

TEST_P(CardexImpresoTest, TheCampusLinesComeFromItsSettingsRowAndAMissingOnePrintsEmpty) {
    print::ScopedRecorder impresora;
    // ImprimirCardex takes the campus lines from the database for the campus given, not from the
    // page's own encabezado, as the NULL case below shows.
    ImprimirCardex(conn(), 1, pagina());
    QStringList t = textos(impresora->lastPage(), 21590);
    EXPECT_TRUE(impresora->lastPage().find(QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO")));
    EXPECT_TRUE(t.contains(QStringLiteral("c|450|ARIAL 8|AV. JUAREZ 100")));

    // A NULL line, then a campus without a settings row: empty lines, the page whole.
    conn().exec(QStringLiteral("UPDATE razon SET ln03 = NULL WHERE bdplan = 1"));
    ImprimirCardex(conn(), 1, pagina());
    t = textos(impresora->lastPage(), 21590);
    // pagina() still sets this line, yet it is gone, so the database row wins over the page's own
    // values.
    EXPECT_FALSE(t.contains(QStringLiteral("c|450|ARIAL 8|AV. JUAREZ 100")));
    EXPECT_TRUE(t.contains(QStringLiteral("c|800|ARIAL 8|TEL. 33-3333-0000")));
    // Campus 7 has no settings row: no header text comes before the title, yet all 50 rules are
    // drawn.
    ImprimirCardex(conn(), 7, pagina());
    t = textos(impresora->lastPage(), 21590);
    EXPECT_EQ(t.value(0), QStringLiteral("c|1200|ARIAL 8|CARDEX DE CALIFICACIONES"));
    EXPECT_EQ(impresora->lastPage().lines.size(), 50);
    // Each of the three ImprimirCardex calls recorded one document.
    EXPECT_EQ(impresora->count(), 3);
}
