// The weekly pass across workstations: one pass at a time (the database's
// guard, which dies with its holder), a rerun of a week that counts every
// student the earlier run dropped, drops that never overtake a payment made
// meanwhile, and the summary the pass ends with.
#include "mantenimiento_fixture.h"

#include "lifecycle/ventana_avance_mantenimiento.h"
#include "lifecycle/ventana_resumen_mantenimiento.h"
#include "server/candado.h"

#include <QLabel>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <thread>

using namespace kelba;
using namespace kelba::lifecycle;

class MantenimientoGuardiaTest : public test::MantenimientoBase {
protected:
    // Campus 1: a student who never paid, three drops for debt (two of them
    // without a programme: registered nowhere, one whose only payment is his
    // first payment and one with a single payment), one in the reset band and
    // one up to date. Campus 4: one up to date.
    void escuela() {
        alumno(QStringLiteral("240101N01"));
        Alumno a;
        a.registro = Reg::Ninguno;
        a.cred = QStringLiteral("240101N02");
        alumno(a);
        pago(a.cred, 30, 2024, QStringLiteral("CPCI"));
        a.cred = QStringLiteral("240101N03");
        alumno(a);
        pago(a.cred, 45, 2024);
        alumno(QStringLiteral("240101N04"));
        pago(QStringLiteral("240101N04"), 40, 2024);
        Alumno banda;
        banda.cred = QStringLiteral("240101N05");
        banda.pcom = 1;
        alumno(banda);
        pagos(banda.cred, 2, 2, 2025);
        alumno(QStringLiteral("240101N06"));
        pagos(QStringLiteral("240101N06"), 2, 4, 2025);
        alumno(QStringLiteral("240104N01"), 4);
        pagos(QStringLiteral("240104N01"), 2, 3, 2025);
    }
    int detalles() { return contar(QStringLiteral("SELECT COUNT(*) FROM BalanceDetallado")); }
    int detallesDistintos() {
        return contar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Plantel, AnioSemana, Semana, Credencial "
                                     "FROM BalanceDetallado) x"));
    }
    // Waits until a closed connection's server process has ended (PostgreSQL).
    void sinSesion(const QVariant& pid) {
        for (int i = 0; isPg() && i < 100; ++i) {
            if (contar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}) == 0) return;
            QThread::msleep(20);
        }
    }
};
KELBA_DB_TEST_SUITE(MantenimientoGuardiaTest);

// The case: drops of students without a programme have no detail
// row, and a rerun lost them (bdbad2 3 → 1 here). A rerun of the week now
// gives the first run's figures, and says it replaced it.
TEST_P(MantenimientoGuardiaTest, ARerunGivesTheFirstRunsFiguresAndSaysItReplacedIt) {
    escuela();
    QStringList pasos;
    const auto aviso = [&](const ProgresoMantenimiento& p) { pasos << AvanceMantenimiento::texto(p); };
    const ResumenMantenimiento primera = CorrerMantenimiento(bd(), kFecha, aviso);
    ASSERT_TRUE(primera.completo()) << primera.textoFallas().toStdString();
    ASSERT_EQ(primera.planteles.size(), 3);
    const ResultadoPlantel& p1 = primera.planteles[0];
    EXPECT_EQ(p1.alumnos, 6);
    EXPECT_EQ(p1.bajasSinPagos, 1);
    EXPECT_EQ(p1.bajasAdeudo, 3);
    EXPECT_EQ(p1.fila.bdbad2, 3);
    EXPECT_EQ(p1.enBandaReinicio, 1);
    EXPECT_FALSE(p1.reemplaza);
    EXPECT_FALSE(detalle(QStringLiteral("240101N02")));
    EXPECT_FALSE(detalle(QStringLiteral("240101N03")));
    EXPECT_FALSE(pasos.join(QLatin1Char('\n')).contains(QStringLiteral("reemplaza")));
    const db::Recordset b1 = balance(1);
    const int filas = detalles();

    // The same week by another of its dates.
    pasos.clear();
    const ResumenMantenimiento segunda = CorrerMantenimiento(bd(), kInicio, aviso);
    ASSERT_TRUE(segunda.completo()) << segunda.textoFallas().toStdString();
    const ResultadoPlantel& p2 = segunda.planteles[0];
    EXPECT_EQ(p2.fila, p1.fila);
    EXPECT_EQ(p2.alumnos, p1.alumnos);
    EXPECT_EQ(p2.bajasSinPagos, p1.bajasSinPagos);
    EXPECT_EQ(p2.bajasAdeudo, p1.bajasAdeudo);
    EXPECT_EQ(p2.enBandaReinicio, p1.enBandaReinicio);
    EXPECT_EQ(segunda.planteles[2].fila, primera.planteles[2].fila);
    const db::Recordset b2 = balance(1);
    ASSERT_EQ(b2.recordCount(), 1);
    for (const QString& col : FilaBalance::columnas())
        EXPECT_EQ(b2.field(col).toString(), b1.field(col).toString()) << col.toStdString();
    EXPECT_EQ(detalles(), filas);
    for (const char* cred : {"240101N01", "240101N02", "240101N03", "240101N04"})
        EXPECT_EQ(estatus(QString::fromLatin1(cred)), 4) << cred;
    // It says so, campus by campus, in the progress and in the summary.
    EXPECT_TRUE(p2.reemplaza);
    EXPECT_TRUE(pasos.contains(QStringLiteral("Plantel 1 (1 de 3): 6 de 7 alumnos (reemplaza el mantenimiento anterior "
                                              "de esta semana)")))
        << pasos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(segunda.resumen().contains(
        QStringLiteral("Plantel 1: 6 alumnos evaluados, 3 bajas por adeudo, 1 bajas sin pagos, 1 en la banda de reinicio; "
                       "reemplaza el mantenimiento anterior de esta semana.")))
        << segunda.resumen().join(QLatin1Char('\n')).toStdString();
}

// The summary the pass ends with: in the consoles' window (after the pass,
// before the closing message) and as text for the admin tool.
TEST_P(MantenimientoGuardiaTest, ThePassEndsWithItsSummaryPerCampus) {
    escuela();
    QStringList celdas;
    QString semana;
    ui.script.queueModal([&](QDialog* d) {
        auto* w = qobject_cast<VentanaResumenMantenimiento*>(d);
        EXPECT_NE(w, nullptr);
        if (!w) return 0;
        semana = w->lblSemana->text();
        for (int i = 0; i < w->lsvPlanteles->topLevelItemCount(); ++i) {
            QStringList fila;
            for (int c = 0; c < w->lsvPlanteles->columnCount(); ++c) fila << w->lsvPlanteles->topLevelItem(i)->text(c);
            celdas << fila.join(QLatin1Char('|'));
        }
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(IniciarMantenimiento(kFecha));
    EXPECT_EQ(ui.script.modalShown, QList<QString>{VentanaResumenMantenimiento::kNombreVentana});
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¡¡¡Mantenimiento realizado correctamente!!!")});
    EXPECT_EQ(semana, QStringLiteral("Semana 3 de 2025"));
    EXPECT_EQ(celdas, (QStringList{QStringLiteral("1|6|3|1|1|"), QStringLiteral("3|0|0|0|0|"),
                                   QStringLiteral("4|1|0|0|1|")}));

    const ResumenMantenimiento r = CorrerMantenimiento(bd(), kFecha);
    EXPECT_EQ(r.resumen(),
              (QStringList{QStringLiteral("Semana 3 de 2025"),
                           QStringLiteral("Plantel 1: 6 alumnos evaluados, 3 bajas por adeudo, 1 bajas sin pagos, 1 en la "
                                          "banda de reinicio; reemplaza el mantenimiento anterior de esta semana."),
                           QStringLiteral("Plantel 3: 0 alumnos evaluados, 0 bajas por adeudo, 0 bajas sin pagos, 0 en la "
                                          "banda de reinicio; reemplaza el mantenimiento anterior de esta semana."),
                           QStringLiteral("Plantel 4: 1 alumnos evaluados, 0 bajas por adeudo, 0 bajas sin pagos, 1 en la "
                                          "banda de reinicio; reemplaza el mantenimiento anterior de esta semana.")}));
}

// Two passes started together: one runs, the other is refused after the
// bounded wait and writes nothing; each student's weeks owed are stored once.
TEST_P(MantenimientoGuardiaTest, TwoPassesAtOnceOneRunsTheOtherIsRefused) {
    escuela();
    std::atomic<int> fase{0};
    ResumenMantenimiento primera;
    std::string falla;
    std::thread estacion([&] {
        try {
            auto c = openAnother();
            if (!c) throw std::runtime_error("no connection");
            // It stops in its first campus until the other was refused.
            primera = CorrerMantenimiento(*c, kFecha, [&](const ProgresoMantenimiento& p) {
                if (p.indice != 1) return;
                fase = 1;
                while (fase != 2) QThread::msleep(5);
            });
        } catch (const std::exception& e) {
            falla = e.what();
        }
        fase = 3;
    });
    while (fase == 0) QThread::msleep(5);
    auto otra = openAnother(300);
    ASSERT_TRUE(otra);
    const ResumenMantenimiento segunda = CorrerMantenimiento(*otra, kFecha);
    EXPECT_EQ(segunda.error, QStringLiteral("El mantenimiento de la semana ya se está ejecutando en otra estación"));
    EXPECT_TRUE(segunda.planteles.isEmpty());
    EXPECT_FALSE(otra->inTransaction());
    fase = 2;
    estacion.join();
    EXPECT_EQ(falla, "");
    EXPECT_TRUE(primera.completo()) << primera.textoFallas().toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 3);
    EXPECT_EQ(detalles(), 4);
    // The guard went with the first pass's last commit: the next pass runs.
    EXPECT_TRUE(CorrerMantenimiento(*otra, kFecha).completo());
    EXPECT_EQ(detalles(), 4);
}

// Without one waiting for the other: whichever order they take, every
// student's row of the week is stored once and the guard ends free.
TEST_P(MantenimientoGuardiaTest, PassesRacingStoreEachStudentOnce) {
    escuela();
    std::atomic<int> listos{0};
    ResumenMantenimiento r[2];
    std::string falla[2];
    const auto estacion = [&](int n) {
        try {
            auto c = openAnother(10000);
            if (!c) throw std::runtime_error("no connection");
            ++listos;
            while (listos < 2) QThread::yieldCurrentThread();
            r[n] = CorrerMantenimiento(*c, kFecha);
        } catch (const std::exception& e) {
            falla[n] = e.what();
        }
    };
    std::thread a(estacion, 0), b(estacion, 1);
    a.join();
    b.join();
    for (int n : {0, 1}) {
        EXPECT_EQ(falla[n], "");
        EXPECT_TRUE(r[n].completo() || r[n].error == kMantenimientoEnCurso) << r[n].textoFallas().toStdString();
    }
    EXPECT_TRUE(r[0].completo() || r[1].completo());
    EXPECT_EQ(detalles(), 4);
    EXPECT_EQ(detallesDistintos(), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM mantenimiento_en_curso WHERE vali = 0")), 0);
    // The key backs it up: a student's row of a week is stored once.
    EXPECT_THROW(bd().exec(QStringLiteral("INSERT INTO BalanceDetallado (Credencial, Carrera, SemanasAdeudo, Plantel, "
                                          "Semana, AnioSemana) VALUES ('240101N05', 1, 1, 1, 3, 2025)")),
                 db::DbError);
}

// A pass whose workstation died (its connection gone on PostgreSQL, its
// lease run out on SQLite) leaves the guard to the next one; while it lived,
// the next was refused.
TEST_P(MantenimientoGuardiaTest, TheGuardOfAPassWhoseWorkstationDiedIsFree) {
    escuela();
    auto muerta = openAnother(300);  // its lease: 0.9 s on SQLite
    ASSERT_TRUE(muerta);
    ASSERT_TRUE(server::tomarGuardiaMantenimiento(*muerta, QStringLiteral("9@ADMIN"), 0));
    const QVariant pid = bd().scalar(QStringLiteral("SELECT pid FROM mantenimiento_en_curso"));
    auto otra = openAnother(300);
    ASSERT_TRUE(otra);
    EXPECT_EQ(CorrerMantenimiento(*otra, kFecha).error, kMantenimientoEnCurso);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 0);
    if (isPg()) {
        muerta->close();
        sinSesion(pid);
    } else {
        QThread::msleep(server::arriendoCandadoMs(*muerta) + 200);
    }
    const ResumenMantenimiento r = CorrerMantenimiento(*otra, kFecha);
    EXPECT_TRUE(r.completo()) << r.textoFallas().toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 3);
}

// Between the read of a campus and its writes, a student who was to be
// dropped pays, another one withdraws of his own will: neither drop is
// written (the pass then reads the campus again), the others are.
TEST_P(MantenimientoGuardiaTest, ADropIsNotWrittenOverAPaymentOrAWithdrawalMadeMeanwhile) {
    escuela();
    QString error;
    const EntradaMantenimiento e = LeerEntradaMantenimiento(bd(), kFecha, &error);
    ASSERT_TRUE(error.isEmpty());
    const db::Statement s = SentenciaAlumnosSemana(1, e);
    const QList<AlumnoMantenimiento> alumnos = AlumnosDe(bd().query(s.sql, s.params));
    const DecisionPlantel dec = EvaluarPlantel(1, alumnos, e);
    EXPECT_EQ(dec.sinPagos, QStringList{QStringLiteral("240101N01")});
    EXPECT_EQ(dec.bajasAdeudo,
              (QStringList{QStringLiteral("240101N02"), QStringLiteral("240101N03"), QStringLiteral("240101N04")}));

    pago(QStringLiteral("240101N01"), 3, 2025, QStringLiteral("CPCI"));  // his first payment, just now
    pago(QStringLiteral("240101N02"), 3, 2025);                          // pays the week
    bd().exec(QStringLiteral("UPDATE academia SET bdscom = 4, bdbajv = 1, bdfbaj = ? WHERE bdcred = '240101N03'"),
              {kFecha});
    int escritas = 0;
    {
        db::Transaction tx(bd());
        for (const db::StatementResult& r : bd().batch(SentenciasBajasDecididas(dec, alumnos, kFecha))) escritas += r.affected;
        tx.commit();
    }
    EXPECT_EQ(escritas, 1);
    EXPECT_EQ(estatus(QStringLiteral("240101N01")), 2);
    EXPECT_EQ(estatus(QStringLiteral("240101N02")), 2);
    EXPECT_EQ(academia(QStringLiteral("240101N03")).toInt(QStringLiteral("bdbajv")), 1);
    EXPECT_EQ(estatus(QStringLiteral("240101N04")), 4);

    // The pass itself, on the school as it is now.
    const ResumenMantenimiento r = CorrerMantenimiento(bd(), kFecha);
    ASSERT_TRUE(r.completo()) << r.textoFallas().toStdString();
    EXPECT_EQ(r.planteles[0].intentos, 1);
    EXPECT_EQ(estatus(QStringLiteral("240101N01")), 2);
    EXPECT_EQ(estatus(QStringLiteral("240101N02")), 2);
    EXPECT_EQ(academia(QStringLiteral("240101N03")).toInt(QStringLiteral("bdbajv")), 1);
}
