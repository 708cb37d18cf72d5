// The older maintenance window: what it does differently from the weekly
// pass (status 3 included, every debtor dropped with his drop date, debt
// tallies of 1, 2 and 3-4 weeks per campus, rows for campuses 1 to 18 but
// 12 to 14), and that it leaves the session's calendar year alone.
#include "mantenimiento_fixture.h"

#include "lifecycle/frmmantenimiento.h"
#include "session/dataaccess.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

using namespace kelba;
using namespace kelba::lifecycle;

class MantenimientoAnteriorTest : public test::MantenimientoBase {
protected:
    void SetUp() override {
        MantenimientoBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().datFechaActual = kFecha;
        sesion().intSemanaActual = 3;
        sesion().intAnioCalendario = 2025;
    }
    // Opens the window the way its loader does; the pass runs and closes it.
    void correr(frmmantenimiento& w) {
        w.show();
        w.Form_Load();
    }
};
KELBA_DB_TEST_SUITE(MantenimientoAnteriorTest);

TEST_P(MantenimientoAnteriorTest, StatusThreeIsEvaluatedAndNoPaymentDropsThreeStatuses) {
    Alumno a;
    a.cred = QStringLiteral("240101A01");
    a.estatus = 3;
    alumno(a);
    pago(a.cred, 10, 2024, QStringLiteral("CANCEL"));
    frmmantenimiento w;
    correr(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(cnConexion.isOpen());
    const db::Recordset r = academia(a.cred);
    for (const char* col : {"bdscom", "bdsing", "bdStatBeza"}) EXPECT_EQ(r.toInt(QString::fromLatin1(col)), 4) << col;
    EXPECT_EQ(r.toInt(QStringLiteral("bdStatChef")), 3);
    EXPECT_EQ(r.date(QStringLiteral("bdfbaj")), kFecha);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(MantenimientoAnteriorTest, EveryDebtorIsDroppedWithHisDropDate) {
    // Ten payments up to 2024 week 50: (52 - 50) + 3 = 5 = T + 2.
    alumno(QStringLiteral("240101B01"));
    pagos(QStringLiteral("240101B01"), 10, 50);
    // A single payment two years back (the drop date is kept here too).
    alumno(QStringLiteral("230101B02"));
    pago(QStringLiteral("230101B02"), 30, 2023);
    // Four weeks: kept.
    alumno(QStringLiteral("240101B03"));
    pagos(QStringLiteral("240101B03"), 10, 51);
    frmmantenimiento w;
    correr(w);
    for (const char* cred : {"240101B01", "230101B02"}) {
        SCOPED_TRACE(cred);
        const db::Recordset r = academia(QString::fromLatin1(cred));
        for (const char* col : {"bdscom", "bdsing", "bdStatBeza"}) EXPECT_EQ(r.toInt(QString::fromLatin1(col)), 4) << col;
        EXPECT_EQ(r.toInt(QStringLiteral("bdStatChef")), 2);
        EXPECT_EQ(r.toInt(QStringLiteral("bdbajv")), 0);
        EXPECT_EQ(r.date(QStringLiteral("bdfbaj")), kFecha);
    }
    EXPECT_EQ(estatus(QStringLiteral("240101B03")), 2);
    // The week's drops that were not voluntary: two or more payments, the rest.
    const db::Recordset b = balance(1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdbad")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdbad2")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdalta")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu3")), 1);
}

TEST_P(MantenimientoAnteriorTest, TalliesOfOneTwoAndThreeToFourWeeksPerCampus) {
    // Two payments each; the last in 2025 week 3 - A, or 2024 week 55 - A.
    const std::pair<const char*, int> casos[] = {{"240101C01", 0}, {"240101C02", 1}, {"240101C03", 2},
                                                 {"240101C04", 3}, {"240101C05", 4}};
    for (auto [cred, adeudo] : casos) {
        alumno(QString::fromLatin1(cred));
        pago(QString::fromLatin1(cred), 40, 2024);
        if (adeudo < 3)
            pago(QString::fromLatin1(cred), 3 - adeudo, 2025);
        else
            pago(QString::fromLatin1(cred), 55 - adeudo, 2024);
    }
    // Not tallied: the first payment last, a single payment.
    alumno(QStringLiteral("240101C06"));
    pago(QStringLiteral("240101C06"), 40, 2024);
    pago(QStringLiteral("240101C06"), 2, 2025, QStringLiteral("CPCI"));
    alumno(QStringLiteral("240101C07"));
    pago(QStringLiteral("240101C07"), 2, 2025);
    // Week 53 and instalment rows count as payments here.
    alumno(QStringLiteral("240101C08"));
    pago(QStringLiteral("240101C08"), 53, 2024);
    pago(QStringLiteral("240101C08"), 2, 2025, QStringLiteral("ABOC"));
    // Campus 19: beyond the older window's 18 campuses, tallied all the same.
    alumno(QStringLiteral("240119C01"), 19);
    pago(QStringLiteral("240119C01"), 40, 2024);
    pago(QStringLiteral("240119C01"), 2, 2025);
    frmmantenimiento w;
    correr(w);
    const db::Recordset b = balance(1);
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu1")), 2);  // C02 and C08
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu2")), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bddeu3")), 2);
    EXPECT_EQ(b.toInt(QStringLiteral("bdalta")), 6);
    EXPECT_EQ(b.toInt(QStringLiteral("bdcorr")), 1);
    for (const char* col : {"bdAltComp", "bdCorriComp", "bdDeudComp1", "bdegreComp", "bdBajVolComp"})
        EXPECT_EQ(b.toInt(QString::fromLatin1(col)), 0) << col;
    EXPECT_EQ(estatus(QStringLiteral("240101C08")), 2);
    EXPECT_EQ(w.resultado.deudas.value(1), (std::array<int, 3>{2, 1, 2}));
    EXPECT_EQ(w.resultado.deudas.value(19), (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(balance(19).toInt(QStringLiteral("bddeu1")), 1);
}

TEST_P(MantenimientoAnteriorTest, RowsForCampusesOneToEighteenButTwelveToFourteen) {
    alumno(QStringLiteral("240112D01"), 12);  // never paid
    pago(QStringLiteral("240102D02"), 3, 2025, QStringLiteral("C"), 2, kFecha, {}, 380);
    frmmantenimiento w;
    correr(w);
    QList<int> planteles;
    const db::Recordset r = bd().query(QStringLiteral("SELECT bdplan FROM balance WHERE bdsema = 3 AND bdavig = 2025 "
                                                        "ORDER BY bdplan"));
    for (const auto& fila : r.rows()) planteles << fila.value(0).toInt();
    EXPECT_EQ(planteles, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 18}));
    EXPECT_EQ(estatus(QStringLiteral("240112D01")), 4);
    const db::Recordset b = balance(2);
    EXPECT_EQ(b.toInt(QStringLiteral("bdcole")), 1);
    EXPECT_EQ(b.centavos(QStringLiteral("bdimpo")), 38000);
    // A rerun replaces the rows.
    frmmantenimiento otra;
    correr(otra);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 15);
}

TEST_P(MantenimientoAnteriorTest, TheSessionsCalendarYearIsLeftAsItWas) {
    // Week 3 is missing from 2024: the search goes on to 2025, the row keeps 2024.
    bd().exec(QStringLiteral("DELETE FROM calendario2024 WHERE bdsema = 3"));
    sesion().intAnioCalendario = 2024;
    alumno(QStringLiteral("240101E01"));
    pagos(QStringLiteral("240101E01"), 2, 3, 2025);
    pago(QStringLiteral("240101E01"), 4, 2025, QStringLiteral("C"), 1, kFin, {}, 400);
    frmmantenimiento w;
    correr(w);
    EXPECT_EQ(sesion().intAnioCalendario, 2024);
    const db::Recordset b = balance(1, 3, 2024);
    ASSERT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b.toInt(QStringLiteral("bdcole")), 1);  // counted in 2025's week 3
    EXPECT_EQ(b.toInt(QStringLiteral("bdcorr")), 1);
}

TEST_P(MantenimientoAnteriorTest, NoCalendarHoldsTheWeekNothingIsWritten) {
    sesion().intSemanaActual = 60;
    alumno(QStringLiteral("240101F01"));
    frmmantenimiento w;
    correr(w);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("No existe la semana 60 en los calendarios desde el año 2025; no se realizó el mantenimiento."));
    EXPECT_EQ(estatus(QStringLiteral("240101F01")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM balance")), 0);
    EXPECT_EQ(sesion().intAnioCalendario, 2025);
}

TEST_P(MantenimientoAnteriorTest, TheProgressBarFollowsTheStudents) {
    for (int i = 1; i <= 4; ++i) {
        alumno(QStringLiteral("240101G0%1").arg(i));
        pagos(QStringLiteral("240101G0%1").arg(i), 2, 3, 2025);
    }
    alumno(QStringLiteral("240107G01"), 7);
    QList<int> valores;
    frmmantenimiento w;
    QObject::connect(w.palumnos, &QProgressBar::valueChanged, [&](int v) { valores << v; });
    correr(w);
    EXPECT_EQ(w.Label4->text(), QStringLiteral("5"));
    EXPECT_EQ(w.palumnos->maximum(), 5);
    EXPECT_EQ(valores, (QList<int>{4, 5}));
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Command3->isEnabled());
}

TEST_P(MantenimientoAnteriorTest, ItsLoaderRunsThePassBeforeTheWindowIsSeenAndTheWindowGoes) {
    alumno(QStringLiteral("240101H01"));
    // Whether the window was ever shown, and the window itself.
    struct Espia : QObject {
        bool visto = false;
        QPointer<frmmantenimiento> ventana;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (auto* w = qobject_cast<frmmantenimiento*>(o)) {
                ventana = w;
                if (e->type() == QEvent::Show) visto = true;
            }
            return false;
        }
    } espia;
    qApp->installEventFilter(&espia);
    AbrirMantenimientoAnterior();
    qApp->removeEventFilter(&espia);
    EXPECT_FALSE(espia.visto);
    EXPECT_EQ(estatus(QStringLiteral("240101H01")), 4);  // the pass ran: no payment, dropped
    EXPECT_TRUE(ui.script.messages.isEmpty());
    // Closed by its pass, the window does not stay behind.
    ASSERT_FALSE(espia.ventana.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(espia.ventana.isNull());
}
