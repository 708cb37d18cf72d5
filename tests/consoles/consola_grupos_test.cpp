// The group cashier console: the beauty groups of the campus (V_LOADHMP), the
// students' tuition summary, the charge table, and the window driven
// offscreen from the click to the recorded receipt and the grid read again
// once the window closes, so that the next click decides on what was charged.
#include "consoles/consola_grupos.h"
#include "consoles/frmprincipalQTA.h"
#include "cuts/reglas_corte.h"
#include "session/frmkey.h"
#include "session/general.h"
#include "session/settings.h"
#include "session/textos_duda.h"
#include "support/ajustes_guardados.h"
#include "support/buscar.h"
#include "support/dicho.h"
#include "support/personal_datos.h"
#include "support/servidor_caido.h"
#include "support/visor.h"
#include "tuition/cajero_fixture.h"
#include "tuition/Form1.h"
#include "tuition/ventanas_colegiatura.h"
#include "session/retener_conexion.h"
#include "widgets/conduccion.h"
#include "widgets/ventanas.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <iterator>

using namespace kelba;
using consolas::BotonCobro;
using consolas::DecisionCobro;

namespace {

// The charge table, case by case.
TEST(ConsolaGruposReglas, TheChargeTable) {
    struct Caso {
        BotonCobro boton;
        std::optional<consolas::FilaCobro> fila;
        DecisionCobro esperada;
    };
    auto fila = [](const char* ucome, const char* vac1 = "NOT", const char* vac2 = "NOT") {
        return std::optional<consolas::FilaCobro>(consolas::FilaCobro{QStringLiteral("250101A01"), QString::fromLatin1(ucome),
                                                                      QString::fromLatin1(vac1), QString::fromLatin1(vac2)});
    };
    auto semanas = [](int n) { DecisionCobro d; d.semanas = n; return d; };
    DecisionCobro soloBusca;
    DecisionCobro vacio;
    vacio.vacio = true;
    DecisionCobro vacaciones;
    vacaciones.vacaciones = true;
    DecisionCobro avisoYAbono = semanas(0);
    avisoYAbono.avisoVacaciones = true;
    DecisionCobro avisoYBusca;
    avisoYBusca.avisoVacaciones = true;
    const QList<Caso> casos{
        {BotonCobro::Cobra1, fila("C"), semanas(1)},
        {BotonCobro::Cobra1, fila("CRA"), semanas(1)},
        {BotonCobro::Cobra1, fila("CPCI"), semanas(1)},
        {BotonCobro::Cobra2, fila("C"), semanas(2)},
        {BotonCobro::Cobra2, fila("CPCI"), semanas(2)},
        {BotonCobro::Cobra1, fila("ABOC"), soloBusca},
        {BotonCobro::Cobra1, fila(""), soloBusca},
        {BotonCobro::Cobra2, fila(""), soloBusca},
        {BotonCobro::Cobra2, fila("JUSTIF"), soloBusca},
        {BotonCobro::Abono, fila("ABOC"), soloBusca},
        {BotonCobro::Abono, fila("AVAC"), soloBusca},
        {BotonCobro::Abono, fila("C"), semanas(0)},
        {BotonCobro::Abono, fila(""), semanas(0)},
        {BotonCobro::AbonoVacaciones, fila("C", "C", "C"), avisoYAbono},
        {BotonCobro::AbonoVacaciones, fila("ABOC", "PAGC", "C"), avisoYBusca},
        {BotonCobro::AbonoVacaciones, fila("C", "C", "NOT"), vacaciones},
        {BotonCobro::AbonoVacaciones, fila("C", "NOT", "C"), vacaciones},
        {BotonCobro::AbonoVacaciones, fila("C", "", ""), vacaciones},
        {BotonCobro::Cobra1, std::nullopt, vacio},
        {BotonCobro::Cobra2, std::nullopt, vacio},
        {BotonCobro::Abono, std::nullopt, vacio},
        {BotonCobro::AbonoVacaciones, std::nullopt, vacio},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.boton));
        SCOPED_TRACE(c.fila ? c.fila->ucome.toStdString() + "/" + c.fila->vac1.toStdString() + "/" + c.fila->vac2.toStdString()
                            : std::string("sin fila"));
        EXPECT_EQ(consolas::DecidirCobro(c.boton, c.fila), c.esperada);
    }
}

TEST(ConsolaGruposReglas, TheGroupKeyIsThreeIntegersOrNothing) {
    const auto g = consolas::ClaveGrupo(QStringLiteral("6-12-70"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->horario, 6);
    EXPECT_EQ(g->modulo, 12);
    EXPECT_EQ(g->profesor, 70);
    for (const char* malo : {"", "6-12", "6-12-70-1", "a-b-c", "6-12-70' OR '1'='1", "6--70", "-6-1-2"})
        EXPECT_FALSE(consolas::ClaveGrupo(QString::fromLatin1(malo))) << malo;
}

}  // namespace

namespace kelba::test {

class ConsolaGruposTest : public CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().execScript(QStringLiteral(
            "INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (1, 'CORTE I');"
            "INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (2, 'CORTE I');"
            "INSERT INTO Modulos2 (bdNo, bdModulo) VALUES (3, 'ALACIADO');"
            "INSERT INTO personal (bdno, bdnomb) VALUES (70, 'ROSA MEDINA');"
            "INSERT INTO personal (bdno, bdnomb) VALUES (71, 'LAURA PEREZ');"));
        RegistrarVentanasColegiatura();
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        sesion().intAnioCalendario = 2025;
    }
    void TearDown() override {
        cerrar();
        OlvidarVentanas();
        CajeroBase::TearDown();
    }
    void cerrar() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kelba::consolas::frmprincipalQTA") || w->inherits("kelba::session::frmkey")) ventanas << w;
        for (const QPointer<QWidget>& w : ventanas) delete w.data();
    }

    // A beauty student of group schedule-module-teacher at `plantel`.
    void belleza(const QString& cred, const QString& nombre, int horario, int modulo, int profesor, int estatus = 2,
                 int plantel = 1) {
        test::alumno(conn(), {cred, plantel, nombre, QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                              {{QStringLiteral("bdhvac"), QStringLiteral("LV")},
                               {QStringLiteral("bdfalt"), kAlta},
                               {QStringLiteral("bdcole"), 400},
                               {QStringLiteral("bdcolevac"), 450},
                               {QStringLiteral("bdInscrip"), 500},
                               {QStringLiteral("bdgere"), QStringLiteral("ESCUELA")},
                               {QStringLiteral("bdcarr"), kBelleza},
                               {QStringLiteral("bdscom"), 2},
                               {QStringLiteral("bdStatBeza"), estatus},
                               {QStringLiteral("bdHBeza"), horario},
                               {QStringLiteral("bdModBeza"), modulo},
                               {QStringLiteral("bdProfBeza"), profesor}}});
    }
    // Group "SAB 09-14 - CORTE I - ROSA MEDINA" (6-1-70) with three students.
    void grupo() {
        belleza(QStringLiteral("250101A01"), QStringLiteral("ANA"), 6, 1, 70);
        belleza(QStringLiteral("250101A02"), QStringLiteral("BETO"), 6, 1, 70);
        belleza(QStringLiteral("250101A03"), QStringLiteral("CARLA"), 6, 1, 70);
        pagadas(QStringLiteral("250101A01"), 1, 24);
        pagadas(QStringLiteral("250101A02"), 1, 20);
    }
    const tuition::ResumenAlumno* de(const QList<tuition::ResumenAlumno>& l, const QString& cred) {
        for (const auto& a : l)
            if (a.credencial == cred) return &a;
        return nullptr;
    }
    QString celda(consolas::frmprincipalQTA& w, int fila, int col) {
        const QTableWidgetItem* it = w.gridalumno->item(fila, col);
        return it ? it->text() : QString();
    }
    // The console as its load leaves it, without the session step.
    std::unique_ptr<consolas::frmprincipalQTA> consola() {
        auto w = std::make_unique<consolas::frmprincipalQTA>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->LlenarGrupos();
        return w;
    }
    // Records how the console drives a window instead of opening it.
    // The tuition cashier is driven with its own request, the others on the
    // credential alone.
    template <class Peticion = tuition::Conduccion>
    std::shared_ptr<QList<Peticion>> espiar(const QString& ventana) {
        auto l = std::make_shared<QList<Peticion>>();
        RegistrarVentanaConducida<Peticion>(ventana, [l](QWidget*, const Peticion& c) { *l << c; });
        return l;
    }

    AjustesGuardados ajustesAntes_;
};
KELBA_DB_TEST_SUITE(ConsolaGruposTest);

TEST_P(ConsolaGruposTest, GroupsAreListedInTextOrderWithTheirKeysAtTheSamePosition) {
    // Two groups read "SAB 09-14 - CORTE I - ROSA MEDINA": modules 1 and 2 share a name.
    belleza(QStringLiteral("250101A01"), QStringLiteral("ANA"), 6, 2, 70);
    belleza(QStringLiteral("250101A02"), QStringLiteral("BETO"), 6, 1, 70);
    belleza(QStringLiteral("250101A03"), QStringLiteral("CARLA"), 5, 3, 71);
    // Not listed: a group of dropped students, one of another campus.
    belleza(QStringLiteral("250101A04"), QStringLiteral("DORA"), 7, 3, 71, 4);
    belleza(QStringLiteral("250101A05"), QStringLiteral("ELSA"), 7, 1, 71, 2, 2);
    // Nor chef students whose beauty columns were left filled in, in a group
    // of their own or in the first group (whose grid shows CARLA alone).
    belleza(QStringLiteral("250101A06"), QStringLiteral("FANY"), 7, 2, 71);
    belleza(QStringLiteral("250101A07"), QStringLiteral("GINA"), 5, 3, 71);
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = ? WHERE bdcred IN ('250101A06', '250101A07')"), {kChef});
    AbrirConexion();
    const QList<consolas::GrupoConsola> g = consolas::LeerGrupos(cnConexion, 1);
    ASSERT_EQ(g.size(), 3);
    EXPECT_EQ(g[0].texto, QStringLiteral("LUN-VIE 08-10 - ALACIADO - LAURA PEREZ"));
    EXPECT_EQ(g[0].id, QStringLiteral("5-3-71"));
    EXPECT_EQ(g[1].texto, QStringLiteral("SAB 09-14 - CORTE I - ROSA MEDINA"));
    EXPECT_EQ(g[2].texto, g[1].texto);
    EXPECT_EQ(g[1].id, QStringLiteral("6-1-70"));
    EXPECT_EQ(g[2].id, QStringLiteral("6-2-70"));

    auto w = consola();
    ASSERT_EQ(w->cboGrupo->count(), 3);
    ASSERT_EQ(w->cboGrupo2->count(), 3);
    EXPECT_FALSE(w->cboGrupo2->isVisibleTo(w.get()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->cboGrupo->itemText(i), g[i].texto);
        EXPECT_EQ(w->cboGrupo2->itemText(i), g[i].id);
    }
    // The first group is chosen and its first student selected.
    EXPECT_EQ(w->cboGrupo->currentIndex(), 0);
    ASSERT_EQ(w->gridalumno->rowCount(), 1);
    EXPECT_EQ(celda(*w, 0, 0), QStringLiteral("250101A03"));
    ASSERT_TRUE(w->filaSeleccionada());
    // The third entry, with the same text as the second, lists its own key's students.
    w->cboGrupo->setCurrentIndex(2);
    w->cboGrupo_Click();
    EXPECT_EQ(w->cboGrupo2->currentText(), QStringLiteral("6-2-70"));
    ASSERT_EQ(w->gridalumno->rowCount(), 1);
    EXPECT_EQ(celda(*w, 0, 0), QStringLiteral("250101A01"));
    w->cboGrupo->setCurrentIndex(1);
    w->cboGrupo_Click();
    EXPECT_EQ(celda(*w, 0, 0), QStringLiteral("250101A02"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(ConsolaGruposTest, ClicksKeepShowingEachGroupsOwnStudentsOnceTheServerKeepsThePlans) {
    // The fill's statements are kept on the connection and the server keeps
    // their plans after a few runs: every click still reads its own group, as
    // it stands at that click.
    belleza(QStringLiteral("250101A01"), QStringLiteral("ANA"), 6, 2, 70);
    belleza(QStringLiteral("250101A02"), QStringLiteral("BETO"), 6, 1, 70);
    belleza(QStringLiteral("250101A03"), QStringLiteral("CARLA"), 5, 3, 71);
    pagadas(QStringLiteral("250101A02"), 1, 12);
    AbrirConexion();
    auto w = consola();
    ASSERT_EQ(w->cboGrupo->count(), 3);
    const QStringList primeros{QStringLiteral("250101A03"), QStringLiteral("250101A02"), QStringLiteral("250101A01")};
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        if (vuelta == 5) {
            belleza(QStringLiteral("250101A00"), QStringLiteral("ALBA"), 6, 1, 70);
            pagadas(QStringLiteral("250101A02"), 13, 14);
        }
        for (int i = 0; i < 3; ++i) {
            w->cboGrupo->setCurrentIndex(i);
            w->cboGrupo_Click();
            const bool nueva = vuelta >= 5 && i == 1;
            ASSERT_EQ(w->gridalumno->rowCount(), nueva ? 2 : 1) << vuelta << " " << i;
            EXPECT_EQ(celda(*w, 0, 0), nueva ? QStringLiteral("250101A00") : primeros[i]) << vuelta << " " << i;
        }
        const QList<tuition::ResumenAlumno> l = tuition::LeerResumenGrupo(cnConexion, 1, {6, 1, 70}, 2025, 20);
        const tuition::ResumenAlumno* beto = de(l, QStringLiteral("250101A02"));
        ASSERT_NE(beto, nullptr);
        EXPECT_EQ(beto->uspagtotal, vuelta >= 5 ? 14 : 12) << vuelta;
    }
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(ConsolaGruposTest, TheGridsHeadersWidthsAndCells) {
    grupo();
    auto w = consola();
    const QStringList encabezados{QStringLiteral("Credencial"), QStringLiteral("Nombre"), QStringLiteral("Cole"),
                                  QStringLiteral("Uspag"),      QStringLiteral("Ufcob"),  QStringLiteral("Ucome"),
                                  QStringLiteral("Total"),      QStringLiteral("ColeV"),  QStringLiteral("Vac1"),
                                  QStringLiteral("Vac2")};
    ASSERT_EQ(w->gridalumno->columnCount(), 10);
    // The layout's widths (twips at 15 a pixel), never narrower than what a column holds.
    const int anchos[] = {1400, 2800, 700, 900, -1, 900, 800, 900, 900, 900};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w->gridalumno->horizontalHeaderItem(i)->text(), encabezados[i]);
        const int base = anchos[i] > 0 ? anchos[i] / 15 : w->gridalumno->horizontalHeader()->defaultSectionSize();
        EXPECT_GE(w->gridalumno->columnWidth(i), base) << i;
    }
    const QFontMetrics letra(w->gridalumno->font());
    EXPECT_GT(w->gridalumno->columnWidth(2), letra.horizontalAdvance(QStringLiteral("400.00")));
    // An empty grid keeps the layout's own widths.
    consolas::frmprincipalQTA vacia;
    for (int i = 0; i < 10; ++i)
        if (anchos[i] > 0) {
            EXPECT_EQ(vacia.gridalumno->columnWidth(i), anchos[i] / 15) << i;
        }
    ASSERT_EQ(w->gridalumno->rowCount(), 3);
    EXPECT_EQ(celda(*w, 0, 1), QStringLiteral("ANA RUIZ SOTO"));
    EXPECT_EQ(celda(*w, 0, 2), QStringLiteral("400.00"));
    EXPECT_EQ(celda(*w, 0, 3), QStringLiteral("24"));
    EXPECT_EQ(celda(*w, 0, 4), kHoy.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(celda(*w, 0, 5), QStringLiteral("C"));
    EXPECT_EQ(celda(*w, 0, 6), QStringLiteral("24"));
    EXPECT_EQ(celda(*w, 0, 7), QStringLiteral("450.00"));
    // A student without any movement.
    EXPECT_EQ(celda(*w, 2, 3), QString());
    EXPECT_EQ(celda(*w, 2, 5), QString());
    EXPECT_EQ(celda(*w, 2, 6), QStringLiteral("0"));
}

TEST_P(ConsolaGruposTest, TheSummaryAfterAnInstalmentAndAfterACancellation) {
    grupo();
    // An instalment of week 25 after the paid weeks: the last movement is "ABOC".
    fila(QStringLiteral("250101A01"), 25, 2025, QStringLiteral("ABOC"), 150, kHoy, 30);
    // A cancelled week 21 does not count: the last valid movement is week 20.
    fila(QStringLiteral("250101A02"), 21, 2025, QStringLiteral("CANCEL"), 400, kHoy, 31);
    // A re-enrolment week counts as a paid week; a first payment does not.
    fila(QStringLiteral("250101A03"), 3, 2025, QStringLiteral("CPCI"), 400, kAlta, 32);
    fila(QStringLiteral("250101A03"), 4, 2025, QStringLiteral("CRA"), 400, kAlta.addDays(7), 33);
    AbrirConexion();
    const auto l = consolas::LeerAlumnosGrupo(cnConexion, 1, QStringLiteral("6-1-70"), 2025, kSemana);
    ASSERT_TRUE(l.hallado);
    ASSERT_EQ(l.alumnos.size(), 3);
    const auto* a = de(l.alumnos, QStringLiteral("250101A01"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ucome, QStringLiteral("ABOC"));
    EXPECT_EQ(a->uspag.toInt(), 25);
    EXPECT_EQ(a->ufcob.toDate(), kHoy);
    EXPECT_EQ(a->uspagtotal, 24);
    const auto* b = de(l.alumnos, QStringLiteral("250101A02"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ucome, QStringLiteral("C"));
    EXPECT_EQ(b->uspag.toInt(), 20);
    EXPECT_EQ(b->uspagtotal, 20);
    const auto* c = de(l.alumnos, QStringLiteral("250101A03"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ucome, QStringLiteral("CRA"));
    EXPECT_EQ(c->uspag.toInt(), 4);
    EXPECT_EQ(c->uspagtotal, 1);

    // So "Cobra 1 Colegiatura" on the instalment only looks up, on the others it charges.
    auto w = consola();
    auto form1 = espiar(tuition::Form1::kNombreVentana);
    w->gridalumno->selectRow(0);
    w->cbo1C_Click();
    w->gridalumno->selectRow(1);
    w->cbo1C_Click();
    ASSERT_EQ(form1->size(), 2);
    EXPECT_EQ((*form1)[0].credencial, QStringLiteral("250101A01"));
    EXPECT_FALSE((*form1)[0].semanas);
    EXPECT_EQ((*form1)[1].credencial, QStringLiteral("250101A02"));
    EXPECT_EQ((*form1)[1].semanas, 1);
}

TEST_P(ConsolaGruposTest, VacationsAreOwedAsTheTuitionStandingOwesThem) {
    grupo();
    // Vacation weeks 15 and 30 of 2025, two configured for the working week.
    vacaciones(2025, 15, 30);
    vacconfig(202501, 202552, 2);
    // A01 paid week 15 as a vacation week; A02 paid both; A03 none.
    pagadas(QStringLiteral("250101A02"), 30, 30);
    AbrirConexion();
    auto l = consolas::LeerAlumnosGrupo(cnConexion, 1, QStringLiteral("6-1-70"), 2025, kSemana);
    ASSERT_EQ(l.alumnos.size(), 3);
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A01"))->vac1, QStringLiteral("C"));
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A01"))->vac2, QStringLiteral("NOT"));
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A02"))->vac2, QStringLiteral("C"));
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A03"))->vac1, QStringLiteral("NOT"));

    // Both paid: the message, then the instalment path; one owed: the box ticked.
    auto w = consola();
    auto form1 = espiar(tuition::Form1::kNombreVentana);
    w->gridalumno->selectRow(1);
    w->cbo1AVac_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No Debe Vacaciones, se cobra semana normal")});
    EXPECT_EQ(ui.script.messages.first().title, QStringLiteral("Kelba QTA"));
    w->gridalumno->selectRow(0);
    w->cbo1AVac_Click();
    ASSERT_EQ(form1->size(), 2);
    EXPECT_EQ((*form1)[0].credencial, QStringLiteral("250101A02"));
    EXPECT_EQ((*form1)[0].semanas, 0);
    EXPECT_FALSE((*form1)[0].vacaciones);
    EXPECT_EQ((*form1)[1].credencial, QStringLiteral("250101A01"));
    EXPECT_TRUE((*form1)[1].vacaciones);
    EXPECT_FALSE((*form1)[1].semanas);

    // Without a vacation configured for the week nothing is owed.
    conn().exec(QStringLiteral("DELETE FROM vacconfig"));
    l = consolas::LeerAlumnosGrupo(cnConexion, 1, QStringLiteral("6-1-70"), 2025, kSemana);
    for (const auto& a : l.alumnos) {
        EXPECT_EQ(a.vac1, QStringLiteral("C"));
        EXPECT_EQ(a.vac2, QStringLiteral("C"));
    }
}

TEST_P(ConsolaGruposTest, AVacationBeforeTheStudentsStartIsNotHis) {
    grupo();
    vacaciones(2025, 15, 30);
    vacconfig(202501, 202552, 2);
    // Dora started in week 20, the week of her first payment: the vacation
    // week 15 came before her, week 30 is hers.
    belleza(QStringLiteral("250101A04"), QStringLiteral("DORA"), 6, 1, 70);
    fila(QStringLiteral("250101A04"), 20, 2025, QStringLiteral("CPCI"), 900, kAlta, 40);
    AbrirConexion();
    const auto l = consolas::LeerAlumnosGrupo(cnConexion, 1, QStringLiteral("6-1-70"), 2025, kSemana);
    ASSERT_EQ(l.alumnos.size(), 4);
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A04"))->vac1, QStringLiteral("C"));
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A04"))->vac2, QStringLiteral("NOT"));
    // Carla, of no known start, owes both as before.
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A03"))->vac1, QStringLiteral("NOT"));
    EXPECT_EQ(de(l.alumnos, QStringLiteral("250101A03"))->vac2, QStringLiteral("NOT"));
}

TEST_P(ConsolaGruposTest, FillingAGroupTakesTheSameFewRoundTripsAtAnySize) {
    grupo();
    auto viajes = [&] {
        AbrirConexion();
        const qint64 antes = cnConexion.roundTrips();
        auto w = consola();
        return cnConexion.roundTrips() - antes;
    };
    const qint64 pocos = viajes();
    for (int i = 10; i < 40; ++i) {
        const QString cred = QStringLiteral("2501010%1").arg(i);
        belleza(cred, QStringLiteral("ALUMNO"), 6, 1, 70);
        pagadas(cred, 1, 10 + i % 10);
    }
    const qint64 muchos = viajes();
    // PostgreSQL: the load step (which tables exist, one flight), then the
    // lists with the first group's students in one round trip.
    EXPECT_LE(pocos, isPg() ? 3 : 4);
    EXPECT_EQ(muchos, pocos);
    // A click adds only what the cashier itself sends (nothing, here) and the
    // group's own read again once the cashier closes.
    auto w = consola();
    w->gridalumno->selectRow(0);
    auto form1 = espiar(tuition::Form1::kNombreVentana);
    qint64 antes = cnConexion.roundTrips();
    w->buskar(QStringLiteral("250101A01"));
    const qint64 relectura = cnConexion.roundTrips() - antes;
    if (isPg()) {
        EXPECT_EQ(relectura, 1);
    }
    antes = cnConexion.roundTrips();
    w->cbo1C_Click();
    ASSERT_EQ(form1->size(), 1);
    EXPECT_EQ(cnConexion.roundTrips() - antes, relectura);
}

TEST_P(ConsolaGruposTest, TheStatusBarNamesTheSelectedStudentWithinASecond) {
    grupo();
    conn().exec(QStringLiteral("UPDATE razon SET bdciud = 'GUADALAJARA', CarreraVar = 'Chef', libre = 0, minimoins = 300"));
    conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                               "VALUES (1, 1, 2, 2, 2, 2, 2, 2, 2), (1, 2, 3, 3, 3, 3, 3, 3, 3)"));
    sesion().strVersion = QStringLiteral("1.08");
    consolas::frmprincipalQTA w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(w.Form_Load()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KELBA QTA"));
    EXPECT_EQ(w.Panel2->text(), QStringLiteral("KELBA Integral QTA Ver. 1.08"));
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("Hoy es lunes, 16 junio 2025  Semana (24) Mes(6)"))
        << w.Panel1->text().toStdString();
    EXPECT_EQ(w.txtplantel->text(), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_TRUE(w.Timer1->isActive());
    // One tick: the session clock moves one second and the student is named.
    const QTime antes = sesion().datHoraActual;
    QMetaObject::invokeMethod(w.Timer1, "timeout");
    EXPECT_EQ(w.Panel3->text(), QStringLiteral("Alumno: 250101A01-ANA RUIZ SOTO"));
    EXPECT_GE(sesion().datHoraActual, antes);
    w.gridalumno->selectRow(1);
    QMetaObject::invokeMethod(w.Timer1, "timeout");
    EXPECT_EQ(w.Panel3->text(), QStringLiteral("Alumno: 250101A02-BETO RUIZ SOTO"));
    w.gridalumno->clearSelection();
    QMetaObject::invokeMethod(w.Timer1, "timeout");
    EXPECT_EQ(w.Panel3->text(), QStringLiteral("Sin Alumno Seleccionado"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(ConsolaGruposTest, AGroupWithoutActiveStudentsLeavesNobodyToChargeOn) {
    grupo();
    auto w = consola();
    ASSERT_EQ(w->gridalumno->rowCount(), 3);
    // Another workstation dropped the whole group meanwhile.
    conn().exec(QStringLiteral("UPDATE academia SET bdStatBeza = 4"));
    w->cboGrupo_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("No se localizó"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(w->gridalumno->rowCount(), 0);
    EXPECT_FALSE(w->filaSeleccionada());
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Sin Alumno Seleccionado"));
    // Every charge button opens the cashier empty.
    auto form1 = espiar(tuition::Form1::kNombreVentana);
    w->cbo1C_Click();
    w->cbo1AVac_Click();
    ASSERT_EQ(form1->size(), 2);
    for (const tuition::Conduccion& c : *form1) {
        EXPECT_TRUE(c.credencial.isEmpty());
        EXPECT_FALSE(c.vacaciones);
        EXPECT_FALSE(c.semanas);
    }
}

TEST_P(ConsolaGruposTest, ACampusWithoutGroupsListsNothing) {
    grupo();
    sesion().intPlantel = 2;
    auto w = consola();
    EXPECT_EQ(w->cboGrupo->count(), 0);
    EXPECT_EQ(w->cboGrupo2->count(), 0);
    EXPECT_EQ(w->gridalumno->rowCount(), 0);
    EXPECT_EQ(w->Panel3->text(), QStringLiteral("Sin Alumno Seleccionado"));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    auto sep = espiar<SobreAlumno>(QStringLiteral("frmCobrosSEP"));
    w->SSCommand2_Click();
    ASSERT_EQ(sep->size(), 1);
    EXPECT_TRUE(sep->first().credencial.isEmpty());
}

TEST_P(ConsolaGruposTest, AChargeFromTheClickToTheReceiptAndTheRefreshedGrid) {
    grupo();
    auto w = consola();
    // The second student, four weeks behind.
    w->gridalumno->selectRow(1);
    ASSERT_EQ(celda(*w, 1, 3), QStringLiteral("20"));
    efectivo(QStringLiteral("1000"));
    bool mostrada = false;
    QString credencialMostrada;
    ui.script.queueModal([&](QDialog* d) {
        if (auto* f = qobject_cast<tuition::Form1*>(d)) {
            mostrada = true;
            credencialMostrada = f->txtcred->text();
        }
        return 0;
    });
    w->cbo2c_Click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    // The cashier was shown after the charge, ready for the next student.
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(credencialMostrada.isEmpty());
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdfoli = 1 AND bdspag IN (21, 22)")), 2);
    ASSERT_GE(impresora->count(), 1);
    EXPECT_NE(impresora->documents[0].pages.first().find(QStringLiteral("(2025) - 21 - 22")), nullptr);
    // The grid shows the charge at once, on the same student.
    ASSERT_TRUE(w->filaSeleccionada());
    EXPECT_EQ(w->filaSeleccionada()->credencial, QStringLiteral("250101A02"));
    EXPECT_EQ(celda(*w, 1, 3), QStringLiteral("22"));
    EXPECT_EQ(celda(*w, 1, 6), QStringLiteral("22"));
    EXPECT_EQ(celda(*w, 1, 4), kHoy.toString(QStringLiteral("dd/MM/yyyy")));
}

// The message service as the test's script answers it, with a look at the
// screen at the moment each message is shown.
class MiradaAlMensaje : public ui::Service {
public:
    MiradaAlMensaje(ui::Service& base, std::function<void(const QString&)> mirar)
        : base_(base), mirar_(std::move(mirar)), anterior_(ui::install(this)) {}
    ~MiradaAlMensaje() override { ui::install(anterior_); }
    ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons, ui::Icon icon,
                       ui::DefaultButton d, ui::Escape e) override {
        mirar_(text);
        return base_.message(text, title, buttons, icon, d, e);
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& d) override { return base_.input(p, t, d); }
    int showModal(QDialog* d) override { return base_.showModal(d); }
    QString openFileName(const QString& t, const QString& d, const QString& f) override { return base_.openFileName(t, d, f); }
    QString saveFileName(const QString& t, const QString& d, const QString& f) override { return base_.saveFileName(t, d, f); }
    void setPointer(ui::Pointer p) override { base_.setPointer(p); }
    bool openWithDesktop(const QString& path) override { return base_.openWithDesktop(path); }

private:
    ui::Service& base_;
    std::function<void(const QString&)> mirar_;
    ui::Service* anterior_;
};

TEST_P(ConsolaGruposTest, TheDrivenCashierShowsTheCashAndTheChangeBeforeTheReceiptGoes) {
    grupo();
    auto w = consola();
    // The second student, behind: "Cobra 1 Colegiatura" charges one week of 400.
    w->gridalumno->selectRow(1);
    efectivo(QStringLiteral("500"));
    struct Pantalla {
        bool cajeroVisible = false;
        QString efectivo, cambio;
    };
    QHash<QString, Pantalla> vista;
    MiradaAlMensaje mirada(ui.script, [&](const QString& texto) {
        Pantalla p;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<tuition::Form1*>(v); f && f->isVisible()) {
                p = {true, f->Label42->text(), f->Label35->text()};
            }
        vista.insert(texto, p);
    });
    w->cbo1C_Click();
    ASSERT_EQ(ui.script.texts(), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    // Behind the question the cashier is on the screen with the cash and the change.
    const Pantalla alPreguntar = vista.value(QStringLiteral("¿Imprimir recibo?"));
    EXPECT_TRUE(alPreguntar.cajeroVisible);
    EXPECT_EQ(alPreguntar.efectivo, QStringLiteral("500.00"));
    EXPECT_EQ(alPreguntar.cambio, QStringLiteral("100.00"));
    EXPECT_TRUE(vista.value(QStringLiteral("Se grabo el movimiento")).cajeroVisible);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdfoli = 1 AND bdspag = 21")), 1);
}

// A driven week whose answer was lost and that the next press finds
// recorded: the console's next "Cobra 1 Colegiatura" for that student asks
// before the following week is charged, before any cash; Enter charges
// nothing, and a family paying ahead answers yes.
TEST_P(ConsolaGruposTest, ADrivenWeekSaidRecordedAsksBeforeTheNextIsCharged) {
    grupo();
    auto w = consola();
    w->gridalumno->selectRow(1);
    efectivo(QStringLiteral("500"));
    cnConexion.loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
    w->cbo1C_Click();
    cnConexion.loseNextCommitAnswer(std::nullopt);
    ASSERT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdspag = 21")), 1);
    const auto pulsar = [&](std::optional<ui::Answer> respuesta) {
        ui.script.clear();
        if (respuesta) ui.script.queueAnswer(*respuesta);
        efectivo(QStringLiteral("500"));
        w->gridalumno->selectRow(1);
        w->cbo1C_Click();
        return ui.script.texts();
    };
    // The next press's look-up says it, shows the student, charges nothing.
    const QString que = QStringLiteral("el cobro de $400.00 del alumno 250101A02");
    EXPECT_EQ(pulsar(std::nullopt),
              QStringList{test::Dicho(dudas::TextoGrabada(que, QStringLiteral("1"), {QStringLiteral("el recibo"), QStringLiteral("el pase")}))});
    const QString semana = QStringLiteral("la semana 22 del 2025 por $400.00");
    const auto pregunta = [&](const QString& t) {
        return t.startsWith(QStringLiteral("Ya se grabó el cobro de colegiatura del alumno 250101A02 (la semana 21 del "
                                           "2025 por $400.00), con el folio 1, a las ")) &&
               t.contains(QStringLiteral("¿Cobrar además %1?").arg(semana));
    };
    for (const auto& [caso, respuesta] : {std::pair{"Enter", std::optional<ui::Answer>{}},
                                          std::pair{"No", std::optional<ui::Answer>{ui::Answer::No}}}) {
        SCOPED_TRACE(caso);
        const QStringList dichos = pulsar(respuesta);
        ASSERT_EQ(dichos.size(), 2) << dichos.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(pregunta(dichos[0])) << dichos[0].toStdString();
        EXPECT_EQ(ui.script.messages.value(0).defaultButton, ui::DefaultButton::Second);
        EXPECT_EQ(dichos[1], dudas::TextoNoSeCobroAdemas(semana));
        EXPECT_FALSE(ui.script.modalShown.contains(QStringLiteral("Form3"))) << "cash asked for a week not charged";
        EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdspag = 22")), 0);
    }
    const QStringList dichos = pulsar(ui::Answer::Yes);
    ASSERT_EQ(dichos.size(), 3) << dichos.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(pregunta(dichos[0])) << dichos[0].toStdString();
    EXPECT_EQ(dichos.mid(1), (QStringList{QStringLiteral("¿Imprimir recibo?"), QStringLiteral("Se grabo el movimiento")}));
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdspag = 22")), 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdspag = 21")), 1);
}

TEST_P(ConsolaGruposTest, TargetsAreDrivenOnTheSelectedStudentAndNeverCloseTheConnection) {
    grupo();
    auto w = consola();
    AbrirConexion();
    RetenerConexion retencion;  // as the console's load holds it
    w->gridalumno->selectRow(2);
    // A window that closes the connection on its way out, as the payment card does.
    auto tarjeta = std::make_shared<QList<SobreAlumno>>();
    RegistrarVentanaConducida<SobreAlumno>(QStringLiteral("Form5"), [tarjeta](QWidget*, const SobreAlumno& c) {
        *tarjeta << c;
        CerrarConexion();
    });
    w->SSCommand4_Click();
    ASSERT_EQ(tarjeta->size(), 1);
    EXPECT_EQ(tarjeta->first().credencial, QStringLiteral("250101A03"));
    EXPECT_TRUE(cnConexion.isOpen());
    EXPECT_EQ(w->filaSeleccionada()->credencial, QStringLiteral("250101A03"));

    // The tuition cashier takes its own request (nothing ticked, no weeks),
    // the others the credential alone.
    struct Caso {
        QPushButton* boton;
        const char* ventana;
        bool colegiatura;
    };
    for (const Caso& c : {Caso{w->SSCommand1, "Form1", true}, Caso{w->SSCommand2, "frmCobrosSEP", false},
                          Caso{w->SSCommand5, "frmCobrosOtrosIngresos", false},
                          Caso{w->SSCommand9, "frmrptcardexcalifica", false}}) {
        const QString ventana = QString::fromLatin1(c.ventana);
        auto cobro = espiar<tuition::Conduccion>(ventana);
        auto sobre = espiar<SobreAlumno>(ventana);
        c.boton->click();
        QStringList credenciales;
        for (const tuition::Conduccion& p : *cobro) {
            credenciales << p.credencial;
            EXPECT_FALSE(p.semanas);
            EXPECT_FALSE(p.vacaciones);
        }
        for (const SobreAlumno& p : *sobre) credenciales << p.credencial;
        EXPECT_EQ(cobro->size(), c.colegiatura ? 1 : 0) << c.ventana;
        EXPECT_EQ(credenciales, QStringList{QStringLiteral("250101A03")}) << c.ventana;
    }
    // A window not built yet says so.
    OlvidarVentanas();
    ui.script.clear();
    w->SSCommand2_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kOpcionNoDisponible});
    ui.script.clear();
    w->SSCommand7_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{kOpcionNoDisponible});
}

TEST_P(ConsolaGruposTest, TheDebtorsReportCoversTheWholeCampus) {
    grupo();
    pagadas(QStringLiteral("250101A01"), 25, 25);  // paid up to the working week
    belleza(QStringLiteral("250101A04"), QStringLiteral("DORA"), 5, 3, 71);
    auto w = consola();
    auto v = VerReporte(ui.script);
    w->SSCommand8_Click();
    ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("Reporte Deudores Belleza"));
    EXPECT_FALSE(v->exporta);
    EXPECT_EQ(strSQL, QStringLiteral("{academia.bdplan}=1 and {academia.bdStatBeza}=2"));
    EXPECT_EQ(v->parametros.value(QStringLiteral("sem")).toInt(), 25);
    EXPECT_EQ(v->parametros.value(QStringLiteral("RptSinAlum")).toInt(), 0);
    EXPECT_EQ(v->parametros.value(QStringLiteral("avig")).toInt(), 2025);
    EXPECT_EQ(v->parametros.value(QStringLiteral("responsable")).toString(), QStringLiteral("CAJERA DEMO"));
    EXPECT_EQ(v->parametros.value(QStringLiteral("plan")).toInt(), 1);
    // The students behind, of every group: A02 (week 20), A03 (none), A04 (none); not A01 (week 25).
    EXPECT_TRUE(v->contiene(QStringLiteral("250101A02")));
    EXPECT_TRUE(v->contiene(QStringLiteral("250101A04")));
    EXPECT_FALSE(v->contiene(QStringLiteral("250101A01")));
}

TEST_P(ConsolaGruposTest, TheDailyCutIsTheStandardEditionOfTheWorkingDate) {
    grupo();
    anioEscolar(conn(), 2012);
    sesion().datFechaActual = QDate(2012, 5, 7);
    auto w = consola();
    auto v = VerReporte(ui.script);
    w->SSCommand6_Click();
    ASSERT_TRUE(v->abierto) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("CORTE POR FECHA "));
    EXPECT_FALSE(v->exporta);
    EXPECT_TRUE(v->imprime);
    EXPECT_EQ(strSQL, QStringLiteral("{cobros.bdplan}=1 and {cobros.bdfcob} = DateTime (2012, 5, 7, 00, 00, 00)"));
    EXPECT_EQ(strSQL, cuts::FormulaCorteDiarioEstandar(1, QDate(2012, 5, 7)));
    EXPECT_EQ(v->parametros.value(QStringLiteral("turno")).toString(), QStringLiteral("TODOS"));
    EXPECT_EQ(v->parametros.value(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 7));
}

// An instalment charged through "Cobra 1Abono Colegiatura": once the cashier
// closes, the grid shows the student's new standing (his last movement an
// instalment), and the next click decides on it: the same button, and "Cobra
// 1 Colegiatura", only look him up, where the standing before the charge
// would have opened a second instalment or charged a week. A cashier opened
// apart from the console leaves its grid as it was.
TEST_P(ConsolaGruposTest, AfterAnInstalmentTheNextClickDecidesOnTheNewStanding) {
    grupo();
    auto w = consola();
    w->gridalumno->selectRow(1);
    ASSERT_EQ(celda(*w, 1, 5), QStringLiteral("C"));
    abono(150, 0);
    w->cbo1cAbo_Click();
    ASSERT_EQ(abonosPedidos, 1);
    EXPECT_TRUE(ui.script.texts().contains(QStringLiteral("Se grabo el movimiento")))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02' AND bdcome = 'ABOC' AND bdspag = 21")), 1);
    ASSERT_TRUE(w->filaSeleccionada());
    EXPECT_EQ(w->filaSeleccionada()->credencial, QStringLiteral("250101A02"));
    EXPECT_EQ(w->filaSeleccionada()->ucome, QStringLiteral("ABOC"));
    EXPECT_EQ(celda(*w, 1, 3), QStringLiteral("21"));
    EXPECT_EQ(celda(*w, 1, 6), QStringLiteral("20"));

    auto form1 = espiar(tuition::Form1::kNombreVentana);
    w->cbo1cAbo_Click();
    w->cbo1C_Click();
    ASSERT_EQ(form1->size(), 2);
    for (const tuition::Conduccion& c : *form1) {
        EXPECT_EQ(c.credencial, QStringLiteral("250101A02"));
        EXPECT_FALSE(c.semanas);
    }
    EXPECT_EQ(abonosPedidos, 1);
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A02'")), 21);

    // The tuition cashier opened on its own charges the third student: the
    // console's grid stays as its last read left it.
    const qint64 antes = cnConexion.roundTrips();
    {
        tuition::Form1 apartada;
        buscar(apartada, QStringLiteral("250101A03"));
        efectivo(QStringLiteral("400"));
        apartada.txtsema->setText(QStringLiteral("1"));
        int k = 13;
        apartada.txtsema_KeyPress(k);
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdcred = '250101A03'")), 1);
    EXPECT_GT(cnConexion.roundTrips(), antes);
    EXPECT_EQ(celda(*w, 2, 3), QString());
    EXPECT_EQ(celda(*w, 1, 5), QStringLiteral("ABOC"));
}

// The server out of reach while the console drives a cashier: the cashier
// says so once (and whatever else it says of its own), and the group's read
// once it closes adds no box of the console's; it leaves no student to act
// on, and the group chosen again once the server is back lists them as they
// stand.
TEST_P(ConsolaGruposTest, ACashierDrivenWithTheServerOutOfReachSaysSoOnce) {
    grupo();
    auto w = consola();
    const struct {
        const char* boton;
        std::function<void(consolas::frmprincipalQTA&)> pulsar;
    } casos[] = {
        {"Cobros de Colegiaturas", [](consolas::frmprincipalQTA& c) { c.SSCommand1_Click(); }},
        {"Cobra 1 Colegiatura", [](consolas::frmprincipalQTA& c) { c.cbo1C_Click(); }},
        {"Cobra 1Abono Colegiatura", [](consolas::frmprincipalQTA& c) { c.cbo1cAbo_Click(); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.boton);
        w->gridalumno->selectRow(1);
        ui.script.clear();
        {
            ServidorCaido caido(settings());
            caso.pulsar(*w);
        }
        const QStringList dichos = ui.script.texts();
        EXPECT_EQ(dichos.count(kSinServidor), 1) << dichos.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(dichos.contains(QStringLiteral("No se localizó")));
        EXPECT_EQ(w->gridalumno->rowCount(), 0);
        EXPECT_FALSE(w->filaSeleccionada());
        w->cboGrupo_Click();
        EXPECT_EQ(w->gridalumno->rowCount(), 3);
        EXPECT_EQ(ui.script.texts(), dichos);
    }
}

TEST_P(ConsolaGruposTest, LogOutClearsTheSessionAndShowsTheLogin) {
    grupo();
    auto* w = new consolas::frmprincipalQTA;
    AbrirConexion();
    QPointer<consolas::frmprincipalQTA> p(w);
    w->LlenarGrupos();
    w->show();
    w->SSCommand3_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(sesion().lngUsuario, 0);
    EXPECT_TRUE(sesion().strNombreUsuario.isEmpty());
    EXPECT_EQ(sesion().intPlantel, 0);
    EXPECT_FALSE(cnConexion.isOpen());
    int logins = 0;
    for (QWidget* x : QApplication::topLevelWidgets())
        if (x->inherits("kelba::session::frmkey") && x->isVisible()) ++logins;
    EXPECT_EQ(logins, 1);
}

}  // namespace kelba::test
