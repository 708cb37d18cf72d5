// The store of the student's academic row (`academia`) on both backends:
// the new student's row read back whole, each write with its columns, its
// named statuses and its guard, the weekly pass's writes in groups within the
// bound-value limits, and the writes riding the caller's flight.
#include "platform/db/db.h"
#include "students/academia.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <functional>

using namespace kelba;
using namespace kelba::students;

namespace {

const QString kCred = QStringLiteral("250101A01");
// The date the cases pass as the write's date: for withdrawals and drops it is the bdfbaj expected
// afterwards, for graduations the bdfegr, and for re-enrolment the bdfrsi.
const QDate kDia(2025, 3, 12);
// Passed to the re-enrolment as the value the case then expects in bdfrin, next to kDia in bdfrsi.
const QDate kLunes(2025, 3, 10);

// Turns an amount literal into Money through Money::parse; every amount the cases write or pass to
// a builder comes from here.
Money pesos(const char* texto) { return *Money::parse(QString::fromLatin1(texto)); }

// Every programme of a row at one status.
test::Columnas estatuses(int scom, int sing, int beza, int chef) {
    // Maps the four programme status columns in the order computing, English, beauty, fourth. The
    // cases read 2 as active (activos uses estatus::Alta, and re-enrolment makes every programme
    // 2), 5 as suspended, 7 as graduated and 4 as dropped. For example, estatuses(7, 7, 7, 2) is a
    // graduate in three programmes who is still active in the fourth.
    return {{QStringLiteral("bdscom"), scom},
            {QStringLiteral("bdsing"), sing},
            {QStringLiteral("bdStatBeza"), beza},
            {QStringLiteral("bdStatChef"), chef}};
}
// Takes a by value, so the caller's list is left unchanged. Returns b's columns added onto a copy
// of a, which lets one expectation combine the statuses with the columns a write adds.
test::Columnas mas(test::Columnas a, const test::Columnas& b) {
    a += b;
    return a;
}

}  // namespace

// Runs each test once per database backend (TEST_P). It adds a check that reads back only the
// columns a case names.
class AcademiaDb : public test::DbTest {
protected:
    // Each expected column of kCred's row: a date, a number, Null, or a text
    // (an amount column's text is compared as an amount).
    void revisar(const test::Columnas& esperado, const std::string& caso) {
        // The select list is built from the expected column names. Columns a case does not name
        // are not read and not checked.
        QStringList columnas;
        for (const auto& [c, v] : esperado) columnas << c;
        // With nothing expected there is no query at all, since an empty select list would not be
        // valid SQL.
        if (columnas.isEmpty()) return;
        // The column names go into the SQL text, while the credential is bound as a parameter.
        db::Recordset r = conn().query(
            QStringLiteral("SELECT %1 FROM academia WHERE bdcred = ?").arg(columnas.join(QStringLiteral(", "))), {kCred});
        // An ASSERT inside this helper returns from the helper only. A missing row therefore fails
        // the current case, and the calling loop still goes on to the next case.
        ASSERT_EQ(r.recordCount(), 1) << caso;
        r.moveFirst();
        // Amount columns are compared as Money, not as text. That is why "480.00" matches the 480
        // that SentenciaColegiatura writes, whatever text each backend stores.
        static const QStringList importes{QStringLiteral("bdcole"), QStringLiteral("bdcolevac"),
                                          QStringLiteral("bdInscrip"), QStringLiteral("bdRegistro")};
        // The order of the checks decides the comparison: Null first, then a QDate, then a name in
        // importes (even when the value is text), then other text, and anything left is compared
        // as an integer through toLongLong.
        for (const auto& [c, v] : esperado) {
            const std::string donde = caso + ", " + c.toStdString();
            // The caso string and the column name are attached to every failure, so a failing
            // check names both.
            if (v.isNull())
                EXPECT_TRUE(r.isNull(c)) << donde;
            else if (v.typeId() == QMetaType::QDate)
                EXPECT_EQ(r.date(c), v.toDate()) << donde;
            else if (importes.contains(c))
                EXPECT_EQ(r.money(c), *Money::parse(v.toString())) << donde;
            else if (v.typeId() == QMetaType::QString)
                EXPECT_EQ(r.text(c), v.toString()) << donde;
            else
                EXPECT_EQ(r.toInt(c), v.toLongLong()) << donde;
        }
    }
};
KELBA_DB_TEST_SUITE(AcademiaDb);

// The new student's row, written by the store's insert, reads back whole
// through its mapper; a Null column reads as nothing.
TEST_P(AcademiaDb, TheNewStudentsRowReadsBackWhole) {
    FilaAcademia f;
    f.credencial = kCred;
    // Campus, career and the four groups each get different numbers, so a mapper that swapped two
    // columns could not still pass.
    f.plantel = 3;
    f.carrera = 30;
    f.carreraBelleza = 30;
    f.computacion = {2, 3, 4, estatus::Alta};
    f.ingles = {5, 6, 7, estatus::Alta};
    f.belleza = {8, 9, 10, estatus::Alta};
    // The fourth programme is suspended while the other three are active, so the loop's status
    // check also catches swapped status columns.
    f.cuarto = {11, 12, 13, estatus::Suspendido};
    f.asesor = QStringLiteral("MARTA ASESORA");
    f.gerente = QStringLiteral("LUIS GERENTE");
    f.coordinador = QStringLiteral("EVA COORDINADORA");
    f.fechaAlta = QDate(2025, 3, 17);
    f.fechaInscripcion = QDate(2025, 3, 11);
    f.fechaSistema = kDia;
    f.colegiatura = pesos("450.50");
    f.colegiaturaVacaciones = pesos("300");
    f.horarioVacaciones = QStringLiteral("LV");
    f.inscripcion = pesos("200");
    // The builder only returns SQL and parameters. It runs here, and exactly one inserted row is
    // expected.
    const db::Statement s = SentenciaInsertarAcademia(f);
    EXPECT_EQ(conn().exec(s.sql, s.params), 1);

    db::Recordset r = conn().query(QStringLiteral("SELECT * FROM academia WHERE bdcred = ?"), {kCred});
    ASSERT_EQ(r.recordCount(), 1);
    r.moveFirst();
    // FilaAcademiaDe reads the current row, which is why moveFirst comes before it.
    const FilaAcademia l = FilaAcademiaDe(r);
    EXPECT_EQ(l.credencial, kCred);
    EXPECT_EQ(l.plantel, 3);
    EXPECT_EQ(l.carrera, 30);
    EXPECT_EQ(l.carreraBelleza, 30);
    // carreraCuarto was never set on f; after the round trip it still reads as empty.
    EXPECT_FALSE(l.carreraCuarto);
    for (Programa p : {Programa::Computacion, Programa::Ingles, Programa::Belleza, Programa::Cuarto}) {
        // ColumnasDe gives each programme's column names, which label a failure with the column
        // that differed.
        EXPECT_EQ(l.grupo(p).modulo, f.grupo(p).modulo) << ColumnasDe(p).modulo.toStdString();
        EXPECT_EQ(l.grupo(p).horario, f.grupo(p).horario) << ColumnasDe(p).horario.toStdString();
        EXPECT_EQ(l.grupo(p).profesor, f.grupo(p).profesor) << ColumnasDe(p).profesor.toStdString();
        EXPECT_EQ(l.grupo(p).estatus, f.grupo(p).estatus) << ColumnasDe(p).estatus.toStdString();
    }
    EXPECT_EQ(l.asesor, f.asesor);
    EXPECT_EQ(l.gerente, f.gerente);
    EXPECT_EQ(l.coordinador, f.coordinador);
    EXPECT_EQ(l.fechaAlta, f.fechaAlta);
    EXPECT_EQ(l.fechaInscripcion, f.fechaInscripcion);
    EXPECT_EQ(l.fechaSistema, f.fechaSistema);
    EXPECT_EQ(l.colegiatura, f.colegiatura);
    EXPECT_EQ(l.colegiaturaVacaciones, f.colegiaturaVacaciones);
    EXPECT_EQ(l.horarioVacaciones, QStringLiteral("LV"));
    EXPECT_EQ(l.inscripcion, f.inscripcion);
    // registro, fechaBaja, tipoBaja and usuarioEgreso were not set on f and come back empty,
    // showing that Null columns read as nothing.
    EXPECT_FALSE(l.registro);
    EXPECT_FALSE(l.fechaBaja.isValid());
    EXPECT_FALSE(l.tipoBaja);
    EXPECT_FALSE(l.usuarioEgreso);

    // A read of a few columns leaves the others at their defaults.
    db::Recordset pocas = conn().query(QStringLiteral("SELECT bdcred, bdscom FROM academia WHERE bdcred = ?"), {kCred});
    pocas.moveFirst();
    // Only bdcred and bdscom are selected, so only the computing status comes back. Module,
    // tuition and campus keep their defaults, with campus at 0.
    const FilaAcademia p = FilaAcademiaDe(pocas);
    EXPECT_EQ(p.computacion.estatus, estatus::Alta);
    EXPECT_FALSE(p.computacion.modulo);
    EXPECT_FALSE(p.colegiatura);
    EXPECT_EQ(p.plantel, 0);
}

// Each write of the store: the row before it (campus 1), the rows it writes
// and the row after. A guard that does not hold writes nothing.
TEST_P(AcademiaDb, EachWriteWritesItsColumnsUnderItsGuard) {
    using S = QList<db::Statement>;
    const test::Columnas activos = estatuses(estatus::Alta, estatus::Alta, estatus::Alta, estatus::Alta);
    // The seeded computing group: teacher 4, module 2, schedule 3. The group-move cases compare
    // against these values.
    const test::Columnas grupoComputacion{{QStringLiteral("bdpcom"), 4}, {QStringLiteral("bdmodu"), 2},
                                          {QStringLiteral("bdhcom"), 3}};
    const test::Columnas grupoBelleza{{QStringLiteral("bdCarrBeza"), 30}, {QStringLiteral("bdModBeza"), 2},
                                      {QStringLiteral("bdHBeza"), 3}, {QStringLiteral("bdProfBeza"), 4}};
    // A null QVariant, which sends revisar to its isNull check. It proves that a column was left
    // Null.
    const QVariant nulo;
    // antes seeds the row, and sentencias builds the statements only when the case runs. escritas
    // is the total of affected rows across all of a case's statements. despues lists the only
    // columns checked afterwards.
    const struct {
        const char* caso;
        test::Columnas antes;
        std::function<S()> sentencias;
        int escritas;
        test::Columnas despues;
    } casos[] = {
        {"justified weeks make computing and English active", estatuses(4, 4, 4, 4),
         [] { return S{SentenciaAltaComputacionEIngles(kCred)}; }, 1, estatuses(2, 2, 4, 4)},
        {"the repeated charge's tuition", {}, [] { return S{SentenciaColegiatura(kCred, pesos("480"))}; }, 1,
         {{QStringLiteral("bdcole"), QStringLiteral("480.00")}}},
        {"a re-enrolment makes every programme active", estatuses(4, 4, 4, 4),
         [] { return S{SentenciaReingreso(kCred, pesos("500"), kLunes, kDia, std::nullopt)}; }, 1,
         mas(estatuses(2, 2, 2, 2), {{QStringLiteral("bdcole"), QStringLiteral("500")},
                                     {QStringLiteral("bdcolevac"), QStringLiteral("500")},
                                     {QStringLiteral("bdfrin"), kLunes},
                                     {QStringLiteral("bdfrsi"), kDia}})},
        {"a re-enrolment held to another campus writes nothing", estatuses(4, 4, 4, 4),
         [] { return S{SentenciaReingreso(kCred, pesos("500"), kLunes, kDia, 2)}; }, 0, estatuses(4, 4, 4, 4)},
        {"a withdrawal as a promotion's beneficiary", activos,
         [] { return S{SentenciaBajaVoluntaria(kCred, 1, estatus::BajaBeneficiarioPromocion, 27, kDia)}; }, 1,
         mas(estatuses(3, 3, 3, 3),
             {{QStringLiteral("bdbajv"), 1}, {QStringLiteral("bdbusr"), 27}, {QStringLiteral("bdfbaj"), kDia}})},
        {"no withdrawal of a graduate", estatuses(7, 2, 2, 2),
         [] { return S{SentenciaBajaVoluntaria(kCred, 1, estatus::BajaDefinitiva, 27, kDia)}; }, 0,
         mas(estatuses(7, 2, 2, 2), {{QStringLiteral("bdbajv"), nulo}})},
        {"no withdrawal of one dropped in English", estatuses(2, 4, 2, 2),
         [] { return S{SentenciaBajaVoluntaria(kCred, 1, estatus::BajaDefinitiva, 27, kDia)}; }, 0, estatuses(2, 4, 2, 2)},
        {"no withdrawal at another campus", activos,
         [] { return S{SentenciaBajaVoluntaria(kCred, 2, estatus::BajaDefinitiva, 27, kDia)}; }, 0, activos},
        {"a graduation leaves the fourth programme", activos, [] { return S{SentenciaEgreso(kCred, 27, kDia)}; }, 1,
         mas(estatuses(7, 7, 7, 2), {{QStringLiteral("bdeusr"), 27}, {QStringLiteral("bdfegr"), kDia}})},
        {"no graduation of one dropped in computing and English", estatuses(4, 4, 2, 2),
         [] { return S{SentenciaEgreso(kCred, 27, kDia)}; }, 0, estatuses(4, 4, 2, 2)},
        {"no graduation of a graduate", estatuses(7, 7, 2, 2), [] { return S{SentenciaEgreso(kCred, 27, kDia)}; }, 0,
         mas(estatuses(7, 7, 2, 2), {{QStringLiteral("bdfegr"), nulo}})},
        {"a graduation of one dropped in computing alone", estatuses(4, 2, 2, 2),
         [] { return S{SentenciaEgreso(kCred, 27, kDia)}; }, 1, estatuses(7, 7, 7, 2)},
        {"a status change writes every programme", activos, [] { return S{SentenciaEstatus(kCred, 1, estatus::Suspendido)}; },
         1, estatuses(5, 5, 5, 5)},
        {"no correction at another campus", activos, [] { return S{SentenciaEstatus(kCred, 2, estatus::Suspendido)}; }, 0,
         activos},
        {"the tuitions", {}, [] { return S{SentenciaColegiaturas(kCred, 1, pesos("600"), pesos("300.50"))}; }, 1,
         {{QStringLiteral("bdcole"), QStringLiteral("600")}, {QStringLiteral("bdcolevac"), QStringLiteral("300.50")}}},
        {"the advisers",
         {},
         [] {
             // The campus passed is 1, the same as the seeded row's, so the guard holds and the
             // three adviser columns are written.
             return S{SentenciaAsesores(kCred, 1, QStringLiteral("ESCUELA"), QStringLiteral("ESCUELA"),
                                        QStringLiteral("EVA"))};
         },
         1,
         {{QStringLiteral("bdases"), QStringLiteral("ESCUELA")},
          {QStringLiteral("bdgere"), QStringLiteral("ESCUELA")},
          {QStringLiteral("coordinador"), QStringLiteral("EVA")}}},
        {"the vacation code", {}, [] { return S{SentenciaHorarioVacaciones(kCred, 1, QStringLiteral("DOS"))}; }, 1,
         {{QStringLiteral("bdhvac"), QStringLiteral("DOS")}}},
        {"a transfer", {}, [] { return S{SentenciaPlantel(kCred, 4)}; }, 1, {{QStringLiteral("bdplan"), 4}}},
        {"the pass's drop for debt", mas(activos, {{QStringLiteral("bdbajv"), 1}}),
         [] { return SentenciasBajaDelPase(BajaDelPase::PorAdeudo, EstatusDelPase::LosCuatro, kDia, {kCred}); }, 1,
         mas(estatuses(4, 4, 4, 4), {{QStringLiteral("bdbajv"), 0}, {QStringLiteral("bdfbaj"), kDia}})},
        {"the older pass's drop without payments keeps the fourth programme and the drop's kind",
         mas(activos, {{QStringLiteral("bdbajv"), 1}}),
         [] { return SentenciasBajaDelPase(BajaDelPase::SinPagos, EstatusDelPase::SinCuarto, kDia, {kCred}); }, 1,
         mas(estatuses(4, 4, 4, 2), {{QStringLiteral("bdbajv"), 1}, {QStringLiteral("bdfbaj"), kDia}})},
        {"the pass's drop of a selection of the caller's", activos,
         [] {
             // The caller's selection is SQL text, and its two parameters are bound in place of
             // its placeholders. Under SinPagos, bdbajv is left alone: it stays Null here and
             // stays 1 in the case before, whereas PorAdeudo writes 0.
             return S{SentenciaBajaDelPase(BajaDelPase::SinPagos, EstatusDelPase::LosCuatro, kDia,
                                           QStringLiteral("(SELECT ? ) AND bdscom = ?"), {kCred, int(estatus::Alta)})};
         },
         1, mas(estatuses(4, 4, 4, 4), {{QStringLiteral("bdbajv"), nulo}})},
        {"the computing group's reset", grupoComputacion, [] { return SentenciasSinGrupoComputacion({kCred}); }, 1,
         {{QStringLiteral("bdhcom"), kSinGrupo}, {QStringLiteral("bdmodu"), kModuloComputacionSinGrupo},
          {QStringLiteral("bdpcom"), 4}}},
        {"the beauty group's reset", grupoBelleza, [] { return SentenciasSinGrupoBelleza({kCred}); }, 1,
         {{QStringLiteral("bdHBeza"), kSinGrupo}, {QStringLiteral("bdModBeza"), kSinGrupo}, {QStringLiteral("bdProfBeza"), 4}}},
        {"the campus's group moves, with the vacation code", grupoComputacion,
         [] {
             // The expected old group {4, 2, 3} matches the seeded bdpcom, bdmodu and bdhcom, and
             // campus 1 matches too, so one row moves. The next two cases change only the schedule
             // (5) or only the campus (2), and nothing moves.
             return S{SentenciaCambiarGrupo(Programa::Computacion, {7, 8, 9}, QStringLiteral("DOS"), {4, 2, 3}, 1)};
         },
         1,
         {{QStringLiteral("bdpcom"), 7}, {QStringLiteral("bdmodu"), 8}, {QStringLiteral("bdhcom"), 9},
          {QStringLiteral("bdhvac"), QStringLiteral("DOS")}}},
        {"another group does not move", grupoComputacion,
         [] { return S{SentenciaCambiarGrupo(Programa::Computacion, {7, 8, 9}, std::nullopt, {4, 2, 5}, 1)}; }, 0,
         grupoComputacion},
        {"the group of another campus does not move", grupoComputacion,
         [] { return S{SentenciaCambiarGrupo(Programa::Computacion, {7, 8, 9}, std::nullopt, {4, 2, 3}, 2)}; }, 0,
         grupoComputacion},
        {"an English intake with its status", activos,
         [] {
             // Two credentials are passed but only kCred is seeded, so one row is affected. The
             // English status becomes 5, and computing keeps its 2.
             return S{SentenciaAsignarGrupo(Programa::Ingles, {7, 8, 9}, estatus::Suspendido,
                                            {kCred, QStringLiteral("250101A09")})};
         },
         1,
         {{QStringLiteral("bdping"), 7}, {QStringLiteral("bdnivi"), 8}, {QStringLiteral("bdhing"), 9},
          {QStringLiteral("bdsing"), 5}, {QStringLiteral("bdscom"), 2}}},
        {"the beauty academics over the values loaded, a Null status included", grupoBelleza,
         [] {
             // The second group is the one loaded before editing, matching the seeded module 2,
             // schedule 3 and teacher 4, with nullopt as the Null status. Career 30 matches the
             // seeded bdCarrBeza, so the row is written and the new Alta status becomes 2.
             return S{SentenciaAcademicoBelleza(kCred, 1, {5, 6, 7, estatus::Alta}, QStringLiteral("ADO"), 31,
                                                {2, 3, 4, std::nullopt}, 30)};
         },
         1,
         {{QStringLiteral("bdCarrBeza"), 31}, {QStringLiteral("bdModBeza"), 5}, {QStringLiteral("bdHBeza"), 6},
          {QStringLiteral("bdProfBeza"), 7}, {QStringLiteral("bdStatBeza"), 2}, {QStringLiteral("bdhvac"), QStringLiteral("ADO")}}},
        {"no beauty academics over a row that changed", grupoBelleza,
         [] {
             // The loaded module is 9 but the row holds 2. The guard fails, no row is written, and
             // the row is unchanged.
             return S{SentenciaAcademicoBelleza(kCred, 1, {5, 6, 7, std::nullopt}, QStringLiteral("ADO"), 31,
                                                {9, 3, 4, std::nullopt}, 30)};
         },
         0, grupoBelleza},
        {"no beauty academics over a status set since", mas(grupoBelleza, {{QStringLiteral("bdStatBeza"), 4}}),
         [] {
             // This time the loaded values match, but the row holds status 4 where nullopt was
             // loaded. Nothing is written, and bdModBeza remains 2.
             return S{SentenciaAcademicoBelleza(kCred, 1, {5, 6, 7, std::nullopt}, QStringLiteral("ADO"), 31,
                                                {2, 3, 4, std::nullopt}, 30)};
         },
         0, {{QStringLiteral("bdModBeza"), 2}}},
    };
    for (const auto& c : casos) {
        // Both tables are cleared before each case, so no case sees rows left by the one before
        // it.
        conn().exec(QStringLiteral("DELETE FROM academia"));
        conn().exec(QStringLiteral("DELETE FROM alumnos"));
        // Every case seeds campus 1, which is why the "another campus" cases pass 2 to break the
        // guard.
        test::alumno(conn(), {.cred = kCred, .plantel = 1, .academia = c.antes});
        int escritas = 0;
        // A case may yield several statements (the pass's builders return a list). Their affected
        // counts are summed before the comparison.
        for (const db::StatementResult& r : conn().batch(c.sentencias())) escritas += r.affected;
        EXPECT_EQ(escritas, c.escritas) << c.caso;
        revisar(c.despues, c.caso);
    }
}

// The pass writes its students in groups of at most 3000 bound values a
// statement (its drops bind the date first), one statement per group, the
// credentials in the order given.
TEST_P(AcademiaDb, ThePassWritesItsStudentsInGroupsWithinTheBoundValueLimit) {
    // Builds distinct credentials from i: i / 100 padded to six digits, then "A", then i % 100
    // padded to two. For example, i = 250 gives "000002A50".
    const auto credenciales = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << QStringLiteral("%1A%2").arg(i / 100, 6, 10, QLatin1Char('0')).arg(i % 100, 2, 10, QLatin1Char('0'));
        return l;
    };
    // Lists the number of bound values in each statement, so a result such as {3000, 1} means two
    // statements.
    const auto tamanos = [](const QList<db::Statement>& l) {
        QList<qsizetype> out;
        for (const db::Statement& s : l) out << s.params.size();
        return out;
    };
    // No credentials means no statements at all, not an empty statement.
    EXPECT_TRUE(SentenciasSinGrupoComputacion({}).isEmpty());
    EXPECT_EQ(tamanos(SentenciasSinGrupoComputacion(credenciales(3000))), (QList<qsizetype>{3000}));
    EXPECT_EQ(tamanos(SentenciasSinGrupoBelleza(credenciales(3001))), (QList<qsizetype>{3000, 1}));
    const auto bajas = [&](int n) {
        return SentenciasBajaDelPase(BajaDelPase::PorAdeudo, EstatusDelPase::LosCuatro, kDia, credenciales(n));
    };
    // A drop binds the date before its credentials. 2999 credentials plus the date make exactly
    // 3000 values, which fit in one statement.
    EXPECT_EQ(tamanos(bajas(2999)), (QList<qsizetype>{3000}));
    const QList<db::Statement> dos = bajas(3000);
    // 3000 credentials overflow by one: the first statement holds the date and 2999 credentials,
    // and the second holds the date again and the last credential.
    EXPECT_EQ(tamanos(dos), (QList<qsizetype>{3000, 2}));
    // Each group starts with the date again, and the 3000th credential comes last, which shows
    // that the order given is kept across the split.
    EXPECT_EQ(dos[1].params.value(0).toDate(), kDia);
    EXPECT_EQ(dos[1].params.value(1).toString(), credenciales(3000).last());

    // A group the size of the limit is one statement the server takes.
    QStringList muchos = credenciales(2999);
    // Only the first three of the 2999 credentials get rows, so the full 3000-value statement is
    // expected to affect exactly 3.
    for (const QString& c : muchos.mid(0, 3)) test::alumno(conn(), {.cred = c, .academia = estatuses(2, 2, 2, 2)});
    const QList<db::Statement> s = SentenciasBajaDelPase(BajaDelPase::SinPagos, EstatusDelPase::LosCuatro, kDia, muchos);
    ASSERT_EQ(s.size(), 1);
    // The statement with the full 3000 bound values runs on each backend and touches just the
    // seeded rows.
    EXPECT_EQ(conn().exec(s[0].sql, s[0].params), 3);
}

// The builders only build: several of them ride one flight of the caller's.
TEST_P(AcademiaDb, TheWritesRideTheCallersFlight) {
    test::alumno(conn(), {.cred = kCred, .academia = estatuses(2, 2, 2, 2)});
    // The three writes run inside one transaction. Their effects are checked only after the
    // commit.
    db::Transaction tx(conn());
    // The round-trip count is read before the batch, so the difference counts only the batch.
    const qint64 antes = conn().roundTrips();
    // Three builders from different writes go in one batch. Each returns a plain statement that
    // the caller sends.
    const QList<db::StatementResult> r = conn().batch(
        {SentenciaColegiatura(kCred, pesos("480")), SentenciaHorarioVacaciones(kCred, 1, QStringLiteral("GOS")),
         SentenciaEgreso(kCred, 27, kDia)});
    // SQLite has no wire: each statement is its own step there.
    if (isPg()) {
        // On PostgreSQL, three statements take a single round trip.
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    tx.commit();
    // Each write affects one row: the graduation's guard still holds after the first two writes.
    EXPECT_EQ(r[0].affected, 1);
    EXPECT_EQ(r[1].affected, 1);
    EXPECT_EQ(r[2].affected, 1);
    // Graduation sets the first three programmes to 7 and keeps the fourth at 2. The tuition and
    // vacation code from the same flight are checked next to it.
    revisar(mas(estatuses(7, 7, 7, 2), {{QStringLiteral("bdcole"), QStringLiteral("480")},
                                        {QStringLiteral("bdhvac"), QStringLiteral("GOS")}}),
            "one flight");
}
