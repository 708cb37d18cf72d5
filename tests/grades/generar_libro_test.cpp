// A group's grade workbook generated for its teacher: who the group holds
// (statuses, campuses, modules, order), the lines of the campus, the file
// under a new name in the documents folder that the desktop opens, the
// enabling rule of the button, the empty group and a folder that cannot be
// written; the group read in one round trip.
#include "grades/frmgencalif.h"
#include "grades/generar_libro.h"
#include "libro_fixture.h"
#include "session/reloj.h"
#include "support/reloj_falso.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

using namespace kelba;
using namespace kelba::grades;

// Builds on the workbook fixture's members, connection, documents folder and listing of written
// files, and adds helpers to choose a group's lists and to read its credentials in order.
class GenerarLibroTest : public test::LibroBase {
protected:
    // Chooses the entry of a list by its text (-1 for none).
    static void elegir(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
    // Sets teacher, schedule and module in that order; a text not in a list leaves that list with
    // no entry chosen.
    static void elegirGrupo(GeneraLibro& w, const QString& profesor, const QString& horario, const QString& modulo) {
        elegir(w.profesores, profesor);
        elegir(w.horarios, horario);
        elegir(w.modulos, modulo);
    }
    // Keeps the group's own order, which the tests compare against credential order.
    static QStringList credenciales(const GrupoLibro& g) {
        QStringList out;
        for (const AlumnoLibro& a : g.alumnos) out << a.credencial;
        return out;
    }
};
KELBA_DB_TEST_SUITE(GenerarLibroTest);

// Each added member differs from a kept one in a single thing: status, campus with module,
// schedule, teacher, programme, or a missing student row.
TEST_P(GenerarLibroTest, TheGroupIsItsTeacherAndScheduleOnAnyCampusAndModuleButNotItsDropsAndGraduates) {
    using P = Programa;
    // By credential, whatever the names: ZAPATA comes before ABARCA.
    miembro(QStringLiteral("130101A02"), P::Computacion, kHorario, kProfesorCompu, 5, QStringLiteral("ABARCA"));
    miembro(QStringLiteral("130101A01"), P::Computacion, kHorario, kProfesorCompu, 2, QStringLiteral("ZAPATA"),
            QStringLiteral("RIOS"), QStringLiteral("JOSE MARIA"));
    // The last two arguments put this member on campus 2 with module 12, yet it is still in the
    // group read for campus 1.
    miembro(QStringLiteral("130201A01"), P::Computacion, kHorario, kProfesorCompu, 2, QStringLiteral("OTRO"),
            QStringLiteral("PLANTEL"), QStringLiteral("ALUMNO"), 2, 12);  // campus 2, module EXCEL
    // Credentials 130107B01, 130104B01 and 130103B01 carry statuses 7, 4 and 3, and none of them
    // is in the group.
    for (int fuera : {7, 4, 3})
        miembro(QStringLiteral("13010%1B01").arg(fuera), P::Computacion, kHorario, kProfesorCompu, fuera,
                QStringLiteral("FUERA"));
    miembro(QStringLiteral("130101C01"), P::Computacion, 6, kProfesorCompu, 2, QStringLiteral("OTRO HORARIO"));
    miembro(QStringLiteral("130101C02"), P::Computacion, kHorario, kHomonimo, 2, QStringLiteral("OTRO PROFESOR"));
    miembro(QStringLiteral("130101C03"), P::Ingles, kHorario, kProfesorCompu, 2, QStringLiteral("DE INGLES"));
    // An empty surname stands for no student row: the member is still listed, with an empty name.
    miembro(QStringLiteral("130101D01"), P::Computacion, kHorario, kProfesorCompu, 2, QString());  // no alumnos row

    const qint64 antes = conn().roundTrips();
    // The whole group and the campus lines are read in one round trip on a server.
    const GrupoLibro g = LeerGrupoLibro(conn(), P::Computacion, 1, kProfesorCompu, kHorario);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    // Ordered by credential: A01 before A02 though ZAPATA sorts after ABARCA, and the campus-2
    // credential 130201A01 comes last.
    EXPECT_EQ(credenciales(g), (QStringList{QStringLiteral("130101A01"), QStringLiteral("130101A02"),
                                            QStringLiteral("130101D01"), QStringLiteral("130201A01")}));
    // The name joins surname, second surname and given names with single blanks.
    EXPECT_EQ(g.alumnos.value(0).nombre, QStringLiteral("ZAPATA RIOS JOSE MARIA"));
    EXPECT_EQ(g.alumnos.value(1).nombre, QStringLiteral("ABARCA LOPEZ ALUMNO"));
    EXPECT_EQ(g.alumnos.value(2).nombre, QString());
    // The lines come from campus 1's row; a null column reads as an empty string.
    EXPECT_EQ(g.linea1, QStringLiteral("INSTITUTO VELMORA"));
    EXPECT_EQ(g.linea2, QStringLiteral("PLANTEL CENTRO"));
    EXPECT_EQ(g.linea3, QString());  // null in the campus row

    // English groups by their own schedule, teacher and status columns.
    const GrupoLibro ingles = LeerGrupoLibro(conn(), P::Ingles, 1, kProfesorCompu, kHorario);
    EXPECT_EQ(credenciales(ingles), QStringList{QStringLiteral("130101C03")});
    // A campus without its row: no lines, the group all the same.
    const GrupoLibro sinRazon = LeerGrupoLibro(conn(), P::Computacion, 9, kProfesorCompu, kHorario);
    // Campus 9 has no row, yet the same four members come back, so the campus given does not
    // filter the members.
    EXPECT_TRUE(sinRazon.linea1.isEmpty() && sinRazon.linea2.isEmpty() && sinRazon.linea3.isEmpty());
    EXPECT_EQ(sinRazon.alumnos.size(), 4);
}

// Command2 is on only while teacher, schedule and module are all chosen.
TEST_P(GenerarLibroTest, TheButtonWaitsForTeacherScheduleAndModule) {
    frmgencalif w;
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_EQ(w.profesores->count(), 1);  // the campus's active computing teachers
    elegir(w.profesores, QStringLiteral("ROBERTO DIAZ"));
    elegir(w.horarios, QStringLiteral("LUN-VIE 08:00-10:00"));
    EXPECT_FALSE(w.Command2->isEnabled());
    elegir(w.modulos, QStringLiteral("WINDOWS"));
    EXPECT_TRUE(w.Command2->isEnabled());
    // Clearing any one of the three turns the button off, and restoring it turns the button back
    // on.
    for (QComboBox* c : {w.profesores, w.horarios, w.modulos}) {
        const int i = c->currentIndex();
        c->setCurrentIndex(-1);
        EXPECT_FALSE(w.Command2->isEnabled()) << c->objectName().toStdString();
        c->setCurrentIndex(i);
        EXPECT_TRUE(w.Command2->isEnabled());
    }
    // Pressed without a teacher all the same: refused, nothing read or written.
    w.profesores->setCurrentIndex(-1);
    // The click handler checks the choices again instead of relying on the button state.
    w.Command2_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kVerifiqueDatos});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Error"));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Critical);
    EXPECT_TRUE(archivos().isEmpty());
}

TEST_P(GenerarLibroTest, WritesTheGroupUnderANewNameInTheDocumentsFolderAndOpensIt) {
    for (int i = 1; i <= 3; ++i)
        miembro(QStringLiteral("13010%1A01").arg(i), Programa::Computacion, kHorario, kProfesorCompu, 2,
                QStringLiteral("APELLIDO%1").arg(i));
    // The fake clock and the session clock started at 10:30:05 together set the date and time that
    // name the file.
    test::RelojFalso reloj;
    IniciarRelojSesion(QTime(10, 30, 5));
    frmgencalif w;
    elegirGrupo(w, QStringLiteral("ROBERTO DIAZ"), QStringLiteral("LUN-VIE 08:00-10:00"), QStringLiteral("EXCEL"));
    ASSERT_FALSE(cnConexion.isOpen());  // the load closed it
    w.Command2_Click();
    if (isPg()) {
        // Counted from its opening: the start-up and the group.
        EXPECT_EQ(cnConexion.roundTrips(), 2);
    }
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // The name is the programme's prefix, then teacher, schedule with ':' turned into '.', date
    // and time, separated by single blanks.
    const QString nombre =
        QStringLiteral("Calificaciones Computacion ROBERTO DIAZ LUN-VIE 08.00-10.00 2013-01-28 10.30.05.xlsx");
    ASSERT_EQ(archivos(), QStringList{nombre});
    // The path is the documents folder plus that name, the same path returned by archivoGenerado
    // and handed to the desktop to open.
    const QString ruta = QDir(documentos).filePath(nombre);
    EXPECT_EQ(w.archivoGenerado(), ruta);
    EXPECT_EQ(ui.script.opened, QStringList{ruta});

    // Reading the file back gives the chosen teacher, module and schedule, and one row per member
    // in credential order: number, credential and name.
    const HojaCalificaciones h = LeerLibroCalificaciones(ruta);
    EXPECT_EQ(h.profesor, QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(h.modulo, QStringLiteral("EXCEL"));
    EXPECT_EQ(h.horario, QStringLiteral("LUN-VIE 08:00-10:00"));
    ASSERT_EQ(h.filas.size(), 3);
    EXPECT_EQ(h.filas[2].celdas.mid(0, 3),
              (QStringList{QStringLiteral("3"), QStringLiteral("130103A01"), QStringLiteral("APELLIDO3 LOPEZ ALUMNO")}));
    const std::unique_ptr<workbook::Reader> r = workbook::openWorkbook(ruta);
    // A1 joins the campus's first two lines with a blank; A3 and C18 hold fixed texts of the
    // sheet.
    EXPECT_EQ(r->cell(QStringLiteral("A1")).toString(), QStringLiteral("INSTITUTO VELMORA PLANTEL CENTRO"));
    EXPECT_EQ(r->cell(QStringLiteral("A3")).toString(), QStringLiteral("REPORTE DE CALIFICACIONES"));
    EXPECT_EQ(r->cell(QStringLiteral("C18")).toString(), QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO"));

    // A second generation in the same second: another file, the first untouched.
    const QByteArray primero = [&] {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ui.script.clear();
    w.Command2_Click();
    EXPECT_EQ(archivos().size(), 2);
    // A name clash adds " (2)" before the extension; chopped(5) strips ".xlsx" from the first name
    // to build the expected name.
    EXPECT_TRUE(archivos().contains(nombre.chopped(5) + QStringLiteral(" (2).xlsx")));
    EXPECT_EQ(ui.script.opened.size(), 1);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), primero);
}

TEST_P(GenerarLibroTest, TheEnglishWindowListsItsTeachersAndLevelsAndTitlesItsWorkbook) {
    // This member belongs to the English programme, with schedule 6 and the English teacher.
    miembro(QStringLiteral("130101A01"), Programa::Ingles, 6, kProfesorIngles, 2, QStringLiteral("SMITH"));
    opcgeneraaing w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Generar Archivo de Calificaciones de Ingles"));
    // The window's teacher list is the one named profesoresi, the English window's own.
    EXPECT_EQ(w.profesores->objectName(), QStringLiteral("profesoresi"));
    EXPECT_EQ(w.profesores->count(), 1);
    EXPECT_EQ(w.profesores->itemText(0), QStringLiteral("MARY SMITH"));
    EXPECT_EQ(w.modulos->itemText(0), QStringLiteral("BASICO 3"));
    elegirGrupo(w, QStringLiteral("MARY SMITH"), QStringLiteral("SABADO 09:00-14:00"), QStringLiteral("INTERMEDIO 1"));
    w.Command2_Click();
    ASSERT_EQ(archivos().size(), 1);
    // The name begins with the English prefix and the schedule with '.' for ':', followed by the
    // date and time.
    EXPECT_TRUE(archivos().value(0).startsWith(QStringLiteral("Calificaciones Ingles MARY SMITH SABADO 09.00-14.00 ")));
    const std::unique_ptr<workbook::Reader> r = workbook::openWorkbook(w.archivoGenerado());
    EXPECT_EQ(r->cell(QStringLiteral("A3")).toString(), QStringLiteral("REPORTE DE CALIFICACIONES DE INGLES"));
    // The English sheet labels the module as a level in D5, puts its name in F5, and lists the
    // first member's credential in B11.
    EXPECT_EQ(r->cell(QStringLiteral("D5")).toString(), QStringLiteral("NIVEL:"));
    EXPECT_EQ(r->cell(QStringLiteral("F5")).toString(), QStringLiteral("INTERMEDIO 1"));
    EXPECT_EQ(r->cell(QStringLiteral("B11")).toString(), QStringLiteral("130101A01"));
    // Writing the workbook leaves the connection closed.
    EXPECT_FALSE(cnConexion.isOpen());
}

TEST_P(GenerarLibroTest, AnEmptyGroupWritesNoFile) {
    // The only member has status 7, so the group is empty.
    miembro(QStringLiteral("130101A01"), Programa::Computacion, kHorario, kProfesorCompu, 7, QStringLiteral("EGRESADO"));
    frmgencalif w;
    elegirGrupo(w, QStringLiteral("ROBERTO DIAZ"), QStringLiteral("LUN-VIE 08:00-10:00"), QStringLiteral("WINDOWS"));
    w.Command2_Click();
    // An empty group is reported with an exclamation icon, and no file is written, opened or
    // remembered.
    EXPECT_EQ(ui.script.texts(), QStringList{kSinAlumnosLibro});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Revise la información..."));
    EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
    EXPECT_TRUE(archivos().isEmpty());
    EXPECT_TRUE(ui.script.opened.isEmpty());
    EXPECT_TRUE(w.archivoGenerado().isEmpty());
}

TEST_P(GenerarLibroTest, AFolderThatCannotBeWrittenSaysWhyAndOpensNothing) {
    miembro(QStringLiteral("130101A01"), Programa::Computacion, kHorario, kProfesorCompu, 2, QStringLiteral("UNO"));
    // The documents "folder" is a file: nothing can be written in it.
    QFile tapon(documentos);
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    frmgencalif w;
    elegirGrupo(w, QStringLiteral("ROBERTO DIAZ"), QStringLiteral("LUN-VIE 08:00-10:00"), QStringLiteral("WINDOWS"));
    w.Command2_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The failure's number, its description with the folder, and the window that raised it.
    const QStringList lineas = ui.script.messages[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 5) << ui.script.messages[0].text.toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("Ha ocurrido un error de conexión con Excel."));
    EXPECT_EQ(lineas[1], QString());
    EXPECT_EQ(lineas[2], QStringLiteral("Error : 0"));
    EXPECT_TRUE(lineas[3].startsWith(QStringLiteral("Info : ")) && lineas[3].contains(documentos)) << lineas[3].toStdString();
    EXPECT_EQ(lineas[4], QStringLiteral("Objeto : frmgencalif"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("KELBA"));
    EXPECT_TRUE(ui.script.opened.isEmpty());
    EXPECT_TRUE(w.archivoGenerado().isEmpty());
}

TEST(NombreArchivoLibro, SaysProgrammeGroupDateAndTimeInCharactersEveryFolderTakes) {
    // '/', '\\' and '*' become '-', ':' becomes '.', blanks at the ends are dropped, and the
    // apostrophe and Ñ stay.
    EXPECT_EQ(NombreArchivoLibro(Programa::Ingles, QStringLiteral(" O'NEIL / PEÑA "), QStringLiteral("LUN\\VIE 8:00*"),
                                 QDate(2013, 1, 28), QTime(7, 5, 9)),
              QStringLiteral("Calificaciones Ingles O'NEIL - PEÑA LUN-VIE 8.00- 2013-01-28 07.05.09.xlsx"));
    // An empty teacher leaves no double blank, and '?' becomes '-'.
    EXPECT_EQ(NombreArchivoLibro(Programa::Computacion, QString(), QStringLiteral("?"), QDate(2013, 1, 28), QTime(0, 0)),
              QStringLiteral("Calificaciones Computacion - 2013-01-28 00.00.00.xlsx"));
    // Long teacher and schedule texts are cut so that the whole name stays within 180 characters.
    EXPECT_LE(NombreArchivoLibro(Programa::Computacion, QString(300, QLatin1Char('X')), QString(300, QLatin1Char('Y')),
                                 QDate(2013, 1, 28), QTime(0, 0))
                  .size(),
              180);
}
