// A filled grade workbook read back and recorded: through the window (the
// header and grid shown, the question, the messages, the second save, the
// role, a file that is no workbook) and through the save's rules (the
// catalogue that decides the table, the lookups and their order, every
// refusal before anything is written, duplicates, cut texts, bound values, a
// busy database); a workbook of 60 rows saved in a handful of round trips.
#include "grades/frmcalifica.h"
#include "grades/importar_libro.h"
#include "libro_fixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

using namespace kelba;
using namespace kelba::grades;

namespace {

// kInicio and kFin are the course dates that every filled workbook gets in N6 and N7. The first
// test expects them back as the labels 05/11/2012 and 14/12/2012, and as bdfini and bdffin in the
// recorded row.
const QDate kInicio(2012, 11, 5);
const QDate kFin(2012, 12, 14);

}  // namespace

// The fixture writes workbooks into the temporary directory, drives frmcalifica through scripted
// file choices and answers (ui.script), and checks the result by counting rows in the computing
// and English grade tables.
class ImportarLibroTest : public test::LibroBase {
protected:
    // The workbook of a computing group of ROBERTO DIAZ at LUN-VIE
    // 08:00-10:00 in WINDOWS, with these students.
    DatosLibro grupo(const QStringList& credenciales) {
        // Each student's name is "ALUMNO " followed by the credential. That lets the grid's name
        // column be checked from the credential alone.
        DatosLibro d;
        d.linea1 = QStringLiteral("INSTITUTO VELMORA");
        d.linea2 = QStringLiteral("PLANTEL CENTRO");
        d.profesor = QStringLiteral("ROBERTO DIAZ");
        d.modulo = QStringLiteral("WINDOWS");
        d.horario = QStringLiteral("LUN-VIE 08:00-10:00");
        for (const QString& c : credenciales) d.alumnos << AlumnoLibro{c, QStringLiteral("ALUMNO ") + c};
        return d;
    }
    // That workbook filled in: the course's dates and, row by row, the final
    // grade and the exam class.
    QString lleno(const DatosLibro& d, const QList<std::pair<QVariant, QString>>& notas,
                  QList<std::pair<QString, QVariant>> celdas = {}) {
        // The two dates go ahead of the caller's cells. The refused-date cases pass their own N6
        // or N7 and expect their value, not kInicio or kFin, to be the one read.
        celdas.prepend({QStringLiteral("N7"), kFin});
        celdas.prepend({QStringLiteral("N6"), kInicio});
        // Row i of notas lands on sheet row 11+i, with the grade in column M and the class in
        // column N. For example, the second student goes to M12 and N12, which is why refusals
        // about him name "Renglón 12".
        for (int i = 0; i < notas.size(); ++i) {
            celdas << std::pair{QStringLiteral("M%1").arg(11 + i), notas[i].first}
                   << std::pair{QStringLiteral("N%1").arg(11 + i), QVariant(notas[i].second)};
        }
        // Each call writes a new file (libro1.xlsx, libro2.xlsx, …) through libros_. A window that
        // imports again therefore always reads the workbook just written.
        return test::EscribirLibroLleno(d, celdas, tmp.filePath(QStringLiteral("libro%1.xlsx").arg(++libros_)));
    }
    // The header and rows the import reads from a workbook of ours.
    HojaCalificaciones hoja(const DatosLibro& d, const QList<std::pair<QVariant, QString>>& notas,
                            const QList<std::pair<QString, QVariant>>& celdas = {}) {
        // Reads the workbook directly with LeerLibroCalificaciones, without the window. Tests that
        // call PrepararImportacion or guardar themselves use this.
        return LeerLibroCalificaciones(lleno(d, notas, celdas));
    }

    void importar(frmcalifica& w, const QString& archivo) {
        // The queued file name answers the window's file choice. The last test passes an empty
        // name and expects the window to keep what it shows.
        ui.script.queueFileName(archivo);
        w.Command1_Click();
    }
    void grabar(frmcalifica& w, ui::Answer respuesta = ui::Answer::Yes) {
        // Clearing first leaves ui.script.messages holding only what this save showed. The queued
        // answer replies to the "save?" question and goes unused when the save refuses before
        // asking.
        ui.script.clear();
        ui.script.queueAnswer(respuesta);
        w.Command3_Click();
    }

    Estacion operador(int plantel = 1) const {
        return {.usuario = 500, .plantel = plantel, .pc = QStringLiteral("CAJA-1"), .ip = QStringLiteral("10.0.0.7")};
    }
    // Prepares and saves, answering yes; the rows written.
    int guardar(const HojaCalificaciones& h, int plantel = 1) {
        int nuevas = 0;
        // The confirmation callback answers yes unconditionally. nuevas receives the number of
        // rows written, which is 0 when every row was already recorded.
        GrabarImportacion(conn(), PrepararImportacion(conn(), h, operador(plantel)), [] { return true; }, &nuevas);
        return nuevas;
    }

    // These two counts are the only writes the tests check, so "nothing written" means both stay
    // as they were.
    int compu() { return filas(TablaCalificaciones::computacion()); }
    int ingles() { return filas(TablaCalificaciones::ingles()); }

    // Students of the campus, credentials 130101A01 on.
    QStringList alumnos(int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) {
            // Zero-padded credentials run from 130101A01 to 130101A60. Each is registered at
            // campus 1 with its own numbered surname.
            out << QStringLiteral("130101A%1").arg(i, 2, 10, QLatin1Char('0'));
            alumno(out.last(), QStringLiteral("ALUMNO"), QStringLiteral("APELLIDO%1").arg(i), QStringLiteral("OTRO"), 1);
        }
        return out;
    }

private:
    int libros_ = 0;
};
// Each TEST_P below runs once for every backend the suite is instantiated with. isPg tells the
// runs apart where only one backend is measured.
KELBA_DB_TEST_SUITE(ImportarLibroTest);

TEST_P(ImportarLibroTest, TheWindowShowsTheWorkbookAndRecordsItOnceTheOperatorSaysYes) {
    const QStringList creds{kAna, kLuis};
    // Besides the grades, C6 carries the delivery date, F7 the duration and D11 the first row's
    // first partial. The test expects these in lblfecentrega, lblduracion and grid cell (0,3).
    const QString libro =
        lleno(grupo(creds), {{9, QStringLiteral("ordinario")}, {7.46, QStringLiteral("extraordinario especial")}},
              {{QStringLiteral("C6"), QDate(2013, 1, 25)}, {QStringLiteral("F7"), 6}, {QStringLiteral("D11"), 8}});
    frmcalifica w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Calificaciones Computación o Ingles"));
    // The grid has 14 columns: running number, credential, name, the partials from C.1 on, PROM at
    // column 12 and the exam class at column 13.
    EXPECT_EQ(w.MSFlexGrid1->columnCount(), 14);
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("   CRED."));
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(3)->text(), QStringLiteral(" C.1"));
    EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(12)->text(), QStringLiteral("  PROM"));
    importar(w, libro);
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.lblProfesor->text(), QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(w.lblmodulo->text(), QStringLiteral("WINDOWS"));
    EXPECT_EQ(w.lblHorario->text(), QStringLiteral("LUN-VIE 08:00-10:00"));
    EXPECT_EQ(w.lblfecentrega->text(), QStringLiteral("25/01/2013"));
    EXPECT_EQ(w.lblduracion->text(), QStringLiteral("6"));
    EXPECT_EQ(w.lblfecini->text(), QStringLiteral("05/11/2012"));
    EXPECT_EQ(w.lblfecfin->text(), QStringLiteral("14/12/2012"));
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(w.MSFlexGrid1->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 1)->text(), kAna);
    EXPECT_EQ(w.MSFlexGrid1->item(0, 2)->text(), QStringLiteral("ALUMNO ") + kAna);
    EXPECT_EQ(w.MSFlexGrid1->item(0, 3)->text(), QStringLiteral("8.0"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 4)->text(), QStringLiteral(" "));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 12)->text(), QStringLiteral("9.0"));
    EXPECT_EQ(w.MSFlexGrid1->item(0, 13)->text(), QStringLiteral("ORDINARIO"));
    // 7.46 is shown as 7.5 and stored as decimas(75), so the grade is rounded to one decimal both
    // for display and for recording. Class texts are upper-cased.
    EXPECT_EQ(w.MSFlexGrid1->item(1, 12)->text(), QStringLiteral("7.5"));
    EXPECT_EQ(w.MSFlexGrid1->item(1, 13)->text(), QStringLiteral("EXTRAORDINARIO ESPECIAL"));

    grabar(w);
    ASSERT_EQ(ui.script.texts(), (QStringList{kDeseaGuardar, kSeGrabaron}));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Grabar"));
    EXPECT_EQ(ui.script.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("KELBA INTEGRAL"));
    EXPECT_EQ(ui.script.messages[1].icon, ui::Icon::None);
    // The save opens its own connection and the test expects it closed again once the rows are
    // committed.
    EXPECT_FALSE(cnConexion.isOpen());
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, bdusua, bdpc, bdip "
                       "FROM califica ORDER BY bdcred"));
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(0, 0).toString(), kAna);
    EXPECT_EQ(r.value(0, 1).toInt(), kHorario);
    EXPECT_EQ(r.value(0, 2).toInt(), kProfesorCompu);
    EXPECT_EQ(r.value(0, 3).toDate(), kInicio);
    EXPECT_EQ(r.value(0, 4).toDate(), kFin);
    EXPECT_EQ(CalificacionDeValor(r.value(0, 5)), Calificacion::decimas(90));
    EXPECT_EQ(r.value(0, 6).toString(), QStringLiteral("ORDINARIO"));
    EXPECT_EQ(r.value(0, 7).toInt(), kModulo);
    EXPECT_EQ(r.value(0, 8).toInt(), 500);
    EXPECT_EQ(r.value(0, 9).toString(), QStringLiteral("CAJA-1"));
    EXPECT_EQ(r.value(0, 10).toString(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(CalificacionDeValor(r.value(1, 5)), Calificacion::decimas(75));
    EXPECT_EQ(r.value(1, 6).toString(), QStringLiteral("EXTRAORDINARIO"));  // its first 14 characters
    EXPECT_EQ(ingles(), 0);

    // The same workbook again: nothing new, nothing asked.
    grabar(w);
    // Both rows are already recorded, so the save reports kYaRegistradas under "Verificar" without
    // asking, and the table still holds 2 rows.
    EXPECT_EQ(ui.script.texts(), QStringList{kYaRegistradas});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Verificar"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Information);
    EXPECT_EQ(compu(), 2);
}

TEST_P(ImportarLibroTest, NoLeavesNothingAndAskingAgainRecordsIt) {
    frmcalifica w;
    importar(w, lleno(grupo({kAna}), {{8, QStringLiteral("ORDINARIO")}}));
    grabar(w, ui::Answer::No);
    EXPECT_EQ(ui.script.texts(), QStringList{kDeseaGuardar});
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_EQ(compu(), 0);
    grabar(w, ui::Answer::Yes);
    EXPECT_EQ(ui.script.texts(), (QStringList{kDeseaGuardar, kSeGrabaron}));
    EXPECT_EQ(compu(), 1);
}

TEST_P(ImportarLibroTest, TheModuleTextDecidesComputingOrEnglishComputingWhenBothHaveIt) {
    // EXCEL is added to the English levels as number 9, while the expected computing module number
    // is 12. A text found in both lists must therefore be recorded as computing.
    conn().exec(QStringLiteral("INSERT INTO niving (bdno, bdnivi) VALUES (9, 'EXCEL')"));
    const struct {
        const char* modulo;
        int computacion;
        int ingles;
        int numero;
    } casos[] = {{"WINDOWS", 1, 0, kModulo}, {"BASICO 3", 0, 1, kNivel}, {"EXCEL", 1, 0, 12}};
    int clase = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modulo);
        DatosLibro d = grupo({kAna});
        d.modulo = QString::fromUtf8(c.modulo);
        const int antesC = compu(), antesI = ingles();
        // A new class each time: each workbook records its row.
        EXPECT_EQ(guardar(hoja(d, {{9, QStringLiteral("CLASE %1").arg(++clase)}})), 1);
        EXPECT_EQ(compu() - antesC, c.computacion);
        EXPECT_EQ(ingles() - antesI, c.ingles);
        const db::Recordset r = conn().query(
            c.computacion ? QStringLiteral("SELECT bdmodu FROM califica WHERE bdclas = ?")
                          : QStringLiteral("SELECT bdnivi FROM calificaing WHERE bdclas = ? AND bdhing = 5 AND bdping = 11"),
            {QStringLiteral("CLASE %1").arg(clase)});
        EXPECT_EQ(r.value(0, 0).toInt(), c.numero);
    }
}

// The module is looked up in the computing list: a fourth programme's module
// is refused as no module, nothing written, and one given to computing by
// hand in the start file's spelling records its grades.
TEST_P(ImportarLibroTest, TheModuleIsOneOfTheComputingListAFourthProgrammesIsNone) {
    // Module 20 belongs to the programme 'Chef', and 21 is given to 'computacion' in lower case.
    // The first must be refused like an unknown module; the second must record.
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (20, 'COCINA BASICA', 'Chef'), "
                               "(21, 'REDES', 'computacion')"));
    const struct {
        const char* modulo;
        QStringList mensajes;
        int numero;  // of the module recorded; 0: nothing
    } casos[] = {
        {"COCINA BASICA", {kModuloNoExiste}, 0},
        {"REDES", {kDeseaGuardar, kSeGrabaron}, 21},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.modulo);
        DatosLibro d = grupo({kAna});
        d.modulo = QString::fromUtf8(k.modulo);
        // A fresh window per case. The refused case runs first and leaves califica empty, so the
        // count afterwards is 0 and then exactly 1.
        frmcalifica w;
        importar(w, lleno(d, {{9, QStringLiteral("ORDINARIO")}}));
        grabar(w);
        EXPECT_EQ(ui.script.texts(), k.mensajes);
        const db::Recordset r = conn().query(QStringLiteral("SELECT bdmodu FROM califica"));
        EXPECT_EQ(r.recordCount(), k.numero ? 1 : 0);
        if (k.numero) {
            EXPECT_EQ(r.value(0, 0).toInt(), k.numero);
        }
        EXPECT_EQ(ingles(), 0);
    }
}

TEST_P(ImportarLibroTest, TheLookupsRefuseModuleThenScheduleThenTeacherAndWriteNothing) {
    // All three texts start wrong. Each step corrects one of them, so the next lookup's refusal
    // surfaces, showing the order module, then schedule, then teacher.
    DatosLibro d = grupo({kAna});
    d.modulo = QStringLiteral("NO EXISTE");
    d.horario = QStringLiteral("NUNCA");
    d.profesor = QStringLiteral("NADIE");
    frmcalifica w;
    const QList<std::pair<std::function<void(DatosLibro&)>, QString>> pasos{
        {[](DatosLibro&) {}, kModuloNoExiste},
        {[](DatosLibro& x) { x.modulo = QStringLiteral("WINDOWS"); }, kHorarioNoCorrecto},
        {[](DatosLibro& x) { x.horario = QStringLiteral("LUN-VIE 08:00-10:00"); }, kProfesorNoExiste},
    };
    for (const auto& [cambio, mensaje] : pasos) {
        // The changes accumulate on d: step two keeps the fixed module, and step three keeps both
        // the module and the schedule.
        cambio(d);
        importar(w, lleno(d, {{9, QStringLiteral("ORDINARIO")}}));
        grabar(w);
        EXPECT_EQ(ui.script.texts(), QStringList{mensaje});
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Error"));
        EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
        // Even a refused save leaves the connection closed, and neither grade table gains a row.
        EXPECT_FALSE(cnConexion.isOpen());
        EXPECT_EQ(compu() + ingles(), 0);
    }
    // Before any import the texts are empty: the module is refused.
    frmcalifica vacia;
    // A window that never imported has empty texts, so its save stops at the first lookup.
    grabar(vacia);
    EXPECT_EQ(ui.script.texts(), QStringList{kModuloNoExiste});
}

TEST_P(ImportarLibroTest, CatalogueTextsMatchTrimmedAndWithoutRegardToCaseASharedNameTakesTheCampussTeacher) {
    // Teacher 30's name contains apostrophes and schedule 8 is stored with a trailing space. This
    // checks quoting and trimming on the catalogue side as well as on the workbook side.
    conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat) VALUES "
                               "(30, 'O''NEIL D''ARCY', 7, 1, 1)"));
    conn().exec(QStringLiteral("INSERT INTO horarios (bdno, bdhora) VALUES (8, 'LUN-MIE 18:00-20:00 ')"));
    const struct {
        const char* profesor;
        const char* horario;
        const char* modulo;
        int plantel;
        int numeroProfesor;
        int numeroHorario;
    } casos[] = {
        {"  roberto diaz ", "lun-vie 08:00-10:00", " Windows ", 1, kProfesorCompu, kHorario},
        {"ROBERTO DIAZ", " LUN-MIE 18:00-20:00", "WINDOWS", 2, kHomonimo, 8},  // campus 2's namesake
        {"ROBERTO DIAZ", "LUN-VIE 08:00-10:00", "WINDOWS", 3, kProfesorCompu, kHorario},  // none there: the lowest
        {"o'neil d'arcy", "LUN-VIE 08:00-10:00", "WINDOWS", 1, 30, kHorario},
    };
    int clase = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.profesor);
        DatosLibro d = grupo({kAna});
        d.profesor = QString::fromUtf8(c.profesor);
        d.horario = QString::fromUtf8(c.horario);
        d.modulo = QString::fromUtf8(c.modulo);
        const QString k = QStringLiteral("CLASE %1").arg(++clase);
        // Only the lookups are run here; nothing is saved. The expected teacher and schedule
        // numbers show how each padded, lower-case or shared text was resolved.
        const ImportacionPreparada p = PrepararImportacion(conn(), hoja(d, {{9, k}}), operador(c.plantel));
        EXPECT_EQ(p.programa, Programa::Computacion);
        EXPECT_EQ(p.modulo, kModulo);
        EXPECT_EQ(p.profesor, c.numeroProfesor);
        EXPECT_EQ(p.horario, c.numeroHorario);
    }
}

TEST_P(ImportarLibroTest, EveryFaultyRowOrDateIsRefusedNamingItAndNothingIsWritten) {
    const QStringList creds = alumnos(3);
    // tres builds three rows whose middle one is the faulty row: credential 130101A02, sheet row
    // 12. The first and third rows are valid.
    const auto tres = [&](const QVariant& nota, const QString& clase = QStringLiteral("ORDINARIO")) {
        return QList<std::pair<QVariant, QString>>{
            {9, QStringLiteral("ORDINARIO")}, {nota, clase}, {8, QStringLiteral("ORDINARIO")}};
    };
    const QString renglon = QStringLiteral("Renglón 12 del libro, credencial 130101A02: ");
    // The cases, in order: missing grade; a non-number (echoed upper-cased as "NC"); above 10;
    // below 0 (echoed as -1.0); missing class; an unknown credential written over B12; an
    // unreadable start date; an empty end date.
    const struct {
        QList<std::pair<QVariant, QString>> notas;
        QList<std::pair<QString, QVariant>> celdas;
        QString motivo;
    } casos[] = {
        {tres(QVariant()), {}, renglon + QStringLiteral("falta la calificación.")},
        {tres(QStringLiteral("nc")), {}, renglon + QStringLiteral("la calificación \"NC\" no es un número.")},
        {tres(10.5), {}, renglon + QStringLiteral("la calificación 10.5 está fuera del rango de 0 a 10.")},
        {tres(-1), {}, renglon + QStringLiteral("la calificación -1.0 está fuera del rango de 0 a 10.")},
        {tres(9, QString()), {}, renglon + QStringLiteral("falta el tipo de examen (columna N).")},
        {tres(9),
         {{QStringLiteral("B12"), QStringLiteral("999999Z99")}},
         QStringLiteral("Renglón 12 del libro, credencial 999999Z99: la credencial no es de ningún alumno registrado.")},
        {tres(9),
         {{QStringLiteral("N6"), QStringLiteral("en enero")}},
         QStringLiteral("La fecha de inicio (celda N6) \"en enero\" no es una fecha.")},
        {tres(9), {{QStringLiteral("N7"), QVariant()}}, QStringLiteral("La fecha de término (celda N7) \"\" no es una fecha.")},
    };
    frmcalifica w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo.toStdString());
        importar(w, lleno(grupo(creds), c.notas, c.celdas));
        grabar(w);
        // Exactly one message: the refusal arrives before the "save?" question, so the queued yes
        // is never used and nothing reaches compu().
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].text, MensajeNoSeGrabaron(c.motivo));
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Error al guardar..."));
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
        EXPECT_EQ(compu(), 0);
    }
    // Every refusal is wrapped by MensajeNoSeGrabaron, which ends with this fixed line after a
    // blank line.
    EXPECT_TRUE(MensajeNoSeGrabaron(QStringLiteral("x")).endsWith(QStringLiteral("\r\n\r\n¡¡¡NO SE GRABARON LOS REGISTROS...! ! !")));
}

// What the grade row cannot hold is refused by the import, row by row or for
// the workstation, naming it, the same on both backends; nothing is written.
TEST_P(ImportarLibroTest, NulsAndTextsBeyondTheirColumnsAreRefusedAndNothingIsWritten) {
    const QStringList creds = alumnos(2);
    // The sheet is read once, and each case edits its own copy, so the cases don't affect each
    // other.
    const HojaCalificaciones base = hoja(grupo(creds), {{9, QStringLiteral("ORDINARIO")}, {8, QStringLiteral("ORDINARIO")}});
    const QString renglon = QStringLiteral("Renglón 12 del libro, credencial 130101A02: ");
    // The NUL goes into the second row's class cell (kColumnaClase counts from 1, hence the -1).
    // The 10000-character workstation breaks the 100-character limit and is reported on the first
    // row, 130101A01.
    const struct {
        const char* que;
        std::function<void(HojaCalificaciones&, Estacion&)> cambia;
        QString motivo;
    } casos[] = {
        {"a NUL in the class",
         [](HojaCalificaciones& h, Estacion&) { h.filas[1].celdas[libro::kColumnaClase - 1] = QStringLiteral("ORD") + QChar(0); },
         renglon + QStringLiteral("Clase de examen: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a workstation of 10000",
         [](HojaCalificaciones&, Estacion& op) { op.pc = QString(10000, QLatin1Char('P')); },
         QStringLiteral("Renglón 11 del libro, credencial 130101A01: Equipo: admite a lo más 100 caracteres y tiene 10000. "
                        "No se grabó nada.")},
    };
    for (const auto& k : casos) {
        HojaCalificaciones h = base;
        Estacion op = operador();
        k.cambia(h, op);
        try {
            // PrepararImportacion is expected to throw ImportacionRechazada. Returning normally
            // counts as a failure, and compu() is checked afterwards for no writes.
            PrepararImportacion(conn(), h, op);
            ADD_FAILURE() << k.que << ": accepted";
        } catch (const ImportacionRechazada& e) {
            EXPECT_EQ(e.texto(), MensajeNoSeGrabaron(k.motivo)) << k.que;
        }
    }
    EXPECT_EQ(compu(), 0);
}

TEST_P(ImportarLibroTest, AWorkbookReadWithoutColumnNSaysWhyItsRowsHaveNoClass) {
    // Blanking A1 makes the read report 13 columns instead of 14, so the rows have no column N.
    // The refusal must say so by naming the empty A1.
    const HojaCalificaciones h = hoja(grupo({kAna}), {{9, QStringLiteral("ORDINARIO")}}, {{QStringLiteral("A1"), QVariant()}});
    ASSERT_EQ(h.columnas, 13);
    try {
        PrepararImportacion(conn(), h, operador());
        ADD_FAILURE() << "accepted";
    } catch (const ImportacionRechazada& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("la celda A1 del libro está vacía"))) << e.texto().toStdString();
    }
    EXPECT_EQ(compu(), 0);
}

TEST_P(ImportarLibroTest, IdenticalRowsRecordOnceLongTextsAreCutAndEveryValueIsBound) {
    // A registered credential with an apostrophe, teacher O'NEIL and class D'ORO all pass through
    // the save. They are recorded intact, as the reads below check.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat) VALUES ('13''01A01', 'X', 'Y')"));
    conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat) VALUES "
                               "(30, 'O''NEIL', 7, 1, 1)"));
    // The first two rows are the same student with identical grades. The third credential is
    // longer than the column and is cut; the fourth carries the quote.
    DatosLibro d = grupo({kAna, kAna, kLuis + QStringLiteral("XY"), QStringLiteral("13'01A01")});
    d.profesor = QStringLiteral("O'NEIL");
    const HojaCalificaciones h = hoja(d, {{9, QStringLiteral("ORDINARIO")},
                                          {9, QStringLiteral("ORDINARIO")},
                                          {8.5, QStringLiteral("extraordinario especial")},
                                          {7, QStringLiteral("D'ORO")}});
    // Four rows but three written: identical rows in one workbook record once.
    EXPECT_EQ(guardar(h), 3);
    const db::Recordset r =
        conn().query(QStringLiteral("SELECT bdcred, bdclas, bdpcom FROM califica ORDER BY bdcred"));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.value(0, 0).toString(), kAna);
    EXPECT_EQ(r.value(1, 0).toString(), kLuis);  // its first 9 characters
    EXPECT_EQ(r.value(1, 1).toString(), QStringLiteral("EXTRAORDINARIO"));
    EXPECT_EQ(r.value(2, 0).toString(), QStringLiteral("13'01A01"));
    EXPECT_EQ(r.value(2, 1).toString(), QStringLiteral("D'ORO"));
    EXPECT_EQ(r.value(2, 2).toInt(), 30);
    // A corrected grade goes in beside the one recorded.
    EXPECT_EQ(guardar(hoja(grupo({kAna}), {{9.5, QStringLiteral("ORDINARIO")}})), 1);
    EXPECT_EQ(compu(), 4);
}

TEST_P(ImportarLibroTest, SixtyRowsAreSavedInAHandfulOfRoundTrips) {
    const QStringList creds = alumnos(60);
    QList<std::pair<QVariant, QString>> notas;
    // The grades cycle 6, 7, 8, 9, 10 across the 60 rows, all ORDINARIO.
    for (int i = 0; i < 60; ++i) notas << std::pair{QVariant(6 + (i % 5)), QStringLiteral("ORDINARIO")};
    frmcalifica w;
    importar(w, lleno(grupo(creds), notas));
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 60);
    // Closing here makes the save open the connection itself, so roundTrips() counts only the
    // save's work.
    CerrarConexion();
    grabar(w);
    EXPECT_EQ(ui.script.texts(), (QStringList{kDeseaGuardar, kSeGrabaron}));
    if (isPg()) {
        // Counted from its opening by the save: start-up, lookups, rows, commit.
        EXPECT_LE(cnConexion.roundTrips(), 8);
    }
    EXPECT_EQ(compu(), 60);
}

TEST_P(ImportarLibroTest, AGradeAnotherWorkstationIsRecordingMakesTheSaveWaitABoundedTimeThenRefuse) {
    const HojaCalificaciones h = hoja(grupo({kAna, kLuis}), {{9, QStringLiteral("ORDINARIO")}, {8, QStringLiteral("ORDINARIO")}});
    // The other workstation is recording Luis's grade and has not committed.
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    otra->begin();
    otra->exec(QStringLiteral("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, "
                              "bdusua, bdpc, bdip) VALUES (?, 5, 11, ?, ?, 8.0, 'ORDINARIO', 7, 1, 'PC', '1.1.1.1')"),
               {kLuis, kInicio, kFin});
    // Bounds how long the save waits on the held row before giving up with the busy error.
    shortLockWait(800);
    frmcalifica w;
    importar(w, lleno(grupo({kAna, kLuis}), {{9, QStringLiteral("ORDINARIO")}, {8, QStringLiteral("ORDINARIO")}}));
    grabar(w);
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The busy error is reported like any refusal, with one message. Ana's row is not written
    // either, and the connection is closed.
    EXPECT_EQ(ui.script.messages[0].text, MensajeNoSeGrabaron(db::kBusyMessage));
    EXPECT_FALSE(cnConexion.isOpen());
    // Rolling back releases the row. compu() then shows that neither workstation left anything,
    // and the same sheet then records both students.
    otra->rollback();
    EXPECT_EQ(compu(), 0);
    // Once it is gone the same workbook records both.
    EXPECT_EQ(guardar(h), 2);
}

TEST_P(ImportarLibroTest, ASaveByARoleTheMenuDoesNotGiveTheImportWritesNothing) {
    // A coordinator: the menu keeps the whole "Procesos" menu from him.
    sesion().intPuesto = rol::kCoordinador;
    frmcalifica w;
    importar(w, lleno(grupo({kAna}), {{9, QStringLiteral("ORDINARIO")}}));
    grabar(w);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoImportar});
    EXPECT_EQ(compu(), 0);
}

TEST_P(ImportarLibroTest, EachImportStartsFromAnEmptyWindowACancelledChoiceChangesNothing) {
    frmcalifica w;
    importar(w, lleno(grupo({kAna, kLuis}), {{9, QStringLiteral("ORDINARIO")}, {8, QStringLiteral("ORDINARIO")}}));
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);

    // Cancelled: the window keeps what it shows.
    importar(w, QString());
    // An empty file name leaves the grid and labels as they were.
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 2);
    EXPECT_EQ(w.lblProfesor->text(), QStringLiteral("ROBERTO DIAZ"));

    // A workbook whose row 11 has no number: its header, and no rows of the last one.
    DatosLibro otro = grupo({kAna});
    otro.profesor = QStringLiteral("MARY SMITH");
    // notas is empty and A11 is blank, so the sheet yields no rows while the header labels still
    // update. The save then finds nothing new and answers kYaRegistradas without asking.
    importar(w, lleno(otro, {}, {{QStringLiteral("A11"), QVariant()}}));
    EXPECT_EQ(w.lblProfesor->text(), QStringLiteral("MARY SMITH"));
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    grabar(w);
    EXPECT_EQ(ui.script.texts(), QStringList{kYaRegistradas});

    // A file that is no workbook: said in Spanish, the window left empty.
    const QString falso = tmp.filePath(QStringLiteral("notas.xlsx"));
    // A file named .xlsx that holds plain text, to exercise the "not an Excel workbook" error.
    QFile f(falso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no soy un libro");
    f.close();
    // A good workbook is loaded first, so the failed import afterwards must be seen clearing the
    // grid and labels.
    importar(w, lleno(grupo({kAna}), {{9, QStringLiteral("ORDINARIO")}}));
    ui.script.clear();
    importar(w, falso);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("El archivo %1 no es un libro de Excel").arg(falso));
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
    EXPECT_TRUE(w.lblProfesor->text().isEmpty());
    EXPECT_TRUE(w.lblfecini->text().isEmpty());
    grabar(w);
    // With the texts emptied, the save again stops at the module lookup and writes nothing.
    EXPECT_EQ(ui.script.texts(), QStringList{kModuloNoExiste});
    EXPECT_EQ(compu(), 0);
}
