// A commit whose answer is lost: what the transaction wrote is looked for on
// a new connection and the caller told the truth (recorded: the commit
// returns; not recorded: nothing was; out of reach: nobody knows). Through
// the layer's test hook on both backends, and through a link really cut at
// the COMMIT on PostgreSQL.
#include "grabacion_de_prueba.h"
#include "platform/db/db.h"
#include "platform/db/messages.h"
#include "platform/db/save.h"
#include "support/corte_conexion.h"
#include "support/dbtest.h"
#include "support/grabacion_directa.h"

#include <QJsonDocument>
#include <atomic>
#include <thread>

using namespace kelba;
using Perdida = db::Connection::LostAnswer;

namespace {

class RespuestaPerdidaTest : public test::GrabacionDePrueba {};
KELBA_DB_TEST_SUITE(RespuestaPerdidaTest);

}  // namespace

TEST_P(RespuestaPerdidaTest, ARecordedTransactionReturnsAsAnyCommitWithWhatItsTraceRead) {
    // The writes with the commit, and written before the commit.
    for (bool conElCommit : {true, false}) {
        const int folio = conElCommit ? 1 : 2;
        QList<db::StatementResult> leido;
        const qint64 antes = conn().committedFlights();
        conn().loseNextCommitAnswer(Perdida::AfterCommit);
        EXPECT_EQ(grabar(folio, conElCommit, [&](const QList<db::StatementResult>& r) { leido = r; }), folio);
        EXPECT_FALSE(conn().losesNextCommitAnswer());
        // The mark first (no value kept), then the save's own reads.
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
            grabar(7, conElCommit, [&](const QList<db::StatementResult>&) { hallada = true; });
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
        grabar(3);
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
        test::correrGrabacion(conn(), [](db::SaveTx&) {
            db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio 4"), 4, {fila(4)});
            k.lookups = {{QStringLiteral("SELECT x FROM no_existe"), {}}};
            return k;
        });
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
    grabar(30);
    ASSERT_EQ(filas(30), 1);
    bool hallada = false;
    conn().loseNextCommitAnswer(Perdida::BeforeCommit);
    try {
        grabar(31, true, [&](const QList<db::StatementResult>&) { hallada = true; });
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio 31")));
    }
    EXPECT_FALSE(hallada);
    EXPECT_EQ(filas(31), 0);
    // Each committed save left one mark; the one rolled back, the mark the
    // look wrote of it once it proved it not recorded, which holds its key.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE estado = 0")).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE estado = 1 AND dicha IS NOT NULL"))
                  .toInt(),
              1);
}

// A value of the commit's own flight (a folio taken there) is kept with the
// mark, as the statement that writes its row returns it, and read with it; a
// write that wrote no row fails the flight: what it wrote is rolled back,
// and the save says nothing recorded.
TEST_P(RespuestaPerdidaTest, TheMarkKeepsAValueOfTheFlightAndFailsItWhereItsConditionFails) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, FolioOtrosIngresos) VALUES (1, 40)"));
    const auto tomar = db::Statement{QStringLiteral("UPDATE folios SET FolioOtrosIngresos = FolioOtrosIngresos + 1 "
                                                    "WHERE bdplan = 1 AND 1 = ?"),
                                     {1}};
    const auto cuerpo = [&](const QString& que, bool vale) {
        return [=](db::SaveTx&) {
            db::Commit<qint64> k = db::Commit<qint64>::known(que, 0, {tomar});
            k.with[0].params = {vale ? 1 : 0};
            k.markValue = db::MarkValue{0, QStringLiteral("FolioOtrosIngresos")};
            k.found = [](const QList<db::StatementResult>& h) { return h[0].rows.value(0, 0).toLongLong(); };
            return k;
        };
    };
    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    EXPECT_EQ(test::correrGrabacion(conn(), cuerpo(QStringLiteral("el folio nuevo"), true)), 41);

    // Its write wrote no row: the mark is refused, and the flight with it,
    // before any answer could be lost: nothing recorded, and said so.
    conn().loseNextCommitAnswer(Perdida::AfterCommit);
    try {
        test::correrGrabacion(conn(), cuerpo(QStringLiteral("el folio que no se tomó"), false));
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.markWithoutRow()) << e.text().toStdString();
        EXPECT_FALSE(e.commitInDoubt());
    }
    conn().loseNextCommitAnswer(std::nullopt);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT FolioOtrosIngresos FROM folios WHERE bdplan = 1")).toLongLong(), 41);
}

// Out of reach, the error carries the doubt; looked for later, once the
// server answers, its mark says whether the work is there, with the folio it
// kept, what the save's reads and a kind's look-up give (whether it still
// stands), the server's date and the database's identity.
TEST_P(RespuestaPerdidaTest, ADoubtLookedForLaterFindsItsWorkOrSaysItIsNotThere) {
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
            test::correrGrabacion(conn(), [folio](db::SaveTx& t) {
                db::Commit<QString> c = db::Commit<QString>::known(QStringLiteral("el folio %1").arg(folio), QString(),
                                                                   {fila(folio)}, QStringLiteral("%1"));
                c.markValue = db::MarkValue{0, QStringLiteral("Folio")};
                (void)t;
                c.lookups = {{QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos"), {}}};
                c.found = [folio](const QList<db::StatementResult>& h) {
                    return QStringLiteral("%1 de %2").arg(folio).arg(h.value(1).rows.value(0, 0).toInt());
                };
                return c;
            });
            ADD_FAILURE() << "settled";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.commitInDoubt());
            EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio %1").arg(folio)));
            duda = e.doubt;
        }
        ASSERT_TRUE(duda);
        EXPECT_EQ(duda->what, QStringLiteral("el folio %1").arg(folio));
        EXPECT_TRUE(db::isSaveMark(duda->mark));
        EXPECT_EQ(filas(folio), k.grabada ? 1 : 0);
        const auto sigue = [&](const db::Connection&) {
            return duda->lookups + QList<db::Statement>{
                                       {QStringLiteral("SELECT 1 FROM OtrosIngresos WHERE Folio = %1 AND Credencial = 'X'")
                                            .arg(db::markValueSql()),
                                        {duda->mark}}};
        };
        const db::MarkLook hallado = db::lookForMark(settings(), duda->mark, duda->process, sigue);
        EXPECT_EQ(hallado.outcome, k.grabada ? db::MarkLook::Outcome::Recorded : db::MarkLook::Outcome::NotRecorded);
        EXPECT_EQ(hallado.serverDate, conn().scalar(QStringLiteral("SELECT ") + conn().localDate()).toDate());
        EXPECT_EQ(hallado.databaseId, conn().databaseId());
        EXPECT_FALSE(hallado.databaseId.isEmpty());
        if (k.grabada) {
            EXPECT_EQ(hallado.rows.value(0).rows.value(0, 0).toLongLong(), folio);
            EXPECT_FALSE(hallado.rows.value(2).rows.empty()) << "it stands";
            EXPECT_EQ(std::any_cast<QString>(duda->result(hallado.rows.mid(0, 2))), QStringLiteral("%1 de 1").arg(folio));
            // Its receipt cancelled since: found, and no longer standing.
            {
                const auto cancelada = fixtureMoney();
                conn().exec(QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'CANCEL' WHERE Folio = ?"), {folio});
            }
            const db::MarkLook cancelada = db::lookForMark(settings(), duda->mark, duda->process, sigue);
            EXPECT_EQ(cancelada.outcome, db::MarkLook::Outcome::Recorded);
            EXPECT_TRUE(cancelada.rows.value(2).rows.empty());
        }
    }
    // Still out of reach: nothing is said recorded or not.
    db::ConnectionSettings fuera = settings();
    if (isPg()) {
        fuera.port = 1;
    } else {
        fuera.sqliteFile = tmp.filePath(QStringLiteral("no-existe/x.db"));
    }
    EXPECT_EQ(db::lookForMark(fuera, db::newSaveMark(), std::nullopt).outcome, db::MarkLook::Outcome::OutOfReach);
    // A look the server answers and refuses is no server out of reach.
    const db::MarkLook rechazada = db::lookForMark(settings(), db::newSaveMark(), std::nullopt, [](const db::Connection&) {
        return QList<db::Statement>{{QStringLiteral("SELECT columna_que_no_existe FROM OtrosIngresos"), {}}};
    });
    EXPECT_EQ(rechazada.outcome, db::MarkLook::Outcome::Refused);
    EXPECT_FALSE(rechazada.refusal.isEmpty());
    // A key that no save makes is never sent.
    const db::MarkLook ajena = db::lookForMark(settings(), QStringLiteral("'; DELETE FROM OtrosIngresos; --"), std::nullopt);
    EXPECT_EQ(ajena.outcome, db::MarkLook::Outcome::Refused);
    EXPECT_EQ(filas(51), 1);
}

TEST_P(RespuestaPerdidaTest, OnlyACommitThatLeftATraceLosesTheTestsAnswer) {
    // Commits of the test's own, money rows among them.
    const auto dinero = fixtureMoney();
    conn().loseNextCommitAnswer(Perdida::BeforeCommit);
    {
        db::Transaction tx(conn());
        tx.commitWith({fila(8)});
    }
    EXPECT_EQ(filas(8), 1);
    EXPECT_TRUE(conn().losesNextCommitAnswer());
    // A save that fails before its commit leaves no trace behind: the next flight is not traced.
    EXPECT_THROW(test::correrGrabacion(conn(),
                                       [](db::SaveTx& t) -> db::Commit<int> {
                                           t.exec(fila(9));
                                           throw std::runtime_error("refused");
                                       }),
                 std::runtime_error);
    EXPECT_EQ(filas(9), 0);
    conn().exec(fila(9));
    EXPECT_EQ(filas(9), 1);
    EXPECT_TRUE(conn().losesNextCommitAnswer());
    conn().loseNextCommitAnswer(std::nullopt);
}

// A failure after the commit is the call's to tell as recorded, when the
// commit's mark was written; where its value's condition wrote no mark the
// commit recorded nothing of the work, and the failure is one before a save.
TEST_P(RespuestaPerdidaTest, AFailureAfterTheCommitIsNeverToldNotRecorded) {
    try {
        test::correrGrabacion(conn(), [](db::SaveTx&) {
            db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio 80"), 80, {fila(80)}, QStringLiteral("80"));
            k.value = [](const QList<db::StatementResult>&) -> int { throw std::runtime_error("después"); };
            return k;
        });
        ADD_FAILURE() << "no failure";
    } catch (const db::FailedAfterCommit& e) {
        EXPECT_EQ(e.work(), QStringLiteral("el folio 80"));
        EXPECT_EQ(e.folio(), QStringLiteral("80"));
        EXPECT_THROW(std::rethrow_exception(e.cause), std::runtime_error);
    }
    EXPECT_EQ(filas(80), 1);

    EXPECT_THROW(test::correrGrabacion(conn(),
                                       [](db::SaveTx&) {
                                           db::Commit<int> k = db::Commit<int>::known(
                                               QStringLiteral("el folio 81"), 81,
                                               {{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) "
                                                                "SELECT 81, 1, 'X' WHERE 1 = 0"),
                                                 {}}});
                                           k.markValue = db::MarkValue{0, QStringLiteral("Folio")};
                                           k.value = [](const QList<db::StatementResult>&) -> int {
                                               throw std::runtime_error("nada escrito");
                                           };
                                           return k;
                                       }),
                 std::runtime_error);
}

// ---- a link really cut at the COMMIT (PostgreSQL) ---------------------------

TEST_P(RespuestaPerdidaTest, ALinkCutAfterTheServerCommittedIsFoundRecordedAndOneCutBeforeIsNot) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    // A connection that may also commit money without a save (below).
    test::CorteDeConexion corte(fixtureSettings());
    db::Connection c;
    ASSERT_TRUE(c.open(corte.ajustes()));

    // After: the server committed, the answer never came; the connection is open again.
    corte.cortar(test::CorteDeConexion::Momento::TrasElCommit, "INSERT INTO OtrosIngresos");
    EXPECT_EQ(grabar(c, 11), 11);
    EXPECT_TRUE(corte.cortado());
    EXPECT_TRUE(c.isOpen());
    EXPECT_EQ(filas(11), 1);
    EXPECT_EQ(filas(c, 11), 1);

    // Before: the server never saw the COMMIT.
    corte.cortar(test::CorteDeConexion::Momento::AntesDelCommit, "INSERT INTO OtrosIngresos");
    try {
        grabar(c, 12, false);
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
        grabar(c, 14);
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::unknownAfterLostAnswer(QStringLiteral("el folio 14")));
    }
    corte.reabrir();
    EXPECT_EQ(filas(14), 1);
}

// A session the server still holds (it has not noticed the cut) is ended
// by the look, whatever the shape of the save's flights and whenever the
// commit's whole flight held back by the network (a BEGIN, the writes, the
// mark and the COMMIT, or the mark and the COMMIT after earlier flights)
// reaches the server: run before the look begins or once it began, the look
// finds it recorded; arriving once the look ended its session, it never runs
// and the look says so. "Not recorded" is never said of a save that is
// recorded, nor "recorded" of one that is not, and the rows it held are free
// for the next try.
TEST_P(RespuestaPerdidaTest, ALateCommitFlightIsToldAsItIsWhicheverRunsFirst) {
    if (!isPg()) GTEST_SKIP() << "a link to the server to cut";
    using Entrega = test::CorteDeConexion::Entrega;
    struct Caso {
        const char* nombre;
        bool unVuelo;  // everything with the COMMIT, in the flight that begins the transaction
        Entrega entrega;
    };
    const Caso casos[] = {
        {"one flight, run before the look", true, Entrega::AntesDeLaMirada},
        {"one flight, run once the look began", true, Entrega::AlEmpezarLaMirada},
        {"one flight, arriving once the look ended its session", true, Entrega::TrasLaMirada},
        {"several flights, run before the look", false, Entrega::AntesDeLaMirada},
        {"several flights, run once the look began", false, Entrega::AlEmpezarLaMirada},
        {"several flights, arriving once the look ended its session", false, Entrega::TrasLaMirada},
    };
    int folio = 20;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const int retenida = folio++, nueva = folio++;
        {
            const auto dinero = fixtureMoney();
            conn().exec(fila(retenida));
        }
        test::CorteDeConexion corte(settings());
        db::Connection c;
        ASSERT_TRUE(c.open(corte.ajustes()));
        corte.cortar(test::CorteDeConexion::Momento::CommitTardio, "OtrosIngresos", caso.entrega);
        const db::Statement retener{QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Y' WHERE Folio = ?"),
                                    {retenida}};
        bool grabada = false;
        try {
            test::correrGrabacion(c, [&](db::SaveTx& t) {
                db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio %1").arg(nueva), nueva);
                if (caso.unVuelo) {
                    k.with = {retener, fila(nueva)};
                } else {
                    t.exec(retener);
                    t.exec(fila(nueva));
                }
                return k;
            });
            grabada = true;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), db::notRecordedAfterLostAnswer(QStringLiteral("el folio %1").arg(nueva)));
        }
        EXPECT_TRUE(corte.cortado());
        if (caso.entrega != Entrega::TrasLaMirada) {
            EXPECT_TRUE(corte.entregado());
            EXPECT_TRUE(grabada) << "the COMMIT ran before the look ended its session";
        }
        // The rows the lost session held are free at once.
        db::Connection otra;
        ASSERT_TRUE(otra.open(fixtureSettings()));
        otra.exec(QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Z' WHERE Folio = ?"), {retenida});
        EXPECT_EQ(filas(nueva), grabada ? 1 : 0) << (grabada ? "told recorded" : "told not recorded");
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = ?"), {retenida}).toString(),
                  QStringLiteral("Z"));
    }
}

// A save's server process is ended before the look, known by its number,
// its start and its name from the connection's opening, and no other: an
// idle session or another save's goes on. A later process that drew the
// same number is another (the save's is gone: proof), and is never ended;
// a process not known proves nothing.
TEST_P(RespuestaPerdidaTest, TheLookEndsOnlyTheSavesOwnServerProcess) {
    if (!isPg()) GTEST_SKIP() << "sessions of a server";
    db::Connection quieta, otraGrabacion, perdida;
    for (db::Connection* c : {&quieta, &otraGrabacion, &perdida}) {
        ASSERT_TRUE(c->open(fixtureSettings()));
        // Its first transaction's first flight reads its process's start.
        db::Transaction tx(*c);
        c->scalar(QStringLiteral("SELECT 1"));
        tx.commit();
    }
    const std::optional<db::ServerProcess> suyo = perdida.serverProcess();
    ASSERT_TRUE(suyo && suyo->pid > 0 && suyo->startUs > 0 && !suyo->name.isEmpty());
    otraGrabacion.begin();
    otraGrabacion.exec(fila(90));
    perdida.begin();
    perdida.exec(fila(91));
    EXPECT_EQ(db::lookForMark(settings(), db::newSaveMark(), suyo).outcome, db::MarkLook::Outcome::NotRecorded);
    EXPECT_THROW(perdida.scalar(QStringLiteral("SELECT 1")), db::DbError) << "the save's own process goes on";
    EXPECT_EQ(quieta.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "an idle session was ended";
    EXPECT_EQ(otraGrabacion.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "another save's session was ended";
    otraGrabacion.rollback();

    // The same number, started at another time or opened under another name:
    // not the save's process, which is therefore gone.
    db::ServerProcess otroInicio = *quieta.serverProcess();
    otroInicio.startUs += 1;
    db::ServerProcess otroNombre = *quieta.serverProcess();
    otroNombre.name += QStringLiteral("x");
    for (const db::ServerProcess& p : {otroInicio, otroNombre})
        EXPECT_EQ(db::lookForMark(settings(), db::newSaveMark(), p).outcome, db::MarkLook::Outcome::NotRecorded);
    EXPECT_EQ(quieta.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "a later process of the same number was ended";
    // Nothing known of the process: nothing proven.
    EXPECT_EQ(db::lookForMark(settings(), db::newSaveMark(), std::nullopt).outcome, db::MarkLook::Outcome::Unproven);
}

// A mark is dated by the server's own date when it is written, never by a
// date the workstation or a pass holds (the session's working date, an
// operator's typed year), and the prune holds it against the same clock: a
// mark of today's save lives its ninety days whatever date a pass is given,
// and one older than that goes.
TEST_P(RespuestaPerdidaTest, AMarkIsDatedByTheServerAndPrunedByTheSameClock) {
    db::Connection::pinServerNow(QDateTime(QDate(2031, 6, 1), QTime(9, 0)));
    grabar(60);
    db::Connection::pinServerNow(std::nullopt);
    const QDate hoy = conn().scalar(QStringLiteral("SELECT ") + conn().localDate()).toDate();
    ASSERT_TRUE(hoy.isValid());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT fecha FROM huellas_grabacion")).toDate(), hoy);
    conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave, fecha) VALUES (?, ?)"),
                {QStringLiteral("vieja"), hoy.addDays(-91)});
    conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave, fecha) VALUES (?, ?)"),
                {QStringLiteral("al limite"), hoy.addDays(-90)});
    conn().exec(db::pruneMarksStatement(conn(), db::kMarksKeptDays));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE clave = 'vieja'")).toInt(), 0);
}
