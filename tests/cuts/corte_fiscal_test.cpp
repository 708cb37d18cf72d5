// The weekly fiscal cut: where each day's fiscal income goes (none, morning,
// afternoon, both), the week's day rows created once and completed when some
// are missing, the invoices kept or emptied, the grid (days with an amount,
// only "Factura" editable) and the report.
#include "cuts/corte_fiscal.h"
#include "cuts/reglas_corte.h"
#include "cuts/cortes_fixture.h"
#include "cuts/frmCorteSemFiscales.h"
#include "cuts/ventanas_cortes.h"
#include "widgets/ventanas.h"
#include "core/money.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::cuts;

namespace {
Money pesos(int p) { return Money::centavos(qint64(p) * 100); }
}  // namespace

TEST(AtribucionFiscal, TheDaysTotalGoesToOneShiftRow) {
    struct Caso {
        QList<int> turnos;
        int manana, tarde;
        bool vaciaManana, vaciaTarde;
    };
    const Caso casos[] = {
        {{}, 0, 0, true, true},        // no fiscal rows: both rows zero and emptied
        {{0}, 500, 0, false, true},    // morning only
        {{1}, 0, 500, true, false},    // afternoon only
        {{0, 1}, 0, 500, true, false}, // both: the afternoon row carries the whole day
    };
    for (const Caso& c : casos) {
        const cuts::AtribucionDia a = cuts::AtribuirDia(c.turnos.isEmpty() ? Money() : pesos(500), c.turnos);
        EXPECT_EQ(a.importe[0], pesos(c.manana)) << c.turnos.size();
        EXPECT_EQ(a.importe[1], pesos(c.tarde)) << c.turnos.size();
        EXPECT_EQ(a.vaciarFactura[0], c.vaciaManana);
        EXPECT_EQ(a.vaciarFactura[1], c.vaciaTarde);
    }
}

class CorteFiscalTest : public test::CortesDb {
protected:
    // date/shift -> "amount|invoice" of every row of campus 3.
    QMap<QString, QString> filas() {
        QMap<QString, QString> out;
        db::Recordset rs = conn().query(
            QStringLiteral("SELECT Fecha, Turno, ImporteDia, Factura FROM FechaSemanal WHERE bdplan = 3 ORDER BY Fecha, Turno"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out.insert(rs.date(QStringLiteral("Fecha")).toString(QStringLiteral("dd")) + QLatin1Char('/') +
                           QString::number(rs.toInt(QStringLiteral("Turno"))),
                       Money::centavos(rs.centavos(QStringLiteral("ImporteDia"))).decimal() +
                           QLatin1Char('|') + rs.text(QStringLiteral("Factura")));
        return out;
    }
    int cuenta() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM FechaSemanal")).toInt(); }
    // Types a week into the window and loads it.
    void cargar(frmCorteSemFiscales& f, const QString& anio, const QString& semana) {
        f.Text2->setText(anio);
        f.Text1->setText(semana);
        f.Command2->click();
    }
    void factura(const QDate& d, int turno, const QString& f) {
        conn().exec(QStringLiteral("UPDATE FechaSemanal SET Factura = ? WHERE bdplan = 3 AND Fecha = ? AND Turno = ?"),
                    {f, d, turno});
    }
};
KELBA_DB_TEST_SUITE(CorteFiscalTest);

TEST_P(CorteFiscalTest, TheWeeksDaysAreAttributedCreatedOnceAndKeepTheirInvoices) {
    // A first payment credited to an adviser never counts.
    conn().exec(QStringLiteral("UPDATE academia SET bdgere = 'LUIS ASESOR' WHERE bdcred = '120503A02'"));
    cuts::CargarSemanaFiscal(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13));
    const QMap<QString, QString> esperado{
        {"07/0", "950.00|"}, {"07/1", "0.00|"},    // morning only (the type-1 folio never counts)
        {"08/0", "0.00|"},   {"08/1", "0.00|"},    // the adviser's first payment, a cancel and a justified week
        {"09/0", "0.00|"},   {"09/1", "430.00|"},  // afternoon only (the cancelled first payment left out)
        {"10/0", "320.00|"}, {"10/1", "0.00|"},    // re-enrolment weeks never count
        {"11/0", "0.00|"},   {"11/1", "500.00|"},  // both shifts: the afternoon row carries the day
        {"12/0", "250.00|"}, {"12/1", "0.00|"},
        {"13/0", "200.00|"}, {"13/1", "0.00|"},    // the week's last day counts
    };
    EXPECT_EQ(filas(), esperado);
    EXPECT_EQ(cuenta(), 14);  // another campus's rows made none

    // Invoices typed; then an afternoon payment on the 7th and the 13th's rows lost.
    factura(QDate(2012, 5, 7), 0, QStringLiteral("A-7"));
    factura(QDate(2012, 5, 11), 1, QStringLiteral("B-11"));
    factura(QDate(2012, 5, 12), 0, QStringLiteral("C-12"));
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc, "
                                  "bdusua, bdspag, bdavig, bdfact) VALUES "
                                  "(120, 0, '120403A07', 3, 'C', '2012-05-07', '16:00:00', 1, 200.00, 124, 26, 2012, 1)"));
    conn().exec(QStringLiteral("DELETE FROM FechaSemanal WHERE Fecha = ?"), {QDate(2012, 5, 13)});
    cuts::CargarSemanaFiscal(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13));
    const QMap<QString, QString> f = filas();
    EXPECT_EQ(f.value("07/0"), QStringLiteral("0.00|"));  // zeroed: its invoice goes with the amount
    EXPECT_EQ(f.value("07/1"), QStringLiteral("1150.00|A-7"));
    EXPECT_EQ(f.value("11/1"), QStringLiteral("500.00|B-11"));  // still carrying the day: kept
    EXPECT_EQ(f.value("12/0"), QStringLiteral("250.00|C-12"));
    EXPECT_EQ(f.value("13/0"), QStringLiteral("200.00|"));  // the missing date made again
    EXPECT_EQ(cuenta(), 14);
    // A third load creates nothing more.
    cuts::CargarSemanaFiscal(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13));
    EXPECT_EQ(cuenta(), 14);
}

TEST_P(CorteFiscalTest, TheWindowRefusesBadWeeksListsDaysWithAmountsAndEditsOnlyTheInvoice) {
    frmCorteSemFiscales f;
    EXPECT_EQ(f.Text2->text(), QStringLiteral("2012"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("20"));
    EXPECT_FALSE(f.Command1->isEnabled());
    struct Caso {
        const char* anio;
        const char* semana;
        const char* mensaje;
    };
    const Caso refusals[] = {
        {"2003", "19", "introduce una semana o año validos"},
        {"212", "19", "introduce una semana o año validos"},
        {"2012", "", "introduce una semana o año validos"},
        {"2012", "1a", "introduce una semana o año validos"},
        {"2012", "60", "No es valido el numero de semana con el año verificalo"},
    };
    for (const Caso& c : refusals) {
        ui.script.messages.clear();
        f.Text2->setText(QString::fromUtf8(c.anio));
        f.Text1->setText(QString::fromUtf8(c.semana));
        f.Command2->click();
        ASSERT_EQ(ui.script.messages.size(), 1) << c.anio << "/" << c.semana;
        EXPECT_EQ(ui.script.messages.first().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(cuenta(), 0);
        EXPECT_EQ(f.grdDetails->rowCount(), 0);
        EXPECT_FALSE(f.Command1->isEnabled());
    }

    ui.script.messages.clear();
    f.Text2->setText(QStringLiteral("2012"));  // the box holds four characters
    f.Text1->setText(QStringLiteral("19"));
    f.Command2->click();
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_EQ(cuenta(), 14);
    // The seven days all carry an amount on one row each.
    ASSERT_EQ(f.grdDetails->rowCount(), 7);
    EXPECT_TRUE(f.grdDetails->isColumnHidden(0));
    EXPECT_EQ(f.grdDetails->item(0, 1)->text(), QStringLiteral("07/05/2012"));
    EXPECT_EQ(f.grdDetails->item(0, 2)->text(), QStringLiteral("950.00"));
    EXPECT_EQ(f.grdDetails->item(4, 2)->text(), QStringLiteral("500.00"));
    for (int c = 1; c < 3; ++c) EXPECT_FALSE(f.grdDetails->item(0, c)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(f.grdDetails->item(0, 3)->flags() & Qt::ItemIsEditable);

    // Typing the invoice writes it to that row alone.
    f.grdDetails->item(4, 3)->setText(QStringLiteral("F-0011"));
    EXPECT_EQ(filas().value("11/1"), QStringLiteral("500.00|F-0011"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM FechaSemanal WHERE Factura <> ''")).toInt(), 1);
    // Reloading keeps it and shows it.
    f.Command2->click();
    EXPECT_EQ(f.grdDetails->item(4, 3)->text(), QStringLiteral("F-0011"));

    auto v = ver();
    f.Command1->click();
    ASSERT_TRUE(v->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 7));
    EXPECT_EQ(v->parametro(QStringLiteral("fecha2")).toDate(), QDate(2012, 5, 13));
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toDouble(), 19.0);
    EXPECT_EQ(v->parametro(QStringLiteral("plan")).toInt(), 3);
    EXPECT_EQ(v->parametro(QStringLiteral("responsable")).toString(), QStringLiteral("CAJERO DEMO"));
    EXPECT_EQ(v->parametro(QStringLiteral("TotAltEsc")).value<Money>(), cuts::TotalAltasEscuela(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13)));
    EXPECT_EQ(v->columna(QStringLiteral("Factura")).count(QStringLiteral("F-0011")), 1);
    EXPECT_TRUE(v->conTexto(QStringLiteral("Total fiscal de la semana")));
}

TEST_P(CorteFiscalTest, AnInvoiceFollowsItsDayToTheOtherShiftAndAClashIsSaid) {
    frmCorteSemFiscales f;
    cargar(f, QStringLiteral("2012"), QStringLiteral("19"));
    ASSERT_TRUE(f.Command1->isEnabled());
    // Invoices typed on the rows that carry the 7th (morning), the 9th
    // (afternoon) and the 12th (morning); the 12th's afternoon row holds one
    // another station left there.
    factura(QDate(2012, 5, 7), 0, QStringLiteral("A-7"));
    factura(QDate(2012, 5, 9), 1, QStringLiteral("B-9"));
    factura(QDate(2012, 5, 12), 0, QStringLiteral("C-12"));
    factura(QDate(2012, 5, 12), 1, QStringLiteral("Z-12"));
    // Afternoon income on the 7th and the 12th, morning income on the 9th: the
    // 7th and 12th move to the afternoon row, the 9th stays there.
    const auto pago = [this](int folio, const char* fecha, const char* hora, int turno) {
        fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, "
                                      "bdimpc, bdusua, bdspag, bdavig, bdfact) VALUES "
                                      "(?, 0, '120403A07', 3, 'C', ?, ?, ?, 100.00, 124, 26, 2012, 1)"),
                       {folio, QDate::fromString(QString::fromLatin1(fecha), Qt::ISODate), QString::fromLatin1(hora),
                     turno});
    };
    pago(120, "2012-05-07", "16:00:00", 1);
    pago(121, "2012-05-12", "16:00:00", 1);
    pago(122, "2012-05-09", "09:00:00", 0);
    ui.script.clear();
    f.Command2->click();
    const QMap<QString, QString> filas7 = filas();
    EXPECT_EQ(filas7.value("07/0"), QStringLiteral("0.00|"));
    EXPECT_EQ(filas7.value("07/1"), QStringLiteral("1050.00|A-7"));
    EXPECT_EQ(filas7.value("09/0"), QStringLiteral("0.00|"));
    EXPECT_EQ(filas7.value("09/1"), QStringLiteral("530.00|B-9"));
    EXPECT_EQ(filas7.value("12/0"), QStringLiteral("0.00|"));
    EXPECT_EQ(filas7.value("12/1"), QStringLiteral("350.00|Z-12"));
    ASSERT_EQ(ui.script.texts().size(), 1);
    EXPECT_EQ(ui.script.texts()[0],
              QStringLiteral("El importe del 12/05/2012 pasó del turno matutino al vespertino, que ya tenía la "
                             "factura Z-12; se quitó la factura C-12 del turno matutino."));
    // The grid shows each invoice on the row that carries its day.
    QStringList vistas;
    for (int r = 0; r < f.grdDetails->rowCount(); ++r)
        vistas << f.grdDetails->item(r, 1)->text() + QLatin1Char('|') + f.grdDetails->item(r, 3)->text();
    EXPECT_TRUE(vistas.contains(QStringLiteral("07/05/2012|A-7"))) << vistas.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(vistas.contains(QStringLiteral("12/05/2012|Z-12")));

    // A load that finds the days as they stand says nothing more.
    ui.script.clear();
    f.Command2->click();
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(filas(), filas7);
}

TEST_P(CorteFiscalTest, TheLoadIsTwoRoundTrips) {
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    const qint64 antes = conn().roundTrips();
    cuts::CargarSemanaFiscal(conn(), 3, QDate(2012, 5, 7), QDate(2012, 5, 13));
    EXPECT_EQ(conn().roundTrips() - antes, 2);
}

TEST_P(CorteFiscalTest, AnEditOfTheWeekOrYearLeavesTheReportOffUntilTheNextLoad) {
    frmCorteSemFiscales f;
    const std::function<void()> ediciones[] = {
        [&f] { f.Text1->setText(QStringLiteral("20")); },
        [&f] { f.Text2->setText(QStringLiteral("2013")); },
        [&f] { f.Text1->setText(QStringLiteral("1")); },  // half-typed: "19" becomes "1"
    };
    for (const auto& editar : ediciones) {
        cargar(f, QStringLiteral("2012"), QStringLiteral("19"));
        ASSERT_TRUE(f.Command1->isEnabled());
        editar();
        EXPECT_FALSE(f.Command1->isEnabled());
        // Its handler, reached otherwise than by the button, shows nothing either.
        ui.script.clear();
        f.Command1_Click();
        EXPECT_TRUE(ui.script.texts().isEmpty());
    }
    // A refused load leaves it off; the next load of a week turns it on,
    // and the report then goes out for that week.
    ui.script.clear();
    cargar(f, QStringLiteral("2012"), QStringLiteral("60"));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No es valido el numero de semana con el año verificalo")});
    EXPECT_FALSE(f.Command1->isEnabled());
    f.Text1->setText(QStringLiteral("19"));
    f.Command2->click();
    ASSERT_TRUE(f.Command1->isEnabled());
    auto v = ver();
    f.Command1->click();
    ASSERT_TRUE(v->mostrado);
    EXPECT_EQ(v->parametro(QStringLiteral("fecha")).toDate(), QDate(2012, 5, 7));
    EXPECT_EQ(v->parametro(QStringLiteral("sem")).toDouble(), 19.0);
}

TEST(VentanasCortes, EveryCutWindowTheMenuNamesIsRegistered) {
    OlvidarVentanas();
    RegistrarVentanasCortes();
    for (const char* nombre : {"frmrptsem", "frmrptmes", "frmCorteSemFiscales", "frmrptCorteDiarioOtrosIng",
                               "frmrptCorteSemOtrosIng", "frmRptXDia", "frmrptMensualXCarrera", "frmrptIngresosComp",
                               "frmCapturaPresupuestos", "frmrptBalanceGeneralPresupuesto"})
        EXPECT_TRUE(VentanaDisponible(QString::fromLatin1(nombre))) << nombre;
    OlvidarVentanas();
}
