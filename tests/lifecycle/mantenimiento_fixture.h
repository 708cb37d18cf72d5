#pragma once
// A school for the maintenance tests: calendars 2024 (52 weeks from
// 01/01/2024) and 2025 (52 weeks from 06/01/2025), the debt threshold 3,
// active campuses 1, 3 and 4 (and an inactive 5); students and their
// payment rows written with the columns the maintenance reads. The
// maintenance date is Saturday 25/01/2025, week 3 of 2025 (20/01 to 26/01).
#include "core/money.h"
#include "lifecycle/mantenimiento.h"
#include "server/schema.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QDate>

namespace kelba::test {

class MantenimientoBase : public DbTest {
protected:
    static inline const QDate kFecha{2025, 1, 25};
    static inline const QDate kInicio{2025, 1, 20};
    static inline const QDate kFin{2025, 1, 26};

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion() = Sesion{};
        semanas(bd(), 2024, QDate(2024, 1, 1), 52);
        semanas(bd(), 2025, QDate(2025, 1, 6), 52);
        conn().execScript(QStringLiteral(
            "INSERT INTO parametros (id, bdsemb) VALUES (1, 3);"
            "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (1, 'GUADALAJARA', 1);"
            "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (3, 'ZAPOPAN', 1);"
            "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (4, 'TONALA', 1);"
            "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (5, 'CERRADO', 0);"
            "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (0, 'OFICINAS', 1)"));
    }

    // The test's connection, opened again after a window closed it.
    db::Connection& bd() {
        if (!conn().isOpen()) {
            EXPECT_TRUE(conn().open(settings()));
        }
        return conn();
    }

    enum class Reg { Ninguno, Comp, Beza, Chef };
    struct Alumno {
        QString cred;
        int plantel = 1;
        int estatus = 2;
        Reg registro = Reg::Comp;
        QDate alta{2024, 6, 3};
        int carr = 1;
        int carrBeza = 0;
        int carrChef = 0;
        int pcom = 9;
        int profBeza = 9;
        QVariant bajv = QVariant();
    };
    void alumno(const Alumno& a) {
        bd().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdfalt, bdcarr, bdCarrBeza, bdCarrChef, bdpcom, "
                                   "bdProfBeza, bdscom, bdsing, bdStatBeza, bdStatChef, bdhcom, bdmodu, bdHBeza, bdModBeza, bdbajv) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 7, 6, 3, ?)"),
                    {a.cred, a.plantel, a.alta, a.carr, a.carrBeza, a.carrChef, a.pcom, a.profBeza, a.estatus, a.estatus,
                     a.estatus, a.estatus, a.bajv});
        const char* tabla = a.registro == Reg::Comp   ? "presentados"
                            : a.registro == Reg::Beza ? "presentadosBeza"
                            : a.registro == Reg::Chef ? "presentadosChef"
                                                      : nullptr;
        if (tabla)
            bd().exec(QStringLiteral("INSERT INTO %1 (bdcred, bdplan) VALUES (?, ?)").arg(QString::fromLatin1(tabla)),
                        {a.cred, a.plantel});
    }
    void alumno(const QString& cred, int plantel = 1) {
        Alumno a;
        a.cred = cred;
        a.plantel = plantel;
        alumno(a);
    }

    // One payment row of week `semana` of `anio`, recorded at `plantel` on `fecha`.
    void pago(const QString& cred, int semana, int anio, const QString& codigo = QStringLiteral("C"), int plantel = 1,
              const QDate& fecha = QDate(2024, 6, 3), const QDate& vigencia = {}, qint64 pesos = 400) {
        test::cobro(bd(), {cred, anio, semana, codigo, Money::pesos(pesos), plantel, fecha, QTime(10, 0), 1, 1, 0,
                           {{QStringLiteral("bdusua"), 2},
                            {QStringLiteral("bdfact"), 1},
                            {QStringLiteral("bdfVigencia"), vigencia.isValid() ? QVariant(vigencia) : QVariant()}}});
    }
    // Payments of consecutive weeks of 2024 ending with week `ultima`.
    void pagos(const QString& cred, int cuantos, int ultima, int anio = 2024) {
        for (int i = cuantos - 1; i >= 0; --i) pago(cred, ultima - i, anio);
    }

    db::Recordset academia(const QString& cred) {
        return bd().query(QStringLiteral("SELECT * FROM academia WHERE bdcred = ?"), {cred});
    }
    int estatus(const QString& cred) { return int(academia(cred).toInt(QStringLiteral("bdscom"))); }
    int contar(const QString& sql, const QVariantList& p = {}) { return bd().scalar(sql, p).toInt(); }
    // The balance row of a campus for week `semana` of `anio`.
    db::Recordset balance(int plantel, int semana = 3, int anio = 2025) {
        return bd().query(QStringLiteral("SELECT * FROM balance WHERE bdplan = ? AND bdsema = ? AND bdavig = ?"),
                            {plantel, semana, anio});
    }
    // SemanasAdeudo and Carrera of a student's BalanceDetallado row (nullopt: none).
    std::optional<std::pair<int, int>> detalle(const QString& cred) {
        const db::Recordset r =
            bd().query(QStringLiteral("SELECT SemanasAdeudo, Carrera FROM BalanceDetallado WHERE Credencial = ?"), {cred});
        if (r.empty()) return std::nullopt;
        return std::pair<int, int>{int(r.toInt(QStringLiteral("SemanasAdeudo"))), int(r.toInt(QStringLiteral("Carrera")))};
    }
};

}  // namespace kelba::test
