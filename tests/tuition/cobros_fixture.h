/*
 * Gives the tuition tests a seeded database and short ways to write and read it. SetUp runs the
 * base setup, inserts status, schedule, career and folio rows, then registers the tuition
 * procedures, so every helper below assumes SetUp has run. alumno, primerPago and fila write the
 * student, first-payment and tuition rows a case starts from, while cobro builds the rows a
 * cashier would save. grabarCobros saves those rows, and contador and filas read back the folio
 * counter and the row count.
 */
#pragma once
// Students and tuition rows of the tuition tests, written with the columns
// that the header reads: campus 1, tuition 400 (vacation week 450), a
// computing career unless a test picks the beauty or the monthly one.
#include "core/money.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/grabar.h"
#include "tuition/cobros.h"
#include "tuition/procedimientos_cobros.h"

#include <QDate>
#include <QTime>

namespace kelba::test {

class CobrosBase : public DbTest {
protected:
    static constexpr int kComputacion = 1;
    static constexpr int kBelleza = 2;
    static constexpr int kChef = 3;
    static inline const QDate kAlta{2025, 1, 13};
    static inline const QDate kHoy{2025, 6, 16};
    static inline const QTime kHora{11, 5, 30};

    void SetUp() override {
        DbTest::SetUp();
        // A skipped or already failed base setup leaves no usable connection, so the seed script
        // is not run.
        if (IsSkipped() || HasFatalFailure()) return;
        // The ids line up with the helpers: schedules 5, 6 and 7 are the bdhcom, bdHBeza and
        // bdHChef that alumno writes, and careers 1 to 3 are kComputacion, kBelleza and kChef. The
        // folios row gives plan 1 only, so its counters start Null.
        conn().execScript(QStringLiteral(
            "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (7, 'EGRESADO');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (1, 'NO ASIGNADO');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (5, 'LUN-VIE 08-10');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (6, 'SAB 09-14');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (7, 'MAR-JUE 16-19');"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (1, 'COMPUTACION', 0);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (2, 'BELLEZA', 1);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (3, 'CHEF', 2);"
            "INSERT INTO folios (bdplan) VALUES (1)"));
        tuition::registrarProcedimientosCobros();
    }

    struct Alumno {
        QString cred;
        int carrera = kComputacion;
        // Each career's status defaults to 2, the 'ALTA' row seeded in SetUp.
        int scom = 2, sbeza = 2, schef = 2;
        QString hvac = QStringLiteral("LV");
        QVariant inscrip = 500;
        QString gere = QStringLiteral("ESCUELA");
        test::Columnas mas = {};  // more columns of his academia row, over those below
    };
    // A student: computing schedule 5, beauty 6, monthly programme 7.
    void alumno(const Alumno& a) {
        // The fixed columns are listed first and a.mas is joined after them with +.
        test::alumno(conn(), {a.cred, 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                              test::Columnas{{QStringLiteral("bdhvac"), a.hvac},
                               {QStringLiteral("bdfalt"), kAlta},
                               {QStringLiteral("bdcole"), 400},
                               {QStringLiteral("bdcolevac"), 450},
                               {QStringLiteral("bdInscrip"), a.inscrip},
                               {QStringLiteral("bdgere"), a.gere},
                               {QStringLiteral("bdcarr"), a.carrera},
                               {QStringLiteral("bdscom"), a.scom},
                               {QStringLiteral("bdStatBeza"), a.sbeza},
                               {QStringLiteral("bdStatChef"), a.schef},
                               {QStringLiteral("bdhcom"), 5},
                               {QStringLiteral("bdHBeza"), 6},
                               {QStringLiteral("bdHChef"), 7}} +
                                  a.mas});
    }
    // The credential alone takes every default: computing career, status 2 in each career,
    // vacation code "LV" and an inscription of 500.
    void alumno(const QString& cred) { alumno(Alumno{cred}); }

    void primerPago(const QString& cred, int pagado) {
        // Plan 1 and an amount of 900 are fixed, and pagado goes to bolPagado as given.
        conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, 1, 900, ?)"),
                    {cred, pagado});
    }

    // One tuition row as a writer left it.
    void fila(const QString& cred, int semana, int anio, const QString& codigo, qint64 pesos = 400,
              const QDate& fecha = kHoy, qint64 folio = 0, const QVariant& desc = {}, const QTime& hora = kHora) {
        // Every row is written with user 27 and invoice mark 1; desc defaults to an empty
        // QVariant, which becomes bddesc.
        test::cobro(conn(), {cred, anio, semana, codigo, Money::pesos(pesos), 1, fecha, hora, folio, 0, 0,
                             {{QStringLiteral("bdusua"), 27}, {QStringLiteral("bdfact"), 1}, {QStringLiteral("bddesc"), desc}}});
    }

    // A row of a charge as the cashier writes it into its work table.
    static tuition::FilaCobro cobro(const QString& cred, int semana, int anio = 2025, qint64 pesos = 400,
                                    const QString& codigo = QStringLiteral("C")) {
        tuition::FilaCobro f;
        f.bdcome = codigo;
        f.bdfcob = kHoy;
        f.bdhcob = kHora;
        // Folio type 2 is also contador's default, so a charge built here and the counter read by
        // contador() refer to the same bdfoli2 column.
        f.bdtipo = 2;
        f.bdturn = 0;
        f.bdimpc = Money::pesos(pesos);
        f.bdusua = 27;
        f.bdspag = semana;
        f.bdcred = cred;
        f.bdavig = anio;
        return f;
    }

    // A charge saved as the program saves it (through the one call that owns
    // its transaction), on `c`: its result, or what it threw.
    static tuition::CobroGrabado grabarCobros(db::Connection& c, int plantel, int tipo,
                                              const QList<tuition::FilaCobro>& filas,
                                              const std::optional<tuition::CierreAbonos>& cierre = std::nullopt,
                                              const std::function<void(qint64)>& dentro = {},
                                              const std::optional<cashier::PagosAlumno>& visto = std::nullopt) {
        // test::grabar supplies the SaveTx, and the optional closing, callback and payments seen
        // are passed to GrabarCobros unchanged.
        return test::grabar(c, [&](db::SaveTx& t) { return tuition::GrabarCobros(t, plantel, tipo, filas, cierre, dentro, visto); });
    }

    qint64 contador(int tipo = 2) {
        // For tipo 2 this reads bdfoli2 of plan 1, and COALESCE turns the Null that SetUp leaves
        // into 0.
        return conn().scalar(QStringLiteral("SELECT COALESCE(bdfoli%1, 0) FROM folios WHERE bdplan = 1").arg(tipo)).toLongLong();
    }
    int filas(const QString& where = QStringLiteral("1 = 1")) {
        // The condition is appended to the SQL text as written, and the default "1 = 1" counts
        // every row.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE ") + where).toInt();
    }
};

}  // namespace kelba::test
