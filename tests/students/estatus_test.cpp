// What a status means, from its one home: which code is in which set, the
// filter's text per programme column, and, on both backends, the rows each
// filter selects: the same as the filters the lists, passes, views and
// reports wrote by hand before, a Null status and a code the catalogue may
// hold beyond the named ones included; the report's formula selects them too.
#include "platform/db/db.h"
#include "platform/report/formula.h"
#include "students/academia.h"
#include "support/dbtest.h"
#include "support/escuela.h"

using namespace kelba;
using namespace kelba::students;

namespace {

using estatus::Conjunto;

// Which code is in which set: a code of no name (0, 8) is in none.
TEST(Estatus, EachCodeIsInItsSets) {
    const struct {
        int codigo;
        bool inscrito, activo, baja, egresado, fuera, terminado;
    } casos[] = {
        // code                  on books active gone  grad.  left   ended
        {estatus::Inicio,                    true, false, false, false, false, false},
        {estatus::Alta,                      true, true,  false, false, false, false},
        {estatus::BajaBeneficiarioPromocion, false, false, true, false, true,  false},
        {estatus::BajaDefinitiva,            false, false, true, false, true,  true},
        {estatus::Suspendido,                true, false, false, false, false, false},
        {estatus::BajaTemporal,              true, false, false, false, false, false},
        {estatus::Egresado,                  false, false, false, true, true,  true},
        {0,                                  false, false, false, false, false, false},
        {8,                                  false, false, false, false, false, false},
        {-1,                                 false, false, false, false, false, false},
    };
    for (const auto& c : casos) {
        const std::string caso = "code " + std::to_string(c.codigo);
        EXPECT_EQ(estatus::kInscritos.contiene(c.codigo), c.inscrito) << caso;
        EXPECT_EQ(estatus::kActivos.contiene(c.codigo), c.activo) << caso;
        EXPECT_EQ(estatus::kBajas.contiene(c.codigo), c.baja) << caso;
        EXPECT_EQ(estatus::kEgresados.contiene(c.codigo), c.egresado) << caso;
        EXPECT_EQ(estatus::kFuera.contiene(c.codigo), c.fuera) << caso;
        EXPECT_EQ(estatus::kTerminados.contiene(c.codigo), c.terminado) << caso;
        // A named code is on the books, gone or graduated: one of the three.
        if (c.codigo >= estatus::Inicio && c.codigo <= estatus::Egresado) {
            EXPECT_EQ(int(c.inscrito) + int(c.baja) + int(c.egresado), 1) << caso;
        }
    }
    EXPECT_EQ(estatus::kFuera, estatus::kBajas | estatus::kEgresados);
    EXPECT_EQ(estatus::kTerminados.codigos(), (QList<estatus::Codigo>{estatus::BajaDefinitiva, estatus::Egresado}));
    EXPECT_EQ(estatus::DeCatalogo(8), 8);
}

// The filter per programme column, as the statements write it: a set of one
// code compared alone, a longer one as a list.
TEST(Estatus, TheFilterNamesTheProgrammesColumn) {
    const struct {
        const char* alias;
        Programa programa;
        Conjunto conjunto;
        bool dentro;
        const char* sql;
    } casos[] = {
        {"a", Programa::Computacion, estatus::kFuera, false, "a.bdscom NOT IN (3, 4, 7)"},
        {"a", Programa::Ingles, estatus::kTerminados, false, "a.bdsing NOT IN (4, 7)"},
        {"g", Programa::Belleza, estatus::kActivos, true, "g.bdStatBeza = 2"},
        {"a", Programa::Cuarto, estatus::BajaDefinitiva, true, "a.bdStatChef = 4"},
        {"a", Programa::Belleza, estatus::kInscritos, true, "a.bdStatBeza IN (1, 2, 5, 6)"},
        {"", Programa::Computacion, estatus::Egresado, false, "bdscom <> 7"},
        {"", Programa::Ingles, estatus::kBajas, true, "bdsing IN (3, 4)"},
    };
    for (const auto& c : casos) {
        const QString alias = QString::fromLatin1(c.alias);
        EXPECT_EQ(c.dentro ? sqlEstatusEn(alias, c.programa, c.conjunto) : sqlEstatusFueraDe(alias, c.programa, c.conjunto),
                  QString::fromLatin1(c.sql));
        EXPECT_EQ(ColumnasDe(c.programa).estatus, server::columnaEstatus(c.programa)) << c.sql;
    }
    EXPECT_EQ(formulaEstatusEn(Programa::Belleza, estatus::kActivos), QStringLiteral("{academia.bdStatBeza}=2"));
    EXPECT_EQ(formulaEstatusEn(Programa::Computacion, estatus::kTerminados),
              QStringLiteral("({academia.bdscom}=4 or {academia.bdscom}=7)"));
    EXPECT_EQ(sqlEstatusAsignables(estatus::Asignables::SalvoInicio), QStringLiteral("bdstat <> 'INICIO'"));
    EXPECT_EQ(sqlEstatusAsignables(estatus::Asignables::SoloAlta), QStringLiteral("bdstat = 'ALTA'"));
}

// The students of the fixture: one per stored status, every programme at it.
const QList<QVariant>& estatusGuardados() {
    static const QList<QVariant> l{QVariant(QMetaType::fromType<int>()), 0, 1, 2, 3, 4, 5, 6, 7, 8};
    return l;
}
QString credencialDe(qsizetype i) { return QStringLiteral("250101A%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

}  // namespace

class EstatusDb : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (qsizetype i = 0; i < estatusGuardados().size(); ++i) {
            const QVariant e = estatusGuardados()[i];
            test::alumno(conn(), {.cred = credencialDe(i),
                                  .academia = {{QStringLiteral("bdscom"), e},
                                               {QStringLiteral("bdsing"), e},
                                               {QStringLiteral("bdStatBeza"), e},
                                               {QStringLiteral("bdStatChef"), e}}});
        }
    }
    QStringList credenciales(const QString& condicion, const QVariantList& valores = {}) {
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT a.bdcred FROM academia a WHERE %1 ORDER BY a.bdcred").arg(condicion), valores);
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i) out << r.value(i, 0).toString().trimmed();
        return out;
    }
};
KELBA_DB_TEST_SUITE(EstatusDb);

// Each filter the code wrote by hand before and the filter built from its
// set select the same students, a Null status and an unnamed code included;
// and the set says which.
TEST_P(EstatusDb, EachFilterSelectsTheRowsItSelectedBefore) {
    const QString a = QStringLiteral("a");
    const struct {
        const char* caso;
        const char* antes;
        QString ahora;
        Conjunto conjunto;
        bool dentro;
    } casos[] = {
        {"the group lists, the group changes and the weekly pass", "a.bdscom <> 3 AND a.bdscom <> 4 AND a.bdscom <> 7",
         sqlEstatusFueraDe(a, Programa::Computacion, estatus::kFuera), estatus::kFuera, false},
        {"the English and beauty workbooks", "a.bdStatBeza NOT IN (3, 4, 7)",
         sqlEstatusFueraDe(a, Programa::Belleza, estatus::kFuera), estatus::kFuera, false},
        {"the withdrawal and the older pass", "a.bdsing NOT IN (4, 7)",
         sqlEstatusFueraDe(a, Programa::Ingles, estatus::kTerminados), estatus::kTerminados, false},
        {"the vacation analysis", "a.bdscom IN (1, 2, 5, 6)", sqlEstatusEn(a, Programa::Computacion, estatus::kInscritos),
         estatus::kInscritos, true},
        {"the beauty groups", "a.bdStatBeza = 2", sqlEstatusEn(a, Programa::Belleza, estatus::kActivos), estatus::kActivos,
         true},
        {"the fourth programme's definitive drops", "a.bdStatChef = 4",
         sqlEstatusEn(a, Programa::Cuarto, estatus::BajaDefinitiva), estatus::BajaDefinitiva, true},
    };
    for (const auto& c : casos) {
        const QStringList antes = credenciales(QString::fromLatin1(c.antes));
        EXPECT_EQ(credenciales(c.ahora), antes) << c.caso;
        QStringList segunElConjunto;
        for (qsizetype i = 0; i < estatusGuardados().size(); ++i) {
            const QVariant e = estatusGuardados()[i];
            if (!e.isNull() && c.conjunto.contiene(e.toInt()) == c.dentro) segunElConjunto << credencialDe(i);
        }
        EXPECT_EQ(antes, segunElConjunto) << c.caso;
        EXPECT_FALSE(antes.isEmpty()) << c.caso;
    }
}

// The report's selection formula selects the students the SQL filter does.
TEST_P(EstatusDb, TheSelectionFormulaSelectsTheSameStudents) {
    for (const Conjunto conjunto : {estatus::kActivos, estatus::kTerminados, estatus::kInscritos}) {
        const report::Condition f = report::parseSelection(formulaEstatusEn(Programa::Belleza, conjunto), conn().backend());
        const QString sobreA = QString(f.sql).replace(QStringLiteral("q."), QStringLiteral("a."));
        EXPECT_EQ(credenciales(sobreA, f.values), credenciales(sqlEstatusEn(QStringLiteral("a"), Programa::Belleza, conjunto)))
            << formulaEstatusEn(Programa::Belleza, conjunto).toStdString();
    }
}

// The status change offers, by the catalogue's names, every status but
// INICIO to the administrator and ALTA alone to the others.
TEST_P(EstatusDb, TheStatusChangeOffersTheCatalogueByItsNames) {
    const char* nombres[] = {"INICIO", "ALTA", "BAJA ALUMNO BENEFICIARIO PROMOCIÓN", "BAJA DEFINITIVA", "SUSPENDIDO",
                             "BAJA TEMPORAL", "EGRESADO"};
    for (int i = 0; i < 7; ++i)
        test::insertar(conn(), QStringLiteral("estatus"),
                       {{QStringLiteral("bdno"), i + 1}, {QStringLiteral("bdstat"), QString::fromUtf8(nombres[i])}});
    const auto codigos = [&](estatus::Asignables a) {
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT bdno FROM estatus WHERE %1 ORDER BY bdno").arg(sqlEstatusAsignables(a)));
        QList<int> out;
        for (int i = 0; i < r.recordCount(); ++i) out << r.value(i, 0).toInt();
        return out;
    };
    EXPECT_EQ(codigos(estatus::Asignables::SalvoInicio), (QList<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(codigos(estatus::Asignables::SoloAlta), (QList<int>{2}));
}
