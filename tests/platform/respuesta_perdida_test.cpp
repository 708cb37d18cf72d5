// A commit whose answer is lost: what the transaction wrote is looked for on
// a new connection and the caller told the truth (recorded: the commit
// returns; not recorded: nothing was; out of reach: nobody knows). Through
// the layer's test hook on both backends, and through a link really cut at
// the COMMIT on PostgreSQL.
#include "platform/db/db.h"
#include "platform/db/messages.h"
#include "support/corte_conexion.h"
#include "support/dbtest.h"

#include <QJsonDocument>
#include <thread>

using namespace kelba;
using Perdida = db::Connection::LostAnswer;

namespace {

class RespuestaPerdidaTest : public test::DbTest {
protected:
    // A row of its own, told from the others by its folio.
    static db::Statement fila(int folio) {
        return {QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (?, 1, 'X')"), {folio}};
    }
    static db::CommitTrace huella(int folio, std::function<void(const QList<db::StatementResult>&)> hallada = {}) {
        return {QStringLiteral("el folio %1").arg(folio),
                {{QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE Folio = ? AND PlantelId = 1"), {folio}},
                 {QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos"), {}}},
                std::move(hallada)};
    }
    int filas(db::Connection& c, int folio) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = ?"), {folio}).toInt();
    }
    int filas(int folio) { return filas(conn(), folio); }
};
KELBA_DB_TEST_SUITE(RespuestaPerdidaTest);

}  // namespace

TEST_P(RespuestaPerdidaTest, ARecordedTransactionReturnsAsAnyCommitWithWhatItsTraceRead) {
    // The writes with the commit, and the commit alone after them.
    for (bool conElCommit : {true, false}) {
        const int folio = conElCommit ? 1 : 2;
        QList<db::StatementResult> leido;
        const qint64 antes = conn().committedFlights();
        conn().loseNextCommitAnswer(Perdida::AfterCommit);
        db::Transaction tx(conn());
        conn().traceCommit(huella(folio, [&](const QList<db::StatementResult>& r) { leido = r; }));
        QList<db::StatementResult> r;
        if (conElCommit) {
            r = tx.commitWith({fila(folio)});
        } else {
            conn().exec(fila(folio));
            tx.commit();
        }
        EXPECT_FALSE(conn().losesNextCommitAnswer());
        // Its own answers are lost with the commit: empty, one per statement.
        if (conElCommit) {
            ASSERT_EQ(r.size(), 1);
            EXPECT_EQ(r[0].affected, 0);
        }
        // The mark first (no value kept), then the trace's own reads.
        ASSERT_EQ(leido.size(), 3);
        EXPECT_EQ(leido[0].rows.recordCount(), 1);
        EXPECT_TRUE(leido[0].rows.isNull(QStringLiteral("valor")));
        EXPECT_EQ(leido[1].rows.value(0, 0).toInt(), folio);
        EXPECT_EQ(leido[2].rows.value(0, 0).toInt(), folio);
        EXPECT_EQ(filas(folio), 1);
        EXPECT_GT(conn().committedFlights(), antes);
        EXPECT_TRUE(conn().isOpen());
        EXPECT_FALSE(conn().inTransaction());
        // The lost answer is no error of the save's.
        for (const db::ProviderError& e : conn().errors()) EXPECT_NE(e.sqlState, QStringLiteral("08007"));
    }
}

TEST_P(RespuestaPerdidaTest, ATransactionNotRecordedSaysNothingWasNamingWhatWasLookedFor) {
    for (bool conElCommit : {true, false}) {
        conn().loseNextCommitAnswer(Perdida::BeforeCommit);
        bool hallada = false;
        try {
            db::Transaction tx(conn());
            conn().traceCommit(huella(7, [&](const QList<db::StatementResult>&) { hallada = true; }));
            if (conElCommit) {
                tx.commitWith({fila(7)});
            } else {
                conn().exec(fila(7));
                tx.commit();
            }
            ADD_FAILURE() << "recorded";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.commitInDoubt());
            EXPECT_TRUE(e.connectionLost());
            EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio 7")));
            EXPECT_EQ(e.text(), QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación; "
                                               "se revisó de nuevo en el servidor y no está el folio 7. No se grabó "
                                               "nada; intenta de nuevo."));
        }
        EXPECT_FALSE(hallada);
        EXPECT_EQ(filas(7), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
}

TEST_P(RespuestaPerdidaTest, WhenTheLookCannotReachTheServerNobodyIsToldNothingWasRecorded) {
    // Committed, and the server out of reach of the look.
    conn().loseNextCommitAnswer(Perdida::AfterCommitOutOfReach);
    try {
        db::Transaction tx(conn());
        conn().traceCommit(huella(3));
        tx.commitWith({fila(3)});
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_TRUE(db::commitInDoubt(e));
        EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio 3")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("No se grabó nada")));
    }
    EXPECT_EQ(filas(3), 1);
    // A look that fails on the server is no answer either.
    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    try {
        db::Transaction tx(conn());
        conn().traceCommit({QStringLiteral("el folio 4"), {{QStringLiteral("SELECT x FROM no_existe"), {}}}, {}});
        tx.commitWith({fila(4)});
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio 4")));
    }
    EXPECT_EQ(filas(4), 1);
}

// What the look finds is the transaction's own mark: the same work done
// before by another transaction, its rows alike to the letter and of the same
// second, is never taken for it.
TEST_P(RespuestaPerdidaTest, TheLookFindsTheTransactionsOwnMarkNeverAnotherOnesRowsAlike) {
    // What both write alike: a row of the same student, campus and second.
    const db::Statement igual{QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE Credencial = 'X' AND PlantelId = 1"), {}};
    {
        db::Transaction tx(conn());
        conn().traceCommit({QStringLiteral("el primero"), {igual}, {}});
        tx.commitWith({fila(30)});
    }
    ASSERT_EQ(filas(30), 1);
    bool hallada = false;
    conn().loseNextCommitAnswer(Perdida::BeforeCommit);
    try {
        db::Transaction tx(conn());
        conn().traceCommit({QStringLiteral("el segundo"), {igual}, [&](const QList<db::StatementResult>&) { hallada = true; }});
        tx.commitWith({fila(31)});
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el segundo")));
    }
    EXPECT_FALSE(hallada);
    EXPECT_EQ(filas(31), 0);
    // Each traced commit left one mark; the one rolled back left none.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(), 1);
}

// A value of the commit's own flight (a folio taken there) is kept with the
// mark and read with it; a value whose condition does not hold writes no
// mark, so work that wrote nothing reads as not recorded.
TEST_P(RespuestaPerdidaTest, TheMarkKeepsAValueOfTheFlightAndNoneWhereItsConditionFails) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, FolioOtrosIngresos) VALUES (1, 40)"));
    const auto tomar = db::Statement{QStringLiteral("UPDATE folios SET FolioOtrosIngresos = FolioOtrosIngresos + 1 "
                                                    "WHERE bdplan = 1"),
                                     {}};
    const auto conValor = [](bool vale) {
        return db::Statement{QStringLiteral("SELECT (SELECT FolioOtrosIngresos FROM folios WHERE bdplan = ?) AS valor "
                                            "WHERE 1 = ?"),
                             {1, vale ? 1 : 0}};
    };
    std::optional<qint64> visto;
    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    {
        db::Transaction tx(conn());
        conn().traceCommit({.what = QStringLiteral("el folio nuevo"),
                            .lookups = {},
                            .found = [&](const QList<db::StatementResult>& h) { visto = h[0].rows.value(0, 0).toLongLong(); },
                            .value = conValor(true)});
        tx.commitWith({tomar});
    }
    EXPECT_EQ(visto, 41);

    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    try {
        db::Transaction tx(conn());
        conn().traceCommit({.what = QStringLiteral("el folio que no se tomó"), .lookups = {}, .found = {},
                            .value = conValor(false)});
        tx.commitWith({{QStringLiteral("SELECT 1"), {}}});
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio que no se tomó")));
    }
}

// Out of reach, the error carries the doubt; settled later, once the server
// answers, it says whether the work is there and gives back what the save
// would have returned.
TEST_P(RespuestaPerdidaTest, ADoubtSettledLaterFindsItsWorkOrSaysItIsNotThere) {
    struct Caso {
        const char* nombre;
        Perdida como;
        bool grabada;
    };
    int folio = 50;
    for (const Caso& k : {Caso{"committed", Perdida::AfterCommitOutOfReach, true},
                          Caso{"rolled back", Perdida::BeforeCommitOutOfReach, false}}) {
        SCOPED_TRACE(k.nombre);
        ++folio;
        std::shared_ptr<const db::Doubt> duda;
        conn().loseNextCommitAnswer(k.como);
        try {
            db::Transaction tx(conn());
            db::CommitTrace t = huella(folio);
            t.result = [folio](const QList<db::StatementResult>& h) {
                return std::any(QStringLiteral("%1 de %2").arg(folio).arg(h.value(2).rows.value(0, 0).toInt()));
            };
            conn().traceCommit(t);
            tx.commitWith({fila(folio)});
            ADD_FAILURE() << "settled";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.commitInDoubt());
            EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio %1").arg(folio)));
            duda = e.doubt;
        }
        ASSERT_TRUE(duda);
        EXPECT_EQ(duda->what, QStringLiteral("el folio %1").arg(folio));
        EXPECT_EQ(filas(folio), k.grabada ? 1 : 0);
        const auto hallado = db::settleDoubt(*duda);
        ASSERT_EQ(hallado.has_value(), k.grabada);
        if (k.grabada) {
            EXPECT_EQ(std::any_cast<QString>(duda->result(*hallado)), QStringLiteral("%1 de 1").arg(folio));
        }
    }
    // Still out of reach: the same doubt comes back, and nothing is said recorded or not.
    db::ConnectionSettings fuera = settings();
    if (isPg()) {
        fuera.port = 1;
    } else {
        fuera.sqliteFile = tmp.filePath(QStringLiteral("no-existe/x.db"));
    }
    const db::Doubt lejos{fuera, QStringLiteral("el folio 99"), QStringLiteral("una clave"), {}, {}, 0, {}};
    try {
        (void)db::settleDoubt(lejos);
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::stillUnknownAfterLostAnswer(QStringLiteral("el folio 99")));
        ASSERT_TRUE(e.doubt);
        EXPECT_EQ(e.doubt->mark, QStringLiteral("una clave"));
    }
}

TEST_P(RespuestaPerdidaTest, AStatementOutsideATransactionCommitsAsItRunsAndIsLookedForToo) {
    bool hallada = false;
    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    conn().traceCommit(huella(5, [&](const QList<db::StatementResult>&) { hallada = true; }));
    const QList<db::StatementResult> r = conn().batch({fila(5)});
    EXPECT_TRUE(hallada);
    EXPECT_EQ(r.size(), 1);
    EXPECT_EQ(filas(5), 1);

    conn().loseNextCommitAnswer(Perdida::BeforeCommit);
    conn().traceCommit(huella(6));
    EXPECT_THROW(conn().exec(fila(6)), db::DbError);
    EXPECT_EQ(filas(6), 0);
}

TEST_P(RespuestaPerdidaTest, OnlyACommitThatLeftATraceLosesTheTestsAnswerAndATraceEndsWithItsTransaction) {
    conn().loseNextCommitAnswer(Perdida::BeforeCommit);
    {
        db::Transaction tx(conn());
        tx.commitWith({fila(8)});
    }
    EXPECT_EQ(filas(8), 1);
    EXPECT_TRUE(conn().losesNextCommitAnswer());
    // A trace of a transaction rolled back is gone with it: the next flight is not traced.
    {
        db::Transaction tx(conn());
        conn().traceCommit(huella(9));
        tx.rollback();
    }
    conn().exec(fila(9));
    EXPECT_EQ(filas(9), 1);
    EXPECT_TRUE(conn().losesNextCommitAnswer());
    conn().loseNextCommitAnswer(std::nullopt);
}

// ---- a link really cut at the COMMIT (PostgreSQL) ---------------------------

TEST_P(RespuestaPerdidaTest, ALinkCutAfterTheServerCommittedIsFoundRecordedAndOneCutBeforeIsNot) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    test::CorteDeConexion corte(settings());
    db::Connection c;
    ASSERT_TRUE(c.open(corte.ajustes()));

    // After: the server committed, the answer never came; the connection is open again.
    corte.cortar(test::CorteDeConexion::Momento::TrasElCommit, "INSERT INTO OtrosIngresos");
    {
        db::Transaction tx(c);
        c.traceCommit(huella(11));
        tx.commitWith({fila(11)});
    }
    EXPECT_TRUE(corte.cortado());
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(filas(11), 1);
    EXPECT_EQ(filas(c, 11), 1);

    // Before: the server never saw the COMMIT.
    corte.cortar(test::CorteDeConexion::Momento::AntesDelCommit, "INSERT INTO OtrosIngresos");
    try {
        db::Transaction tx(c);
        c.traceCommit(huella(12));
        c.exec(fila(12));
        tx.commit();
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio 12")));
    }
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(filas(12), 0);

    // Without a trace the commit stays in doubt, and says so, also when it was recorded.
    ASSERT_TRUE(c.isOpen());
    corte.cortar(test::CorteDeConexion::Momento::TrasElCommit);
    try {
        db::Transaction tx(c);
        tx.commitWith({fila(13)});
        ADD_FAILURE() << "answered";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::lostConnectionMessage(true));
    }
    EXPECT_EQ(filas(13), 1);
    EXPECT_FALSE(c.isOpen());

    // Cut and then out of reach: nobody knows.
    ASSERT_TRUE(c.open(corte.ajustes()));
    corte.cortar(test::CorteDeConexion::Momento::TrasElCommitSinVuelta);
    try {
        db::Transaction tx(c);
        c.traceCommit(huella(14));
        tx.commitWith({fila(14)});
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio 14")));
    }
    corte.reabrir();
    EXPECT_EQ(filas(14), 1);
}

// A session the server still holds (it has not noticed the cut) is ended
// before the look: the COMMIT that reaches the server late records nothing
// the look did not find, and the rows it held are free for the next try.
TEST_P(RespuestaPerdidaTest, TheLostSessionIsEndedBeforeTheLookSoALateCommitRecordsNothing) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    conn().exec(fila(20));
    test::CorteDeConexion corte(settings());
    db::Connection c;
    ASSERT_TRUE(c.open(corte.ajustes()));
    corte.cortar(test::CorteDeConexion::Momento::CommitTardio, "INSERT INTO OtrosIngresos");
    try {
        db::Transaction tx(c);
        c.traceCommit(huella(21));
        c.exec(QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Y' WHERE Folio = 20"));
        c.exec(fila(21));
        tx.commit();
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio 21")));
    }
    EXPECT_TRUE(corte.cortado());
    db::Connection otra;
    ASSERT_TRUE(otra.open(settings()));
    otra.exec(QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Z' WHERE Folio = 20"));
    std::this_thread::sleep_for(test::CorteDeConexion::kEntregaTardia * 3);
    EXPECT_EQ(filas(21), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = 20")).toString(),
              QStringLiteral("Z"));
}

// A lost session is ended on the server by its number and its name together:
// the number alone may already be another workstation's session, which the
// look must never end.
TEST_P(RespuestaPerdidaTest, TheLookNeverEndsAnotherSessionThatHasTheLostOnesNumber) {
    if (!isPg()) GTEST_SKIP() << "sessions of a server";
    db::Connection otra;
    ASSERT_TRUE(otra.open(settings()));
    const int pid = otra.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    const QString suNombre =
        otra.scalar(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()")).toString();
    // A doubt whose lost session had that number under another name.
    const db::Doubt duda{settings(), QStringLiteral("el folio 77"), QStringLiteral("clave-77"), {}, {}, pid,
                         suNombre + QStringLiteral("-otra")};
    EXPECT_FALSE(db::settleDoubt(duda).has_value());
    EXPECT_EQ(otra.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "another workstation's session was ended";
    // Its own number and name: that session is the lost one, and is ended before the look.
    const db::Doubt suya{settings(), QStringLiteral("el folio 78"), QStringLiteral("clave-78"), {}, {}, pid, suNombre};
    EXPECT_FALSE(db::settleDoubt(suya).has_value());
    EXPECT_THROW(otra.scalar(QStringLiteral("SELECT 1")), db::DbError);
}

// A mark is dated by the server's own date when it is written, never by a
// date the workstation or a pass holds (the session's working date, an
// operator's typed year), and the prune holds it against the same clock: a
// mark of today's save lives its ninety days whatever date a pass is given,
// and one older than that goes.
TEST_P(RespuestaPerdidaTest, AMarkIsDatedByTheServerAndPrunedByTheSameClock) {
    db::Connection::pinServerNow(QDateTime(QDate(2031, 6, 1), QTime(9, 0)));
    {
        db::Transaction tx(conn());
        (void)conn().traceCommit(huella(60));
        tx.commitWith({fila(60)});
    }
    db::Connection::pinServerNow(std::nullopt);
    const QDate hoy = conn().scalar(QStringLiteral("SELECT ") + conn().localDate()).toDate();
    ASSERT_TRUE(hoy.isValid());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT fecha FROM huellas_grabacion")).toDate(), hoy);
    conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave, fecha) VALUES (?, ?)"),
                {QStringLiteral("vieja"), hoy.addDays(-91)});
    conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave, fecha) VALUES (?, ?)"),
                {QStringLiteral("al limite"), hoy.addDays(-90)});
    conn().exec(db::pruneMarksStatement(conn(), 90));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE clave = 'vieja'")).toInt(), 0);
}

// A doubt as a workstation keeps it in its file: everything the look needs
// comes back (the lookups with their values of every type a statement binds),
// and never the database password.
TEST_P(RespuestaPerdidaTest, ADoubtKeptInAFileComesBackWholeWithoutThePassword) {
    db::ConnectionSettings s = settings();
    s.password = QStringLiteral("secreta-1234");
    const db::Doubt d{s,
                      QStringLiteral("el cobro de $320.00 del alumno 250101A01 con el folio 12"),
                      QStringLiteral("clave-1"),
                      {{QStringLiteral("SELECT ? , ?, ?, ?, ?"),
                        {QStringLiteral("ÑANDÚ"), qint64(1) << 40, QDate(2025, 3, 10), QTime(10, 5, 7), QVariant()}}},
                      {},
                      4321,
                      QStringLiteral("kelba-caja")};
    const QJsonObject j = db::doubtToJson(d);
    EXPECT_FALSE(QJsonDocument(j).toJson().contains("secreta-1234"));
    const db::Doubt v = db::doubtFromJson(QJsonObject(QJsonDocument::fromJson(QJsonDocument(j).toJson()).object()));
    EXPECT_EQ(v.what, d.what);
    EXPECT_EQ(v.mark, d.mark);
    EXPECT_EQ(v.pid, 4321);
    EXPECT_EQ(v.sessionName, QStringLiteral("kelba-caja"));
    EXPECT_EQ(v.settings.backend, s.backend);
    EXPECT_EQ(v.settings.sqliteFile, s.sqliteFile);
    EXPECT_EQ(v.settings.host, s.host);
    EXPECT_EQ(v.settings.database, s.database);
    EXPECT_TRUE(v.settings.password.isEmpty());
    ASSERT_EQ(v.lookups.size(), 1);
    EXPECT_EQ(v.lookups[0].sql, d.lookups[0].sql);
    EXPECT_EQ(v.lookups[0].params, d.lookups[0].params);
    EXPECT_EQ(v.lookups[0].params[1].typeId(), QMetaType::LongLong);
    EXPECT_TRUE(v.lookups[0].params[4].isNull());
}
