// The kinds of money work the program knows: each one its sources name is
// registered when the program starts (a save of the journal of a kind not
// registered would be set aside), and each kind's look-up of whether its
// work still stands is built from the data its saves keep and runs on both
// backends; data that are not its own build none; and none pastes a text of
// its data (a file may have been edited by hand) into its SQL: each reaches
// the statement as a bound value.
#include "cashier/grabar_obra.h"
#include "cashier/recibo_cobros.h"
#include "platform/db/marks.h"
#include "products/manuales.h"
#include "products/productos.h"
#include "registrar_todo.h"
#include "sep/justificasep.h"
#include "sep/pagos_sep.h"
#include "studio/otros_ingresos_tabla.h"
#include "support/tipos_tardios.h"
#include "support/dbtest.h"
#include "support/grabar.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/cobros_tabla.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <stdexcept>

using namespace kelba;

namespace {

// The kinds the program registers: the tests' own (support/grabar.h and the
// like, keyed "prueba…") look up nothing of the school and are left out.
QStringList clavesDelPrograma() {
    QStringList out;
    for (const QString& clave : cashier::ClavesTiposObra())
        if (!clave.startsWith(QLatin1String("prueba"))) out << clave;
    return out;
}

// The data a save of each form keeps, one sample of each.
QList<QJsonObject> muestras() {
    const QString cred = QStringLiteral("250101A01");
    sep::JustificacionArancel justificacion;
    justificacion.folio = 12;
    justificacion.credencial = cred;
    justificacion.area = QStringLiteral("est");
    justificacion.numCobro = 1;
    justificacion.plantel = 1;
    // A charge's receipt with the weeks it paid, a first payment's with its moment.
    QJsonObject conSemanas = cashier::DatosDeRecibo({1, 12, 2, cashier::ClaseRecibo::Colegiatura, QStringLiteral("bdfoli2"), cred});
    tuition::AnotarSemanasCobradas(conSemanas, {{.bdspag = 10, .bdavig = 2025}, {.bdspag = 11, .bdavig = 2025}});
    QJsonObject conMomento = cashier::DatosDeRecibo({1, 12, 2, cashier::ClaseRecibo::PrimerPago, QStringLiteral("folioIns"), cred});
    tuition::AnotarMomentoPrimerPago(conMomento, QDate(2025, 3, 10), QTime(9, 30, 0));
    return {cashier::DatosDeRecibo({1, 12, 0, cashier::ClaseRecibo::Colegiatura, QStringLiteral("bdfoli2"), cred}),
            cashier::DatosDeRecibo({1, 12, std::nullopt, cashier::ClaseRecibo::PrimerPago, {}, cred}),
            conSemanas,
            conMomento,
            sep::DatosPagoArancel(1, QStringLiteral("com"), 1, 12, cred),
            sep::DatosFilaArancel({1, 7, 12}),
            sep::DatosJustificacionArancel(justificacion),
            studio::DatosReciboOtroIngreso(1),
            studio::DatosReciboOtroIngreso(1, 12, 0),
            studio::DatosCancelacionOtroIngreso(1, 12, {7, 8}),
            studio::DatosJustificacionOtroIngreso(1, cred),
            tuition::DatosAlta(cred, 1, std::nullopt),
            tuition::DatosCierreAbonos(cred, 7, 12, QStringLiteral("bdfoli2")),
            tuition::DatosJustificacion(cred, 1, QDate(2025, 3, 10), QTime(9, 30, 0), {{2025, 10}, {2025, 11}}),
            tuition::DatosSemanaMovida(cred, 1, {2025, 11}, {7, 8}),
            products::DatosEgresoManual(1, 7, QStringLiteral("M1"), cred),
            products::DatosIngresoManual(1, 7, QStringLiteral("M1"), 3),
            products::DatosDeposito(1),
            products::DatosVentaProductos(1, 12, 2),
            products::DatosIngresoProducto(1, 7, QStringLiteral("A"), 5)};
}

// A text no statement of the program holds, able to end a string literal and
// start a statement of its own were it pasted into SQL.
QString marcador(int n) { return QStringLiteral("ZQXJ%1'; DELETE FROM cobros; --").arg(n); }

// `datos` with every text in it (also inside a list) made a marker of its
// own, counted from `n`.
QJsonValue conMarcadores(const QJsonValue& v, int& n) {
    if (v.isString()) return marcador(n++);
    if (v.isArray()) {
        QJsonArray a;
        for (const QJsonValue& x : v.toArray()) a.append(conMarcadores(x, n));
        return a;
    }
    if (v.isObject()) {
        QJsonObject o;
        const QJsonObject d = v.toObject();
        for (auto it = d.begin(); it != d.end(); ++it) o.insert(it.key(), conMarcadores(it.value(), n));
        return o;
    }
    return v;
}
// The same with one text alone made a marker, for each text of `datos`:
// a look-up that reads another of them as a number still builds.
QList<QJsonObject> unMarcadorCadaVez(const QJsonObject& datos, int& n) {
    QList<QJsonObject> out;
    for (auto it = datos.begin(); it != datos.end(); ++it) {
        if (!it.value().isString()) continue;
        QJsonObject d = datos;
        d.insert(it.key(), marcador(n++));
        out << d;
    }
    return out;
}

class TiposObraTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(TiposObraTest);

}  // namespace

// Every kind the program makes is in the registry its start builds (the
// tests' own kinds, "prueba…", aside) with nothing refused, and a key taken
// by another kind or a kind without its look-up is refused where it is made:
// known to no one, and its registration throws; the same kind registered
// again changes nothing.
TEST(TiposObra, EveryKindTheProgramMakesIsRegisteredAtTheStart) {
    test::RegistrarTodo();
    QStringList hechos = cashier::ClavesTiposObraHechos();
    hechos.removeIf([](const QString& k) { return k.startsWith(QLatin1String("prueba")); });
    ASSERT_GT(hechos.size(), 20);
    const QStringList registradas = cashier::ClavesTiposObra();
    for (const QString& k : hechos) EXPECT_TRUE(registradas.contains(k)) << k.toStdString() << " is not registered";
    EXPECT_NO_THROW(test::RegistrarTodo());

    EXPECT_TRUE(cashier::FallasTiposObra().isEmpty()) << cashier::FallasTiposObra().join(QLatin1Char('\n')).toStdString();

    static const cashier::TipoObra uno{QStringLiteral("prueba-doble"), QStringLiteral("un cobro"), QStringLiteral("cóbralo"),
                                       test::siempreVigente};
    static const cashier::TipoObra otro{QStringLiteral("prueba-doble"), QStringLiteral("otro cobro"),
                                        QStringLiteral("cóbralo"), test::siempreVigente};
    EXPECT_THROW(cashier::RegistrarTiposObra({otro}), std::logic_error);
    EXPECT_FALSE(cashier::TipoObraDe(QStringLiteral("prueba-doble"))) << "a key two kinds take is no one's";
    static const cashier::TipoObra sinLectura{QStringLiteral("prueba-sin-lectura"), QStringLiteral("un cobro"),
                                              QStringLiteral("cóbralo")};
    EXPECT_THROW(cashier::RegistrarTiposObra({sinLectura}), std::logic_error);
    EXPECT_FALSE(cashier::TipoObraDe(QStringLiteral("prueba-sin-lectura")));
    EXPECT_EQ(cashier::FallasTiposObra().size(), 2);
    EXPECT_EQ(cashier::TipoObraDe(QStringLiteral("cobro-colegiatura"))->nombre, QStringLiteral("el cobro de colegiatura"));
    (void)uno;
}

// Every kind the program registers runs for real with its COMMIT delivered
// late in the group of cases the table names (support/commit_tardio.h), so
// that a new kind cannot be left out; and no row of the table names a kind
// the program no longer registers.
TEST(TiposObra, EveryRegisteredKindHasItsLateCommitCases) {
    test::RegistrarTodo();
    QStringList registradas = cashier::ClavesTiposObra();
    registradas.removeIf([](const QString& k) { return k.startsWith(QLatin1String("prueba")); });
    QStringList enLaTabla;
    for (const test::TipoEnGrupo& t : test::TiposConCommitTardio()) enLaTabla << QString::fromLatin1(t.clave);
    ASSERT_GT(registradas.size(), 20);
    for (const QString& k : registradas)
        EXPECT_TRUE(enLaTabla.contains(k)) << k.toStdString() << " has no late-commit case";
    for (const QString& k : enLaTabla) EXPECT_TRUE(registradas.contains(k)) << k.toStdString() << " is not registered";
    EXPECT_EQ(enLaTabla.size(), QSet<QString>(enLaTabla.begin(), enLaTabla.end()).size()) << "a kind in two groups";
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
    for (const QString& clave : clavesDelPrograma()) {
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

TEST_P(TiposObraTest, NoKindsLookUpPastesItsDataIntoItsSql) {
    test::RegistrarTodo();
    int ligados = 0;
    for (const QString& clave : clavesDelPrograma()) {
        const std::optional<cashier::TipoObra> t = cashier::TipoObraDe(clave);
        ASSERT_TRUE(t);
        if (!t->vigente) continue;
        int n = 0;
        for (const QJsonObject& muestra : muestras()) {
            if (!t->vigente(conn(), muestra, db::newSaveMark())) continue;
            QList<QJsonObject> variantes = unMarcadorCadaVez(muestra, n);
            variantes.prepend(conMarcadores(muestra, n).toObject());
            for (const QJsonObject& datos : variantes) {
                SCOPED_TRACE(clave.toStdString() + " " + QJsonDocument(datos).toJson(QJsonDocument::Compact).toStdString());
                // The mark's key is a value like the data.
                const std::optional<db::Statement> s = t->vigente(conn(), datos, marcador(n++));
                if (!s) continue;
                EXPECT_FALSE(s->sql.contains(QStringLiteral("ZQXJ"), Qt::CaseInsensitive)) << s->sql.toStdString();
                for (const QVariant& v : s->params)
                    if (v.toString().contains(QStringLiteral("ZQXJ"), Qt::CaseInsensitive)) ++ligados;
                // It runs as the look after a lost answer runs it, and finds no work there.
                EXPECT_NE(cashier::EnLosLibrosDe(conn().query(s->sql, s->params)).estado,
                          cashier::EnLosLibros::Estado::EnPie);
            }
        }
    }
    // The markers did reach the look-ups, as bound values.
    EXPECT_GT(ligados, 20);
}

// Each kind's look for its work done since a save proven not recorded
// (TipoObra::rehecha) is built from the data its saves keep, runs on both
// backends in one flight with the marks its subject's saves left (what tells
// whose each row is), finds nothing where nothing was done, and binds every
// text of its data: none reaches its SQL. A week's charge, a SEP fee and a
// first payment each have one.
TEST_P(TiposObraTest, EachKindsLookForItsWorkDoneSinceBindsItsDataAndRunsOnBothBackends) {
    test::RegistrarTodo();
    const QDate desde(2025, 3, 10);
    QStringList conRehecha;
    int ligados = 0;
    int n = 0;
    for (const QString& clave : clavesDelPrograma()) {
        SCOPED_TRACE(clave.toStdString());
        const std::optional<cashier::TipoObra> t = cashier::TipoObraDe(clave);
        ASSERT_TRUE(t);
        if (!t->rehecha) continue;
        conRehecha << clave;
        int construidas = 0;
        for (const QJsonObject& muestra : muestras()) {
            if (!t->rehecha(conn(), muestra, desde)) continue;
            ++construidas;
            QList<QJsonObject> variantes = unMarcadorCadaVez(muestra, n);
            variantes << conMarcadores(muestra, n).toObject() << muestra;
            for (const QJsonObject& datos : variantes) {
                SCOPED_TRACE(QJsonDocument(datos).toJson(QJsonDocument::Compact).toStdString());
                const std::optional<db::Statement> s = t->rehecha(conn(), datos, desde);
                if (!s) continue;
                EXPECT_FALSE(s->sql.contains(QStringLiteral("ZQXJ"), Qt::CaseInsensitive)) << s->sql.toStdString();
                for (const QVariant& v : s->params)
                    if (v.toString().contains(QStringLiteral("ZQXJ"), Qt::CaseInsensitive)) ++ligados;
                const QString sujeto = marcador(n++);
                const db::Statement marcas = db::recordedMarksOfSubject(sujeto, marcador(n++), desde);
                EXPECT_FALSE(marcas.sql.contains(QStringLiteral("ZQXJ"), Qt::CaseInsensitive)) << marcas.sql.toStdString();
                const QList<db::StatementResult> r = conn().batch({*s, marcas});
                EXPECT_TRUE(r.value(0).rows.empty());
                EXPECT_TRUE(r.value(1).rows.empty());
            }
        }
        EXPECT_GT(construidas, 0) << "no data of any save builds its look";
        EXPECT_FALSE(t->rehecha(conn(), {{QStringLiteral("plantel"), QStringLiteral("uno")}}, desde));
    }
    conRehecha.sort();
    EXPECT_EQ(conRehecha, (QStringList{QStringLiteral("cobro-colegiatura"), QStringLiteral("pago-arancel"),
                                       QStringLiteral("primer-pago")}));
    EXPECT_GT(ligados, 5);
}
