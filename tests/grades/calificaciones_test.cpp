// The grade store on both backends: one row per grade whatever writes it
// twice, also at once from two workstations; what it refuses; one student's
// grade and a group's grades as the report-card windows read them.
#include "calificaciones_fixture.h"
#include "grades/captura.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace kelba;
using namespace kelba::grades;

namespace {
RegistroCalificacion registro(const QString& cred, const QString& cali, const QString& clase = kOrdinario) {
    RegistroCalificacion r;
    r.credencial = cred;
    r.horario = 5;
    r.profesor = 11;
    r.inicio = QDate(2012, 11, 5);
    r.fin = QDate(2012, 12, 14);
    // The optional from CalificacionDeTexto is dereferenced unchecked, so callers pass only texts
    // it accepts. Out-of-scale texts such as "10.5" or "11" still parse (105 and 110 tenths),
    // which leaves their refusal to the store and the capture.
    r.calificacion = *CalificacionDeTexto(cali);
    r.clase = clase;
    r.modulo = 7;
    r.estacion = {.usuario = 500, .plantel = 1, .pc = QStringLiteral("CAJA-1"), .ip = QStringLiteral("10.0.0.7")};
    return r;
}
}  // namespace

class AlmacenCalificacionesTest : public test::CalificacionesBase {};
KELBA_DB_TEST_SUITE(AlmacenCalificacionesTest);

TEST_P(AlmacenCalificacionesTest, AGradeIsRecordedOnceInEachOfTheThreeTables) {
    // Each table is filled from empty and counted apart, so the counts of 1 and 4 below hold per
    // table.
    for (const TablaCalificaciones* t :
         {&TablaCalificaciones::computacion(), &TablaCalificaciones::ingles(), &TablaCalificaciones::belleza()}) {
        SCOPED_TRACE(t->tabla.toStdString());
        // The same eight values, 8.3 included: one row, however typed.
        EXPECT_TRUE(GrabarCalificacion(conn(), *t, registro(kAna, QStringLiteral("8.3"))));
        // "8.30" reads as 83 tenths, the same grade as "8.3", so the store reports that nothing
        // new was recorded.
        EXPECT_FALSE(GrabarCalificacion(conn(), *t, registro(kAna, QStringLiteral("8.30"))));
        // The credential is trimmed and put in capitals, and "8.25" rounds half away from zero to
        // 83 tenths, so all eight values match the first row.
        EXPECT_FALSE(GrabarCalificacion(conn(), *t, registro(QStringLiteral(" 120601a01 "), QStringLiteral("8.25"))));
        EXPECT_EQ(filas(*t), 1);
        // The make-up exam, another grade, another period: rows of their own.
        EXPECT_TRUE(GrabarCalificacion(conn(), *t, registro(kAna, QStringLiteral("8.3"), kExtraordinario)));
        EXPECT_TRUE(GrabarCalificacion(conn(), *t, registro(kAna, QStringLiteral("9"))));
        RegistroCalificacion otraFecha = registro(kAna, QStringLiteral("8.3"));
        otraFecha.fin = QDate(2012, 12, 21);
        EXPECT_TRUE(GrabarCalificacion(conn(), *t, otraFecha));
        EXPECT_EQ(filas(*t), 4);
    }
    // Stored as written: trimmed credential in capitals, the grade with one
    // decimal, who and where; the English row keeps the level's number.
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdcred, bdhing, bdping, bdnivi, bdcali, bdclas, bdusua, bdpc, bdip FROM calificaing "
                       "WHERE bdclas = 'EXTRAORDINARIO'"));
    // Only the make-up row of the English table is checked. There the schedule, teacher and module
    // land in bdhing, bdping and bdnivi, and bdnivi keeps 7 as given.
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdcred")), kAna);
    EXPECT_EQ(r.toInt(QStringLiteral("bdhing")), 5);
    EXPECT_EQ(r.toInt(QStringLiteral("bdping")), 11);
    EXPECT_EQ(r.toInt(QStringLiteral("bdnivi")), 7);
    // Read through CalificacionDeValor because the driver may hand back a REAL, an INTEGER or
    // numeric text for the same column.
    EXPECT_EQ(CalificacionDeValor(r.field(QStringLiteral("bdcali")))->texto(), QStringLiteral("8.3"));
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 500);
    EXPECT_EQ(r.text(QStringLiteral("bdpc")), QStringLiteral("CAJA-1"));
    EXPECT_EQ(r.text(QStringLiteral("bdip")), QStringLiteral("10.0.0.7"));
}

TEST_P(AlmacenCalificacionesTest, RefusesWhatNoGradeRowMayHoldAndWritesNothing) {
    // Returns the message of CalificacionRechazada, or an empty text when GrabarCalificacion
    // returns normally. Any other exception escapes and fails the test.
    const auto rechazo = [this](const RegistroCalificacion& r) -> QString {
        try {
            GrabarCalificacion(conn(), TablaCalificaciones::computacion(), r);
        } catch (const CalificacionRechazada& e) {
            return e.texto();
        }
        return {};
    };
    // 105 tenths is above the 0 to 100 scale. Only this refusal is checked against its exact
    // message; the other four are only checked for some message.
    EXPECT_EQ(rechazo(registro(kAna, QStringLiteral("10.5"))), kRangoCalificacion);
    EXPECT_FALSE(rechazo(registro(QString(), QStringLiteral("8"))).isEmpty());
    EXPECT_FALSE(rechazo(registro(QStringLiteral("1206010A001"), QStringLiteral("8"))).isEmpty());
    EXPECT_FALSE(rechazo(registro(kAna, QStringLiteral("8"), QStringLiteral("EXTRAORDINARIO 2"))).isEmpty());
    RegistroCalificacion sinFecha = registro(kAna, QStringLiteral("8"));
    sinFecha.inicio = QDate();
    EXPECT_FALSE(rechazo(sinFecha).isEmpty());
    // None of the five refused records left a row behind.
    EXPECT_EQ(filas(TablaCalificaciones::computacion()), 0);
    // The schema holds the scale too, whoever writes.
    EXPECT_THROW(calificacion(TablaCalificaciones::computacion(), kAna, 11, 5, 7, QDate(2012, 1, 2), QDate(2012, 2, 3),
                              QStringLiteral("10.5")),
                 db::DbError);
    EXPECT_THROW(calificacion(TablaCalificaciones::belleza(), kAna, 11, 5, 7, QDate(2012, 1, 2), QDate(2012, 2, 3),
                              QStringLiteral("-0.5")),
                 db::DbError);
}

TEST_P(AlmacenCalificacionesTest, TwoWorkstationsSavingOneGradeAtOnceLeaveOneRow) {
    // Workstation A has written the grade and not committed yet; workstation
    // B saves the same grade meanwhile and waits for A.
    const std::unique_ptr<db::Connection> a = openAnother();
    // A's insert stays uncommitted inside this transaction, so the row exists for A but not yet
    // for other connections.
    a->begin();
    ASSERT_TRUE(GrabarCalificacion(*a, TablaCalificaciones::computacion(), registro(kAna, QStringLiteral("8.3"))));
    // Set only after B's connection opens, so the wait below starts timing once B is ready to
    // save.
    std::atomic<bool> empezo{false};
    std::optional<ResultadoCaptura> deB;
    std::string error;
    const db::ConnectionSettings s = settings();
    std::thread b([&] {
        db::Connection c;
        if (!c.open(s)) {
            error = "no abre";
            return;
        }
        empezo = true;
        try {
            deB = GuardarCalificacionIndividual(c, Programa::Computacion, registro(kAna, QStringLiteral("8.3")));
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    while (!empezo) std::this_thread::yield();
    // The pause gives B time to reach its save and meet A's pending row before A commits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    a->commit();
    b.join();
    // Exceptions cannot cross out of the thread, so B reports them through this string; an empty
    // string means B opened and saved without throwing.
    ASSERT_EQ(error, std::string());
    ASSERT_TRUE(deB);
    // Once A's row is committed, B's identical grade is not recorded, and the table holds one row
    // rather than two.
    EXPECT_FALSE(deB->grabada);
    EXPECT_EQ(filas(TablaCalificaciones::computacion()), 1);
}

TEST_P(AlmacenCalificacionesTest, TheCaptureSaveReadsItsSignersAndRecordsInOneFlight) {
    // An English grade names a level of the English catalogue.
    const auto registro = [](const QString& cred, const QString& cali) {
        // The lambda shadows the helper, so the global qualifier reaches the anonymous-namespace
        // registro. Its module is then set to level 3 from the niving catalogue.
        RegistroCalificacion r = ::registro(cred, cali);
        r.modulo = kNivel;
        return r;
    };
    // The round-trip count is compared only on PostgreSQL. There one trip carries the director,
    // the teacher's title and the insert together.
    const qint64 antes = conn().roundTrips();
    const ResultadoCaptura r =
        GuardarCalificacionIndividual(conn(), Programa::Ingles, registro(kLuis, QStringLiteral("9.5")));
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    EXPECT_TRUE(r.grabada);
    // Employee 20 is the campus 1 row with position 2 and status 1. Titles come back untrimmed,
    // blanks included.
    EXPECT_EQ(r.director.nombre, QStringLiteral("LAURA MENDEZ"));
    EXPECT_EQ(r.director.titulo, QStringLiteral(" Lic. "));  // as stored
    EXPECT_EQ(r.tituloProfesor, QStringLiteral(" Ing. "));
    EXPECT_EQ(filas(TablaCalificaciones::ingles()), 1);
    // A successful save leaves no transaction open.
    EXPECT_FALSE(conn().inTransaction());
    // A campus without an active director signs with blanks.
    RegistroCalificacion enOtroPlantel = registro(kLuis, QStringLiteral("9.5"));
    // Campus 3 has no staff rows, so the director fields come back empty. The eight grade values
    // repeat the first save, so nothing new is recorded either.
    enOtroPlantel.estacion.plantel = 3;
    const ResultadoCaptura sin = GuardarCalificacionIndividual(conn(), Programa::Ingles, enOtroPlantel);
    EXPECT_FALSE(sin.grabada);
    EXPECT_TRUE(sin.director.nombre.isEmpty());
    EXPECT_TRUE(sin.director.titulo.isEmpty());
    // A refused grade reads nothing and opens no transaction.
    EXPECT_THROW(GuardarCalificacionIndividual(conn(), Programa::Ingles, registro(kLuis, QStringLiteral("11"))),
                 CalificacionRechazada);
    EXPECT_FALSE(conn().inTransaction());
    // A level the catalogue does not hold writes nothing, in the same one flight.
    RegistroCalificacion otro = registro(kLuis, QStringLiteral("8"));
    // Module 7 is not a level in niving, whose numbers are 3 and 4. On PostgreSQL the check costs
    // the same single trip, and the row count stays at 1.
    otro.modulo = 7;
    const qint64 antesOtro = conn().roundTrips();
    EXPECT_THROW(GuardarCalificacionIndividual(conn(), Programa::Ingles, otro), CatalogoCambiado);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antesOtro, 1);
    }
    EXPECT_EQ(filas(TablaCalificaciones::ingles()), 1);
    EXPECT_FALSE(conn().inTransaction());
}

// The capture refuses what the grade row cannot hold and a credential of no
// student, naming it, the same on both backends; nothing is stored for nobody.
TEST_P(AlmacenCalificacionesTest, TheCaptureRefusesNulsLongTextsAndACredentialOfNoStudent) {
    // Each case changes one field of an otherwise valid record and names the exact message
    // expected. The last case shows the credential named in capitals.
    const struct {
        const char* que;
        std::function<void(RegistroCalificacion&)> cambia;
        QString mensaje;
    } casos[] = {
        {"a NUL in the credential", [](RegistroCalificacion& r) { r.credencial = QStringLiteral("120601A") + QChar(0); },
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a NUL in the class", [](RegistroCalificacion& r) { r.clase = QStringLiteral("ORDI") + QChar(0) + QStringLiteral("NARIO"); },
         QStringLiteral("Clase de examen: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        {"a workstation of 10000", [](RegistroCalificacion& r) { r.estacion.pc = QString(10000, QLatin1Char('P')); },
         QStringLiteral("Equipo: admite a lo más 100 caracteres y tiene 10000. No se grabó nada.")},
        {"an address of 51", [](RegistroCalificacion& r) { r.estacion.ip = QString(51, QLatin1Char('1')); },
         QStringLiteral("Dirección IP: admite a lo más 50 caracteres y tiene 51. No se grabó nada.")},
        {"a credential of no student", [](RegistroCalificacion& r) { r.credencial = QStringLiteral("999999z99"); },
         QStringLiteral("La credencial 999999Z99 no es de ningún alumno; no se grabó la calificación.")},
    };
    for (const auto& k : casos) {
        RegistroCalificacion r = registro(kAna, QStringLiteral("9"));
        k.cambia(r);
        try {
            GuardarCalificacionIndividual(conn(), Programa::Computacion, r);
            // Reached only when the capture returned without refusing.
            ADD_FAILURE() << k.que << ": recorded";
        } catch (const CalificacionRechazada& e) {
            EXPECT_EQ(e.texto(), k.mensaje) << k.que;
        }
        // Every refusal, including the unknown credential, leaves no transaction open.
        EXPECT_FALSE(conn().inTransaction()) << k.que;
    }
    EXPECT_EQ(filas(TablaCalificaciones::computacion()), 0);
    // Whoever writes through the store, a grade for nobody is never stored.
    EXPECT_THROW(GrabarCalificacion(conn(), TablaCalificaciones::ingles(), registro(QStringLiteral("999999Z99"),
                                                                                   QStringLiteral("9"))),
                 db::DbError);
    EXPECT_EQ(filas(TablaCalificaciones::ingles()), 0);
}

TEST_P(AlmacenCalificacionesTest, OneStudentsGradeIsTheLatestPeriodMakeUpFirst) {
    // Fixes teacher 11, schedule 5 and module 7, so rows of the namesake teacher 14 or of module
    // 12 never match.
    const auto buscar = [this](const QString& cred) {
        return BuscarCalificacionAlumno(conn(), TablaCalificaciones::computacion(), cred, kProfesorCompu, kHorario,
                                        kModulo);
    };
    // With no rows the search gives an empty optional, not a blank result.
    EXPECT_FALSE(buscar(kAna));
    compu(kAna, QStringLiteral("6.0"), QDate(2012, 9, 3), QDate(2012, 10, 26));
    compu(kAna, QStringLiteral("5.0"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    compu(kAna, QStringLiteral("8.5"), QDate(2012, 11, 5), QDate(2012, 12, 14), kExtraordinario);
    compu(kAna, QStringLiteral("9.0"), QDate(2012, 11, 12), QDate(2012, 12, 14), kOrdinario);
    // Another teacher's, schedule's or module's grade is not this one.
    calificacion(TablaCalificaciones::computacion(), kAna, kHomonimo, kHorario, kModulo, QDate(2013, 1, 7),
                 QDate(2013, 1, 25), QStringLiteral("1.0"));
    calificacion(TablaCalificaciones::computacion(), kAna, kProfesorCompu, kHorario, 12, QDate(2013, 1, 7),
                 QDate(2013, 1, 25), QStringLiteral("2.0"));
    // Same end: the later start; then, same period, the make-up exam.
    std::optional<CalificacionAlumno> a = buscar(QStringLiteral(" 120601a01"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->calificacion->texto(), QStringLiteral("9.0"));
    EXPECT_EQ(a->alumno, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(a->carrera, QStringLiteral("COMPUTACION ADMINISTRATIVA"));
    // With the later start gone, two rows share one period, and the make-up 8.5 is chosen over the
    // ordinary 5.0.
    conn().exec(QStringLiteral("DELETE FROM califica WHERE bdfini = ?"), {QDate(2012, 11, 12)});
    a = buscar(kAna);
    EXPECT_EQ(a->calificacion->texto(), QStringLiteral("8.5"));
    EXPECT_EQ(a->clase, kExtraordinario);
    // No academia row: no career; no alumnos row: no name.
    compu(kSinFicha, QStringLiteral("7"));
    a = buscar(kSinFicha);
    EXPECT_EQ(a->alumno, QStringLiteral("GOMEZ RIOS EVA"));
    EXPECT_TRUE(a->carrera.isEmpty());
    // A grade row for a credential with no alumnos row is still found, with empty name and career.
    compu(QStringLiteral("999999Z99"), QStringLiteral("7"));
    a = buscar(QStringLiteral("999999Z99"));
    EXPECT_TRUE(a->alumno.isEmpty());
    EXPECT_TRUE(a->carrera.isEmpty());
}

TEST_P(AlmacenCalificacionesTest, AGroupsGradesInOneRoundTripByCredential) {
    compu(kLuis, QStringLiteral("7.5"));
    compu(kAna, QStringLiteral("9"), QDate(2012, 11, 5));
    // A null grade still makes a row in the group, shown as an empty optional.
    compu(kSinFicha, QVariant(), QDate(2012, 11, 5));
    compu(kAna, QStringLiteral("6"), QDate(2012, 9, 3), QDate(2012, 10, 26));
    // Schedule 6 is not the listed schedule, so this row stays out of the group.
    calificacion(TablaCalificaciones::computacion(), kAna, kProfesorCompu, 6, kModulo, QDate(2012, 11, 5),
                 QDate(2012, 12, 14), QStringLiteral("1"));
    const qint64 antes = conn().roundTrips();
    // A 31 December filter lists every start date; on PostgreSQL the rows and the teacher's title
    // take one trip.
    GrupoCalificaciones g = ListarGrupo(conn(), TablaCalificaciones::computacion(), kProfesorCompu, kHorario, kModulo,
                                        FiltroInicio(QDate(2012, 12, 31)));
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    // Four rows ordered by credential, then start date: Ana's September and November rows, then
    // Luis, then the student without an academia row.
    ASSERT_EQ(g.filas.size(), 4);
    EXPECT_EQ(g.tituloProfesor, QStringLiteral(" Ing. "));
    EXPECT_EQ(g.filas[0].credencial, kAna);
    EXPECT_EQ(g.filas[0].inicio, QDate(2012, 9, 3));
    EXPECT_EQ(g.filas[1].calificacion->texto(), QStringLiteral("9.0"));
    EXPECT_EQ(g.filas[1].carrera, QStringLiteral("COMPUTACION ADMINISTRATIVA"));
    EXPECT_EQ(g.filas[2].alumno, QStringLiteral("PEREZ LARA LUIS"));
    EXPECT_EQ(g.filas[2].carrera, QStringLiteral("INGLES EJECUTIVO"));
    EXPECT_EQ(g.filas[3].credencial, kSinFicha);
    EXPECT_FALSE(g.filas[3].calificacion);
    EXPECT_TRUE(g.filas[3].carrera.isEmpty());
    // The end date comes back even when the grade is null.
    EXPECT_EQ(g.filas[3].fin, QDate(2012, 12, 14));
    // Another day than 31 December lists that start date only.
    g = ListarGrupo(conn(), TablaCalificaciones::computacion(), kProfesorCompu, kHorario, kModulo,
                    FiltroInicio(QDate(2012, 9, 3)));
    // Filtering on 3 September keeps only Ana's earlier period, graded 6.0.
    ASSERT_EQ(g.filas.size(), 1);
    EXPECT_EQ(g.filas[0].calificacion->texto(), QStringLiteral("6.0"));
    EXPECT_TRUE(ListarGrupo(conn(), TablaCalificaciones::computacion(), kProfesorCompu, kHorario, kModulo,
                            FiltroInicio(QDate(2012, 9, 4)))
                    .filas.isEmpty());
    // Any 31 December, even 1999, gives no filter. Other days come back as the date itself.
    EXPECT_FALSE(FiltroInicio(QDate(1999, 12, 31)));
    EXPECT_EQ(FiltroInicio(QDate(2012, 12, 30)), QDate(2012, 12, 30));
}

// Paternal surname, maternal surname, then given names. Each part is trimmed, empty parts are
// dropped and single blanks join the rest, so three empty parts give an empty name.
TEST(NombreGrado, SurnamesFirstWithSingleBlanks) {
    EXPECT_EQ(NombreGrado(QStringLiteral("RUIZ"), QStringLiteral("SOTO"), QStringLiteral("ANA")),
              QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(NombreGrado(QStringLiteral("LOPEZ "), QString(), QStringLiteral(" MARIA FERNANDA")),
              QStringLiteral("LOPEZ MARIA FERNANDA"));
    EXPECT_TRUE(NombreGrado(QString(), QString(), QString()).isEmpty());
}
