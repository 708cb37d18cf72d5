// A first payment's receipt invoiced on its own keeps, in every cut, the name
// its paper printed: the registration part ("Reporte Efectivo Alta.") stays
// apart from the payment ("Inscrip. y/o 1er. Coleg."), with its amount, in
// the daily cut, the weekly cut and the monthly fiscal cut, each launched
// from its window.
#include "cuts/cortes.h"
#include "cuts/cortes_fixture.h"
#include "cuts/frmrptmes.h"
#include "cuts/frmrptsem.h"
#include "server/marca_factura.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::cuts;

namespace {

const QString kReporte = QStringLiteral("Reporte Efectivo Alta.");
const QString kPago = QStringLiteral("Inscrip. y/o 1er. Coleg.");

}  // namespace

class RegistroFacturadoTest : public test::CortesDb {
protected:
    // Folio 101 of 07/05/2012 (its registration part of 300 and its payment
    // of 250) invoiced on its own, each row marked as the invoice marks it.
    void facturar101() {
        fixture().exec(QStringLiteral("UPDATE cobros SET bdfact = %1 WHERE bdplan = 3 AND bdfoli = 101 AND bdtipo = 0")
                        .arg(server::factura::sqlAlFacturar(QStringLiteral("bdfact"))));
        ASSERT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfoli = 101 AND ") +
                                server::factura::sqlFacturada(QStringLiteral("bdfact")))
                      .toInt(),
                  2);
    }
    // "concept amount" of the first-payment rows of a launch's main report.
    static QStringList primerPago(const Visto& v) {
        QStringList out;
        const int concepto = v.datos.column(QStringLiteral("Concepto"));
        const int importe = v.datos.column(QStringLiteral("Importe"));
        for (const auto& f : v.datos.rows) {
            const QString c = f.value(concepto).toString();
            if (c == kReporte || c == kPago) out << c + QLatin1Char(' ') + db::moneyFromVariant(f.value(importe)).decimal();
        }
        out.sort();
        return out;
    }
};
KELBA_DB_TEST_SUITE(RegistroFacturadoTest);

TEST_P(RegistroFacturadoTest, AnInvoicedRegistrationKeepsItsNameInEveryCut) {
    facturar101();
    const QStringList dia{kPago + QStringLiteral(" 250.00"), kReporte + QStringLiteral(" 300.00")};

    auto diario = ver();
    ASSERT_TRUE(Proteger([] { cuts::CorteDiarioEstandar(nullptr, QDate(2012, 5, 7)); }))
        << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(diario->mostrado);
    EXPECT_EQ(primerPago(*diario), dia);
    // The block of first payments below it names them alike.
    const report::Result& bloque = diario->subreporte(QStringLiteral("rptInscripY1erCole_IncrusCorteDia.rpt"));
    QStringList partes;
    for (const auto& f : bloque.rows) partes << f.value(bloque.column(QStringLiteral("Parte"))).toString();
    partes.sort();
    EXPECT_EQ(partes, (QStringList{kPago, kReporte}));

    frmrptsem ventanaSemana;
    ventanaSemana.Text1->setText(QStringLiteral("19"));
    auto semanal = ver();
    ventanaSemana.Command1->click();
    ASSERT_TRUE(semanal->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // The week's other first payments (08, 09 and 10 May) are registrations
    // not invoiced; the month holds the same, one line a day.
    QStringList semana = dia + QStringList{kReporte + QStringLiteral(" 280.00"), kReporte + QStringLiteral(" 300.00"),
                                           kReporte + QStringLiteral(" 320.00")};
    semana.sort();
    EXPECT_EQ(primerPago(*semanal), semana);

    frmrptmes mes;
    mes.Command2->click();  // May 2012, fiscal income
    auto fiscal = ver();
    mes.Command1->click();
    ASSERT_TRUE(fiscal->mostrado) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(primerPago(*fiscal), semana);
}
