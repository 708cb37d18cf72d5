// A database whose views filtered the students by status numbers of their
// own is upgraded in place to the views that take the filter from the one
// home of the statuses: every view keeps its columns and its rows, whatever
// status its students hold (a Null one and codes beyond the named ones too).
#include "server/schema.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"

using namespace kelba;

namespace {

// The last step of each part before the views were made again.
const QList<QPair<QString, int>> kAntesDelFiltro{{QStringLiteral("consoles"), 2}, {QStringLiteral("debtors"), 3}};

// Each view with its order (the rows' order of the read).
const QList<QPair<QString, QString>> kVistasConEstatus{
    {QStringLiteral("V_LOADHMP"), QStringLiteral("bdplan, ID")},
    {QStringLiteral("vBalanceGeneralVacacionesAcademia"), QStringLiteral("bdcred, bdtipo, HorarioTMP")},
};

}  // namespace

class EsquemaEstatusTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaEstatusTest);

TEST_P(EsquemaEstatusTest, TheViewsKeepTheirRowsWhenTheyTakeTheStatusFilterFromItsHome) {
    server::ensureSchema(conn(), test::partesHasta(kAntesDelFiltro));

    test::insertar(conn(), QStringLiteral("carreras"),
                   {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdcarr"), QStringLiteral("COMPUTACION")}, {QStringLiteral("bdtipo"), 0}});
    test::insertar(conn(), QStringLiteral("carreras"),
                   {{QStringLiteral("bdno"), 30}, {QStringLiteral("bdcarr"), QStringLiteral("ESTILISMO")}, {QStringLiteral("bdtipo"), 1}});
    const char* horarios[] = {"NO ASIGNADO", "LUN-JUE 08-10 LV", "SABADO 08-14 DOS", "DOMINGO 08-14 GOS", "VIERNES 16-20 NES"};
    for (int i = 0; i < 5; ++i)
        test::insertar(conn(), QStringLiteral("horarios"),
                       {{QStringLiteral("bdno"), i + 1}, {QStringLiteral("bdhora"), QString::fromLatin1(horarios[i])}});
    test::insertar(conn(), QStringLiteral("Modulos2"), {{QStringLiteral("bdNo"), 3}, {QStringLiteral("bdModulo"), QStringLiteral("CORTE")}});

    // A computing and a beauty student at every stored status, each beauty
    // student in a group of his own.
    const QList<QVariant> estatus{QVariant(QMetaType::fromType<int>()), 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (qsizetype i = 0; i < estatus.size(); ++i) {
        const QVariant e = estatus[i];
        const test::Columnas estatuses{{QStringLiteral("bdscom"), e},
                                       {QStringLiteral("bdsing"), e},
                                       {QStringLiteral("bdStatBeza"), e},
                                       {QStringLiteral("bdStatChef"), e}};
        test::alumno(conn(), {.cred = QStringLiteral("250101A%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                              .academia = estatuses + test::Columnas{{QStringLiteral("bdcarr"), 1},
                                                                     {QStringLiteral("bdhcom"), 2 + i % 4},
                                                                     {QStringLiteral("bdhing"), i % 2 == 0 ? QVariant(1) : QVariant()}}});
        test::alumno(conn(), {.cred = QStringLiteral("250101B%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                              .academia = estatuses + test::Columnas{{QStringLiteral("bdcarr"), 30},
                                                                     {QStringLiteral("bdCarrBeza"), 30},
                                                                     {QStringLiteral("bdHBeza"), 2 + i % 4},
                                                                     {QStringLiteral("bdModBeza"), 3},
                                                                     {QStringLiteral("bdProfBeza"), 10 + i}}});
    }

    QHash<QString, QStringList> viejas;
    for (const auto& [vista, orden] : kVistasConEstatus) viejas.insert(vista, test::filasDeVista(conn(), vista, orden));
    // The active beauty student's group alone; the eight students on the
    // books, each in both programmes' lists.
    EXPECT_EQ(viejas.value(QStringLiteral("V_LOADHMP")).size(), 1 + 1);
    EXPECT_GE(viejas.value(QStringLiteral("vBalanceGeneralVacacionesAcademia")).size(), 1 + 16);

    server::ensureSchema(conn());
    for (const auto& [parte, version] : kAntesDelFiltro) EXPECT_GT(server::schemaVersion(conn(), parte), version) << parte.toStdString();
    for (const auto& [vista, orden] : kVistasConEstatus)
        EXPECT_EQ(test::filasDeVista(conn(), vista, orden), viejas.value(vista)) << vista.toStdString();
}
