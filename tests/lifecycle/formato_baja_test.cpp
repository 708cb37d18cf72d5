// The withdrawal slip as the recorder keeps it: the campus header with its
// missing lines, the student's data, the description in pieces of 33 and the
// signature block, row by row.
#include "lifecycle/baja_voluntaria.h"
#include "platform/print/recorder.h"
#include "support/razon.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::lifecycle;

namespace {

LineasRazon campusBaja() {
    return test::lineasRazon({
        {1, QStringLiteral("INSTITUTO VELMORA")},
        {2, QStringLiteral("PLANTEL CENTRO")},
        {3, QStringLiteral("AV. JUAREZ 120")},
        {4, QStringLiteral("TEL. 3336150000")},
        {5, QStringLiteral("NO SE IMPRIME")},
    });
}

// Only the description varies between tests; every other field is fixed.
FormatoBaja formato(const QString& descripcion) {
    FormatoBaja f;
    f.credencial = QStringLiteral("110601A01");
    f.nombre = QStringLiteral("RUIZ SOTO ANA");
    f.fecha = QDate(2013, 1, 5);
    f.horario = QStringLiteral("LUN-VIE 08:00-10:00 LV");
    f.carrera = QStringLiteral("COMPUTACION");
    f.domicilio = QStringLiteral("CALLE MORELOS 15");
    f.ciudad = QStringLiteral("GUADALAJARA");
    f.telefono = QStringLiteral("3336150000");
    f.profesor = QStringLiteral("ROBERTO DIAZ PEÑA");
    f.descripcion = descripcion;
    return f;
}

// The recorder keeps the drawn page instead of printing it. endDoc is called before lastPage so
// that the page is finished.
print::Page dibujarBaja(const LineasRazon& l, const FormatoBaja& f) {
    auto rec = std::make_shared<print::Recorder>();
    print::Printer p(rec);
    dibujarFormatoBaja(p, l, f);
    p.endDoc();
    return rec->lastPage();
}

// As the goldens show, each recorded text item becomes one line: its row in cells with two
// decimals, a bar, then the text.
QString lineas(const print::Page& page) { return print::cellLines(page).join(QLatin1Char('\n')); }

}  // namespace

TEST(FormatoBaja, AllHeaderLinesAndAOnePieceDescription) {
    const print::Page page = dibujarBaja(campusBaja(), formato(QStringLiteral("CAMBIO DE DOMICILIO")));
    // Header rows sit at 0, 1.0, then 0.7 apart, and the rule follows 0.7 below the last line.
    // Student rows step 1.0 from 4.10, and the schedule is cut to 20 characters. The rule after
    // the description comes 2.8 rows down, at 16.90.
    const QString golden = QStringList{
        QStringLiteral("0.00|  INSTITUTO VELMORA"),
        QStringLiteral("1.00|          PLANTEL CENTRO"),
        QStringLiteral("1.70|          AV. JUAREZ 120"),
        QStringLiteral("2.40|          TEL. 3336150000"),
        QStringLiteral("3.10|============================="),
        QStringLiteral("4.10|Credencial: 110601A01"),
        QStringLiteral("5.10|RUIZ SOTO ANA"),
        QStringLiteral("6.10|Concepto: BAJA VOLUNTARIA"),
        QStringLiteral("7.10|Fecha de Movimiento: 05/ene/2013"),
        QStringLiteral("8.10|Horario: LUN-VIE 08:"),
        QStringLiteral("9.10|Carrera: COMPUTACION"),
        QStringLiteral("10.10|Dom: CALLE MORELOS 15"),
        QStringLiteral("11.10|Ciudad: GUADALAJARA"),
        QStringLiteral("12.10|Teléfono: 3336150000"),
        QStringLiteral("13.10|Prof.(a): ROBERTO DIAZ PEÑA"),
        QStringLiteral("14.10|Descripción: CAMBIO DE DOMICILIO"),
        QStringLiteral("16.90|============================="),
        QStringLiteral("17.30| FIRMA DEL DIRECTOR(A) AUTORIZANDO"),
        QStringLiteral("20.10|============================="),
        QStringLiteral("20.50|NOMBRE COMPLETO DEL ALUMNO O TUTOR"),
        QStringLiteral("24.00|============================="),
        QStringLiteral("24.40|    FIRMA DEL ALUMNO O TUTOR"),
    }.join(QLatin1Char('\n'));
    EXPECT_EQ(lineas(page).toStdString(), golden.toStdString());

    // Sizes and the half columns the cells above round down.
    const print::TextItem* ln01 = page.find(QStringLiteral("INSTITUTO VELMORA"));
    ASSERT_NE(ln01, nullptr);
    EXPECT_EQ(ln01->size, 10);
    EXPECT_EQ(page.find(QStringLiteral("PLANTEL CENTRO"))->size, 8);
    EXPECT_EQ(page.find(QStringLiteral("Credencial: 110601A01"))->fontName, QStringLiteral("Courier New"));
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("NOMBRE COMPLETO DEL ALUMNO O TUTOR"))->cells.x(), 0.5);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("FIRMA DEL ALUMNO O TUTOR"))->cells.x(), 4.5);
    EXPECT_EQ(page.find(QStringLiteral("FIRMA DEL ALUMNO O TUTOR"))->size, 8);
}

TEST(FormatoBaja, NoHeaderLinesAndA239CharacterDescriptionInEightPieces) {
    // 239 characters: "Descripción: " makes 252, seven pieces of 33 and one of 21.
    QString d;
    // The loop fills the text with letters cycling A to Z until it holds 239 characters.
    for (int i = 0; d.size() < 239; ++i) d += QChar(QLatin1Char('A' + i % 26));
    d[32] = QLatin1Char('\n');  // a typed line break keeps its place as a blank
    ASSERT_EQ(d.size(), 239);
    // This is the expected printed text: the label, then the description with its line break shown
    // as a space.
    const QString t = QStringLiteral("Descripción: ") + QString(d).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QStringList piezas = PiezasDescripcionBaja(d);
    ASSERT_EQ(piezas.size(), 8);
    // Rejoined, the pieces equal the whole text, so the split drops and trims nothing.
    EXPECT_EQ(piezas.join(QString()), t);
    EXPECT_EQ(piezas.last().size(), 21);

    // With no header lines everything moves up 2.40 rows: the rule moves from 3.10 to 0.70 and
    // Credencial from 4.10 to 1.70.
    const print::Page page = dibujarBaja(LineasRazon{}, formato(d));
    QStringList golden{
        QStringLiteral("0.70|============================="),
        QStringLiteral("1.70|Credencial: 110601A01"),
        QStringLiteral("2.70|RUIZ SOTO ANA"),
        QStringLiteral("3.70|Concepto: BAJA VOLUNTARIA"),
        QStringLiteral("4.70|Fecha de Movimiento: 05/ene/2013"),
        QStringLiteral("5.70|Horario: LUN-VIE 08:"),
        QStringLiteral("6.70|Carrera: COMPUTACION"),
        QStringLiteral("7.70|Dom: CALLE MORELOS 15"),
        QStringLiteral("8.70|Ciudad: GUADALAJARA"),
        QStringLiteral("9.70|Teléfono: 3336150000"),
        QStringLiteral("10.70|Prof.(a): ROBERTO DIAZ PEÑA"),
    };
    // The eight pieces sit at rows 11.70 to 18.70, each taking the next 33 characters of t. The
    // rule after them, at 21.50, keeps the same 2.8 gap as in the first test.
    for (int k = 0; k < 8; ++k) golden << QStringLiteral("%1|").arg(11.7 + k, 0, 'f', 2) + t.mid(33 * k, 33);
    golden << QStringLiteral("21.50|=============================")
           << QStringLiteral("21.90| FIRMA DEL DIRECTOR(A) AUTORIZANDO")
           << QStringLiteral("24.70|=============================")
           << QStringLiteral("25.10|NOMBRE COMPLETO DEL ALUMNO O TUTOR")
           << QStringLiteral("28.60|=============================")
           << QStringLiteral("29.00|    FIRMA DEL ALUMNO O TUTOR");
    EXPECT_EQ(lineas(page).toStdString(), golden.join(QLatin1Char('\n')).toStdString());
}

TEST(FormatoBaja, WithoutLn01TheHeaderKeepsNinePointsAndABlankLineStillTakesItsRow) {
    LineasRazon l = campusBaja();
    l[1] = QString();
    l[3] = QStringLiteral("   ");  // blanks: an empty line that keeps its advance
    const print::Page page = dibujarBaja(l, formato(QStringLiteral("X")));
    const print::TextItem* ln02 = page.find(QStringLiteral("PLANTEL CENTRO"));
    ASSERT_NE(ln02, nullptr);
    EXPECT_DOUBLE_EQ(ln02->cells.y(), 1.0);
    EXPECT_EQ(ln02->size, 9);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("TEL. 3336150000"))->cells.y(), 2.4);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("Credencial: 110601A01"))->cells.y(), 4.1);
    ASSERT_FALSE(page.lines.isEmpty());
    // The first rule stays at 3.1, so the header height is unchanged.
    EXPECT_DOUBLE_EQ(page.lines.first().fromCells.y(), 3.1);
}
