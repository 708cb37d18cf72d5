// The store of the tuition rows: what its insert writes is what its mapper
// reads back, column by column, Nulls included, on both backends.
#include "server/demo.h"
#include "server/folios.h"
#include "support/dbtest.h"
#include "support/grabar.h"
#include "tuition/cobros_tabla.h"
#include "tuition/demo_cobros.h"
#include "tuition/registro.h"

using namespace kelba;
using tuition::FilaCobro;

namespace {

template <typename T>
QString opcional(const std::optional<T>& v) {
    if (!v) return QStringLiteral("NULL");
    if constexpr (std::is_same_v<T, QString>) return QLatin1Char('\'') + *v + QLatin1Char('\'');
    else return QString::number(*v);
}

// Every column of a row, named, so a failure says which one differs.
QStringList campos(const FilaCobro& f) {
    return {QStringLiteral("bdfoli=") + opcional(f.bdfoli),
            QStringLiteral("bdcome=") + f.bdcome,
            QStringLiteral("bdfcob=") + f.bdfcob.toString(Qt::ISODate),
            QStringLiteral("bdhcob=") + f.bdhcob.toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("bdtipo=") + opcional(f.bdtipo),
            QStringLiteral("bdturn=%1").arg(f.bdturn),
            QStringLiteral("bdimpc=") + f.bdimpc.textoImporte(),
            QStringLiteral("bdusua=%1").arg(f.bdusua),
            QStringLiteral("bdspag=%1").arg(f.bdspag),
            QStringLiteral("bdcred=") + f.bdcred,
            QStringLiteral("bdavig=%1").arg(f.bdavig),
            QStringLiteral("bdplan=%1").arg(f.bdplan),
            QStringLiteral("bdfact=") + opcional(f.bdfact),
            QStringLiteral("bddesc=") + opcional(f.bddesc),
            QStringLiteral("bdjust=") + opcional(f.bdjust),
            QStringLiteral("bdserie=") + opcional(f.bdserie),
            QStringLiteral("bdseriefinal=") + opcional(f.bdseriefinal)};
}

FilaCobro fila(const QString& cred, int semana) {
    return {.bdfoli = 41, .bdcome = QStringLiteral("C"), .bdfcob = QDate(2025, 6, 16), .bdhcob = QTime(9, 5, 7),
            .bdtipo = 0, .bdturn = 2, .bdimpc = Money::centavos(123456), .bdusua = 300, .bdspag = semana,
            .bdcred = cred, .bdavig = 2025, .bdplan = 3, .bdfact = 1, .bdserie = QStringLiteral("bdfoli0")};
}

QList<FilaCobro> leidas(db::Connection& c) {
    return tuition::FilasCobroDe(c.query(QStringLiteral("SELECT * FROM cobros ORDER BY id")));
}

}  // namespace

class CobrosTablaTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(CobrosTablaTest);

TEST_P(CobrosTablaTest, EveryColumnRoundTripsThroughTheInsertAndTheMapper) {
    struct Caso {
        const char* nombre;
        std::function<void(FilaCobro&)> cambio;
    };
    const QList<Caso> casos{
        {"a cashier's row", [](FilaCobro&) {}},
        {"a described instalment charged again",
         [](FilaCobro& f) {
             f.bdcome = QStringLiteral("ABOC");
             f.bddesc = QStringLiteral("FOLIO FINAL 41");
             f.bdjust = QStringLiteral("SemanaDuplicada PAGO PERDIDO");
             f.bdfact = 100;
         }},
        // Folio, its series, folio type and invoice mark left Null, as a justification leaves them.
        {"a justification",
         [](FilaCobro& f) {
             f.bdfoli = std::nullopt;
             f.bdserie = std::nullopt;
             f.bdtipo = std::nullopt;
             f.bdfact = std::nullopt;
             f.bdcome = QStringLiteral("JUSTIF");
             f.bddesc = QStringLiteral("ENFERMEDAD");
             f.bdimpc = Money();
         }},
        // Text as given: a writer that does not upper-case keeps it so.
        {"a first payment of a lower-case credential",
         [](FilaCobro& f) {
             f.bdcome = QStringLiteral("CPCI");
             f.bdcred = QStringLiteral("250101a01");
             f.bdfact = 2;
             f.bdtipo = 5;
             f.bdserie = QStringLiteral("folioIns");
         }},
    };
    QList<FilaCobro> escritas;
    for (const Caso& caso : casos) {
        FilaCobro f = fila(QStringLiteral("250101A01"), 20 + int(escritas.size()));
        caso.cambio(f);
        escritas << f;
    }
    for (const db::Statement& s : tuition::SentenciasInsertarCobros(escritas)) fixture().exec(s.sql, s.params);

    const QList<FilaCobro> leido = leidas(conn());
    ASSERT_EQ(leido.size(), escritas.size());
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        EXPECT_EQ(campos(leido[i]), campos(escritas[i]));
        EXPECT_GT(leido[i].id, 0);
    }
    // The Nulls are the table's Nulls, not zeros or empty texts.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfoli IS NULL AND bdtipo IS NULL "
                                           "AND bdfact IS NULL AND bdjust IS NULL AND bdserie IS NULL "
                                           "AND bdcome = 'JUSTIF'")).toInt(),
              1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bddesc IS NULL")).toInt(), 2);
}

TEST_P(CobrosTablaTest, ALongChargeTakesTheFolioOfItsFlightInSeveralStatements) {
    // More rows than one statement carries: every one still gets the folio
    // the same flight took, in one round trip on PostgreSQL.
    QList<FilaCobro> filas;
    for (int i = 0; i < 130; ++i) {
        FilaCobro f = fila(QStringLiteral("250101A02"), i % 52 + 1);
        f.bdfoli = 999;  // the flight's folio wins
        filas << f;
    }
    const QList<db::Statement> inserciones = tuition::SentenciasInsertarCobros(filas, tuition::FolioDelVuelo{QStringLiteral("bdfoli0"), 3});
    EXPECT_GT(inserciones.size(), 1);
    // Money is committed by the one call that runs a save, with its trace.
    const qint64 folio = test::grabar(conn(), [&](db::SaveTx& t) {
        QList<db::Statement> vuelo{server::sentenciaSiguienteFolio(t.connection(), 3, QStringLiteral("bdfoli0"))};
        vuelo << inserciones;
        const qint64 antes = t.connection().roundTrips();
        const QList<db::StatementResult> r = t.batch(vuelo);
        // SQLite has no wire: each statement is its own step there.
        if (isPg()) {
            EXPECT_EQ(t.connection().roundTrips() - antes, 1);
        }
        return db::Commit<qint64>::known(QStringLiteral("el cobro largo"), server::folioTomado(r.value(0)));
    });

    const QList<FilaCobro> leido = leidas(conn());
    ASSERT_EQ(leido.size(), filas.size());
    for (const FilaCobro& f : leido) {
        EXPECT_EQ(f.bdfoli, folio);
        EXPECT_EQ(f.bdserie, QStringLiteral("bdfoli0"));  // the counter the folio came from
    }
    EXPECT_EQ(leido.last().bdspag, filas.last().bdspag);
}

TEST_P(CobrosTablaTest, TheDemosPaymentsAreTheStoresRowsOneEachAndASecondLoadAddsNone) {
    const QDate hoy(2025, 3, 10);  // a Monday, week 11
    QList<server::PagoDemo> tomados;
    server::registrarParteDemo(QStringLiteral("tuition"), [&](db::Connection& c, const server::DemoCargado& d) {
        EXPECT_EQ(d.hoy, hoy);
        tomados += d.pagos;
        tuition::CargarDemoCobros(c, d);
    });
    server::cargarDemo(conn(), hoy);
    const int trasLaPrimera = int(tomados.size());
    server::cargarDemo(conn(), hoy);
    tuition::RegistrarDemo();  // the part as the admin tool registers it, for whatever loads next
    EXPECT_EQ(tomados.size(), trasLaPrimera);

    const QList<FilaCobro> filas = leidas(conn());
    const QList<FilaCobro> esperadas = tuition::FilasCobroDemo(tomados);
    ASSERT_EQ(filas.size(), esperadas.size());
    for (qsizetype i = 0; i < filas.size(); ++i) EXPECT_EQ(campos(filas[i]), campos(esperadas[i])) << i;

    // A student who started on 1 January and is paid up: his first payment in
    // the week of 1 January (the registration for the report, then the rest
    // under the inscription series), then one receipt a week up to this one,
    // each taken by the demo cashier at ten.
    QStringList suyas;
    for (const FilaCobro& f : filas)
        if (f.bdcred == QLatin1String("250101A01"))
            suyas << QStringLiteral("%1 %2 %3/%4 %5 fact %6 %7 %8")
                         .arg(f.bdcome, f.bdfcob.toString(Qt::ISODate))
                         .arg(f.bdspag)
                         .arg(f.bdavig)
                         .arg(f.bdimpc.textoImporte())
                         .arg(f.bdfact.value_or(-1))
                         .arg(f.bdhcob.toString(QStringLiteral("HH:mm")))
                         .arg(f.bdusua);
    // The registration under the school's series, the rest under the inscription one.
    QStringList series;
    for (const FilaCobro& f : filas)
        if (f.bdcred == QLatin1String("250101A01")) series << f.bdserie.value_or(QStringLiteral("NULL"));
    EXPECT_EQ(series.mid(0, 3), (QStringList{QStringLiteral("bdfoli0"), QStringLiteral("folioIns"), QStringLiteral("bdfoli0")}));
    QStringList semanas{QStringLiteral("CPCI 2025-01-01 1/2025 300.00 fact 2 10:00 2"),
                        QStringLiteral("CPCI 2025-01-01 1/2025 750.00 fact 1 10:00 2")};
    for (int s = 2; s <= 11; ++s)
        semanas << QStringLiteral("C %1 %2/2025 250.00 fact 1 10:00 2")
                       .arg(QDate(2025, 1, 6).addDays(7 * (s - 2)).toString(Qt::ISODate))
                       .arg(s);
    EXPECT_EQ(suyas, semanas);
}
