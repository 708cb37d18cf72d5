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

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace kelba;

namespace {

// The keys of every `TipoObra` constant the sources define.
QSet<QString> clavesEnLasFuentes() {
    QSet<QString> claves;
    static const QRegularExpression tipo(QStringLiteral(R"re(TipoObra\s+k\w+\s*\{\s*QStringLiteral\(\s*"([^"]+)")re"));
    QDirIterator it(qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/src"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = tipo.globalMatch(texto); m.hasNext();) claves.insert(m.next().captured(1));
    }
    return claves;
}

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

TEST(TiposObra, EveryKindTheSourcesNameIsRegisteredAtTheStart) {
    test::RegistrarTodo();
    const QSet<QString> fuentes = clavesEnLasFuentes();
    ASSERT_GT(fuentes.size(), 20);
    const QStringList registradas = cashier::ClavesTiposObra();
    for (const QString& k : fuentes) EXPECT_TRUE(registradas.contains(k)) << k.toStdString() << " is not registered";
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
