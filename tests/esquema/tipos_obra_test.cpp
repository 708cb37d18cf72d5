// The kinds of money work the program knows: each one its sources name is
// registered when the program starts (a save of the journal of a kind not
// registered would be set aside), and each kind's look-up of whether its
// work still stands is built from the data its saves keep and runs on both
// backends; data that are not its own build none.
#include "cashier/grabar_obra.h"
#include "cashier/recibo_cobros.h"
#include "registrar_todo.h"
#include "sep/pagos_sep.h"
#include "studio/otros_ingresos_tabla.h"
#include "support/dbtest.h"
#include "support/grabar.h"


#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

using namespace kelba;

namespace {

// The data a save of each form of paper keeps, one sample of each.
QList<QJsonObject> muestras() {
    return {cashier::DatosDeRecibo({1, 12, 0, cashier::ClaseRecibo::Colegiatura, QStringLiteral("bdfoli2"),
                                    QStringLiteral("250101A01")}),
            cashier::DatosDeRecibo({1, 12, std::nullopt, cashier::ClaseRecibo::PrimerPago, {}, QStringLiteral("250101A01")}),
            sep::DatosPagoArancel(1, QStringLiteral("com"), 1, 12, QStringLiteral("250101A01")),
            studio::DatosReciboOtroIngreso(1),
            studio::DatosReciboOtroIngreso(1, 12, 0)};
}

class TiposObraTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(TiposObraTest);

}  // namespace

// Every kind the program makes is in the registry its start builds (the
// tests' own kinds, "prueba…", aside), and the start refuses a key taken by
// another kind and a kind without its look-up; the same kind registered
// again changes nothing.
TEST(TiposObra, EveryKindTheProgramMakesIsRegisteredAtTheStart) {
    test::RegistrarTodo();
    QStringList hechos = cashier::ClavesTiposObraHechos();
    hechos.removeIf([](const QString& k) { return k.startsWith(QLatin1String("prueba")); });
    ASSERT_GT(hechos.size(), 20);
    const QStringList registradas = cashier::ClavesTiposObra();
    for (const QString& k : hechos) EXPECT_TRUE(registradas.contains(k)) << k.toStdString() << " is not registered";
    EXPECT_NO_THROW(test::RegistrarTodo());

    static const cashier::TipoObra otro{QStringLiteral("cobro-colegiatura"), QStringLiteral("otro cobro"),
                                        QStringLiteral("cóbralo"), test::siempreVigente};
    EXPECT_THROW(cashier::RegistrarTiposObra({otro}), std::logic_error);
    static const cashier::TipoObra sinLectura{QStringLiteral("prueba-sin-lectura"), QStringLiteral("un cobro"),
                                              QStringLiteral("cóbralo")};
    EXPECT_THROW(cashier::RegistrarTiposObra({sinLectura}), std::logic_error);
    EXPECT_FALSE(cashier::TipoObraDe(QStringLiteral("prueba-sin-lectura")));
    EXPECT_EQ(cashier::TipoObraDe(QStringLiteral("cobro-colegiatura"))->nombre, QStringLiteral("el cobro de colegiatura"));
}

TEST_P(TiposObraTest, EachKindsLookUpIsBuiltFromItsDataAndRunsOnBothBackends) {
    test::RegistrarTodo();
    // A save's server process that is gone, so that the look proves it.
    std::optional<db::ServerProcess> terminado;
    {
        db::Connection k;
        ASSERT_TRUE(k.open(settings()));
        k.scalar(QStringLiteral("SELECT 1"));
        terminado = k.serverProcess();
    }
    int conVigencia = 0;
    for (const QString& clave : cashier::ClavesTiposObra()) {
        SCOPED_TRACE(clave.toStdString());
        const std::optional<cashier::TipoObra> t = cashier::TipoObraDe(clave);
        ASSERT_TRUE(t);
        if (!t->vigente) continue;
        ++conVigencia;
        int construidas = 0;
        for (const QJsonObject& datos : muestras()) {
            const std::optional<db::Statement> s = t->vigente(conn(), datos, db::newSaveMark());
            if (!s) continue;
            ++construidas;
            // Its work not there: the look runs and finds nothing; never refused.
            const db::MarkLook m = db::lookForMark(settings(), db::newSaveMark(), terminado,
                                                   [&](const db::Connection&) { return QList<db::Statement>{*s}; });
            EXPECT_EQ(m.outcome, db::MarkLook::Outcome::NotRecorded) << m.refusal.toStdString();
        }
        EXPECT_GT(construidas, 0) << "no data of any save builds its look-up";
        // Data that are no save's build nothing.
        EXPECT_FALSE(t->vigente(conn(), {{QStringLiteral("plantel"), QStringLiteral("uno")}}, db::newSaveMark()));
    }
    EXPECT_GT(conVigencia, 5);
}
