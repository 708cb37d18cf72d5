// The views that print a group's teacher name the teacher of none "NO
// ASIGNADO", never the staff's row that bears his number (employee 1, here
// the administrator, as in the demo): on a new database, and on one whose
// views read the staff's row, upgraded in place with every other value of
// every row kept.
#include "server/estatus_alumno.h"
#include "server/schema.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"

using namespace kelba;

namespace {

// The last step of each part before its views named the teacher of none.
const QList<QPair<QString, int>> kAntesDelProfesor{{QStringLiteral("cuts"), 4},
                                        {QStringLiteral("groups"), 3},
                                        {QStringLiteral("grades"), 2},
                                        {QStringLiteral("consoles"), 3}};

const QString kEmpleadoUno = QStringLiteral("ADMINISTRADOR DEMO");
const QString kProfesoraBelleza = QStringLiteral("PATRICIA NUÑEZ ORTEGA");
const QString kProfesorComputacion = QStringLiteral("ROBERTO DIAZ PEÑA");

// Each view that prints a teacher, with the teacher the group that has one
// shows in it.
const struct {
    const char* vista;
    const QString& conProfesor;
} kVistasConProfesor[] = {
    {"V_LOADHMP", kProfesoraBelleza},
    {"v_rptgpoInicios_det", kProfesoraBelleza},
    {"v_rptgpoInicios_det_conasig", kProfesoraBelleza},
    {"v_rptgpoInicios_xls_opc1", kProfesoraBelleza},
    {"vPresupuestoBellezaHistorico", kProfesoraBelleza},
    {"v_listanegracalificaciones", kProfesoraBelleza},
    {"v_CobrosMensualesBelleza", kProfesoraBelleza},
    {"v_rptCompIngreso", kProfesorComputacion},
};

}  // namespace

class EsquemaProfesorTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }

    // Employee 1 a person, a beauty and a computing teacher; of each
    // programme, a student in a group without a teacher (1) and one in a
    // group with one, each paying a week; the beauty students in the budget
    // history's week, which ended ungraded.
    void escuela() {
        const auto col = [](const char* n, const QVariant& v) { return qMakePair(QString::fromLatin1(n), v); };
        test::plantelConRecibo(conn(), 1);
        for (const auto& [no, nombre, puesto] : {std::tuple{1, kEmpleadoUno, 900}, std::tuple{11, kProfesorComputacion, 7},
                                                 std::tuple{13, kProfesoraBelleza, 15}})
            test::insertar(conn(), QStringLiteral("personal"),
                           {col("bdno", no), col("bdnomb", nombre), col("bdpues", puesto), col("bdplan", 1)});
        test::insertar(conn(), QStringLiteral("carreras"), {col("bdno", 1), col("bdcarr", QStringLiteral("COMPUTACION")), col("bdtipo", 0)});
        test::insertar(conn(), QStringLiteral("carreras"), {col("bdno", 30), col("bdcarr", QStringLiteral("ESTILISMO")), col("bdtipo", 1)});
        test::insertar(conn(), QStringLiteral("horarios"), {col("bdno", 2), col("bdhora", QStringLiteral("08:00 A 10:00 LV"))});
        test::insertar(conn(), QStringLiteral("Modulos2"), {col("bdNo", 3), col("bdModulo", QStringLiteral("CORTE"))});
        test::insertar(conn(), QStringLiteral("modulos"), {col("bdno", 5), col("bdmodu", QStringLiteral("WINDOWS"))});
        test::insertar(conn(), QStringLiteral("TmpSelectoraCorte"),
                       {col("Idx", QStringLiteral("K")), col("plantelId", 1), col("FechaInicio", QDate(2025, 3, 1)),
                        col("FechaFinal", QDate(2025, 3, 31))});
        test::insertar(conn(), QStringLiteral("PresupuestoBellezaHistoricoSemanas"),
                       {col("semanaAnio", QStringLiteral("2025-10")), col("anio", 2025), col("semana", 10),
                        col("FechaInicial", QDate(2025, 3, 3)), col("FechaFinal", QDate(2025, 3, 9))});
        for (const auto& [cred, profesor] : {std::pair{"250101B01", 1}, std::pair{"250101B02", 13}}) {
            test::alumno(conn(), {.cred = QString::fromLatin1(cred),
                                  .academia = {col("bdcarr", 30), col("bdCarrBeza", 30), col("bdHBeza", 2), col("bdModBeza", 3),
                                               col("bdProfBeza", profesor), col("bdStatBeza", 2)}});
            test::insertar(conn(), QStringLiteral("PresupuestoBellezaHistorico"),
                           {col("semanaAnio", QStringLiteral("2025-10")), col("Plantel", 1), col("bdHBeza", 2),
                            col("bdModBeza", 3), col("bdProfBeza", profesor), col("bdcred", QString::fromLatin1(cred))});
        }
        for (const auto& [cred, profesor] : {std::pair{"250101C01", 1}, std::pair{"250101C02", 11}})
            test::alumno(conn(), {.cred = QString::fromLatin1(cred),
                                  .academia = {col("bdcarr", 1), col("bdhcom", 2), col("bdmodu", 5), col("bdpcom", profesor),
                                               col("bdscom", 2)}});
        for (const char* cred : {"250101B01", "250101B02", "250101C01", "250101C02"})
            test::cobro(conn(), {.cred = QString::fromLatin1(cred), .anio = 2025, .semana = 10, .importe = Money::pesos(450),
                                 .fecha = QDate(2025, 3, 4)});
    }

    // A view's rows, in an order of their own.
    QStringList filas(const char* vista) {
        QStringList f = test::filasDeVista(conn(), QString::fromLatin1(vista), QStringLiteral("1"));
        f.sort();
        return f;
    }
};
KELBA_DB_TEST_SUITE(EsquemaProfesorTest);

TEST_P(EsquemaProfesorTest, ANewDatabasesViewsNameTheTeacherOfNoneAsThePapersDo) {
    server::ensureSchema(conn());
    escuela();
    for (const auto& v : kVistasConProfesor) {
        SCOPED_TRACE(v.vista);
        const QString todo = filas(v.vista).join(QLatin1Char('\n'));
        EXPECT_TRUE(todo.contains(server::kSinProfesor)) << todo.toStdString();
        EXPECT_TRUE(todo.contains(v.conProfesor)) << todo.toStdString();
        EXPECT_FALSE(todo.contains(kEmpleadoUno)) << todo.toStdString();
    }
    // The console's group of no teacher, by its numbers.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT IDTEXT FROM V_LOADHMP WHERE ID = '2-3-1'")).toString(),
              QStringLiteral("08:00 A 10:00 LV - CORTE - NO ASIGNADO"));
}

// The views as the older steps made them printed employee 1's name for the
// group without a teacher; made again, they print "NO ASIGNADO" there and
// keep every other value of every row.
TEST_P(EsquemaProfesorTest, AnUpgradedDatabasesViewsNameTheTeacherOfNoneAndKeepTheRest) {
    server::ensureSchema(conn(), test::partesHasta(kAntesDelProfesor));
    escuela();
    QHash<QString, QStringList> viejas;
    for (const auto& v : kVistasConProfesor) {
        viejas.insert(QString::fromLatin1(v.vista), filas(v.vista));
        EXPECT_TRUE(viejas.value(QString::fromLatin1(v.vista)).join(QLatin1Char('\n')).contains(kEmpleadoUno)) << v.vista;
    }

    server::ensureSchema(conn());
    for (const auto& [parte, version] : kAntesDelProfesor) EXPECT_EQ(server::schemaVersion(conn(), parte), version + 1) << parte.toStdString();
    for (const auto& v : kVistasConProfesor) {
        SCOPED_TRACE(v.vista);
        QStringList esperadas = viejas.value(QString::fromLatin1(v.vista)).replaceInStrings(kEmpleadoUno, server::kSinProfesor);
        esperadas.sort();
        EXPECT_EQ(filas(v.vista), esperadas);
    }
}
