// Course starts: the tests of "Guardar" in the window's order, the rows a new
// start creates, changes of dates, the deletion guards, grid edits, and two
// workstations creating one start.
#include "grupos_fixture.h"

#include "groups/frmBeginsSetup.h"
#include "groups/inicios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <atomic>
#include <thread>

using namespace kelba;
using namespace kelba::groups;

namespace {

// A date in 2025, the year of every start in `base` except "DIC 24" and "VIEJO".
QDate d(int m, int dia) { return QDate(2025, m, dia); }

}  // namespace

class IniciosTest : public test::GruposBase {
protected:
    void SetUp() override {
        GruposBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // `base` runs here and again before each case of a table, so each case starts from the
        // same four rows.
        base();
    }
    // "ENE 25" at both active campuses; "ZAP" at Zapopan alone; "VIEJO" only
    // at the inactive campus.
    void base() {
        // Deleting first lets `base` run again inside a test without piling up rows.
        bd().exec(QStringLiteral("DELETE FROM inicios"));
        inicio(QStringLiteral("ENE 25"), d(1, 6), d(1, 20), 1);
        inicio(QStringLiteral("ENE 25"), d(1, 6), d(1, 20), 2);
        inicio(QStringLiteral("ZAP"), d(2, 1), d(2, 10), 2);
        inicio(QStringLiteral("VIEJO"), QDate(2024, 6, 1), QDate(2024, 6, 10), 3);
    }
    // Returns "OK" or the refusal text, so a table of cases can compare one string; `puesto` is
    // the role of the saving station, at campus 1.
    QString guardar(bool nuevo, const QString& nombre, const QDate& ini, const QDate& fin, Rol puesto = rol::kAdministrador) {
        try {
            GuardarInicio(bd(), {nuevo, nombre, ini, fin, test::estacionGrupos(27, puesto)});
            return QStringLiteral("OK");
        } catch (const Rechazo& r) {
            return r.texto();
        }
    }
    // One "campus first last" string per row of the start, in campus order, e.g. "1 2025-01-06
    // 2025-01-20".
    QStringList filas(const QString& nombre) {
        QStringList out;
        db::Recordset r = bd().query(
            QStringLiteral("SELECT bdplan, bdfeci, bdfecf FROM inicios WHERE bdnini = ? ORDER BY bdplan"), {nombre});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.toInt(QStringLiteral("bdplan")))
                       .arg(r.date(QStringLiteral("bdfeci")).toString(Qt::ISODate), r.date(QStringLiteral("bdfecf")).toString(Qt::ISODate));
        return out;
    }
};
KELBA_DB_TEST_SUITE(IniciosTest);

// The cases show the rules: an end that falls on an existing start's day is refused, but a start
// that encloses one passes; names match whatever their capitals and whatever campus holds them;
// and the name is tested before the order of the days.
TEST_P(IniciosTest, GuardarTestsInTheWindowsOrder) {
    const struct {
        const char* caso;
        bool nuevo;
        const char* nombre;
        QDate ini, fin;
        // Either "OK" or the exact refusal text.
        QString esperado;
    } casos[] = {
        {"equal days pass", true, "MAR 25", d(3, 10), d(3, 10), QStringLiteral("OK")},
        {"last day on an existing first day", true, "DIC 24", QDate(2024, 12, 20), d(1, 6), kFinalCoincide},
        {"first day on an existing last day", true, "FEB 25", d(1, 20), d(1, 31), kInicialCoincide},
        {"an enclosing start passes", true, "TODO ENERO", QDate(2024, 12, 30), d(1, 31), QStringLiteral("OK")},
        {"a name only an inactive campus holds", true, "VIEJO", d(5, 1), d(5, 2), kInicioExistente},
        {"a name in other capitals", true, "ene 25", d(5, 1), d(5, 2), kInicioExistente},
        {"the name before the day order", true, "ZAP", d(5, 2), d(5, 1), kInicioExistente},
        {"days out of order", true, "MAY 25", d(5, 2), d(5, 1), kOrdenFechas},
        {"the first day before the last", true, "MAY 25", d(2, 5), d(1, 10), kOrdenFechas},
        {"a start of one campus only counts too", true, "FEB", d(2, 10), d(2, 20), kInicialCoincide},
        {"a change ignores its own rows", false, "ENE 25", d(1, 7), d(1, 21), QStringLiteral("OK")},
        {"but not another campus's start", false, "ENE 25", d(1, 6), d(2, 5), kFinalCoincide},
        {"a change of a start no longer there", false, "NADA", d(5, 1), d(5, 2),
         QStringLiteral("El inicio NADA ya no existe; no se grabó nada.")},
        {"a role other than the administrator's", true, "MAY 25", d(5, 1), d(5, 2), kSinPermisoInicios},
    };
    // Every case starts again from `base`, so a case that saves cannot affect the next one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        base();
        const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM inicios"));
        const QString r = guardar(c.nuevo, QString::fromUtf8(c.nombre), c.ini, c.fin,
                                  QByteArray(c.caso).startsWith("a role") ? rol::kCoordinador : rol::kAdministrador);
        EXPECT_EQ(r, c.esperado);
        // A refused save writes nothing: the row count is unchanged and "ENE 25" keeps its dates.
        if (r != QLatin1String("OK")) {
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios")), antes);
            EXPECT_EQ(filas(QStringLiteral("ENE 25")), (QStringList{QStringLiteral("1 2025-01-06 2025-01-20"),
                                                                    QStringLiteral("2 2025-01-06 2025-01-20")}));
        }
    }
}

TEST_P(IniciosTest, ANewStartIsOneRowPerActiveCampusTrimmed) {
    // The result counts the rows written: 2, one for each active campus (1 and 2); the name is
    // stored trimmed as "ABR 25".
    EXPECT_EQ(GuardarInicio(bd(), {true, QStringLiteral("  ABR 25 "), d(4, 1), d(4, 15), test::estacionGrupos()}), 2);
    // The offices' row (campus 0) and the inactive campus get none.
    EXPECT_EQ(filas(QStringLiteral("ABR 25")),
              (QStringList{QStringLiteral("1 2025-04-01 2025-04-15"), QStringLiteral("2 2025-04-01 2025-04-15")}));
    // A change of dates moves every campus's row of the start, its own overlap aside.
    EXPECT_EQ(GuardarInicio(bd(), {false, QStringLiteral("ABR 25 "), d(4, 2), d(4, 16), test::estacionGrupos()}), 2);
    // The change given as "ABR 25 " finds the trimmed name and moves both rows by one day.
    EXPECT_EQ(filas(QStringLiteral("ABR 25")),
              (QStringList{QStringLiteral("1 2025-04-02 2025-04-16"), QStringLiteral("2 2025-04-02 2025-04-16")}));
    // A new name with nothing in it is nothing to save.
    EXPECT_EQ(GuardarInicio(bd(), {true, QStringLiteral("   "), d(6, 1), d(6, 2), test::estacionGrupos()}), 0);
    // The limit is 15 characters; "NOMBRE DEMASIADO LARGO" has 22.
    EXPECT_EQ(guardar(true, QStringLiteral("NOMBRE DEMASIADO LARGO"), d(6, 1), d(6, 2)),
              QStringLiteral("Nombre del inicio: admite a lo más 15 caracteres y tiene 22. No se grabó nada."));
    // A name holding a null character is refused with its own message before anything is written.
    EXPECT_EQ(guardar(true, QStringLiteral("ABR") + QChar(0) + QStringLiteral("25"), d(6, 1), d(6, 2)),
              QStringLiteral("Nombre del inicio: contiene un carácter nulo, que no puede grabarse. No se grabó nada."));
}

// Both ends count as in force: 6, 13 and 20 January find "ENE 25", and 21 January finds nothing.
TEST_P(IniciosTest, TheStartInForceHoldsBothEnds) {
    for (const QDate& dia : {d(1, 6), d(1, 13), d(1, 20)}) {
        const auto i = InicioVigente(bd(), 1, dia);
        ASSERT_TRUE(i) << dia.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(i->bdnini, QStringLiteral("ENE 25"));
    }
    EXPECT_FALSE(InicioVigente(bd(), 1, d(1, 21)));
    EXPECT_FALSE(InicioVigente(bd(), 1, d(2, 5)));  // Zapopan's start
    // At Zapopan the same day falls inside "ZAP" (1 to 10 February).
    EXPECT_TRUE(InicioVigente(bd(), 2, d(2, 5)));
}

TEST_P(IniciosTest, DeletionGuardsInOrder) {
    // All three registers hold a presentado for "ENE 25" at Zapopan, while the deleting station is
    // at campus 1, so the guards look at every campus.
    presentado(QStringLiteral("presentadosBeza"), QStringLiteral("250101A01"), QStringLiteral("ENE 25"), 2);
    presentado(QStringLiteral("presentados"), QStringLiteral("250101A01"), QStringLiteral("ENE 25"), 2);
    presentado(QStringLiteral("presentadosChef"), QStringLiteral("250101A01"), QStringLiteral("ENE 25"), 2);
    // Returns the number of rows deleted, as text, or the refusal; the name " ene 25 " still
    // matches "ENE 25", and "Diseño" is the programme named in the third register's message.
    const auto borrar = [&](Rol puesto = rol::kAdministrador) {
        try {
            return QString::number(BorrarInicio(bd(), QStringLiteral(" ene 25 "), QStringLiteral("Diseño"),
                                                test::estacionGrupos(27, puesto)));
        } catch (const Rechazo& r) {
            return r.texto();
        }
    };
    // A role other than the administrator's is refused before any register is checked.
    EXPECT_EQ(borrar(rol::kCoordinador), kSinPermisoInicios);
    // Computing first, even with beauty and fourth-programme presentados beside.
    EXPECT_EQ(borrar(), kOcupadoComputacion);
    bd().exec(QStringLiteral("DELETE FROM presentados"));
    EXPECT_EQ(borrar(), kOcupadoBelleza);
    bd().exec(QStringLiteral("DELETE FROM presentadosBeza"));
    // The third register's message names the programme passed to `BorrarInicio`.
    EXPECT_EQ(borrar(), QStringLiteral("Inicio ocupado por presentados de Diseño"));
    // Each refused deletion leaves both campus rows in place.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdnini = 'ENE 25'")), 2);
    bd().exec(QStringLiteral("DELETE FROM presentadosChef"));
    // Free: every campus's row goes.
    EXPECT_EQ(borrar(), QStringLiteral("2"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdnini = 'ENE 25'")), 0);
    // Deleting a start that is no longer there returns 0 rather than a refusal.
    EXPECT_EQ(borrar(), QStringLiteral("0"));
}

TEST_P(IniciosTest, TwoStationsCreatingOneStartMakeOneSet) {
    constexpr int n = 3;
    std::vector<QString> resultados(n);
    std::atomic<int> listos{0};
    std::vector<std::thread> estaciones;
    // Each thread opens its own connection with these settings, as a separate workstation would.
    const db::ConnectionSettings s = settings();
    for (int i = 0; i < n; ++i) {
        estaciones.emplace_back([&, i] {
            db::Connection c;
            // A connection that fails to open records "no abre", which then fails both counts
            // below.
            if (!c.open(s)) {
                resultados[size_t(i)] = QStringLiteral("no abre");
                return;
            }
            // Each thread waits until all `n` have opened, so that the saves race each other.
            ++listos;
            while (listos.load() < n) std::this_thread::yield();
            try {
                GuardarInicio(c, {true, QStringLiteral("JUN 25"), d(6, 1), d(6, 15), test::estacionGrupos()});
                resultados[size_t(i)] = QStringLiteral("OK");
            } catch (const Rechazo& r) {
                resultados[size_t(i)] = r.texto();
            } catch (const std::exception& e) {
                resultados[size_t(i)] = QString::fromUtf8(e.what());
            }
        });
    }
    for (auto& t : estaciones) t.join();
    // Exactly one save wins; the others get the existing-start refusal, and the start still has
    // only one row for each of its two active campuses.
    EXPECT_EQ(std::count(resultados.begin(), resultados.end(), QStringLiteral("OK")), 1);
    EXPECT_EQ(std::count(resultados.begin(), resultados.end(), kInicioExistente), n - 1);
    EXPECT_EQ(filas(QStringLiteral("JUN 25")).size(), 2);
}

// ------------------------------------------------------------------ window

class FrmBeginsSetupTest : public IniciosTest {
protected:
    static QStringList lista(const QComboBox* b) {
        QStringList out;
        for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
        return out;
    }
    // Each grid row as "campus name, first, last", taken from columns 5, 2 and 3; the dates are
    // read from `EditRole`, so the display format plays no part.
    static QStringList rejilla(const QTableWidget* g) {
        QStringList out;
        for (int f = 0; f < g->rowCount(); ++f)
            out << QStringLiteral("%1 %2 %3").arg(g->item(f, 5)->text(), g->item(f, 2)->data(Qt::EditRole).toDate().toString(Qt::ISODate),
                                                 g->item(f, 3)->data(Qt::EditRole).toDate().toString(Qt::ISODate));
        return out;
    }
};
KELBA_DB_TEST_SUITE(FrmBeginsSetupTest);

// The list holds only the starts that campus 1 has, newest first ("ZAP" and "VIEJO" are left out),
// and it opens on the newest start.
TEST_P(FrmBeginsSetupTest, OpensOnTheLatestStartOfTheCampus) {
    inicio(QStringLiteral("FEB 25"), d(2, 15), d(2, 28), 1);
    frmBeginsSetup w;
    EXPECT_EQ(lista(w.cboinicio), (QStringList{QStringLiteral("FEB 25"), QStringLiteral("ENE 25")}));
    EXPECT_EQ(w.txtnini->text(), QStringLiteral("FEB 25"));
    EXPECT_TRUE(w.txtnini->isReadOnly());
    EXPECT_EQ(w.dtIni->date(), d(2, 15));
    EXPECT_EQ(w.dtFin->date(), d(2, 28));
    // The date field shows the day, the Spanish month name and the year.
    EXPECT_EQ(w.dtIni->text(), QStringLiteral("15/febrero/2025"));
    EXPECT_EQ(rejilla(w.grdBeginsDetails), QStringList{QStringLiteral("PLANTEL GUADALAJARA 2025-02-15 2025-02-28")});
    EXPECT_TRUE(w.grdBeginsDetails->isColumnHidden(0));
    EXPECT_EQ(w.grdBeginsDetails->horizontalHeaderItem(5)->text(), QStringLiteral("Plantel"));

    w.cboinicio->setCurrentIndex(1);
    w.cboinicio_Click();
    // "ENE 25" shows one row for each campus that holds it.
    EXPECT_EQ(rejilla(w.grdBeginsDetails), (QStringList{QStringLiteral("PLANTEL GUADALAJARA 2025-01-06 2025-01-20"),
                                                        QStringLiteral("PLANTEL ZAPOPAN 2025-01-06 2025-01-20")}));
    // "Nuevo Inicio" proposes the working date and thirty days on; clearing it
    // shows the selected start again.
    w.chkNewBegin->click();
    EXPECT_FALSE(w.txtnini->isReadOnly());
    EXPECT_TRUE(w.txtnini->text().isEmpty());
    // 5 March 2025, and 30 days on is 4 April 2025.
    EXPECT_EQ(w.dtIni->date(), test::kHoyGrupos);
    EXPECT_EQ(w.dtFin->date(), test::kHoyGrupos.addDays(30));
    w.chkNewBegin->click();
    EXPECT_EQ(w.txtnini->text(), QStringLiteral("ENE 25"));
    EXPECT_EQ(w.dtIni->date(), d(1, 6));
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(FrmBeginsSetupTest, ACampusWithoutStartsOpensEmptyAndSavesNothing) {
    // No campus row and no start has campus 4.
    sesion().intPlantel = 4;
    frmBeginsSetup w;
    EXPECT_EQ(w.cboinicio->count(), 0);
    EXPECT_TRUE(w.txtnini->text().isEmpty());
    EXPECT_TRUE(frmBeginsSetup::SinFecha(w.dtIni));
    EXPECT_TRUE(frmBeginsSetup::SinFecha(w.dtFin));
    EXPECT_EQ(w.grdBeginsDetails->rowCount(), 0);
    const int antes = contar(QStringLiteral("SELECT COUNT(*) FROM inicios"));
    // `Command3` saves; with no start and no name there is nothing to save and nothing to say.
    w.Command3->click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios")), antes);
}

// The first day keeps the proposed working date, 5 March, and the name typed with spaces is saved
// trimmed.
TEST_P(FrmBeginsSetupTest, ANewStartFromTheWindow) {
    frmBeginsSetup w;
    w.chkNewBegin->click();
    w.txtnini->setText(QStringLiteral(" MAR 25 "));
    w.dtFin->setDate(d(3, 20));
    w.Command3->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Se ha Guardado Satisfactoriamente")});
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    // After a save the list selects the new start and "Nuevo Inicio" is cleared.
    EXPECT_EQ(w.cboinicio->currentText(), QStringLiteral("MAR 25"));
    EXPECT_FALSE(w.chkNewBegin->isChecked());
    EXPECT_EQ(filas(QStringLiteral("MAR 25")),
              (QStringList{QStringLiteral("1 2025-03-05 2025-03-20"), QStringLiteral("2 2025-03-05 2025-03-20")}));
    // A refusal leaves the fields as they were.
    ui.script.clear();
    // The same name again is refused, and the checkbox and the typed name stay as the operator
    // left them.
    w.chkNewBegin->click();
    w.txtnini->setText(QStringLiteral("MAR 25"));
    w.Command3->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kInicioExistente});
    EXPECT_TRUE(w.chkNewBegin->isChecked());
    EXPECT_EQ(w.txtnini->text(), QStringLiteral("MAR 25"));
}

TEST_P(FrmBeginsSetupTest, DeletingTheNameInTheListsText) {
    // Zapopan's start, typed at Guadalajara, goes from every campus.
    presentado(QStringLiteral("presentados"), QStringLiteral("250101A01"), QStringLiteral("ZAP"), 2);
    frmBeginsSetup w;
    // "ZAP" is not in campus 1's list; the typed text alone names it.
    w.cboinicio->setEditText(QStringLiteral("ZAP"));
    // The first click's No keeps the start; later clicks get past the question to the guards.
    ui.script.queueAnswer(ui::Answer::No);
    w.cmdDelete->click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Seguro deseas borrar el inicio?")});
    w.cmdDelete->click();
    EXPECT_EQ(ui.script.messages.last().text, kOcupadoComputacion);
    bd().exec(QStringLiteral("DELETE FROM presentados"));
    w.cmdDelete->click();
    EXPECT_EQ(ui.script.messages.last().text, QStringLiteral("Inicio Borrado"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdnini = 'ZAP'")), 0);
    // After the deletion the list falls back to the start that is left.
    EXPECT_EQ(w.cboinicio->currentText(), QStringLiteral("ENE 25"));
    // Another role is refused before the question.
    ui.script.clear();
    // The supervisor gets only the refusal, and no question comes before it.
    sesion().intPuesto = rol::kSupervisor;
    w.cmdDelete->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kSinPermisoInicios});
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdnini = 'ENE 25'")), 2);
}

TEST_P(FrmBeginsSetupTest, AGridEditPassesTheTestsOrShowsTheRowAsStored) {
    frmBeginsSetup w;
    QTableWidget* g = w.grdBeginsDetails;
    ASSERT_EQ(g->rowCount(), 2);  // Guadalajara, Zapopan
    // Zapopan's row alone, its own start's rows aside.
    g->item(1, 3)->setData(Qt::EditRole, d(1, 25));
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(filas(QStringLiteral("ENE 25")),
              (QStringList{QStringLiteral("1 2025-01-06 2025-01-20"), QStringLiteral("2 2025-01-06 2025-01-25")}));
    // Into Zapopan's other start: refused with the window's message, shown as stored.
    g->item(1, 3)->setData(Qt::EditRole, d(2, 3));
    EXPECT_EQ(ui.script.texts(), QStringList{kFinalCoincide});
    EXPECT_EQ(g->item(1, 3)->data(Qt::EditRole).toDate(), d(1, 25));
    // A first day of 30 January comes after the last day, 20 January, so the cell returns to 6
    // January.
    g->item(0, 2)->setData(Qt::EditRole, d(1, 30));
    EXPECT_EQ(ui.script.messages.last().text, kOrdenFechas);
    EXPECT_EQ(g->item(0, 2)->data(Qt::EditRole).toDate(), d(1, 6));
    // A supervisor's edit is refused, and the cell returns to 20 January.
    sesion().intPuesto = rol::kSupervisor;
    g->item(0, 3)->setData(Qt::EditRole, d(1, 21));
    EXPECT_EQ(ui.script.messages.last().text, kSinPermisoInicios);
    EXPECT_EQ(g->item(0, 3)->data(Qt::EditRole).toDate(), d(1, 20));
    // Only the first edit, Zapopan's last day of 25 January, reached the database.
    EXPECT_EQ(filas(QStringLiteral("ENE 25")),
              (QStringList{QStringLiteral("1 2025-01-06 2025-01-20"), QStringLiteral("2 2025-01-06 2025-01-25")}));
}
