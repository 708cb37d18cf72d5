// The paid-week guard on both backends: which rows make a week paid, what a
// save may write over them, a standing that moved since the look-up, and a
// save that holds the student while another one waits for him.
#include "cashier/guardia_pagos.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QElapsedTimer>
#include <latch>
#include <thread>

using namespace kelba;
using namespace kelba::cashier;

namespace {

const QString kCred = QStringLiteral("250101A01");

class GuardiaPagosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::alumno(conn(), {kCred});
    }
    void fila(int semana, const QString& codigo, const QVariant& desc = {}, db::Connection* c = nullptr) {
        test::cobro(c ? *c : conn(), {kCred, 2025, semana, codigo, Money::pesos(400), 1, QDate(2025, 6, 16), {}, 7, 2, 0,
                                      {{QStringLiteral("bddesc"), desc}}});
    }
    std::optional<QString> revisar(const QList<SemanaNueva>& semanas,
                                   const std::optional<PagosAlumno>& visto = std::nullopt) {
        return RevisarPagos(LeerPagos(conn(), kCred), semanas, visto);
    }
};
KELBA_DB_TEST_SUITE(GuardiaPagosTest);

// Which rows already pay a week, and what each code may be written over.
TEST_P(GuardiaPagosTest, AWeekIsPaidOnceWhateverTheCodeThatPaidIt) {
    const struct {
        const char* existente;  // the week's row before the save; nullptr: none
        const char* escrito;    // the code the save writes
        bool rechazada;
    } casos[] = {
        {nullptr, "C", false},     {"C", "C", true},          {"CRA", "C", true},      {"JUSTIF", "C", true},
        {"AVAC", "C", true},       {"CPCI", "C", true},       {"C", "JUSTIF", true},   {"C", "ABOC", true},
        // An open tuition instalment is no payment; the rows of a cancelled
        // receipt or first payment pay nothing.
        {"ABOC", "C", false},      {"CANCEL", "C", false},    {"CANCCPCI", "CPCI", false},
        {"CANCEL", "JUSTIF", false},
        // A first payment in parts writes its week again over its own rows only.
        {"CPCI", "CPCI", false},   {"C", "CPCI", true},
    };
    int semana = 10;
    for (const auto& k : casos) {
        ++semana;
        if (k.existente) fila(semana, QString::fromLatin1(k.existente));
        const std::optional<QString> r = revisar({{2025, semana, QString::fromLatin1(k.escrito)}});
        EXPECT_EQ(r.has_value(), k.rechazada) << (k.existente ? k.existente : "-") << " / " << k.escrito;
        if (k.rechazada && r) {
            EXPECT_EQ(*r, QStringLiteral("La semana %1 del 2025 ya está pagada; no se grabó nada.").arg(semana));
        }
    }
    // The same week twice in one save, but for the first payment's two rows.
    EXPECT_EQ(revisar({{2025, 40, QStringLiteral("C")}, {2025, 41, QStringLiteral("C")}}), std::nullopt);
    EXPECT_EQ(revisar({{2025, 40, QStringLiteral("C")}, {2025, 40, QStringLiteral("C")}}),
              QStringLiteral("La semana 40 del 2025 ya está pagada; no se grabó nada."));
    EXPECT_EQ(revisar({{2025, 40, QStringLiteral("CPCI")}, {2025, 40, QStringLiteral("CPCI")}}), std::nullopt);
    // An instalment row and the week completed in the same save.
    EXPECT_EQ(revisar({{2025, 40, QStringLiteral("ABOC")}, {2025, 40, QStringLiteral("C")}}), std::nullopt);
}

// A monthly payer (a programme of type 2) pays his first month's tuition with
// his first payment of that month: the month is paid, for a tuition row or an
// instalment as for any paid month, said in months; the first payment paid in
// parts still writes it again, and the months after it are free.
TEST_P(GuardiaPagosTest, AMonthlyPayersFirstPaymentPaysItsMonth) {
    conn().exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (3, 'CHEF', 2)"));
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 3 WHERE bdcred = ?"), {kCred});
    fila(5, QStringLiteral("CPCI"));
    fila(4, QStringLiteral("C"));
    const QString mes5 = QStringLiteral("El mes 5 del 2025 ya está pagado; no se grabó nada.");
    const struct {
        const char* que;
        QList<SemanaNueva> semanas;
        std::optional<QString> rechazo;
    } casos[] = {
        {"its month", {{2025, 5, QStringLiteral("C")}}, mes5},
        {"its month and the next", {{2025, 5, QStringLiteral("C")}, {2025, 6, QStringLiteral("C")}}, mes5},
        {"an instalment of its month", {{2025, 5, QStringLiteral("ABOC")}}, mes5},
        {"the first payment again", {{2025, 5, QStringLiteral("CPCI")}}, std::nullopt},
        {"the two months after it", {{2025, 6, QStringLiteral("C")}, {2025, 7, QStringLiteral("C")}}, std::nullopt},
        {"a month paid", {{2025, 4, QStringLiteral("C")}}, QStringLiteral("El mes 4 del 2025 ya está pagado; no se grabó nada.")},
    };
    for (const auto& k : casos) EXPECT_EQ(revisar(k.semanas), k.rechazo) << k.que;
    // A weekly payer's first payment pays its week alike.
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = NULL WHERE bdcred = ?"), {kCred});
    fila(7, QStringLiteral("CPCI"));
    EXPECT_EQ(revisar({{2025, 7, QStringLiteral("C")}}), QStringLiteral("La semana 7 del 2025 ya está pagada; no se grabó nada."));
}

// Any change of the student's rows or statuses since the look-up refuses,
// also one that pays no week the save writes; an unchanged standing goes on.
TEST_P(GuardiaPagosTest, AStandingThatMovedSinceTheLookUpIsRefused) {
    fila(20, QStringLiteral("C"));
    fila(21, QStringLiteral("ABOC"));
    const QList<SemanaNueva> semana22{{2025, 22, QStringLiteral("C")}};
    const struct {
        const char* que;
        QString sql;
    } cambios[] = {
        {"another week paid", QStringLiteral("INSERT INTO cobros (bdcred, bdavig, bdspag, bdcome, bdplan) VALUES ('%1', 2025, 30, 'C', 2)")},
        {"a receipt cancelled", QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdcred = '%1' AND bdspag = 20")},
        {"an instalment closed", QStringLiteral("UPDATE cobros SET bddesc = 'FOLIO FINAL 9' WHERE bdcred = '%1' AND bdspag = 21")},
        {"an open instalment", QStringLiteral("INSERT INTO cobros (bdcred, bdavig, bdspag, bdcome, bdplan) VALUES ('%1', 2025, 22, 'ABOC', 1)")},
        {"dropped by the weekly pass", QStringLiteral("UPDATE academia SET bdscom = 4, bdsing = 4, bdStatBeza = 4, "
                                                      "bdStatChef = 4 WHERE bdcred = '%1'")},
        {"another programme's status", QStringLiteral("UPDATE academia SET bdStatChef = 2 WHERE bdcred = '%1'")},
        {"the student gone", QStringLiteral("DELETE FROM academia WHERE bdcred = '%1'")},
    };
    for (const auto& k : cambios) {
        const PagosAlumno visto = LeerPagos(conn(), kCred);
        EXPECT_EQ(revisar(semana22, visto), std::nullopt) << k.que;
        fixture().exec(k.sql.arg(kCred));
        EXPECT_EQ(revisar(semana22, visto), kMovimientoEnOtraCaja) << k.que;
    }
    // What another student's look-up saw is no look-up of this one.
    test::alumno(conn(), {QStringLiteral("250101A02")});
    EXPECT_EQ(revisar(semana22, LeerPagos(conn(), QStringLiteral("250101A02"))), kMovimientoEnOtraCaja);
    // A week already paid says so before the moved standing.
    const PagosAlumno visto = LeerPagos(conn(), kCred);
    fila(22, QStringLiteral("C"));
    EXPECT_EQ(revisar(semana22, visto), QStringLiteral("La semana 22 del 2025 ya está pagada; no se grabó nada."));
    EXPECT_THROW(ExigirPagos(LeerPagos(conn(), kCred), semana22), PagoRechazado);
}

// A save holds the student: a second one that reads him inside its own
// transaction waits for the first to commit and then sees its rows.
TEST_P(GuardiaPagosTest, ASecondSaveWaitsForTheStudentAndSeesWhatTheFirstWrote) {
    auto a = openAnother();
    ASSERT_TRUE(a);
    db::Transaction ta(*a);
    const PagosAlumno primera = LeerPagos(*a, kCred, Bloqueo::Alumno);
    EXPECT_TRUE(primera.existe());
    EXPECT_FALSE(primera.pagada(2025, 21));

    std::latch esperando(1);
    std::optional<PagosAlumno> segunda;
    std::string falla;
    qint64 espera = 0;
    std::thread otra([&] {
        try {
            // A connection belongs to the thread that opened it.
            auto b = openAnother();
            esperando.count_down();
            QElapsedTimer t;
            t.start();
            db::Transaction tb(*b);
            segunda = LeerPagos(*b, kCred, Bloqueo::Alumno);
            espera = t.elapsed();
            tb.rollback();
        } catch (const std::exception& e) {
            falla = e.what();
        }
    });
    esperando.wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    fila(21, QStringLiteral("C"), {}, a.get());
    ta.commit();
    otra.join();
    ASSERT_EQ(falla, "");
    ASSERT_TRUE(segunda);
    EXPECT_GE(espera, 300);
    EXPECT_TRUE(segunda->pagada(2025, 21));
    EXPECT_EQ(RevisarPagos(*segunda, {{2025, 21, QStringLiteral("C")}}, primera),
              QStringLiteral("La semana 21 del 2025 ya está pagada; no se grabó nada."));
}

}  // namespace

// A credential of no student (no row of his, or his academic row without his
// student row) gets no week, whether the save looked him up or not; a look-up
// that found him and a save that does not is the standing that moved.
TEST_P(GuardiaPagosTest, ACredentialOfNoStudentIsRefusedWithOrWithoutALookUp) {
    const QList<SemanaNueva> semana{{2025, 22, QStringLiteral("C")}};
    const QString nadie = QStringLiteral("250101A09");
    EXPECT_EQ(revisar(semana), std::nullopt);
    EXPECT_TRUE(LeerPagos(conn(), kCred).registrado());
    const PagosAlumno vistoNadie = LeerPagos(conn(), nadie);
    EXPECT_FALSE(vistoNadie.registrado());
    for (const std::optional<PagosAlumno>& visto : {std::optional<PagosAlumno>{}, std::optional(vistoNadie)})
        EXPECT_EQ(RevisarPagos(LeerPagos(conn(), nadie), semana, visto),
                  QStringLiteral("No existe el alumno con la credencial 250101A09; no se grabó nada."));
    const PagosAlumno visto = LeerPagos(conn(), kCred);
    conn().exec(QStringLiteral("DELETE FROM alumnos WHERE bdcred = ?"), {kCred});
    EXPECT_TRUE(LeerPagos(conn(), kCred).existe());
    EXPECT_EQ(revisar(semana), QStringLiteral("No existe el alumno con la credencial 250101A01; no se grabó nada."));
    EXPECT_EQ(revisar(semana, visto), QStringLiteral("No existe el alumno con la credencial 250101A01; no se grabó nada."));
    EXPECT_THROW(ExigirPagos(LeerPagos(conn(), kCred, Bloqueo::Alumno), semana), PagoRechazado);
}
