// The start-group follow-up: which history groups began a module, their
// students and candidate next modules (taken and one-way compatible modules
// left out), the saved next module (one row per group, surviving a rebuild
// of the history), and the window's boxes.
#include "grupos_fixture.h"

#include "groups/frmrptgpoinicios.h"
#include "groups/seguimiento_inicios.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::groups;

namespace {

// Group A (campus 1, schedule 10, module 1, teacher 20) begins module 1 in
// week 18 of 2017 with S1 and S2; group B (schedule 11, module 2, teacher 21)
// was already there the week before; group C began in week 30 of 2016; group
// D began in week 18 of 2018; group E is Zapopan's, week 18 of 2017.
const GrupoInicio kA{2017, 18, 1, 10, 1, 20};
const GrupoInicio kC{2016, 30, 1, 12, 6, 22};
const GrupoInicio kD{2018, 18, 1, 13, 4, 23};

}  // namespace

class SeguimientoTest : public test::GruposBase {
protected:
    void SetUp() override {
        GruposBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bd().execScript(QStringLiteral(
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (1, 'CORTE I', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (2, 'COLOR I', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (3, 'PEINADO', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (4, 'CORTE II', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (5, 'COLORIMETRIA', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (6, 'MAQUILLAJE', 30, 1);"
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera, Activo) VALUES (7, 'UÑAS', 30, 0);"
            // 2 taken: 5 goes with it. 4 is paired the other way round with the taken 1: still offered.
            "INSERT INTO modulos_compatibles (modulo_id, modulo_compatible_id) VALUES (2, 5);"
            "INSERT INTO modulos_compatibles (modulo_id, modulo_compatible_id) VALUES (4, 1);"
            "INSERT INTO horarios (bdno, bdhora) VALUES (10, 'L-V 8:00');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (11, 'L-V 10:00');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (12, 'SAB 9:00');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (13, 'L-V 16:00');"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (20, 'ROSA', 15, 1);"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (21, 'LAURA', 15, 1);"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (22, 'MARTA', 15, 1);"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (23, 'NORA', 15, 1)"));
        for (const auto& [anio, semana] : {std::pair{2016, 30}, {2016, 40}, {2017, 10}, {2017, 17}, {2017, 18}, {2018, 18}})
            bd().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, "
                                       "FechaFinal) VALUES (?, ?, ?, ?, ?)"),
                        {QStringLiteral("%1-%2").arg(anio).arg(semana, 2, 10, QLatin1Char('0')), anio, semana,
                         QDate(anio, 1, 1), QDate(anio, 1, 7)});
        historia(QStringLiteral("2017-18"), kA, QStringLiteral("170101A01"));
        historia(QStringLiteral("2017-18"), kA, QStringLiteral("170101A02"));
        historia(QStringLiteral("2017-10"), {2017, 10, 1, 11, 2, 21}, QStringLiteral("170101A01"));  // S1 took 2
        historia(QStringLiteral("2016-40"), {2016, 40, 1, 12, 3, 22}, QStringLiteral("170101A02"));  // S2 took 3
        const GrupoInicio b{2017, 18, 1, 11, 2, 21};
        historia(QStringLiteral("2017-17"), b, QStringLiteral("170101A03"));
        historia(QStringLiteral("2017-18"), b, QStringLiteral("170101A03"));
        historia(QStringLiteral("2016-30"), kC, QStringLiteral("160101A04"));
        historia(QStringLiteral("2018-18"), kD, QStringLiteral("180101A05"));
        historia(QStringLiteral("2017-18"), {2017, 18, 2, 10, 1, 20}, QStringLiteral("170102A06"));
    }
    void historia(const QString& semanaAnio, const GrupoInicio& g, const QString& cred) {
        bd().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistorico (semanaAnio, Plantel, bdHBeza, bdModBeza, bdProfBeza, "
                                   "bdcred, Alumno) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {semanaAnio, g.plantel, g.horario, g.modulo, g.profesor, cred, QStringLiteral("ALUMNO ") + cred});
    }
    static QStringList nombres(const QList<ModuloCandidato>& m) {
        QStringList out;
        for (const auto& x : m) out << QStringLiteral("%1 %2").arg(x.bdno).arg(x.nombre);
        return out;
    }
    static QStringList lista(const QComboBox* b) {
        QStringList out;
        for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
        return out;
    }
    QString guardar(qint64 grupo, int modulo, Rol puesto = rol::kAdministrador) {
        try {
            GuardarSiguienteModulo(bd(), grupo, modulo, test::estacionGrupos(27, puesto));
            return QStringLiteral("OK");
        } catch (const Rechazo& r) {
            return r.texto();
        } catch (const db::DbError& e) {
            return e.text();
        }
    }
    QStringList siguientes() {
        QStringList out;
        db::Recordset r = bd().query(QStringLiteral("SELECT INICIO_ID, SIGUIENTE_GRUPO_ID FROM INICIO_SIGUIENTE_GRUPO ORDER BY INICIO_ID"));
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1 %2").arg(r.toInt(QStringLiteral("INICIO_ID"))).arg(r.toInt(QStringLiteral("SIGUIENTE_GRUPO_ID")));
        return out;
    }
};
KELBA_DB_TEST_SUITE(SeguimientoTest);

TEST(GrupoInicio, ItsIdIsMadeOfItsGroupWeekAndYearAlone) {
    EXPECT_EQ(kA.id(), 171800101000100020LL);
    EXPECT_EQ(GrupoInicio::DeId(kA.id()), kA);
    const GrupoInicio mayor{2099, 99, 999, 999, 999, 99999};
    EXPECT_EQ(GrupoInicio::DeId(mayor.id()), mayor);
    EXPECT_FALSE(GrupoInicio::DeId(-1));
    EXPECT_FALSE((GrupoInicio{1999, 18, 1, 1, 1, 1}).valido());
    EXPECT_FALSE((GrupoInicio{2017, 18, 1000, 1, 1, 1}).valido());
    EXPECT_EQ(kA.semanaAnio(), QStringLiteral("2017-18"));
}

TEST_P(SeguimientoTest, StartGroupsAreThoseThatBeganAModuleInTheWeekAndYear) {
    QStringList semanas;
    for (const SemanaInicio& s : SemanasInicio(bd(), 1)) semanas << s.texto;
    // Week 17 of 2017 is no start week: its only group went on from week 10.
    EXPECT_EQ(semanas, (QStringList{QStringLiteral("18-2018"), QStringLiteral("18-2017"), QStringLiteral("10-2017"),
                                    QStringLiteral("40-2016"), QStringLiteral("30-2016")}));
    // Week 18 of 2017: A alone (B went on from the week before, D is 2018's, E Zapopan's).
    const QList<GrupoListado> grupos = GruposInicio(bd(), 1, 18, 2017);
    ASSERT_EQ(grupos.size(), 1);
    EXPECT_EQ(grupos[0].id, kA.id());
    EXPECT_EQ(grupos[0].texto, QStringLiteral("L-V 8:00-CORTE I-ROSA"));
    // The schema's view numbers the group as the program does.
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT ID FROM AgrupadoCalificacionesVacio WHERE plantel = 1 AND semana = 18 "
                                           "AND aniovigencia = 2017 AND inimodulo = 1")).toLongLong(),
              kA.id());
}

TEST_P(SeguimientoTest, CandidatesLeaveOutTakenAndOneWayCompatibleModules) {
    EXPECT_EQ(nombres(ModulosSiguientes(bd(), kA)), (QStringList{QStringLiteral("4 CORTE II"), QStringLiteral("6 MAQUILLAJE")}));
    EXPECT_EQ(AlumnosGrupo(bd(), kA), (QStringList{QStringLiteral("170101A01"), QStringLiteral("170101A02")}));
    // Before week 18 of 2017: no students, every active module offered.
    EXPECT_TRUE(AlumnosGrupo(bd(), kC).isEmpty());
    EXPECT_EQ(ModulosSiguientes(bd(), kC).size(), 6);
    // From then on, in later years too.
    EXPECT_EQ(AlumnosGrupo(bd(), kD), QStringList{QStringLiteral("180101A05")});
    // A group whose students took every active module gets none.
    for (int m : {4, 6}) historia(QStringLiteral("2016-30"), {2016, 30, 1, 12, m, 22}, QStringLiteral("170101A01"));
    EXPECT_TRUE(ModulosSiguientes(bd(), kA).isEmpty());
}

TEST_P(SeguimientoTest, TheWindowReadsAGroupsCandidatesAndStudentsInOneFlight) {
    const qint64 antes = bd().roundTrips();
    const DetalleGrupoInicio d = LeerDetalleGrupo(bd(), kA);
    if (isPg()) {
        EXPECT_EQ(bd().roundTrips() - antes, 1);  // SQLite counts every statement
    }
    EXPECT_EQ(nombres(d.modulos), (QStringList{QStringLiteral("4 CORTE II"), QStringLiteral("6 MAQUILLAJE")}));
    EXPECT_EQ(d.alumnos, (QStringList{QStringLiteral("170101A01"), QStringLiteral("170101A02")}));
}

TEST_P(SeguimientoTest, ASaveLeavesOneRowPerGroupAndSurvivesARebuild) {
    EXPECT_EQ(guardar(kA.id(), 4), QStringLiteral("OK"));
    EXPECT_EQ(guardar(kA.id(), 6), QStringLiteral("OK"));
    EXPECT_EQ(siguientes(), QStringList{QStringLiteral("%1 6").arg(kA.id())});
    EXPECT_EQ(guardar(kA.id(), 4, rol::kCoordinador),
              QStringLiteral("Tu puesto no tiene permiso para asignar módulos a los grupos de inicio; no se grabó nada."));
    EXPECT_EQ(guardar(-5, 4), QStringLiteral("Selecciona el grupo de inicio y el módulo que sigue; no se grabó nada."));
    // Another workstation holds the table: the save fails and the old row stays.
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    otra->begin();
    otra->exec(QStringLiteral("UPDATE INICIO_SIGUIENTE_GRUPO SET SIGUIENTE_GRUPO_ID = SIGUIENTE_GRUPO_ID"));
    shortLockWait(500);
    AbrirConexion();
    EXPECT_EQ(guardar(kA.id(), 4), db::kBusyMessage);
    otra->rollback();
    EXPECT_EQ(siguientes(), QStringList{QStringLiteral("%1 6").arg(kA.id())});
    // The week's history rebuilt (new row numbers): the group keeps its next module.
    bd().exec(QStringLiteral("DELETE FROM PresupuestoBellezaHistorico WHERE semanaAnio = '2017-18'"));
    historia(QStringLiteral("2017-18"), kA, QStringLiteral("170101A02"));
    historia(QStringLiteral("2017-18"), kA, QStringLiteral("170101A01"));
    const db::Recordset r = bd().query(QStringLiteral("SELECT \"Horario\", \"Modulo\", \"Profesor\", \"Alumnos\", \"ModuloSiguiente\" "
                                                        "FROM v_rptgpoInicios_det_conasig WHERE plantel = ? AND semana_aniovigencia = ?"),
                                         {1, QStringLiteral("18-2017")});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("Modulo")), QStringLiteral("CORTE I"));
    EXPECT_EQ(r.toInt(QStringLiteral("Alumnos")), 2);
    EXPECT_EQ(r.text(QStringLiteral("ModuloSiguiente")), QStringLiteral("MAQUILLAJE"));
}

// ------------------------------------------------------------------ window

TEST_P(SeguimientoTest, TheWindowOpensOnTheFirstWeekGroupAndItsModules) {
    frmrptgpoinicios w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Control Integral de Inicios del Plantel"));
    EXPECT_EQ(w.cboinicio->currentText(), QStringLiteral("18-2018"));
    EXPECT_EQ(lista(w.cbogpoini), QStringList{QStringLiteral("L-V 16:00-CORTE II-NORA")});
    EXPECT_EQ(w.grdDetails->rowCount(), 1);
    // The week of 2017: its group, candidates and students.
    w.cboinicio->setCurrentIndex(w.cboinicio->findText(QStringLiteral("18-2017")));
    w.cboinicio_Click();
    EXPECT_EQ(lista(w.cbogpoini), QStringList{QStringLiteral("L-V 8:00-CORTE I-ROSA")});
    EXPECT_EQ(lista(w.cbogpoini_newmod), (QStringList{QStringLiteral("CORTE II"), QStringLiteral("MAQUILLAJE")}));
    ASSERT_EQ(w.grdDetails->rowCount(), 2);
    EXPECT_EQ(w.grdDetails->item(0, 0)->text(), QStringLiteral("170101A01"));
    EXPECT_EQ(w.grdDetails->item(0, 1)->text(), QStringLiteral("0"));

    w.cbogpoini_newmod->setCurrentIndex(1);
    w.Command3->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Registro Grabado.")});
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Registro Satisfactorio"));
    EXPECT_EQ(siguientes(), QStringList{QStringLiteral("%1 6").arg(kA.id())});
    // The saved module is still offered: the candidates rest on modules taken.
    EXPECT_EQ(w.cbogpoini_newmod->count(), 2);

    // "Refrescar Filtro Siguiente" reads the candidates and the students again.
    historia(QStringLiteral("2017-18"), kA, QStringLiteral("170101A07"));
    historia(QStringLiteral("2017-17"), {2017, 17, 1, 14, 4, 24}, QStringLiteral("170101A07"));
    w.Command1->click();
    EXPECT_EQ(lista(w.cbogpoini_newmod), QStringList{QStringLiteral("MAQUILLAJE")});
    EXPECT_EQ(w.grdDetails->rowCount(), 3);

    // A module typed instead of chosen saves nothing.
    ui.script.clear();
    w.cbogpoini_newmod->setEditText(QStringLiteral("CORTE II"));
    w.Command3->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Selecciona el grupo de inicio y el módulo que sigue; no se grabó nada.")});
    // An export of a typed week stops with the export step's message.
    ui.script.clear();
    w.cboinicio->setEditText(QStringLiteral("18"));
    w.Command2->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Sub: ExportXL"));
}

TEST_P(SeguimientoTest, ACampusWithoutStartWeeksShowsEmptyBoxes) {
    sesion().intPlantel = 3;
    frmrptgpoinicios w;
    EXPECT_EQ(w.cboinicio->count(), 0);
    EXPECT_EQ(w.cbogpoini->count(), 0);
    EXPECT_EQ(w.cbogpoini_newmod->count(), 0);
    EXPECT_EQ(w.grdDetails->rowCount(), 0);
    w.Command3->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Selecciona el grupo de inicio y el módulo que sigue; no se grabó nada.")});
    EXPECT_TRUE(siguientes().isEmpty());
}
