// The weekly maintenance pass on the database: drops, resets, the weeks
// owed per student, the balance row of each campus, one transaction per
// campus, and a rerun that replaces the week's rows.
#include "mantenimiento_fixture.h"

#include "cashier/grabar_obra.h"
#include "lifecycle/balance.h"
#include "lifecycle/ventana_avance_mantenimiento.h"
#include "session/dudas_propias.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/grabar.h"

#include <optional>

using namespace kelba;
using namespace kelba::lifecycle;

class MantenimientoTest : public test::MantenimientoBase {
protected:
    ResumenMantenimiento correr(const AvisoProgreso& aviso = {}) { return CorrerMantenimiento(bd(), kFecha, aviso); }
};
KELBA_DB_TEST_SUITE(MantenimientoTest);

TEST_P(MantenimientoTest, AStudentWithoutCountedPaymentsIsDroppedWithTheDate) {
    alumno(QStringLiteral("240101A01"));
    pago(QStringLiteral("240101A01"), 10, 2024, QStringLiteral("CANCEL"));
    pago(QStringLiteral("240101A01"), 11, 2024, QStringLiteral("ABOC"));
    pago(QStringLiteral("240101A01"), 12, 2024, QStringLiteral("CANCCPCI"));
    pago(QStringLiteral("240101A01"), 53, 2024, QStringLiteral("C"));
    alumno(QStringLiteral("240101A02"));  // no row at all
    const ResumenMantenimiento r = correr();
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    for (const char* cred : {"240101A01", "240101A02"}) {
        const db::Recordset a = academia(QString::fromLatin1(cred));
        for (const char* col : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"})
            EXPECT_EQ(a.toInt(QString::fromLatin1(col)), 4) << cred << " " << col;
        EXPECT_EQ(a.date(QStringLiteral("bdfbaj")), kFecha) << cred;
        EXPECT_TRUE(a.isNull(QStringLiteral("bdbajv"))) << cred;
        EXPECT_FALSE(detalle(QString::fromLatin1(cred))) << cred;
    }
    // Neither counts as a drop for debt.
    EXPECT_EQ(balance(1).toInt(QStringLiteral("bdbad2")), 0);
    EXPECT_EQ(r.planteles[0].bajasSinPagos, 2);
}

TEST_P(MantenimientoTest, DropsForDebtOnlyAfterTheFirstPaymentOrASinglePayment) {
    // All owe 50 weeks (last payment in 2023), threshold 3.
    alumno(QStringLiteral("230101A01"));
    pago(QStringLiteral("230101A01"), 40, 2023, QStringLiteral("C"));
    pago(QStringLiteral("230101A01"), 41, 2023, QStringLiteral("CPCI"));
    alumno(QStringLiteral("230101A02"));
    pago(QStringLiteral("230101A02"), 41, 2023, QStringLiteral("C"));
    alumno(QStringLiteral("230101A03"));
    pago(QStringLiteral("230101A03"), 40, 2023, QStringLiteral("CPCI"));
    pago(QStringLiteral("230101A03"), 41, 2023, QStringLiteral("C"));
    // Five weeks owed (T + 2) after a first payment: dropped; four: kept.
    alumno(QStringLiteral("240101A04"));
    pago(QStringLiteral("240101A04"), 50, 2024, QStringLiteral("CPCI"));
    alumno(QStringLiteral("240101A05"));
    pago(QStringLiteral("240101A05"), 51, 2024, QStringLiteral("CPCI"));
    ASSERT_TRUE(correr().completo());
    for (const char* cred : {"230101A01", "230101A02", "240101A04"}) {
        SCOPED_TRACE(cred);
        const db::Recordset a = academia(QString::fromLatin1(cred));
        for (const char* col : {"bdscom", "bdsing", "bdStatBeza", "bdStatChef"})
            EXPECT_EQ(a.toInt(QString::fromLatin1(col)), 4) << col;
        EXPECT_EQ(a.toInt(QStringLiteral("bdbajv")), 0);
        EXPECT_EQ(a.date(QStringLiteral("bdfbaj")), kFecha);
    }
    for (const char* cred : {"230101A03", "240101A05"}) {
        SCOPED_TRACE(cred);
        EXPECT_EQ(estatus(QString::fromLatin1(cred)), 2);
        EXPECT_TRUE(academia(QString::fromLatin1(cred)).isNull(QStringLiteral("bdfbaj")));
    }
    EXPECT_EQ(detalle(QStringLiteral("230101A03")), (std::pair<int, int>{50, 1}));
    EXPECT_EQ(detalle(QStringLiteral("240101A04")), (std::pair<int, int>{5, 1}));
    EXPECT_EQ(balance(1).toInt(QStringLiteral("bdbad2")), 3);
}

TEST_P(MantenimientoTest, TheTeacherResetNearTheThreshold) {
    // T = 3: 0 to 4 weeks owed reset teacher 1's groups; -1 and 5 do not.
    const std::pair<const char*, int> casos[] = {{"250101B01", -1}, {"250101B02", 0}, {"250101B03", 2},
                                                 {"250101B04", 4},  {"250101B05", 5}};
    for (auto [cred, adeudo] : casos) {
        Alumno a;
        a.cred = QString::fromLatin1(cred);
        a.pcom = 1;
        a.profBeza = 1;
        alumno(a);
        pago(a.cred, 40, 2024);
        pago(a.cred, 3 - adeudo, 2025, QStringLiteral("C"), 1, QDate(2025, 1, 10));
    }
    Alumno otro;  // another teacher: nothing to reset
    otro.cred = QStringLiteral("250101B06");
    alumno(otro);
    pagos(otro.cred, 2, 3, 2025);
    ASSERT_TRUE(correr().completo());
    for (auto [cred, adeudo] : casos) {
        SCOPED_TRACE(cred);
        const db::Recordset a = academia(QString::fromLatin1(cred));
        const bool reinicio = adeudo >= 0 && adeudo <= 4;
        EXPECT_EQ(a.toInt(QStringLiteral("bdhcom")), reinicio ? 1 : 5);
        EXPECT_EQ(a.toInt(QStringLiteral("bdmodu")), reinicio ? 1000 : 7);
        EXPECT_EQ(a.toInt(QStringLiteral("bdHBeza")), reinicio ? 1 : 6);
        EXPECT_EQ(a.toInt(QStringLiteral("bdModBeza")), reinicio ? 1 : 3);
        EXPECT_EQ(detalle(QString::fromLatin1(cred)), (std::pair<int, int>{adeudo, 1}));
    }
    EXPECT_EQ(academia(otro.cred).toInt(QStringLiteral("bdhcom")), 5);
    // Five weeks after two payments is no drop.
    EXPECT_EQ(estatus(QStringLiteral("250101B05")), 2);
}

TEST_P(MantenimientoTest, StatusesThreeFourAndSevenAndInactiveCampusesAreLeftAlone) {
    for (int st : {3, 4, 7}) {
        Alumno a;
        a.cred = QStringLiteral("240101C0%1").arg(st);
        a.estatus = st;
        alumno(a);  // no payment: would be dropped if selected
    }
    alumno(QStringLiteral("240105C01"), 5);
    alumno(QStringLiteral("240100C01"), 0);
    const ResumenMantenimiento r = correr();
    EXPECT_EQ(r.entrada.planteles, (QList<int>{1, 3, 4}));
    for (int st : {3, 4, 7}) EXPECT_EQ(estatus(QStringLiteral("240101C0%1").arg(st)), st);
    EXPECT_EQ(estatus(QStringLiteral("240105C01")), 2);
    EXPECT_EQ(estatus(QStringLiteral("240100C01")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 3);
}

TEST_P(MantenimientoTest, TheProgrammeComesFromTheRegistersAtTheStudentsCampus) {
    const struct {
        const char* cred;
        Reg registro;
        int carr;
        std::optional<int> carrera;
    } casos[] = {
        {"240101D01", Reg::Comp, 32, 1},
        {"240101D02", Reg::Beza, 1, 0},
        {"240101D03", Reg::Chef, 1, 2},
        {"240101D04", Reg::Ninguno, 55, 2},  // two payments, not first-payment last: career code
    };
    for (const auto& c : casos) {
        Alumno a;
        a.cred = QString::fromLatin1(c.cred);
        a.registro = c.registro;
        a.carr = c.carr;
        alumno(a);
        pagos(a.cred, 2, 2, 2025);
    }
    // Registered at another campus only: no programme, first payment last.
    Alumno fuera;
    fuera.cred = QStringLiteral("240101D05");
    fuera.registro = Reg::Ninguno;
    alumno(fuera);
    bd().exec(QStringLiteral("INSERT INTO presentados (bdcred, bdplan) VALUES (?, 4)"), {fuera.cred});
    pago(fuera.cred, 2, 2025, QStringLiteral("CPCI"));
    // Enrolled before 2007 with career code 32: beauty.
    Alumno viejo;
    viejo.cred = QStringLiteral("060101D06");
    viejo.alta = QDate(2006, 8, 1);
    viejo.carr = 32;
    alumno(viejo);
    pagos(viejo.cred, 2, 2, 2025);
    ASSERT_TRUE(correr().completo());
    for (const auto& c : casos)
        EXPECT_EQ(detalle(QString::fromLatin1(c.cred)), (std::pair<int, int>{1, *c.carrera})) << c.cred;
    EXPECT_FALSE(detalle(fuera.cred));
    EXPECT_EQ(detalle(viejo.cred), (std::pair<int, int>{1, 0}));
    const db::Recordset b = balance(1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudComp1")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudBeza1")), 2);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudChef1")), 2);
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu1")), 5);
    EXPECT_EQ(b.toInt(QStringLiteral("bdalta")), 5);
    const db::Recordset d = bd().query(QStringLiteral("SELECT Plantel, Semana, AnioSemana FROM BalanceDetallado"));
    ASSERT_EQ(d.recordCount(), 5);
    EXPECT_EQ(d.toInt(QStringLiteral("Plantel")), 1);
    EXPECT_EQ(d.toInt(QStringLiteral("Semana")), 3);
    EXPECT_EQ(d.toInt(QStringLiteral("AnioSemana")), 2025);
}

TEST_P(MantenimientoTest, MoreThanFifteenWeeksHasItsRowButNoTally) {
    alumno(QStringLiteral("240101E01"));
    pagos(QStringLiteral("240101E01"), 3, 39);  // 2024 week 39: (52 - 39) + 3 = 16
    alumno(QStringLiteral("240101E02"));
    pagos(QStringLiteral("240101E02"), 3, 40);  // 15
    ASSERT_TRUE(correr().completo());
    EXPECT_EQ(detalle(QStringLiteral("240101E01")), (std::pair<int, int>{16, 1}));
    EXPECT_EQ(detalle(QStringLiteral("240101E02")), (std::pair<int, int>{15, 1}));
    const db::Recordset b = balance(1);
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu3")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudComp3")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdAltComp")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdalta")), 1);
}

TEST_P(MantenimientoTest, TheCountsOfAOneWeekCampus) {
    // Campus 4: students of every kind, and rows inside and outside the week.
    const auto alta = [&](const QString& cred, const QString& sets, const QVariantList& valores) {
        Alumno a;
        a.cred = cred;
        a.plantel = 4;
        alumno(a);
        pagos(cred, 2, 3, 2025);
        bd().exec(QStringLiteral("UPDATE academia SET %1 WHERE bdcred = ?").arg(sets), QVariantList(valores) << cred);
    };
    alta(QStringLiteral("250104F01"), QStringLiteral("bdfsis = ?"), {kInicio});
    alta(QStringLiteral("250104F02"), QStringLiteral("bdfsis = ?"), {kFin});
    alta(QStringLiteral("250104F03"), QStringLiteral("bdfsis = ?"), {kFin.addDays(1)});
    alta(QStringLiteral("250104F04"), QStringLiteral("bdfrsi = ?"), {kFecha});
    alta(QStringLiteral("250104F05"), QStringLiteral("bdfegr = ?, bdscom = 7"), {kFecha});
    alta(QStringLiteral("250104F06"), QStringLiteral("bdfegr = ?, bdscom = 7, bdCarrBeza = 31"), {kFecha});
    alta(QStringLiteral("250104F07"), QStringLiteral("bdfegr = ?, bdscom = 7, bdcarr = 55"), {kFecha});
    const QString baja4 = QStringLiteral("bdfbaj = ?, bdbajv = 1, bdscom = 4, bdsing = 4, bdStatBeza = 4, bdStatChef = 4");
    alta(QStringLiteral("250104G01"), baja4, {kFecha});
    alta(QStringLiteral("250104G02"), baja4 + QStringLiteral(", bdcarr = 33"), {kFecha});
    alta(QStringLiteral("250104G03"), baja4 + QStringLiteral(", bdCarrChef = 50"), {kFecha});
    alta(QStringLiteral("250104G04"), baja4, {kInicio.addDays(-1)});
    alta(QStringLiteral("250104G05"),
         QStringLiteral("bdfbaj = ?, bdbajv = 0, bdscom = 4, bdsing = 4, bdStatBeza = 4, bdStatChef = 4"), {kFecha});
    const QString baja3 = QStringLiteral("bdfbaj = ?, bdbajv = 1, bdscom = 3, bdsing = 3, bdStatBeza = 3");
    alta(QStringLiteral("250104H01"), baja3, {kFecha});
    alta(QStringLiteral("250104H02"), baja3 + QStringLiteral(", bdCarrBeza = 30"), {kFecha});
    alta(QStringLiteral("250104H03"), baja3 + QStringLiteral(", bdCarrChef = 51"), {kFecha});
    // Tuition rows recorded at campus 4 in the week, before it, and at campus 1.
    pago(QStringLiteral("250104F01"), 3, 2025, QStringLiteral("C"), 4, kInicio, {}, 400);
    pago(QStringLiteral("250104F01"), 4, 2025, QStringLiteral("C"), 4, kFin, {}, 350);
    pago(QStringLiteral("250104F02"), 3, 2025, QStringLiteral("JUSTIF"), 4, kFecha, {}, 0);
    pago(QStringLiteral("250104F02"), 4, 2025, QStringLiteral("C"), 4, kInicio.addDays(-1), {}, 400);
    pago(QStringLiteral("250104F02"), 5, 2025, QStringLiteral("C"), 1, kFecha, {}, 400);
    pago(QStringLiteral("250104F02"), 6, 2025, QStringLiteral("CANCEL"), 4, kFecha, {}, 400);
    ASSERT_TRUE(correr().completo());

    FilaBalance esperado;
    esperado.bdplan = 4;
    esperado.bdsema = 3;
    esperado.bdavig = 2025;
    // F01..F04 are evaluated (the graduated, dropped and promoted are not):
    // F01 paid up to week 4 (-1), the others up to week 3 (0).
    esperado.bdcorr = 4;
    esperado.bdAltComp = esperado.bdCorriComp = 4;
    esperado.bdalta = 4;
    esperado.bdinsc = 2;
    esperado.bdrein = 1;
    esperado.bdegre = 3;
    esperado.bdegreBeza = 1;
    esperado.bdegreComp = 2;
    esperado.bdbvol = 3;
    esperado.bdBajVolBeza = 1;
    esperado.bdBajVolChef = 1;
    esperado.bdBajVolComp = 1;
    esperado.bdBajVolProm = 3;
    esperado.bdBajVolPromBeza = 1;
    esperado.bdBajVolPromChef = 1;
    esperado.bdBajVolPromComp = 1;
    esperado.bdcole = 2;
    esperado.bdimpo = Money::pesos(750);
    esperado.bdjust = 1;
    const db::Recordset b = balance(4);
    ASSERT_EQ(b.recordCount(), 1);
    FilaBalance leido;
    const QVariantList v = esperado.valores();
    for (int i = 0; i < FilaBalance::columnas().size(); ++i) {
        const QString col = FilaBalance::columnas()[i];
        if (col == QLatin1String("bdimpo"))
            EXPECT_EQ(b.centavos(col), 75000);
        else
            EXPECT_EQ(b.toInt(col), v[i].toInt()) << col.toStdString();
    }
}

TEST_P(MantenimientoTest, AnEmptyCampusStillGetsItsRow) {
    pago(QStringLiteral("240101Z01"), 3, 2025, QStringLiteral("C"), 3, kFecha, {}, 420);
    ASSERT_TRUE(correr().completo());
    for (int p : {1, 3, 4}) {
        const db::Recordset b = balance(p);
        ASSERT_EQ(b.recordCount(), 1) << p;
        EXPECT_EQ(b.toInt(QStringLiteral("bdalta")), 0);
        EXPECT_EQ(b.toInt(QStringLiteral("bdcole")), p == 3 ? 1 : 0);
        EXPECT_EQ(b.centavos(QStringLiteral("bdimpo")), p == 3 ? 42000 : 0);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM BalanceDetallado")), 0);
}

TEST_P(MantenimientoTest, ARerunOfTheWeekReplacesItsRows) {
    alumno(QStringLiteral("240101J01"));
    pagos(QStringLiteral("240101J01"), 3, 2, 2025);
    alumno(QStringLiteral("240101J02"));
    pago(QStringLiteral("240101J02"), 30, 2024, QStringLiteral("CPCI"));
    alumno(QStringLiteral("240103J03"), 3);
    pagos(QStringLiteral("240103J03"), 2, 1, 2025);
    ASSERT_TRUE(correr().completo());
    EXPECT_EQ(balance(1).toInt(QStringLiteral("bdbad2")), 1);
    const QString total = QStringLiteral("SELECT COUNT(*) FROM BalanceDetallado");
    EXPECT_EQ(contar(total), 3);
    // The same week by another of its dates: the rows are replaced, and the
    // student the first run dropped is counted again, not lost.
    ASSERT_TRUE(CorrerMantenimiento(bd(), kInicio).completo());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance WHERE bdplan = 1")), 1);
    EXPECT_EQ(contar(total), 3);
    EXPECT_EQ(balance(1).toInt(QStringLiteral("bdbad2")), 1);
    // A student who withdrew of his own will after the first run is left as he is.
    bd().exec(QStringLiteral("UPDATE academia SET bdscom = 4, bdbajv = 1, bdfbaj = ? WHERE bdcred = '240101J01'"), {kInicio});
    ASSERT_TRUE(CorrerMantenimiento(bd(), kInicio).completo());
    EXPECT_EQ(contar(QStringLiteral("SELECT bdbajv FROM academia WHERE bdcred = '240101J01'")), 1);
    EXPECT_EQ(balance(1).toInt(QStringLiteral("bdbad2")), 1);
    // Another week keeps this week's set (the debtor and campus 3's student)
    // and evaluates only who is active then (campus 3's student).
    ASSERT_TRUE(CorrerMantenimiento(bd(), kFecha.addDays(7)).completo());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 6);
    EXPECT_EQ(contar(total), 3);
}

TEST_P(MantenimientoTest, TheSameRowsUnderAnotherWeekDoNotStandForTheWeeksOwn) {
    alumno(QStringLiteral("240101K01"));
    pagos(QStringLiteral("240101K01"), 3, 2, 2025);
    alumno(QStringLiteral("240101K02"));
    pagos(QStringLiteral("240101K02"), 2, 52, 2024);
    ASSERT_TRUE(correr().completo());
    const auto semana = [this](int numero) {
        QStringList out;
        const db::Recordset r = bd().query(
            QStringLiteral("SELECT Credencial, Carrera, SemanasAdeudo FROM BalanceDetallado "
                           "WHERE Plantel = 1 AND AnioSemana = 2025 AND Semana = ? ORDER BY Credencial"),
            {numero});
        for (const auto& f : r.rows())
            out << QStringLiteral("%1|%2|%3").arg(f[0].toString().trimmed(), f[1].toString(), f[2].toString());
        return out;
    };
    const QStringList propias = semana(3);
    ASSERT_EQ(propias.size(), 2);
    // The week's rows, unchanged, moved to the week before: the rerun of the
    // week writes its own again.
    bd().exec(QStringLiteral("UPDATE BalanceDetallado SET Semana = 2"));
    ASSERT_TRUE(CorrerMantenimiento(bd(), kInicio).completo());
    EXPECT_EQ(semana(3), propias);
    EXPECT_EQ(semana(2), propias);
}

TEST_P(MantenimientoTest, ARerunLeavesTheWeekWithTheRowsOfItsOwnEvaluationOnly) {
    alumno(QStringLiteral("240101J01"));
    pagos(QStringLiteral("240101J01"), 3, 2, 2025);
    alumno(QStringLiteral("240101J04"));
    pagos(QStringLiteral("240101J04"), 2, 1, 2025);
    alumno(QStringLiteral("240101J05"));
    pagos(QStringLiteral("240101J05"), 3, 3, 2025);
    alumno(QStringLiteral("240101J07"));
    pagos(QStringLiteral("240101J07"), 2, 52, 2024);
    ASSERT_TRUE(correr().completo());
    const auto filas = [this] {
        QStringList out;
        const db::Recordset r = bd().query(QStringLiteral(
            "SELECT Credencial, Carrera, SemanasAdeudo, Plantel, Semana, AnioSemana FROM BalanceDetallado "
            "ORDER BY Plantel, AnioSemana, Semana, Credencial"));
        for (const auto& f : r.rows()) {
            QStringList campos;
            for (const QVariant& v : f) campos << v.toString().trimmed();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    };
    const QStringList primera = filas();
    ASSERT_EQ(primera.size(), 4);
    // Between the runs one student pays his weeks owed, one withdraws of his
    // own will and one more is enrolled.
    pago(QStringLiteral("240101J04"), 2, 2025);
    pago(QStringLiteral("240101J04"), 3, 2025);
    bd().exec(QStringLiteral("UPDATE academia SET bdscom = 4, bdbajv = 1, bdfbaj = ? WHERE bdcred = '240101J05'"), {kInicio});
    alumno(QStringLiteral("240101J06"));
    pagos(QStringLiteral("240101J06"), 2, 2, 2025);
    ASSERT_TRUE(CorrerMantenimiento(bd(), kInicio).completo());
    const QStringList segunda = filas();
    QStringList credenciales;
    for (const QString& f : segunda) credenciales << f.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(credenciales, (QStringList{QStringLiteral("240101J01"), QStringLiteral("240101J04"),
                                         QStringLiteral("240101J06"), QStringLiteral("240101J07")}));
    EXPECT_TRUE(primera.contains(segunda[0]));   // unchanged
    EXPECT_FALSE(primera.contains(segunda[1]));  // his weeks owed changed
    EXPECT_TRUE(primera.contains(segunda[3]));
    // Exactly the rows the same week gives on a database that never held them.
    bd().exec(QStringLiteral("DELETE FROM BalanceDetallado"));
    ASSERT_TRUE(CorrerMantenimiento(bd(), kInicio).completo());
    EXPECT_EQ(filas(), segunda);
}

TEST_P(MantenimientoTest, AFailingCampusIsRolledBackAndNamedTheOthersAreDone) {
    for (int p : {1, 3, 4}) {
        alumno(QStringLiteral("24010%1K01").arg(p), p);  // never paid: dropped
        alumno(QStringLiteral("24010%1K02").arg(p), p);
        pagos(QStringLiteral("24010%1K02").arg(p), 2, 3, 2025);
    }
    const ResumenMantenimiento r = correr([](const ProgresoMantenimiento& p) {
        if (p.plantel == 3 && p.alumnosHechos > 0) throw db::DbError({0, QStringLiteral("sin espacio en disco")});
    });
    EXPECT_FALSE(r.completo());
    ASSERT_EQ(r.planteles.size(), 3);
    EXPECT_TRUE(r.planteles[0].realizado);
    EXPECT_FALSE(r.planteles[1].realizado);
    EXPECT_TRUE(r.planteles[2].realizado);
    EXPECT_TRUE(r.textoFallas().contains(QStringLiteral("Plantel 3: sin espacio en disco"))) << r.textoFallas().toStdString();
    EXPECT_EQ(estatus(QStringLiteral("240103K01")), 2);
    EXPECT_EQ(balance(3).recordCount(), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM BalanceDetallado WHERE Plantel = 3")), 0);
    EXPECT_EQ(estatus(QStringLiteral("240101K01")), 4);
    EXPECT_EQ(estatus(QStringLiteral("240104K01")), 4);
    EXPECT_EQ(balance(4).recordCount(), 1);
    EXPECT_FALSE(bd().inTransaction());
}

TEST_P(MantenimientoTest, ProgressGoesCampusByCampus) {
    for (int i = 1; i <= 3; ++i) alumno(QStringLiteral("240101L0%1").arg(i), 1);
    alumno(QStringLiteral("240104L01"), 4);
    alumno(QStringLiteral("240105L01"), 5);  // inactive campus: not in the total
    QList<std::tuple<int, int, int, int>> pasos;
    correr([&](const ProgresoMantenimiento& p) { pasos.push_back({p.plantel, p.indice, p.alumnosHechos, p.alumnosTotal}); });
    EXPECT_EQ(pasos, (QList<std::tuple<int, int, int, int>>{{0, 0, 0, 4}, {1, 1, 3, 4}, {3, 2, 3, 4}, {4, 3, 4, 4}}));
}

TEST_P(MantenimientoTest, TheWeekOfTheNextYearsCalendarAndAMissingCalendar) {
    // 03/01/2026 lies in no 2026 week here: no calendar for 2026 at all.
    ResumenMantenimiento r = CorrerMantenimiento(bd(), QDate(2026, 1, 3));
    EXPECT_EQ(r.error, QStringLiteral("No existe en los calendarios 2026 y 2027 la semana del 03/01/2026; no se realizó "
                                      "el mantenimiento."));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 0);
    // 31/12/2024 is in no 2024 week but in the first of 2025: the year written stays 2024.
    bd().exec(QStringLiteral("UPDATE calendario2025 SET bdfini = ? WHERE bdsema = 1"), {QDate(2024, 12, 30)});
    r = CorrerMantenimiento(bd(), QDate(2024, 12, 31));
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    EXPECT_EQ(r.entrada.semana.semana, 1);
    EXPECT_EQ(r.entrada.semana.anio, 2024);
    EXPECT_EQ(r.entrada.ultimaSemanaAnioAnterior, 52);  // no 2023 calendar
    EXPECT_EQ(balance(1, 1, 2024).recordCount(), 1);
}

TEST_P(MantenimientoTest, TheConsolesEntryPointSaysHowItEnded) {
    alumno(QStringLiteral("240101M01"));
    IniciarMantenimiento(kFecha);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("¡¡¡Mantenimiento realizado correctamente!!!"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Mantenimiento Terminado"));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(estatus(QStringLiteral("240101M01")), 4);
    ui.script.clear();
    IniciarMantenimiento(QDate(2030, 1, 5));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("No existe en los calendarios 2030 y 2031")));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
}

TEST_P(MantenimientoTest, RoundTripsDoNotGrowWithTheStudents) {
    // A campus of each kind of student: never paid, reset, dropped for debt, up to date.
    const auto escuela = [&](int porPlantel, const QString& serie) {
        for (int p : {1, 3, 4})
            for (int i = 0; i < porPlantel; ++i) {
                Alumno a;
                a.cred = QStringLiteral("%1%2%3").arg(serie).arg(p, 2, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
                a.plantel = p;
                a.pcom = 1;
                alumno(a);
                if (i % 4 == 0) continue;
                if (i % 4 == 1) pago(a.cred, 50, 2024, QStringLiteral("CPCI"));
                if (i % 4 == 2) pagos(a.cred, 2, 2, 2025);
                if (i % 4 == 3) pagos(a.cred, 2, 51);
            }
    };
    const auto viajes = [&] {
        const qint64 antes = bd().roundTrips();
        EXPECT_TRUE(correr().completo());
        return bd().roundTrips() - antes;
    };
    escuela(4, QStringLiteral("2501"));
    const qint64 pocos = viajes();
    bd().exec(QStringLiteral("DELETE FROM academia"));
    escuela(60, QStringLiteral("2502"));
    const qint64 muchos = viajes();
    EXPECT_EQ(pocos, muchos);
    // The inputs in two, then three per campus: students, writes with the
    // week's counts, the balance row with the commit.
    if (isPg()) {
        EXPECT_EQ(muchos, 2 + 3 * 3);
    }
}

// A student's payments taken at another campus (a campus that charges every
// campus's students) are his payments at his own campus's pass.
TEST_P(MantenimientoTest, PaymentsTakenAtAnotherCampusCountForTheStudent) {
    alumno(QStringLiteral("240103A01"), 3);
    for (int semana : {1, 2, 3}) pago(QStringLiteral("240103A01"), semana, 2025, QStringLiteral("C"), 1, QDate(2025, 1, 20));
    alumno(QStringLiteral("240103A02"), 3);  // no payment anywhere
    const ResumenMantenimiento r = correr();
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    EXPECT_EQ(estatus(QStringLiteral("240103A01")), 2);
    EXPECT_EQ(estatus(QStringLiteral("240103A02")), 4);
}

// A monthly payer (his career's programme of type 2) pays months: his rows
// hold month numbers, so the pass counts what he owes in months over the
// monthly calendars, as the tuition cashier does, and a monthly payer who is
// up to date is neither counted behind nor dropped.
TEST_P(MantenimientoTest, AMonthlyPayerIsCountedInMonths) {
    // Saturday 24/05/2025: week 20 and month 5 of 2025.
    const QDate fecha(2025, 5, 24);
    test::meses(bd(), 2024);
    test::meses(bd(), 2025);
    bd().exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (1, 'COMPUTACION', 0), "
                             "(50, 'CHEF PROFESIONAL', 2)"));
    const auto mensual = [&](const QString& cred, int pcom = 9) {
        Alumno a;
        a.cred = cred;
        a.registro = Reg::Chef;
        a.carr = 50;
        a.carrChef = 50;
        a.pcom = pcom;
        alumno(a);
    };
    const QDate cobrado(2025, 5, 2);
    // Only his first payment, of this month.
    mensual(QStringLiteral("250501M01"));
    pago(QStringLiteral("250501M01"), 5, 2025, QStringLiteral("CPCI"), 1, cobrado);
    // First payment last month, this month's tuition.
    mensual(QStringLiteral("250401M02"));
    pago(QStringLiteral("250401M02"), 4, 2025, QStringLiteral("CPCI"), 1, cobrado);
    pago(QStringLiteral("250401M02"), 5, 2025, QStringLiteral("C"), 1, cobrado);
    // Next month paid in advance.
    mensual(QStringLiteral("250501M03"));
    pago(QStringLiteral("250501M03"), 5, 2025, QStringLiteral("CPCI"), 1, cobrado);
    pago(QStringLiteral("250501M03"), 6, 2025, QStringLiteral("C"), 1, cobrado);
    // Two months owed after his first payment: kept, in the reset band.
    mensual(QStringLiteral("250301M04"), 1);
    pago(QStringLiteral("250301M04"), 3, 2025, QStringLiteral("CPCI"), 1, cobrado);
    // Five months owed (December, then five months of 2025) after his first payment: dropped.
    mensual(QStringLiteral("241201M05"));
    pago(QStringLiteral("241201M05"), 12, 2024, QStringLiteral("CPCI"), 1, cobrado);
    // A weekly payer beside them is still counted in weeks.
    alumno(QStringLiteral("240101W06"));
    pagos(QStringLiteral("240101W06"), 2, 20, 2025);

    const ResumenMantenimiento r = CorrerMantenimiento(bd(), fecha);
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    const std::pair<const char*, int> adeudos[] = {{"250501M01", 0}, {"250401M02", 0}, {"250501M03", -1},
                                                   {"250301M04", 2}, {"241201M05", 5}};
    for (auto [cred, meses] : adeudos) EXPECT_EQ(detalle(QString::fromLatin1(cred)), (std::pair<int, int>{meses, 2})) << cred;
    EXPECT_EQ(detalle(QStringLiteral("240101W06")), (std::pair<int, int>{0, 1}));
    for (const char* cred : {"250501M01", "250401M02", "250501M03", "250301M04", "240101W06"})
        EXPECT_EQ(estatus(QString::fromLatin1(cred)), 2) << cred;
    EXPECT_EQ(estatus(QStringLiteral("241201M05")), 4);
    EXPECT_EQ(academia(QStringLiteral("250301M04")).toInt(QStringLiteral("bdhcom")), 1);
    const db::Recordset b = balance(1, 20);
    EXPECT_EQ(b.toInt(QStringLiteral("bdCorriChef")), 3);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudChef2")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdDeudChef3")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdCorriComp")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdbad2")), 1);
}

// Without a monthly calendar holding the date the months cannot be counted:
// a monthly payer is left as he is (no row, no reset, no drop), and one who
// never paid is still dropped.
TEST_P(MantenimientoTest, WithoutAMonthlyCalendarAMonthlyPayerIsLeftAsHeIs) {
    bd().exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (50, 'CHEF PROFESIONAL', 2)"));
    for (const char* cred : {"241201M01", "241201M02"}) {
        Alumno a;
        a.cred = QString::fromLatin1(cred);
        a.registro = Reg::Chef;
        a.carr = 50;
        a.pcom = 1;
        alumno(a);
    }
    pago(QStringLiteral("241201M01"), 12, 2024, QStringLiteral("CPCI"));
    const ResumenMantenimiento r = correr();
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    EXPECT_EQ(r.entrada.semana.mes, 0);
    EXPECT_FALSE(detalle(QStringLiteral("241201M01")));
    EXPECT_EQ(estatus(QStringLiteral("241201M01")), 2);
    EXPECT_EQ(academia(QStringLiteral("241201M01")).toInt(QStringLiteral("bdhcom")), 5);
    EXPECT_EQ(estatus(QStringLiteral("241201M02")), 4);
}

// The marks that saves leave for a lost answer's look live for months by
// the server's own date, the one they were written with: the pass clears the
// older ones with its last commit, whatever date it is run for. The pass here
// runs for a date far from the server's (as an operator's typed year): a mark
// of today's save stays, or a doubt kept since would be settled as not
// recorded and its student charged twice.
TEST_P(MantenimientoTest, ThePassClearsTheMarksOfMonthsAgoByTheServersOwnDate) {
    alumno(QStringLiteral("240101M01"));
    const QDate hoy = bd().scalar(QStringLiteral("SELECT ") + bd().localDate()).toDate();
    ASSERT_TRUE(hoy.isValid());
    ASSERT_GT(qAbs(hoy.daysTo(kFecha)), 90) << "the pass's date must be far from the server's";
    for (const auto& [clave, dias] :
         {std::pair{"vieja", 91}, std::pair{"al limite", 90}, std::pair{"reciente", 3}, std::pair{"de hoy", 0}})
        bd().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave, fecha) VALUES (?, ?)"),
                  {QString::fromUtf8(clave), hoy.addDays(-dias)});
    ASSERT_TRUE(correr().completo());
    QStringList quedan;
    const db::Recordset r = bd().query(QStringLiteral("SELECT clave FROM huellas_grabacion ORDER BY clave"));
    for (int i = 0; i < r.recordCount(); ++i) quedan << r.value(i, 0).toString();
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("al limite"), QStringLiteral("de hoy"), QStringLiteral("reciente")}));
}

// A save left in doubt (its answer lost, the server out of reach of the look),
// then the weekly pass run for a date three months ahead of the server's, as
// an operator's typed date may be: the pass clears no mark of today, so the
// doubt, settled at the next save of the same work, finds its save recorded
// and writes it no second time. With the layer's hook on both backends and a
// link really cut on PostgreSQL.
TEST_P(MantenimientoTest, ASaveInDoubtOutlivesAPassDatedMonthsAhead) {
    const QDate hoy = bd().scalar(QStringLiteral("SELECT ") + bd().localDate()).toDate();
    const QDate adelante = hoy.addDays(91);
    for (int anio = hoy.year(); anio <= adelante.year(); ++anio) {
        QDate lunes(anio, 1, 1);
        while (lunes.dayOfWeek() != Qt::Monday) lunes = lunes.addDays(1);
        test::semanas(bd(), anio, lunes, 53);
    }
    alumno(QStringLiteral("240101M01"));
    static const cashier::TipoObra obra{QStringLiteral("prueba-cobro-adelantado"), QStringLiteral("el cobro de prueba"),
                                        QStringLiteral("cóbralo de nuevo"), test::siempreVigente};
    cashier::RegistrarTiposObra({obra});
    const Estacion caja{.usuario = 27, .plantel = 1, .pc = QStringLiteral("CAJA-01"), .fecha = adelante};
    const auto filas = [&] { return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(); };
    const auto grabar = [&](db::Connection& c) {
        return cashier::GrabarObra(c, caja, {.tipo = obra, .sujeto = cashier::SujetoAlumno(QStringLiteral("240101M01"))},
                                   [](db::SaveTx&) {
                                       return db::Commit<std::monostate>::known(
                                           QStringLiteral("el cobro de prueba"), {},
                                           {{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) "
                                                            "VALUES (1, 1, '240101M01')"),
                                             {}}});
                                   });
    };
    for (const bool cortado : {false, true}) {
        if (cortado && !isPg()) continue;
        SCOPED_TRACE(cortado ? "a link really cut" : "the layer's hook");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        {
            std::optional<test::CorteAlGrabar> corte;
            if (cortado) {
                corte.emplace(settings());
                corte->cortar(test::CorteAlGrabar::Momento::TrasElCommitSinVuelta, "INSERT INTO OtrosIngresos");
            } else {
                conn().loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
            }
            EXPECT_EQ(grabar(conn()).fin, cashier::Fin::EnDuda);
            if (corte) corte->reabrir();
        }
        ASSERT_EQ(filas(), 1);
        const ResumenMantenimiento r = CorrerMantenimiento(bd(), adelante, {});
        ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
        ui.script.clear();
        const auto d = grabar(bd());
        EXPECT_EQ(d.fin, cashier::Fin::YaGrabada) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(QStringLiteral("el cobro de prueba"), {}, {}))});
        EXPECT_EQ(filas(), 1) << "charged twice";
    }
}
