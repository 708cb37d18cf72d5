// The grade workbook's one layout: what openpyxl finds in a workbook we
// write (cells, fonts, alignments, widths, frame, receipt line), and what our
// reader takes from one a teacher's spreadsheet program saved (dates in both
// date systems, blank and word grades, a cleared column A, an empty A1, error
// values).
#include "libro_fixture.h"

#include <QTemporaryDir>

using namespace kelba;
using namespace kelba::grades;
using namespace kelba::test;

namespace {

// Builds the data for a workbook of n students in the given program, with the teacher, module and
// schedule as names. Student i gets credential "1306", then i padded to two digits, then "A01",
// and the name "ALUMNO i PEÑA": n = 2 gives 130601A01 and 130602A01.
DatosLibro datos(int n, Programa programa = Programa::Computacion) {
    DatosLibro d;
    d.programa = programa;
    d.linea1 = QStringLiteral("INSTITUTO VELMORA");
    d.linea2 = QStringLiteral("PLANTEL CENTRO");
    d.linea3 = QStringLiteral("AV. JUÁREZ 100, GUADALAJARA");
    d.profesor = QStringLiteral("ROBERTO DIAZ");
    d.modulo = QStringLiteral("WINDOWS");
    d.horario = QStringLiteral("LUN-VIE 08:00-10:00");
    for (int i = 1; i <= n; ++i)
        d.alumnos << AlumnoLibro{QStringLiteral("1306%1A01").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("ALUMNO %1 PEÑA").arg(i)};
    return d;
}

// Short form for cell addresses written as Latin-1 literals.
QString a(const char* celda) { return QString::fromLatin1(celda); }

// The header of the sample teacher's workbook, whichever program saved it.
void cabeceraDelEjemplo(const HojaCalificaciones& h) {
    // Shared by the xlsx filled through openpyxl and the stored .xls. Both must give the same
    // header text, dates as dd/MM/yyyy, and 14 columns.
    EXPECT_EQ(h.profesor, QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(h.modulo, QStringLiteral("WINDOWS"));
    EXPECT_EQ(h.horario, QStringLiteral("LUN-VIE 08:00-10:00"));
    EXPECT_EQ(h.fechaEntrega, QStringLiteral("25/01/2013"));
    EXPECT_EQ(h.duracion, QStringLiteral("6"));
    EXPECT_EQ(h.fechaInicio, QStringLiteral("05/11/2012"));
    EXPECT_EQ(h.fechaFin, QStringLiteral("14/12/2012"));
    EXPECT_EQ(h.columnas, 14);
}

}  // namespace

TEST(LibroCalificaciones, OpenpyxlFindsTheLayoutForOneThreeAndThirtyStudents) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    const struct {
        int alumnos;
        int ultimaFila;
        const char* recibo;
    } casos[] = {{1, 11, "C16"}, {3, 13, "C18"}, {30, 40, "C45"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.alumnos);
        const QString ruta = EscribirLibro(datos(caso.alumnos), tmp.filePath(QStringLiteral("g%1.xlsx").arg(caso.alumnos)));
        const QJsonDocument d = dumpWithOpenpyxl(*py, ruta);
        // The writer produces exactly one sheet.
        ASSERT_EQ(d.object()[QStringLiteral("sheets")].toArray().size(), 1);
        const QJsonObject h = HojaVolcada(d);
        const auto celda = [&](const QString& c) { return CeldaVolcada(h, c); };
        const auto texto = [&](const QString& c) { return TextoVolcado(h, c); };
        const auto fuente = [&](const QString& c) { return celda(c)[QStringLiteral("font")].toObject(); };
        const auto alineacion = [&](const QString& c) { return celda(c)[QStringLiteral("align")].toString(); };

        // Title block.
        EXPECT_EQ(texto(a("A1")), QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO"));
        // A1 holds the first two campus lines joined by one space, in red.
        EXPECT_EQ(fuente(a("A1"))[QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
        EXPECT_EQ(fuente(a("A1"))[QStringLiteral("size")].toDouble(), 14);
        EXPECT_TRUE(fuente(a("A1"))[QStringLiteral("bold")].toBool());
        // The third campus line gets A2 to itself, in the blue 12-point bold of the rows under the
        // title.
        EXPECT_EQ(texto(a("A2")), QStringLiteral("AV. JUÁREZ 100, GUADALAJARA"));
        EXPECT_EQ(texto(a("A3")), QStringLiteral("REPORTE DE CALIFICACIONES"));
        for (const char* c : {"A2", "A3", "A4"}) {
            EXPECT_EQ(fuente(a(c))[QStringLiteral("color")].toString(), QStringLiteral("FF0000FF")) << c;
            EXPECT_EQ(fuente(a(c))[QStringLiteral("size")].toDouble(), 12) << c;
            EXPECT_TRUE(fuente(a(c))[QStringLiteral("bold")].toBool()) << c;
        }
        // A4 has no value, yet it is styled like A2 and A3.
        EXPECT_TRUE(celda(a("A4"))[QStringLiteral("value")].isNull());
        // All 14 columns of rows 1 to 3 are centered across the selection, while the title text
        // lives only in A; B1 stays empty.
        for (int fila = 1; fila <= 3; ++fila)
            for (int col = 1; col <= 14; ++col)
                EXPECT_EQ(alineacion(workbook::cellAddress(fila, col)), QStringLiteral("centerContinuous"))
                    << fila << "," << col;
        EXPECT_TRUE(celda(a("B1"))[QStringLiteral("value")].isNull());

        // Group block, all bold.
        const QList<std::pair<const char*, QString>> grupo{
            {"A5", QStringLiteral("PROF.:")},          {"B5", QStringLiteral("ROBERTO DIAZ")},
            {"D5", QStringLiteral("MÓDULO:")},         {"F5", QStringLiteral("WINDOWS")},
            {"A6", QStringLiteral("FEC. ENTREGA:")},   {"D6", QStringLiteral("HORARIO:")},
            {"F6", QStringLiteral("LUN-VIE 08:00-10:00")}, {"L6", QStringLiteral("FEC. INICIO     :")},
            {"A7", QStringLiteral("FIRMA DEL PROFESOR:")}, {"D7", QStringLiteral("DURACIÓN:")},
            {"L7", QStringLiteral("FEC. TERMINO:")}};
        for (const auto& [c, t] : grupo) EXPECT_EQ(texto(a(c)), t) << c;
        // The bold check includes blanks such as C6, N6, N7 and F7, whose style is set before
        // anyone fills them.
        for (const char* c : {"A5", "C6", "N6", "N7", "F7", "H8", "N10"})
            EXPECT_TRUE(fuente(a(c))[QStringLiteral("bold")].toBool()) << c;
        for (const char* c : {"C6", "F7", "N6", "N7"}) EXPECT_TRUE(celda(a(c))[QStringLiteral("value")].isNull()) << c;

        // Table header.
        const QList<std::pair<const char*, QString>> titulos{
            {"A9", QStringLiteral("NUMERO")}, {"B9", QStringLiteral("NUM.")},  {"B10", QStringLiteral("CRED.")},
            {"C9", QStringLiteral("NOMBRE DEL ALUMNO")}, {"D9", QStringLiteral("EVALUACIONES")},
            {"M9", QStringLiteral("PROM.")},  {"M10", QStringLiteral("FINAL")}, {"N9", QStringLiteral("TIPO DE")},
            {"N10", QStringLiteral("EXAMEN")}};
        for (const auto& [c, t] : titulos) EXPECT_EQ(texto(a(c)), t) << c;
        // D10 to L10 number the nine evaluations as text, not as numbers, with no alignment of
        // their own. The column is 3 + i, so i = 1 is D and i = 9 is L.
        for (int i = 1; i <= 9; ++i) {
            const QString c = workbook::cellAddress(10, 3 + i);
            EXPECT_EQ(celda(c)[QStringLiteral("value")][QStringLiteral("type")].toString(), QStringLiteral("text")) << c.toStdString();
            EXPECT_EQ(texto(c), QString::number(i));
            EXPECT_TRUE(alineacion(c).isEmpty()) << c.toStdString();
        }
        for (const char* c : {"A9", "B9", "B10", "C9", "M9", "M10", "N9", "N10"})
            EXPECT_EQ(alineacion(a(c)), QStringLiteral("center")) << c;
        // D9 to L9 are centered across the selection, so EVALUACIONES spans the nine evaluation
        // columns.
        for (int col = 4; col <= 12; ++col)
            EXPECT_EQ(alineacion(workbook::cellAddress(9, col)), QStringLiteral("centerContinuous")) << col;

        const QJsonObject anchos = h[QStringLiteral("widths")].toObject();
        // Expected widths for columns A to N, checked within one unit.
        const double esperados[] = {8, 10, 45, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8, 20};
        for (int col = 1; col <= 14; ++col)
            EXPECT_NEAR(anchos[workbook::columnLetters(col)].toDouble(), esperados[col - 1], 1) << col;

        // Students, numbered, by the order given.
        for (int i = 1; i <= caso.alumnos; ++i) {
            const int fila = 10 + i;
            // Column A holds i as a number cell, starting from 1 in row 11.
            const QJsonObject numero = celda(workbook::cellAddress(fila, 1))[QStringLiteral("value")].toObject();
            EXPECT_EQ(numero[QStringLiteral("type")].toString(), QStringLiteral("number"));
            EXPECT_EQ(numero[QStringLiteral("value")].toInt(), i);
            // Column B holds the credential and column C the name, both as text.
            EXPECT_EQ(texto(workbook::cellAddress(fila, 2)), QStringLiteral("1306%1A01").arg(i, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(texto(workbook::cellAddress(fila, 3)), QStringLiteral("ALUMNO %1 PEÑA").arg(i));
        }

        // The frame: every edge of every cell of A9 to N of the last student.
        for (int fila = 9; fila <= caso.ultimaFila; ++fila)
            for (int col = 1; col <= 14; ++col) {
                const QJsonObject b = celda(workbook::cellAddress(fila, col))[QStringLiteral("border")].toObject();
                for (const char* lado : {"left", "right", "top", "bottom"})
                    EXPECT_EQ(b[QLatin1String(lado)].toString(), QStringLiteral("thin"))
                        << workbook::cellAddress(fila, col).toStdString() << " " << lado;
            }
        // The row right after the last student is empty at both ends, so the frame stops there.
        EXPECT_TRUE(celda(workbook::cellAddress(caso.ultimaFila + 1, 1)).isEmpty());
        EXPECT_TRUE(celda(workbook::cellAddress(caso.ultimaFila + 1, 14)).isEmpty());

        // The receipt line, four rows below the row after the last student.
        const QString recibo = QString::fromLatin1(caso.recibo);
        // The receipt line is bold and centered, in column C.
        EXPECT_EQ(texto(recibo), QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO"));
        EXPECT_TRUE(fuente(recibo)[QStringLiteral("bold")].toBool());
        EXPECT_EQ(alineacion(recibo), QStringLiteral("center"));
        // Between the last student and the receipt line every cell is empty: for three students,
        // rows 14 to 17.
        for (int fila = caso.ultimaFila + 1; fila < workbook::parseCell(recibo).row; ++fila)
            for (int col = 1; col <= 14; ++col) EXPECT_TRUE(celda(workbook::cellAddress(fila, col)).isEmpty());
    }
}

TEST(LibroCalificaciones, TheEnglishWorkbookDiffersInItsTitleAndLevelLabel) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    // Two students end at row 12, so the receipt line falls in C17.
    DatosLibro d = datos(2, Programa::Ingles);
    d.modulo = QStringLiteral("BASICO 3");
    const QJsonObject h = HojaVolcada(dumpWithOpenpyxl(*py, EscribirLibro(d, tmp.filePath(QStringLiteral("i.xlsx")))));
    // The English title names the program, and D5 reads NIVEL: where the computing workbook has
    // MÓDULO:.
    EXPECT_EQ(TextoVolcado(h, a("A3")), QStringLiteral("REPORTE DE CALIFICACIONES DE INGLES"));
    EXPECT_EQ(TextoVolcado(h, a("D5")), QStringLiteral("NIVEL:"));
    EXPECT_EQ(TextoVolcado(h, a("F5")), QStringLiteral("BASICO 3"));
    EXPECT_EQ(TextoVolcado(h, a("C17")), QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO"));
}

TEST(LibroCalificaciones, EmptyCampusLinesLeaveOneBlankInA1AndFourteenColumns) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    DatosLibro d = datos(1);
    d.linea1.clear();
    d.linea2.clear();
    d.linea3.clear();
    d.profesor.clear();  // not found: B5 and F6 stay empty, the rest is written
    d.horario.clear();
    const QString ruta = EscribirLibro(d, tmp.filePath(QStringLiteral("v.xlsx")));
    const QJsonObject h = HojaVolcada(dumpWithOpenpyxl(*py, ruta));
    // With all three campus lines empty, A1 still gets a single space. The reader then keeps 14
    // columns, whereas an emptied A1 makes it read 13.
    EXPECT_EQ(TextoVolcado(h, a("A1")), QStringLiteral(" "));
    // A2 is left with no value, not with an empty string.
    EXPECT_TRUE(CeldaVolcada(h, a("A2"))[QStringLiteral("value")].isNull());
    EXPECT_TRUE(CeldaVolcada(h, a("B5"))[QStringLiteral("value")].isNull());
    EXPECT_TRUE(CeldaVolcada(h, a("F6"))[QStringLiteral("value")].isNull());
    EXPECT_EQ(TextoVolcado(h, a("F5")), QStringLiteral("WINDOWS"));
    const HojaCalificaciones leida = LeerLibroCalificaciones(ruta);
    // A row with no grades still gives 14 cells.
    EXPECT_EQ(leida.columnas, 14);
    ASSERT_EQ(leida.filas.size(), 1);
    EXPECT_EQ(leida.filas[0].celdas.size(), 14);
}

TEST(LibroCalificaciones, ReadsTheWorkbookATeachersSpreadsheetProgramSaved) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    // Writes the layout for six students, then fills it through openpyxl in both workbook date
    // systems. The same dates must come back as the same dd/MM/yyyy text whichever epoch the file
    // uses.
    const QString nuestro = EscribirLibro(datos(6), tmp.filePath(QStringLiteral("nuestro.xlsx")));
    // E11 tests rounding, M12 and M13 one decimal, M14 a word grade, and M15 is left blank. The
    // cleared A16 ends the rows, so row 16's grade is never read.
    const QJsonObject celdas{
        {QStringLiteral("C6"), Fecha("2013-01-25")},     {QStringLiteral("F7"), 6},
        {QStringLiteral("N6"), Fecha("2012-11-05")},     {QStringLiteral("N7"), Fecha("2012-12-14")},
        {QStringLiteral("D11"), 8},                      {QStringLiteral("E11"), 9.95},
        {QStringLiteral("M11"), 9},                      {QStringLiteral("N11"), QStringLiteral("ordinario")},
        {QStringLiteral("M12"), 7.46},                   {QStringLiteral("N12"), QStringLiteral("extraordinario especial")},
        {QStringLiteral("M13"), 8.25},                   {QStringLiteral("N13"), QStringLiteral("Ordinario")},
        {QStringLiteral("M14"), QStringLiteral("nc")},   {QStringLiteral("N14"), QStringLiteral("ordinario")},
        {QStringLiteral("N15"), QStringLiteral("ordinario")},  // M15: the blank grade
        {QStringLiteral("M16"), 10},                     {QStringLiteral("A16"), QJsonValue()},  // cleared: the end
    };
    for (const QString& epoca : {QStringLiteral("1900"), QStringLiteral("1904")}) {
        SCOPED_TRACE(epoca.toStdString());
        const QString lleno =
            LlenarConOpenpyxl(*py, nuestro, tmp.filePath(QStringLiteral("lleno%1.xlsx").arg(epoca)), celdas, epoca);
        const HojaCalificaciones h = LeerLibroCalificaciones(lleno);
        cabeceraDelEjemplo(h);
        ASSERT_EQ(h.filas.size(), 5);  // row 16 has no number: rows 11 to 15
        // Empty evaluation cells read as one space, 9.95 reads as "10.0", and the class is
        // uppercased.
        const QStringList primera{QStringLiteral("1"),   QStringLiteral("130601A01"), QStringLiteral("ALUMNO 1 PEÑA"),
                                  QStringLiteral("8.0"), QStringLiteral("10.0"),      QStringLiteral(" "),
                                  QStringLiteral(" "),   QStringLiteral(" "),         QStringLiteral(" "),
                                  QStringLiteral(" "),   QStringLiteral(" "),         QStringLiteral(" "),
                                  QStringLiteral("9.0"), QStringLiteral("ORDINARIO")};
        EXPECT_EQ(h.filas[0].celdas, primera);
        // filaHoja keeps the sheet row: 11 for the first student, 15 for the fifth.
        EXPECT_EQ(h.filas[0].filaHoja, 11);
        EXPECT_EQ(h.filas[1].calificacion(), QStringLiteral("7.5"));
        // The class is uppercased but kept whole: reading cuts nothing.
        EXPECT_EQ(h.filas[1].clase(), QStringLiteral("EXTRAORDINARIO ESPECIAL"));
        // 8.25 rounds up to 8.3, and "nc" becomes "NC".
        EXPECT_EQ(h.filas[2].calificacion(), QStringLiteral("8.3"));
        EXPECT_EQ(h.filas[3].calificacion(), QStringLiteral("NC"));
        EXPECT_EQ(h.filas[4].calificacion(), QStringLiteral(" "));
        EXPECT_EQ(h.filas[4].filaHoja, 15);
    }
}

TEST(LibroCalificaciones, TheFirstRowSetsTheColumnsRead) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    const QString nuestro = EscribirLibro(datos(1), tmp.filePath(QStringLiteral("nuestro.xlsx")));
    const QJsonObject comun{{QStringLiteral("M11"), 9}, {QStringLiteral("N11"), QStringLiteral("ORDINARIO")}};

    // A1 emptied: 13 columns, the exam class is not read.
    QJsonObject sinA1 = comun;
    // A null value clears A1.
    sinA1.insert(QStringLiteral("A1"), QJsonValue());
    HojaCalificaciones h = LeerLibroCalificaciones(LlenarConOpenpyxl(*py, nuestro, tmp.filePath(QStringLiteral("a.xlsx")), sinA1));
    EXPECT_EQ(h.columnas, 13);
    ASSERT_EQ(h.filas.size(), 1);
    EXPECT_EQ(h.filas[0].celdas.size(), 13);
    // The grade still comes from M, with one decimal.
    EXPECT_EQ(h.filas[0].calificacion(), QStringLiteral("9.0"));
    EXPECT_TRUE(h.filas[0].clase().isEmpty());

    // More filled cells in row 1: the grid has no place past column N.
    QJsonObject anchas = comun;
    anchas.insert(QStringLiteral("B1"), QStringLiteral("X"));
    anchas.insert(QStringLiteral("C1"), QStringLiteral("Y"));
    // O11 lies past column N, so even with B1 and C1 filled it is not read, and the count stays at
    // 14.
    anchas.insert(QStringLiteral("O11"), QStringLiteral("DE MAS"));
    h = LeerLibroCalificaciones(LlenarConOpenpyxl(*py, nuestro, tmp.filePath(QStringLiteral("b.xlsx")), anchas));
    EXPECT_EQ(h.columnas, 14);
    EXPECT_EQ(h.filas.value(0).celdas.size(), 14);
    // The exam type is read from N again.
    EXPECT_EQ(h.filas.value(0).clase(), QStringLiteral("ORDINARIO"));
}

TEST(LibroCalificaciones, AnErrorValueInACellReadIsRefusedNamingTheCell) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    const QString nuestro = EscribirLibro(datos(2), tmp.filePath(QStringLiteral("nuestro.xlsx")));
    // N6 is a header date cell and M12 a grade cell. An error value in either must stop the reader
    // with a workbook::Error whose text names both the cell and the error.
    for (const auto& [celda, error] : {std::pair{"N6", "#N/A"}, std::pair{"M12", "#DIV/0!"}}) {
        const QString lleno = LlenarConOpenpyxl(*py, nuestro, tmp.filePath(QLatin1String(celda) + QStringLiteral(".xlsx")),
                                                {{QLatin1String(celda), QLatin1String(error)}});
        try {
            LeerLibroCalificaciones(lleno);
            ADD_FAILURE() << celda << " was read";
        } catch (const workbook::Error& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(celda))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String(error))) << e.text().toStdString();
        }
    }
    // An error where nothing is read stops nothing.
    const QString fuera = LlenarConOpenpyxl(*py, nuestro, tmp.filePath(QStringLiteral("p.xlsx")),
                                            {{QStringLiteral("P20"), QStringLiteral("#N/A")}});
    EXPECT_EQ(LeerLibroCalificaciones(fuera).filas.size(), 2);
}

TEST(LibroCalificaciones, CellTextsAndTheOneDecimalFormat) {
    const struct {
        QVariant valor;
        const char* texto;
        const char* formato;
    } casos[] = {
        {9.0, "9", "9.0"},
        {7.46, "7.46", "7.5"},
        {8.25, "8.25", "8.3"},
        {0.0, "0", "0.0"},
        {10.0, "10", "10.0"},
        {-3.0, "-3", "-3.0"},
        {0.05, "0.05", "0.1"},
        {QStringLiteral("8.5"), "8.5", "8.5"},
        {QStringLiteral("NC"), "NC", "NC"},
        {QStringLiteral("ORDINARIO"), "ORDINARIO", "ORDINARIO"},
        {QStringLiteral(" "), " ", " "},
        {QStringLiteral("1.2.3"), "1.2.3", "1.2.3"},
        {QDate(2013, 1, 7), "07/01/2013", "07/01/2013"},
        {QDateTime(QDate(2013, 1, 7), QTime(0, 0)), "07/01/2013", "07/01/2013"},
        {true, "VERDADERO", "VERDADERO"},
        {QVariant(), "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TextoCelda(c.valor), QString::fromUtf8(c.texto)) << c.texto;
        EXPECT_EQ(FormatoUnDecimal(TextoCelda(c.valor)), QString::fromUtf8(c.formato)) << c.texto;
    }
}

// Dates are read day first, with /, - or . between the parts; the two-digit years 12 and 99 become
// 2012 and 1999. A year-first date, a trailing midnight time and surrounding spaces are accepted.
// 31/02/2013, empty text, words and a month-year pair give no date.
TEST(LibroCalificaciones, DatesAsTheHeaderShowsThem) {
    const struct {
        const char* texto;
        QDate fecha;
    } casos[] = {{"05/11/2012", QDate(2012, 11, 5)}, {"5/11/2012", QDate(2012, 11, 5)},
                 {"5-11-12", QDate(2012, 11, 5)},    {"05.11.2012", QDate(2012, 11, 5)},
                 {"2012-11-05", QDate(2012, 11, 5)}, {"14/12/2012 00:00:00", QDate(2012, 12, 14)},
                 {" 14/12/2012 ", QDate(2012, 12, 14)}, {"1/1/99", QDate(1999, 1, 1)},
                 {"31/02/2013", QDate()},            {"", QDate()},
                 {"EN ENERO", QDate()},              {"12/2012", QDate()}};
    for (const auto& c : casos) {
        const std::optional<QDate> d = FechaDeTexto(QString::fromUtf8(c.texto));
        // value_or(QDate()) turns a missing date into the invalid QDate that the table uses for no
        // date.
        EXPECT_EQ(d.value_or(QDate()), c.fecha) << c.texto;
    }
}

// A stored workbook in the older .xls format must give the same header as the filled xlsx. Its two
// rows must read the same way: grade with one decimal, class in capitals.
TEST(LibroCalificaciones, ReadsAWorkbookSavedInTheOlderXlsFormat) {
    const HojaCalificaciones h = LeerLibroCalificaciones(fixturePath(QStringLiteral("workbook/libro_calificaciones.xls")));
    cabeceraDelEjemplo(h);
    ASSERT_EQ(h.filas.size(), 2);
    EXPECT_EQ(h.filas[0].celdas.mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("120601A01"),
                                                        QStringLiteral("RUIZ SOTO ANA"), QStringLiteral("8.0")}));
    EXPECT_EQ(h.filas[0].calificacion(), QStringLiteral("9.0"));
    EXPECT_EQ(h.filas[0].clase(), QStringLiteral("ORDINARIO"));
    EXPECT_EQ(h.filas[1].calificacion(), QStringLiteral("7.5"));
    EXPECT_EQ(h.filas[1].clase(), QStringLiteral("EXTRAORDINARIO"));
}
