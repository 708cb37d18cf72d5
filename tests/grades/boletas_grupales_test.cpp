// The group report cards of all programmes: the selection of one employee at
// one workstation (replaced by each search, other keys untouched), the date
// filter, one line per grade row, the ticks stored before the report reads
// them, each tab's report printing its own programme, the round trips.
#include "calificaciones_fixture.h"
#include "grades/boletas_grupales.h"
#include "grades/frmCalificacionesGrupalGral.h"
#include "grades/ventana_listas_grupo.h"
#include "session/settings.h"
#include "support/visor.h"

#include <QCheckBox>
#include <QHash>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::grades;

// The fixture saves the settings and restores them afterwards; it points the report folder at the
// source tree's reportes and logs in as employee 15 at PC.1, so the window's key is IDX15_PC_1.
class BoletasGrupalesTest : public test::CalificacionesBase {
protected:
    void SetUp() override {
        CalificacionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The copy is taken before any change; on a skipped test SetUp returns before this point,
        // which is why TearDown then does not restore the default-built copy.
        guardados_ = ajustes();
        ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
        sesion().lngUsuario = 15;
        sesion().strPCLocal = QStringLiteral("PC.1");
    }
    void TearDown() override {
        if (!IsSkipped()) ajustes() = guardados_;
        CalificacionesBase::TearDown();
    }
    // The count covers every programme's rows under the key, not only the programme last searched.
    int filasClave(const QString& clave) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tmpSelectoraCalif WHERE Idx = ?"), {clave}).toInt();
    }
    // With no start date there is no date filter, and every start date of the group is found.
    GrupoBoletas grupoCompu(std::optional<QDate> inicio = std::nullopt) {
        return {ProgramaBoletas::Computacion, kProfesorCompu, kHorario, kModulo, inicio};
    }
    // The item is matched by its data, the bdno; if it is missing, the selection stays where it
    // was, and if it appears twice, the last match wins.
    static void elegir(QComboBox* c, int bdno) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toInt() == bdno) c->setCurrentIndex(i);
    }
    // The computing tab's search of the fixture's group.
    static void buscarCompu(frmCalificacionesGrupalGral& w) {
        elegir(w.profesores, kProfesorCompu);
        elegir(w.horarios, kHorario);
        elegir(w.modulos, kModulo);
        w.cmdFindC_Click();
    }
    // The grade in words of each card the report laid out, in its order.
    static QStringList palabras(const test::VistaReporte& v) {
        // Every field of every report row is scanned, and any text containing " PUNTO " counts as
        // a grade in words.
        QStringList out;
        for (const auto& f : v.filas)
            for (const QVariant& x : f)
                if (x.toString().contains(QStringLiteral(" PUNTO "))) out << x.toString();
        return out;
    }
    Ajustes guardados_;
};

KELBA_DB_TEST_SUITE(BoletasGrupalesTest);

// The cases trace ClaveIdx: the text and the prefix are trimmed, '.' becomes '_', blanks and '-'
// inside stay, and "IDX" leads, so " C " and "15_PC.1" give IDXC15_PC_1 and empty input gives just
// IDX.
TEST_P(BoletasGrupalesTest, TheKeyIsTheEmployeeAndWorkstation) {
    struct Caso {
        const char* texto;
        const char* prefijo;
        const char* clave;
    };
    for (const Caso& c : {Caso{" 7_CAJA ", "", "IDX7_CAJA"}, Caso{"15_PC.1", " C ", "IDXC15_PC_1"},
                          Caso{"15_CAJA-1 B.", "", "IDX15_CAJA-1 B_"}, Caso{"", "", "IDX"}})
        EXPECT_EQ(ClaveIdx(QString::fromUtf8(c.texto), QString::fromUtf8(c.prefijo)), QString::fromUtf8(c.clave))
            << c.texto;
    // ClaveSeleccionCalif also trims the workstation; since PC.1 gets the plain IDX15_PC_1, the
    // uniqueness loop below needs PC_1 to get some other key.
    EXPECT_EQ(ClaveSeleccionCalif(15, QStringLiteral("PC.1")), QStringLiteral("IDX15_PC_1"));
    EXPECT_EQ(ClaveSeleccionCalif(15, QStringLiteral(" CAJA-1 ")), QStringLiteral("IDX15_CAJA-1"));

    // Different workstations, or employees, never share a key.
    const QStringList equipos{QStringLiteral("PC.1"),   QStringLiteral("PC_1"),   QStringLiteral("PC~1"),
                              QStringLiteral("PC~_1"),  QStringLiteral("PC_~1"),  QStringLiteral("PC._1"),
                              QStringLiteral("PC_.1"),  QStringLiteral("PC__1"),  QStringLiteral("PC..1"),
                              QStringLiteral("CAJA-1"), QStringLiteral("CAJA 1"), QStringLiteral("CAJA_1"),
                              QStringLiteral("CAJA.1"), QStringLiteral("CAJA1"),  QStringLiteral("1_PC")};
    // This is 45 pairs of user and workstation, including names that differ only in '.', '_' or
    // '~' and splits such as 1 with "1_PC"; each key maps back to its first owner, so a clash
    // names both.
    QHash<QString, QString> vistas;
    for (int usuario : {1, 15, 151})
        for (const QString& e : equipos) {
            const QString clave = ClaveSeleccionCalif(usuario, e);
            const QString quien = QString::number(usuario) + QLatin1Char('@') + e;
            EXPECT_FALSE(vistas.contains(clave)) << clave.toStdString() << ": " << quien.toStdString() << " and "
                                                 << vistas.value(clave).toStdString();
            vistas.insert(clave, quien);
        }
}

// The stations' names differ only in '.' versus '_'. PC.1, filtered to 2013-01-07, keeps only
// Luis's row, and PC_1, unfiltered, keeps both rows.
TEST_P(BoletasGrupalesTest, TwoWorkstationsWhoseNamesReadAlikeKeepTheirOwnSelections) {
    compu(kAna, QStringLiteral("9"));
    compu(kLuis, QStringLiteral("8"), QDate(2013, 1, 7), QDate(2013, 2, 15));
    const QString punto = ClaveSeleccionCalif(15, QStringLiteral("PC.1"));
    const QString guion = ClaveSeleccionCalif(15, QStringLiteral("PC_1"));
    ASSERT_EQ(BuscarBoletasGrupo(conn(), punto, grupoCompu(QDate(2013, 1, 7))).size(), 1);
    ASSERT_EQ(BuscarBoletasGrupo(conn(), guion, grupoCompu()).size(), 2);
    // The second station's search left the first one's selection as it was.
    EXPECT_EQ(filasClave(punto), 1);
    EXPECT_EQ(filasClave(guion), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM tmpSelectoraCalif WHERE Idx = ?"), {punto}).toString(),
              kLuis);
}

// The names are 84 and 85 characters of underscores and 200 tildes, long enough that the keys
// reach kLargoClaveSeleccion. They must still be distinct, and each must store and find its own
// single row.
TEST_P(BoletasGrupalesTest, AKeyTooLongForTheColumnStillNamesOneWorkstation) {
    compu(kAna, QStringLiteral("9"));
    // Names whose keys pass the column, and differ only at the end.
    const QString largo = QString(80, QLatin1Char('_')) + QStringLiteral("CAJA");
    const QStringList equipos{largo + QLatin1Char('1'), largo + QLatin1Char('2'), QString(200, QLatin1Char('~')),
                              QString(199, QLatin1Char('~')) + QLatin1Char('_')};
    QStringList claves;
    for (const QString& e : equipos) {
        // 2147483647 is the largest int, so the employee part of the key is as long as it can be.
        const QString clave = ClaveSeleccionCalif(2147483647, e);
        EXPECT_LE(clave.size(), kLargoClaveSeleccion) << e.toStdString();
        EXPECT_FALSE(claves.contains(clave)) << e.toStdString();
        claves << clave;
        // Stored whole, on both backends: the search finds its own rows again.
        EXPECT_EQ(BuscarBoletasGrupo(conn(), clave, grupoCompu()).size(), 1) << e.toStdString();
        EXPECT_EQ(filasClave(clave), 1);
    }
    // The key for the underscore-led name must open with IDX2147483647_ followed by ~_~_, so the
    // station's underscores are not copied as plain ones.
    EXPECT_TRUE(claves[0].startsWith(QStringLiteral("IDX2147483647_~_~_")));
}

// Two rows are placed beforehand: one under another key, and one English row under the searched
// key. The computing search must delete both of its key's rows, whatever their programme, and
// store its own finds ticked.
TEST_P(BoletasGrupalesTest, ASearchReplacesItsKeysRowsAndLeavesOtherKeysAlone) {
    compu(kAna, QStringLiteral("9"));
    compu(kLuis, QStringLiteral("8"));
    conn().exec(QStringLiteral("INSERT INTO tmpSelectoraCalif (Idx, Programa, ProfesorId, HorarioId, ModuloId, Credencial, "
                               "FechaInicioModulo, FechaFinModulo, Calificacion, Clase, Selected) VALUES "
                               "('IDX16_PC_2', 1, 11, 5, 7, '120601A01', '2012-11-05', '2012-12-14', 9, 'ORDINARIO', 1), "
                               "('IDX15_PC_1', 2, 12, 5, 3, '120601A02', '2012-11-05', '2012-12-14', 7, 'ORDINARIO', 1)"));
    const QList<FilaSeleccionCalif> f = BuscarBoletasGrupo(conn(), QStringLiteral("IDX15_PC_1"), grupoCompu());
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].credencial, kAna);
    EXPECT_EQ(f[0].alumno, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(f[0].calificacion->texto(), QStringLiteral("9.0"));
    EXPECT_TRUE(f[0].seleccionada);
    // The English row of the key went too; the other key kept its row.
    EXPECT_EQ(filasClave(QStringLiteral("IDX15_PC_1")), 2);
    EXPECT_EQ(filasClave(QStringLiteral("IDX16_PC_2")), 1);
    // A search that finds nothing leaves the key without rows.
    EXPECT_TRUE(BuscarBoletasGrupo(conn(), QStringLiteral("IDX15_PC_1"),
                                   {ProgramaBoletas::Ingles, kProfesorIngles, kHorario, kNivel, std::nullopt})
                    .isEmpty());
    EXPECT_EQ(filasClave(QStringLiteral("IDX15_PC_1")), 0);
    EXPECT_EQ(filasClave(QStringLiteral("IDX16_PC_2")), 1);
}

// Ana has an ordinary and an extraordinary row, and Luis starts on 2013-01-07. Unfiltered, the
// newest start comes first; filtering on 2012-11-05 keeps both of Ana's rows, ordinary first,
// which shows the default start is that date. The key then holds only those two rows.
TEST_P(BoletasGrupalesTest, TheDateFilterKeepsOnlyThatStartAndTwoExamsAreTwoLines) {
    compu(kAna, QStringLiteral("5"));
    compu(kAna, QStringLiteral("8"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("EXTRAORDINARIO"));
    compu(kLuis, QStringLiteral("7"), QDate(2013, 1, 7), QDate(2013, 2, 15));
    const QString clave = QStringLiteral("IDX15_PC_1");
    QList<FilaSeleccionCalif> f = BuscarBoletasGrupo(conn(), clave, grupoCompu());
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0].credencial, kLuis);  // newest start first
    f = BuscarBoletasGrupo(conn(), clave, grupoCompu(QDate(2012, 11, 5)));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].clase, QStringLiteral("ORDINARIO"));
    EXPECT_EQ(f[1].clase, QStringLiteral("EXTRAORDINARIO"));
    EXPECT_EQ(filasClave(clave), 2);
}

// Five students fail one check each: no academia row, a career missing from carreras, a campus
// missing from razon, and no alumnos row. None of them reaches the grid, the stored selection or
// the report; only Ana does.
TEST_P(BoletasGrupalesTest, OnlyStudentsWithTheirWholeRecordAreListedAndPrinted) {
    compu(kAna, QStringLiteral("9"));
    compu(kSinFicha, QStringLiteral("7"));  // no academia row
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('120601A05', 'RITA', 'LUNA', 'MAR')"));
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr) VALUES ('120601A05', 1, 99)"));
    compu(QStringLiteral("120601A05"), QStringLiteral("8"));  // a career that carreras lacks
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('120601A06', 'JOSE', 'SOL', 'RIO')"));
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr) VALUES ('120601A06', 7, 1)"));
    compu(QStringLiteral("120601A06"), QStringLiteral("6"));  // a campus that razon lacks
    compu(QStringLiteral("120601A07"), QStringLiteral("5"));  // no alumnos row

    frmCalificacionesGrupalGral w;
    buscarCompu(w);
    ASSERT_EQ(w.grdDetails->rowCount(), 1);
    EXPECT_EQ(w.grdDetails->item(0, 0)->text(), kAna);
    EXPECT_EQ(filasClave(QStringLiteral("IDX15_PC_1")), 1);
    // The view is hooked before Print is clicked, so it captures the report that the click opens.
    auto v = test::VerReporte(ui.script);
    w.cmdPrintC_Click();
    ASSERT_TRUE(v->abierto);
    ASSERT_EQ(v->filas.size(), 1);
    EXPECT_EQ(palabras(*v), QStringList{QStringLiteral("NUEVE PUNTO CERO")});
    EXPECT_TRUE(v->contiene(QStringLiteral("Carrera: COMPUTACION ADMINISTRATIVA")));
    // The career line must carry the name; a blank join would print only the padded label.
    EXPECT_FALSE(v->contiene(QStringLiteral("Carrera:    ")));

    // A group whose grades are all of such students lists nothing.
    conn().exec(QStringLiteral("DELETE FROM califica WHERE bdcred = ?"), {kAna});
    ui.script.clear();
    w.cmdFindC_Click();
    EXPECT_EQ(w.grdDetails->rowCount(), 0);
    EXPECT_EQ(ui.script.texts(), QStringList{kSinCalificacionesGrupo});
    EXPECT_EQ(filasClave(QStringLiteral("IDX15_PC_1")), 0);
}

// The single round trip is counted only on PostgreSQL; on the other backend the search runs but is
// not counted.
TEST_P(BoletasGrupalesTest, TheSearchIsOneRoundTrip) {
    compu(kAna, QStringLiteral("9"));
    const qint64 antes = conn().roundTrips();
    BuscarBoletasGrupo(conn(), QStringLiteral("IDX15_PC_1"), grupoCompu());
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
}

TEST_P(BoletasGrupalesTest, TheWindowListsPrintsTheTickedCardsOfItsOwnProgramme) {
    compu(kAna, QStringLiteral("9"));
    compu(kAna, QStringLiteral("6"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("EXTRAORDINARIO"));
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr) VALUES (?, 1, 1)"), {kSinFicha});
    compu(kSinFicha, QStringLiteral("7"));
    frmCalificacionesGrupalGral w;
    EXPECT_EQ(w.strIdx(), QStringLiteral("IDX15_PC_1"));
    // The teacher who left is listed: his grades can still be printed.
    EXPECT_GE(w.profesores->findText(QStringLiteral("JUAN BAJA")), 0);
    buscarCompu(w);
    ASSERT_EQ(w.grdDetails->rowCount(), 3);  // one line per grade row
    // Clearing a tick stores it at once.
    w.grdDetails->item(0, 6)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(Selected) FROM tmpSelectoraCalif WHERE Idx = 'IDX15_PC_1'")).toInt(), 2);
    const QString quitada = w.grdDetails->item(0, 0)->text() + w.grdDetails->item(0, 5)->text();

    auto v = test::VerReporte(ui.script);
    w.cmdPrintC_Click();
    ASSERT_TRUE(v->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(v->titulo, QStringLiteral("IMPRESION DE BOLETAS"));
    // The report gets the key as its Idx parameter and prints only the ticked rows, in the order
    // Eva then Ana.
    EXPECT_EQ(v->parametros.value(QStringLiteral("Idx")).toString(), QStringLiteral("IDX15_PC_1"));
    EXPECT_EQ(v->filas.size(), 2);
    EXPECT_EQ(quitada, kAna + QStringLiteral("ORDINARIO"));
    EXPECT_EQ(palabras(*v), (QStringList{QStringLiteral("SIETE PUNTO CERO"), QStringLiteral("SEIS PUNTO CERO")}))
        << "GOMEZ EVA before RUIZ SOTO ANA";
    EXPECT_EQ(palabras(*v).size(), 2);

    // The English tab prints English cards: none came from this search.
    w.SSActiveTabs1->setCurrentIndex(1);
    EXPECT_EQ(w.grdDetails->rowCount(), 0);
    v = test::VerReporte(ui.script);
    w.cmdPrintI_Click();
    ASSERT_TRUE(v->abierto);
    EXPECT_TRUE(v->filas.isEmpty());
}

// The filter date matches no start, so the earlier line must be cleared from the grid, the
// Atención notice shown, and the key's stored rows deleted.
TEST_P(BoletasGrupalesTest, ASearchThatFindsNothingEmptiesTheGrid) {
    compu(kAna, QStringLiteral("9"));
    frmCalificacionesGrupalGral w;
    buscarCompu(w);
    ASSERT_EQ(w.grdDetails->rowCount(), 1);
    w.optFiltrar->setChecked(true);
    w.cboFechaInicio->setDate(QDate(2012, 1, 2));
    w.cmdFindC_Click();
    EXPECT_EQ(w.grdDetails->rowCount(), 0);
    ASSERT_FALSE(ui.script.messages.isEmpty());
    EXPECT_EQ(ui.script.messages.last().text, kSinCalificacionesGrupo);
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("Atención"));
    EXPECT_EQ(filasClave(QStringLiteral("IDX15_PC_1")), 0);
}

// The beauty tab, index 2, has its own combos. Module 2 is added under career 30 with a new
// teacher, 41, and the 9.5 grade shows as text in column 4 and prints as NUEVE PUNTO CINCO.
TEST_P(BoletasGrupalesTest, TheBeautyTabSearchesTheBeautyGrades) {
    conn().execScript(QStringLiteral(
        "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (2, 'COLORIMETRIA', 30);"
        "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES (41, 'SOFIA ESTILISTA', 15, 1, 1, '')"));
    calificacion(TablaCalificaciones::belleza(), kAna, 41, kHorario, 2, QDate(2012, 9, 3), QDate(2012, 10, 26),
                 QStringLiteral("9.5"));
    frmCalificacionesGrupalGral w;
    w.SSActiveTabs1->setCurrentIndex(2);
    elegir(w.ProfesoresB, 41);
    elegir(w.HorariosB, kHorario);
    elegir(w.ModulosB, 2);
    w.cmdFindB_Click();
    ASSERT_EQ(w.grdDetails->rowCount(), 1);
    EXPECT_EQ(w.grdDetails->item(0, 4)->text(), QStringLiteral("9.5"));
    auto v = test::VerReporte(ui.script);
    w.cmdPrintB_Click();
    ASSERT_TRUE(v->abierto);
    EXPECT_EQ(v->filas.size(), 1);
    EXPECT_EQ(palabras(*v), QStringList{QStringLiteral("NUEVE PUNTO CINCO")});
}
