// The beauty grade workbook, both ways: the layout openpyxl finds in what we
// write (row 4 numbers, the 19 columns, the frame, the receipt line), who
// the beauty group holds, the generation window, and the import: what the
// reader takes, what the save refuses before writing, what it stores, and
// its round trips.
#include "belleza_fixture.h"
#include "grades/frmbezacalific.h"
#include "grades/frmbezagenarchcalif.h"
#include "grades/generar_libro.h"
#include "grades/importar_libro.h"
#include "session/roles.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace kelba;
using namespace kelba::grades;
using namespace kelba::test;

namespace {

// Builds the data for a beauty workbook of n students. The teacher, module and schedule go in as
// the numbers 30, 3 and 8. Student i gets credential "1401", then i padded to two digits, then
// "A01": n = 3 gives 140101A01, 140102A01 and 140103A01, in rows 11 to 13.
DatosLibroBelleza datosBelleza(int n) {
    DatosLibroBelleza d;
    d.linea1 = QStringLiteral("INSTITUTO VELMORA");
    d.linea2 = QStringLiteral("PLANTEL CENTRO");
    d.linea3 = QStringLiteral("AV. JUÁREZ 100");
    d.profesor = 30;
    d.modulo = 3;
    d.horario = 8;
    d.nombreProfesor = QStringLiteral("SOFIA BELTRAN");
    d.nombreModulo = QStringLiteral("CORTE BASICO");
    d.nombreHorario = QStringLiteral("MAR-JUE 16:00-18:00");
    for (int i = 1; i <= n; ++i)
        d.alumnos << AlumnoLibro{QStringLiteral("1401%1A01").arg(i, 2, 10, QLatin1Char('0')),
                                 QStringLiteral("ALUMNA %1 PEÑA").arg(i)};
    return d;
}

// The layout is written first and the given cells after it, so each test cell takes the place of
// what the layout put there. A null QVariant blanks a cell, which is how the refusal cases empty
// S4 or F4. Returns the path it saved to.
QString escribir(const DatosLibroBelleza& d, const QList<std::pair<QString, QVariant>>& celdas, const QString& ruta) {
    workbook::Writer w;
    workbook::Sheet& hoja = w.addSheet();
    EscribirHojaCalificacionesBelleza(hoja, d);
    for (const auto& [celda, valor] : celdas) hoja.setValue(celda, valor);
    w.save(ruta);
    return ruta;
}

}  // namespace

// Needs a Python with openpyxl to dump the saved file. Where none is found, the test is skipped,
// not failed.
TEST(LibroBelleza, OpenpyxlFindsTheNineteenColumnLayout) {
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kSinOpenpyxl;
    QTemporaryDir tmp;
    const QString ruta = escribir(datosBelleza(3), {}, tmp.filePath(QStringLiteral("b.xlsx")));
    const QJsonObject h = HojaVolcada(dumpWithOpenpyxl(*py, ruta));
    // celda gives the whole dumped cell (value, font, align, border), while texto gives only its
    // text.
    const auto celda = [&](const char* c) { return CeldaVolcada(h, QString::fromLatin1(c)); };
    const auto texto = [&](const char* c) { return TextoVolcado(h, QString::fromLatin1(c)); };
    const auto alineacion = [&](const QString& c) { return CeldaVolcada(h, c)[QStringLiteral("align")].toString(); };

    // A1 joins the first two campus lines with one space; the third line is not part of it.
    EXPECT_EQ(texto("A1"), QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO"));
    EXPECT_EQ(celda("A1")[QStringLiteral("font")].toObject()[QStringLiteral("color")].toString(),
              QStringLiteral("FFFF0000"));
    EXPECT_EQ(texto("A3"), QStringLiteral("REPORTE DE CALIFICACIONES DE ALUMNOS DE BELLEZA"));
    EXPECT_EQ(celda("A3")[QStringLiteral("font")].toObject()[QStringLiteral("color")].toString(),
              QStringLiteral("FF0000FF"));
    // The title is centered across up to S, the 19th column, where the beauty layout ends.
    EXPECT_EQ(alineacion(QStringLiteral("S3")), QStringLiteral("centerContinuous"));
    // Row 4: the numbers as numbers, left-aligned, in a 30-point row.
    for (const auto& [c, n] : {std::pair{"B4", 30}, {"F4", 3}, {"S4", 8}}) {
        const QJsonObject v = celda(c)[QStringLiteral("value")].toObject();
        EXPECT_EQ(v[QStringLiteral("type")].toString(), QStringLiteral("number")) << c;
        EXPECT_EQ(v[QStringLiteral("value")].toInt(), n) << c;
        EXPECT_EQ(alineacion(QString::fromLatin1(c)), QStringLiteral("left")) << c;
    }
    EXPECT_EQ(h[QStringLiteral("heights")].toObject()[QStringLiteral("4")].toDouble(), 30);
    // Row 10 numbers the evaluations from column D onward. D is column 4 and Q is column 17, so
    // Q10 holds the 14th and last one. That leaves R for the final grade and S for the exam type.
    const QList<std::pair<const char*, QString>> textos{
        {"A4", QStringLiteral("# PROF.:")},         {"D4", QStringLiteral("CLV. MOD.:")},
        {"P4", QStringLiteral("CLV. HORARIO:")},    {"A5", QStringLiteral("PROF.:")},
        {"B5", QStringLiteral("SOFIA BELTRAN")},    {"D5", QStringLiteral("MÓDULO:")},
        {"F5", QStringLiteral("CORTE BASICO")},     {"A6", QStringLiteral("FECHA DE ENTREGA:")},
        {"D6", QStringLiteral("HORARIO:")},         {"F6", QStringLiteral("MAR-JUE 16:00-18:00")},
        {"P6", QStringLiteral("FECHA DE INICIO      :")}, {"A7", QStringLiteral("FIRMA DEL PROFESOR:")},
        {"D7", QStringLiteral("DURACIÓN:")},        {"P7", QStringLiteral("FECHA DE TERMINO:")},
        {"D9", QStringLiteral("EVALUACIONES")},     {"Q10", QStringLiteral("14")},
        {"R9", QStringLiteral("PROM.")},            {"R10", QStringLiteral("FINAL")},
        {"S9", QStringLiteral("TIPO DE")},          {"S10", QStringLiteral("EXAMEN")}};
    for (const auto& [c, t] : textos) EXPECT_EQ(texto(c), t) << c;
    // C6 is bold though empty: the style is set on the blank the teacher fills with the delivery
    // date.
    for (const char* c : {"A4", "S10", "C6"})
        EXPECT_TRUE(celda(c)[QStringLiteral("font")].toObject()[QStringLiteral("bold")].toBool()) << c;
    // These are the cells left for the teacher: delivery date C6, duration F7, start and end dates
    // S6 and S7, the first evaluation D11, the grade R11 and the last student's exam type S13. The
    // reader test fills these same cells.
    for (const char* c : {"C6", "F7", "S6", "S7", "D11", "R11", "S13"})
        EXPECT_TRUE(celda(c)[QStringLiteral("value")].isNull()) << c;
    EXPECT_EQ(alineacion(QStringLiteral("A9")), QStringLiteral("center"));
    EXPECT_EQ(alineacion(QStringLiteral("D9")), QStringLiteral("centerContinuous"));
    // Widths are compared within one unit, not for equality.
    const QJsonObject anchos = h[QStringLiteral("widths")].toObject();
    EXPECT_NEAR(anchos[QStringLiteral("A")].toDouble(), 9, 1);
    EXPECT_NEAR(anchos[QStringLiteral("Q")].toDouble(), 5, 1);
    EXPECT_NEAR(anchos[QStringLiteral("R")].toDouble(), 8, 1);
    EXPECT_NEAR(anchos[QStringLiteral("S")].toDouble(), 20, 1);

    // 3 students: rows 11 to 13, the frame A9:S13, the receipt line in C18.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(TextoVolcado(h, workbook::cellAddress(10 + i, 2)), QStringLiteral("1401%1A01").arg(i, 2, 10, QLatin1Char('0')));
    // Only the bottom edge is checked here, on all 19 columns of every row from the header row 9
    // to the last student row, 10 + 3 = 13.
    for (int fila = 9; fila <= 13; ++fila)
        for (int col = 1; col <= 19; ++col)
            EXPECT_EQ(CeldaVolcada(h, workbook::cellAddress(fila, col))[QStringLiteral("border")].toObject()
                          [QStringLiteral("bottom")].toString(),
                      QStringLiteral("thin"))
                << fila << "," << col;
    // Nothing is written below the last student or to the right of column S.
    EXPECT_TRUE(CeldaVolcada(h, QStringLiteral("A14")).isEmpty());
    EXPECT_TRUE(CeldaVolcada(h, QStringLiteral("T9")).isEmpty());
    // The receipt line sits five rows under the last student: 13 + 5 = 18.
    EXPECT_EQ(texto("C18"), QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO"));
    EXPECT_EQ(alineacion(QStringLiteral("C18")), QStringLiteral("center"));
}

// Dates go in both as dates (C6, S6) and as typed text (S7), and all of them come back as
// dd/MM/yyyy text.
TEST(LibroBelleza, TheReaderTakesTheHeaderAndNineteenColumns) {
    QTemporaryDir tmp;
    const QString ruta = escribir(datosBelleza(3),
                                  {{QStringLiteral("C6"), QDate(2013, 1, 25)},
                                   {QStringLiteral("F7"), 6},
                                   {QStringLiteral("S6"), QDate(2012, 12, 3)},
                                   {QStringLiteral("S7"), QStringLiteral("18/01/2013")},
                                   {QStringLiteral("D11"), 8},
                                   {QStringLiteral("R11"), 9},
                                   {QStringLiteral("S11"), QStringLiteral("ordinario")},
                                   {QStringLiteral("R12"), 8.5}},
                                  tmp.filePath(QStringLiteral("l.xlsx")));
    const HojaCalificacionesBelleza h = LeerLibroCalificacionesBelleza(ruta);
    // The header keys come back as text even though B4, F4 and S4 hold numbers.
    EXPECT_EQ(h.profesor, QStringLiteral("30"));
    EXPECT_EQ(h.nombreProfesor, QStringLiteral("SOFIA BELTRAN"));
    EXPECT_EQ(h.modulo, QStringLiteral("3"));
    EXPECT_EQ(h.horario, QStringLiteral("8"));
    EXPECT_EQ(h.nombreHorario, QStringLiteral("MAR-JUE 16:00-18:00"));
    // The QDate written to C6 reads as "25/01/2013", the same form as the text typed in S7.
    EXPECT_EQ(h.fechaEntrega, QStringLiteral("25/01/2013"));
    EXPECT_EQ(h.duracion, QStringLiteral("6"));
    EXPECT_EQ(h.fechaInicio, QStringLiteral("03/12/2012"));
    EXPECT_EQ(h.fechaFin, QStringLiteral("18/01/2013"));
    EXPECT_EQ(h.columnas, 19);
    ASSERT_EQ(h.filas.size(), 3);
    EXPECT_EQ(h.filas[0].celdas.size(), 19);
    // Cells are zero-based, so index 3 is column D. The 8 written there reads as "8.0", with one
    // decimal.
    EXPECT_EQ(h.filas[0].celdas.value(3), QStringLiteral("8.0"));
    // calificacion takes the final grade from R, and clase takes the exam type from S uppercased,
    // so "ordinario" becomes "ORDINARIO".
    EXPECT_EQ(HojaCalificacionesBelleza::calificacion(h.filas[0]), QStringLiteral("9.0"));
    EXPECT_EQ(HojaCalificacionesBelleza::clase(h.filas[0]), QStringLiteral("ORDINARIO"));
    EXPECT_EQ(HojaCalificacionesBelleza::calificacion(h.filas[1]), QStringLiteral("8.5"));
    // Row 13 has no grade written, and a blank grade reads as one space, not as an empty string.
    EXPECT_EQ(HojaCalificacionesBelleza::calificacion(h.filas[2]), QStringLiteral(" "));
}

// ---- the group and the generation -----------------------------------------------------

class LibroBellezaTest : public BellezaBase {
protected:
    // Gives the group's credentials in the order LeerGrupoLibroBelleza returned them, for
    // whole-list comparisons.
    static QStringList credenciales(const GrupoLibro& g) {
        QStringList out;
        for (const AlumnoLibro& a : g.alumnos) out << a.credencial;
        return out;
    }
    // findText gives -1 for text the combo lacks, and index -1 leaves the combo with no selection.
    // A misspelled name therefore ends in a missing-data message rather than some other choice.
    static void elegir(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }

    // A filled-in workbook of the group of `creds` (grades R, classes S).
    QString libroLleno(const QStringList& creds, const QStringList& notas, const QStringList& clases,
                       const QList<std::pair<QString, QVariant>>& mas = {}) {
        // Starts from a workbook with no generated students and adds each credential with the name
        // "ALUMNA", so row 11 + i belongs to creds[i]. S6 and S7 always get the start date
        // 3/12/2012 and the end date 18/01/2013, which the save later stores.
        DatosLibroBelleza d = datosBelleza(0);
        for (const QString& c : creds) d.alumnos << AlumnoLibro{c, QStringLiteral("ALUMNA")};
        QList<std::pair<QString, QVariant>> celdas{{QStringLiteral("S6"), QDate(2012, 12, 3)},
                                                   {QStringLiteral("S7"), QDate(2013, 1, 18)}};
        for (int i = 0; i < creds.size(); ++i) {
            // A missing or empty grade leaves R blank. A grade that parses as a number goes in as
            // a number, and anything else as text: {"9", "NP"} gives 9 in R11 and the text NP in
            // R12, which the save refuses as not a number.
            if (!notas.value(i).isEmpty()) {
                bool numero = false;
                const double v = notas[i].toDouble(&numero);
                celdas << std::pair{QStringLiteral("R%1").arg(11 + i), numero ? QVariant(v) : QVariant(notas[i])};
            }
            // Every row gets an exam type in S: ORDINARIO, unless clases names one for that index.
            celdas << std::pair{QStringLiteral("S%1").arg(11 + i), QVariant(clases.value(i, QStringLiteral("ORDINARIO")))};
        }
        // The extra cells go last, after the rows. They can therefore override a header key or
        // replace a row's credential, as the refusal cases do with B12.
        celdas << mas;
        // libros_ numbers the file names, so each call within a test writes a file of its own.
        return escribir(d, celdas, tmp.filePath(QStringLiteral("lleno%1.xlsx").arg(++libros_)));
    }
    // Employee 500 at campus 1 on workstation CAJA-1.
    static Estacion operador() {
        // The save stores usuario as bdusua 500 and pc as bdpc CAJA-1. plantel 1 is the campus
        // each student is checked against, as in the message "no de este plantel (1)".
        return {.usuario = 500, .plantel = 1, .pc = QStringLiteral("CAJA-1"), .ip = QStringLiteral("10.0.0.7")};
    }
    ImportacionPreparada preparar(const QString& ruta) {
        // Reads the workbook and runs the checks against the database. A refusal comes out as an
        // ImportacionRechazada carrying a text and a title.
        return PrepararImportacionBelleza(conn(), LeerLibroCalificacionesBelleza(ruta), operador());
    }
    void esperarRechazo(const QString& ruta, const QString& texto) {
        try {
            preparar(ruta);
            ADD_FAILURE() << "no refusal";
        } catch (const ImportacionRechazada& e) {
            EXPECT_TRUE(e.texto().contains(texto)) << e.texto().toStdString();
        }
    }
    // Counter behind the file names of libroLleno.
    int libros_ = 0;
};
// The TEST_P cases below run once for each parameter the suite is set up with. Round-trip counts
// are asserted only where isPg() holds.
KELBA_DB_TEST_SUITE(LibroBellezaTest);

// Campus-1 students in the group's schedule, teacher and module must join it when their status is
// 1, 5 or 6. Students with status 3, 4, 7 or a null status must not, nor may the campus-2 student
// or the one in module kColor.
TEST_P(LibroBellezaTest, TheGroupHoldsThisCampusesStudentsOfStatusOneTwoFiveAndSix) {
    const QList<std::pair<QString, QVariant>> estatus{
        {QStringLiteral("140101B01"), 1}, {QStringLiteral("140101B02"), 5}, {QStringLiteral("140101B03"), 6},
        {QStringLiteral("140101C03"), 3}, {QStringLiteral("140101C04"), 4}, {QStringLiteral("140101C07"), 7},
        {QStringLiteral("140101C00"), QVariant()}};
    for (const auto& [cred, e] : estatus) bella(cred, e, QStringLiteral("ALUMNA"));
    bella(QStringLiteral("140201A01"), 2, QStringLiteral("OTRO PLANTEL"), QStringLiteral("X"), QStringLiteral("Y"), 2);
    bella(QStringLiteral("140101D01"), 2, QStringLiteral("OTRO MODULO"), QStringLiteral("X"), QStringLiteral("Y"), 1,
          kEstilismo, kColor);

    // On PostgreSQL the whole group, campus lines included, must come in one round trip.
    const qint64 antes = conn().roundTrips();
    const GrupoLibro g = LeerGrupoLibroBelleza(conn(), 1, kEstilista, kHorarioBelleza, kCorte);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    // The expected list is in credential order.
    EXPECT_EQ(credenciales(g), (QStringList{QStringLiteral("140101A01"), QStringLiteral("140101B01"),
                                            QStringLiteral("140101B02"), QStringLiteral("140101B03")}));
    EXPECT_EQ(g.alumnos.value(0).nombre, QStringLiteral("LUNA MAR ROSA"));
    // The group also carries the campus lines used in the workbook's title.
    EXPECT_EQ(g.linea1, QStringLiteral("INSTITUTO VELMORA"));
}

TEST_P(LibroBellezaTest, TheWindowListsBeautyCataloguesAndWritesTheGroupsWorkbook) {
    // The window fills its three combos from the database on construction, before any click.
    frmBezaGenArchCalif w;
    // Teachers: the campus's active beauty teacher and employee 1, by name.
    QStringList profesores;
    for (int i = 0; i < w.cbbProfesor->count(); ++i) profesores << w.cbbProfesor->itemText(i);
    // Sorted by name, NO ASIGNADO comes before SOFIA BELTRAN.
    EXPECT_EQ(profesores, (QStringList{QStringLiteral("NO ASIGNADO"), QStringLiteral("SOFIA BELTRAN")}));
    QStringList modulos;
    for (int i = 0; i < w.cbbModulo->count(); ++i) modulos << w.cbbModulo->itemText(i);
    // Modules are alphabetical too, with NO ASIGNADO sorted among them rather than placed first.
    EXPECT_EQ(modulos, (QStringList{QStringLiteral("COLORIMETRIA"), QStringLiteral("CORTE BASICO"),
                                    QStringLiteral("NO ASIGNADO")}));
    // Each combo item carries its key as data. The schedule shown as MAR-JUE 16:00-18:00 has key
    // 8, the number the workbook writes to S4.
    EXPECT_EQ(w.cbbHorario->itemData(w.cbbHorario->findText(QStringLiteral("MAR-JUE 16:00-18:00"))).toInt(), 8);

    // An empty group writes no file.
    elegir(w.cbbModulo, QStringLiteral("COLORIMETRIA"));
    elegir(w.cbbHorario, QStringLiteral("MAR-JUE 16:00-18:00"));
    elegir(w.cbbProfesor, QStringLiteral("SOFIA BELTRAN"));
    w.cmbGenerarArch_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinAlumnosLibro});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Revise la información..."));
    EXPECT_TRUE(archivos().isEmpty());

    ui.script.clear();
    // With CORTE BASICO the group has one student, so one file is written and opened. It is read
    // back with the import reader to check that the keys landed where the import looks for them.
    elegir(w.cbbModulo, QStringLiteral("CORTE BASICO"));
    w.cmbGenerarArch_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kArchivoGenerado});
    ASSERT_EQ(archivos().size(), 1);
    EXPECT_EQ(ui.script.opened, QStringList{w.archivoGenerado()});
    const HojaCalificacionesBelleza h = LeerLibroCalificacionesBelleza(w.archivoGenerado());
    EXPECT_EQ(h.profesor, QStringLiteral("30"));
    EXPECT_EQ(h.modulo, QStringLiteral("3"));
    EXPECT_EQ(h.horario, QStringLiteral("8"));
    ASSERT_EQ(h.filas.size(), 1);
    EXPECT_EQ(h.filas[0].credencial(), kBella);

    ui.script.clear();
    // Index -1 clears the teacher, so the click stops with kFaltanDatosArchivo under its own
    // title.
    w.cbbProfesor->setCurrentIndex(-1);
    w.cmbGenerarArch_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltanDatosArchivo});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Complete la seleccion de datos"));
}

// ---- the import -------------------------------------------------------------------------

TEST_P(LibroBellezaTest, TheSaveRefusesBeforeWritingWhatCannotBeRecorded) {
    // b1 is a second student in the book's group. A two-row workbook of kBella and b1 therefore
    // passes every check until a case breaks one.
    const QString b1 = QStringLiteral("140101B01");
    bella(b1, 2, QStringLiteral("SOL"));
    // Students who are not this campus's in the workbook's group.
    bella(QStringLiteral("140201A01"), 2, QStringLiteral("OTRO PLANTEL"), QStringLiteral("X"), QStringLiteral("Y"), 2);
    // Same campus and schedule as the group, but module kColor.
    bella(QStringLiteral("140101D01"), 2, QStringLiteral("OTRO MODULO"), QStringLiteral("X"), QStringLiteral("Y"), 1,
          kEstilismo, kColor);
    // Same module as the group, but schedule kHorarioNoAsignado.
    bella(QStringLiteral("140101H01"), 2, QStringLiteral("OTRO HORARIO"), QStringLiteral("X"), QStringLiteral("Y"), 1,
          kEstilismo, kCorte, kHorarioNoAsignado);
    // Same module and schedule as the group, but teacher kEstilistaBaja.
    bella(QStringLiteral("140101P01"), 2, QStringLiteral("OTRA MAESTRA"), QStringLiteral("X"), QStringLiteral("Y"), 1,
          kEstilismo, kCorte, kHorarioBelleza, kEstilistaBaja);
    // 140101S01 exists only in alumnos, with no academic record, for the "sin registro academico"
    // case.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('140101S01', 'SIN', "
                               "'FICHA', 'AQUI')"));
    struct Caso {
        const char* nombre;
        QStringList notas;
        QList<std::pair<QString, QVariant>> mas;
        QString texto;
        QString titulo;
    };
    // Every case starts from the same passing workbook. Header cases blank or change S4, F4 or B4
    // (B4 holding only spaces counts as missing), grade cases change the second grade, and student
    // cases put another credential in B12, so the messages name workbook row 12. A missing key
    // comes under the title "Error"; every other refusal comes under kTituloErrorGuardar.
    const QList<Caso> casos{
        {"sin horario", {"9", "8"}, {{QStringLiteral("S4"), QVariant()}}, kFaltaClaveHorario, QStringLiteral("Error")},
        {"sin modulo", {"9", "8"}, {{QStringLiteral("F4"), QVariant()}}, kFaltaClaveModulo, QStringLiteral("Error")},
        {"sin profesor", {"9", "8"}, {{QStringLiteral("B4"), QStringLiteral("  ")}}, kFaltaClaveProfesor,
         QStringLiteral("Error")},
        {"horario inexistente", {"9", "8"}, {{QStringLiteral("S4"), 77}}, QStringLiteral("El horario 77 de la celda S4"),
         kTituloErrorGuardar},
        {"modulo inexistente", {"9", "8"}, {{QStringLiteral("F4"), 99}}, QStringLiteral("El módulo 99 de la celda F4"),
         kTituloErrorGuardar},
        {"profesor inexistente", {"9", "8"}, {{QStringLiteral("B4"), 88}},
         QStringLiteral("El profesor 88 de la celda B4"), kTituloErrorGuardar},
        {"R vacia", {"9", ""}, {}, QStringLiteral("Renglón 12 del libro, credencial 140101B01: falta la calificación."),
         kTituloErrorGuardar},
        {"fuera de rango", {"9", "11"}, {}, QStringLiteral("fuera del rango de 0 a 10"), kTituloErrorGuardar},
        {"no numero", {"9", "NP"}, {}, QStringLiteral("no es un número"), kTituloErrorGuardar},
        {"sin alumno", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("999999Z99")}},
         QStringLiteral("999999Z99: la credencial no es de ningún alumno"), kTituloErrorGuardar},
        {"sin fecha", {"9", "8"}, {{QStringLiteral("S7"), QStringLiteral("pronto")}},
         QStringLiteral("La fecha de término (celda S7)"), kTituloErrorGuardar},
        {"otro plantel", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("140201A01")}},
         QStringLiteral("Renglón 12 del libro, credencial 140201A01: el alumno es del plantel 2, no de este plantel (1)."),
         kTituloErrorGuardar},
        {"sin registro academico", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("140101S01")}},
         QStringLiteral("Renglón 12 del libro, credencial 140101S01: el alumno no tiene registro académico en este "
                        "plantel (1)."),
         kTituloErrorGuardar},
        {"otro modulo", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("140101D01")}},
         QStringLiteral("Renglón 12 del libro, credencial 140101D01: el alumno no es del grupo del libro (horario 8, "
                        "módulo 3, profesor 30 de las celdas S4, F4 y B4); en su registro tiene horario 8, módulo 4, "
                        "profesor 30."),
         kTituloErrorGuardar},
        {"otro horario", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("140101H01")}},
         QStringLiteral("credencial 140101H01: el alumno no es del grupo del libro"), kTituloErrorGuardar},
        {"otro profesor", {"9", "8"}, {{QStringLiteral("B12"), QStringLiteral("140101P01")}},
         QStringLiteral("credencial 140101P01: el alumno no es del grupo del libro"), kTituloErrorGuardar},
        // The workbook's own group names another teacher: its students are not in it.
        {"libro de otro grupo", {"9", "8"}, {{QStringLiteral("B4"), kEstilistaBaja}},
         QStringLiteral("Renglón 11 del libro, credencial 140101A01: el alumno no es del grupo del libro (horario 8, "
                        "módulo 3, profesor 31"),
         kTituloErrorGuardar},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = libroLleno({kBella, b1}, c.notas, {}, c.mas);
        // A case fails if preparar returns instead of refusing. A refusal must contain the
        // expected text and carry the expected title.
        try {
            preparar(ruta);
            ADD_FAILURE() << "no refusal";
        } catch (const ImportacionRechazada& e) {
            EXPECT_TRUE(e.texto().contains(c.texto)) << e.texto().toStdString();
            EXPECT_EQ(e.titulo(), c.titulo);
        }
    }
    // After every case has been refused, no beauty grade row exists.
    EXPECT_EQ(filasBelleza(), 0);
}

TEST_P(LibroBellezaTest, TheSaveStoresNewGradesOnceWithTheClassCutAndAnsweredQuestions) {
    const QString b1 = QStringLiteral("140101B01"), b2 = QStringLiteral("140101B02");
    bella(b1, 2, QStringLiteral("SOL"));
    bella(b2, 2, QStringLiteral("MAR"));
    // b1's class "extraordinario largo" differs from its recorded EXTRAORDINARIO only past the
    // 14th character once uppercased.
    const QString ruta = libroLleno({kBella, b1, b2}, {"9", "8.5", "7"},
                                    {QStringLiteral("ORDINARIO"), QStringLiteral("extraordinario largo"),
                                     QStringLiteral("ORDINARIO")});
    // Two of the three are recorded already: only the third is new.
    notaBelleza(kBella, QStringLiteral("9.0"), QDate(2012, 12, 3), QDate(2013, 1, 18));
    notaBelleza(b1, QStringLiteral("8.5"), QDate(2012, 12, 3), QDate(2013, 1, 18), kCorte, kEstilista,
                kHorarioBelleza, QStringLiteral("EXTRAORDINARIO"));
    const ImportacionPreparada p = preparar(ruta);
    int nuevas = -1;
    int preguntas = 0;
    // The callback counts its calls and always answers yes. The save asks once, reports one new
    // row through nuevas and returns Grabadas.
    EXPECT_EQ(GrabarImportacion(conn(), p, [&] { return ++preguntas > 0; }, &nuevas), Grabado::Grabadas);
    EXPECT_EQ(nuevas, 1);
    EXPECT_EQ(preguntas, 1);
    // Three rows in all: the two recorded before plus b2. Neither kBella nor b1 got a second row.
    EXPECT_EQ(filasBelleza(), 3);
    // The class is cut to its first 14 characters: "EXTRAORDINARIO LARGO" is the
    // EXTRAORDINARIO recorded before, not a new row.
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT bdClas FROM CalifBeza WHERE bdcred = ?"), {b1});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("EXTRAORDINARIO"));
    // b2's row holds the workbook's keys (schedule 8, teacher 30, module 3), the grade 7 read back
    // as "7.0", the operator's user and workstation, and the dates from S6 and S7.
    const db::Recordset n = conn().query(
        QStringLiteral("SELECT bdHBeza, bdProfBeza, bdModBeza, bdCali, bdusua, bdpc, bdFini, bdFfin FROM CalifBeza "
                       "WHERE bdcred = ?"),
        {b2});
    ASSERT_EQ(n.recordCount(), 1);
    EXPECT_EQ(n.value(0, 0).toInt(), 8);
    EXPECT_EQ(n.value(0, 1).toInt(), 30);
    EXPECT_EQ(n.value(0, 2).toInt(), 3);
    EXPECT_EQ(CalificacionDeValor(n.value(0, 3))->texto(), QStringLiteral("7.0"));
    EXPECT_EQ(n.value(0, 4).toInt(), 500);
    EXPECT_EQ(n.value(0, 5).toString(), QStringLiteral("CAJA-1"));
    EXPECT_EQ(n.value(0, 6).toDate(), QDate(2012, 12, 3));
    EXPECT_EQ(n.value(0, 7).toDate(), QDate(2013, 1, 18));

    // Everything recorded now.
    EXPECT_EQ(GrabarImportacion(conn(), preparar(ruta), [] { return true; }), Grabado::YaRegistradas);
    EXPECT_EQ(filasBelleza(), 3);
}

// Forty students, 140201A01 to 140240A01, with grades 5 + i % 6, which run from 5 to 10: i = 1
// gives 6, i = 5 gives 10 and i = 6 gives 5. Every row is therefore valid.
TEST_P(LibroBellezaTest, AFortyRowImportIsSavedInAtMostEightRoundTrips) {
    QStringList creds, notas;
    for (int i = 1; i <= 40; ++i) {
        const QString c = QStringLiteral("1402%1A01").arg(i, 2, 10, QLatin1Char('0'));
        bella(c, 2, QStringLiteral("ALUMNA"));
        creds << c;
        notas << QString::number(5 + i % 6);
    }
    const QString ruta = libroLleno(creds, notas, {});
    // The workbook is read before the count starts, so only preparation and save are counted.
    const HojaCalificacionesBelleza h = LeerLibroCalificacionesBelleza(ruta);
    const qint64 antes = conn().roundTrips();
    const ImportacionPreparada p = PrepararImportacionBelleza(conn(), h, operador());
    EXPECT_EQ(GrabarImportacion(conn(), p, [] { return true; }), Grabado::Grabadas);
    if (isPg()) {
        // On PostgreSQL, preparation and save together stay within 8 round trips for 40 rows, so
        // they cannot take one round trip per row.
        EXPECT_LE(conn().roundTrips() - antes, 8);
    }
    EXPECT_EQ(filasBelleza(), 40);
}

TEST_P(LibroBellezaTest, TheWindowShowsTheWorkbookEmptiesItForTheNextAndSavesAfterTheQuestion) {
    const QString b1 = QStringLiteral("140101B01");
    bella(b1, 2, QStringLiteral("SOL"));
    // b1 exists besides kBella, but 140101B02 is not added until further down, so the three-row
    // workbook is refused until then. The one-row workbook has S4 blank.
    const QString tres = libroLleno({kBella, b1, QStringLiteral("140101B02")}, {"9", "8.5", "7"}, {});
    const QString uno = libroLleno({kBella}, {"9"}, {}, {{QStringLiteral("S4"), QVariant()}});
    frmBezacalific w;
    EXPECT_EQ(w.mfgCalificaciones->columnCount(), 19);
    // Index 17 is column R, the final grade.
    EXPECT_EQ(w.mfgCalificaciones->horizontalHeaderItem(17)->text(), QStringLiteral("  PROM"));

    // queueFileName answers the window's file dialog with this path.
    ui.script.queueFileName(tres);
    w.cmbImportar_Click();
    ASSERT_EQ(w.mfgCalificaciones->rowCount(), 3);
    // The grid shows the final grade with one decimal, as the reader gives it.
    EXPECT_EQ(w.mfgCalificaciones->item(0, 17)->text(), QStringLiteral("9.0"));
    EXPECT_EQ(w.mfgCalificaciones->item(1, 17)->text(), QStringLiteral("8.5"));
    EXPECT_EQ(w.lblprofesor->text(), QStringLiteral("SOFIA BELTRAN"));
    // The label shows the teacher's name and keeps B4's key in its tooltip; the schedule label
    // keeps S4's key the same way.
    EXPECT_EQ(w.lblprofesor->toolTip(), QStringLiteral("30"));
    EXPECT_EQ(w.lblhorario->toolTip(), QStringLiteral("8"));
    EXPECT_EQ(w.lblfecini->text(), QStringLiteral("03/12/2012"));

    // The next workbook replaces the grid whole.
    ui.script.queueFileName(uno);
    w.cmbImportar_Click();
    EXPECT_EQ(w.mfgCalificaciones->rowCount(), 1);
    // The blank S4 leaves the schedule tooltip empty rather than keeping the 8 from the previous
    // workbook.
    EXPECT_TRUE(w.lblhorario->toolTip().isEmpty());
    w.cmbGuardar_Click();
    // The save stops on the missing schedule key with the title "Error", the same as
    // PrepararImportacionBelleza.
    EXPECT_EQ(ui.script.texts(), QStringList{kFaltaClaveHorario});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Error"));

    // A row of no student: refused, nothing stored.
    ui.script.clear();
    // The three-row workbook is loaded again; its third credential, 140101B02, has no student yet.
    ui.script.queueFileName(tres);
    w.cmbImportar_Click();
    w.cmbGuardar_Click();
    EXPECT_EQ(ui.script.messages.value(0).title, kTituloErrorGuardar);
    EXPECT_EQ(filasBelleza(), 0);

    // No to the question stores nothing; yes stores the rows; a second save finds them.
    bella(QStringLiteral("140101B02"), 2, QStringLiteral("MAR"));
    ui.script.clear();
    // The window keeps the loaded workbook after the refusal, so the saves below run on it without
    // a new import.
    ui.script.queueAnswer(ui::Answer::No);
    w.cmbGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kDeseaGuardar});
    EXPECT_EQ(filasBelleza(), 0);
    ui.script.clear();
    // No answer is queued this time, and the save goes on past kDeseaGuardar and reports
    // kSeGrabaron.
    w.cmbGuardar_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{kDeseaGuardar, kSeGrabaron}));
    EXPECT_EQ(filasBelleza(), 3);
    ui.script.clear();
    // A third save finds every row recorded and reports it under the title "Verificar".
    w.cmbGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kYaRegistradas});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Verificar"));

    // A role the menu does not give the import to records nothing.
    sesion().intPuesto = rol::kCoordinador;
    // With the session's post set to rol::kCoordinador, the save stops at kSinPermisoImportar
    // before asking anything.
    ui.script.clear();
    w.cmbGuardar_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoImportar});
}
