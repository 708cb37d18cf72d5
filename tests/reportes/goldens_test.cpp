// Report goldens as data. Each row of tests/fixtures/reportes/goldens.json is
// one report of the reportes folder run on a fixture with its parameters and
// selections, written to CSV by the exporter that `kelba-admin report` uses
// (the main report, then each subreport after an empty line) and held against
// its reference file, on both backends.
//
// KELBA_REWRITE_GOLDENS=1 rewrites the reference files instead: the SQLite run
// of a row writes its reference and the PostgreSQL run that follows it in the
// same program compares against it. Run the program itself, so that both run
// in order:  KELBA_REWRITE_GOLDENS=1 KELBA_TEST_PG=... build/tests/test_reportes
#include "platform/file/write.h"
#include "platform/report/export.h"
#include "platform/report/report.h"
#include "server/estatus_alumno.h"
#include "session/dataaccess.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/personal_datos.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <iostream>
#include <map>

using namespace kelba;

namespace {

// Fixtures a row names under "setup": data that is easier to build in code
// (hashed passwords, generated rows). Prefer an SQL file under "fixtures".
const std::map<QString, std::function<void(db::Connection&)>>& preparaciones() {
    // Built once on first use; leerFila rejects a row whose "setup" names a key missing here, and
    // the test calls the named functions in the row's order, after its SQL fixtures.
    static const std::map<QString, std::function<void(db::Connection&)>> m{
        {QStringLiteral("checadasDeAsistencia"), test::checadasDeAsistencia},
        {QStringLiteral("escuelaDeProgramas"), [](db::Connection& c) { test::escuelaDeProgramas(c); }},
    };
    return m;
}

using Valores = QList<QPair<QString, QString>>;

// seleccion stays empty when the row's subreport has no "selection" key, so the subreport's own
// selection is left alone. An explicit "" is still set.
struct Subreporte {
    QString nombre;
    Valores parametros;
    std::optional<QString> seleccion;
};

// One row of goldens.json. error keeps only the last problem found, since each check overwrites
// it. The test stops on a non-empty error before it opens any report or writes any data.
struct Fila {
    QString nombre;
    QString reporte;
    QStringList sql;
    QStringList preparar;
    Valores parametros;
    QString seleccion;
    QList<Subreporte> subreportes;
    QString referencia;
    QString error;  // what is wrong with the row itself
};

QString carpetaFixtures() { return test::rutaFixture(QStringLiteral("reportes")); }

// A file that cannot be opened and an empty file both give an empty array. The fixture loop
// reports either one as unreadable.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing "parameters" gives no values and no error. A value that is not a string records an
// error but is still appended with an empty text. Values come out in the key order of QJsonObject,
// which is sorted, so they are set in that order and not in the file's order.
Valores valores(const QJsonValue& v, QString& error, const QString& donde) {
    Valores out;
    if (v.isUndefined()) return out;
    if (!v.isObject()) {
        error = donde + QStringLiteral(": \"parameters\" debe ser un objeto nombre: valor");
        return out;
    }
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isString()) error = donde + QStringLiteral(": el parámetro '%1' debe ser un texto").arg(it.key());
        out.append({it.key(), it.value().toString()});
    }
    return out;
}

// When the value is not an array, toArray gives an empty array, so only the error is recorded.
// Entries that are not strings become empty names, which later fail to read or fail the setup
// lookup.
QStringList textos(const QJsonValue& v, QString& error, const QString& campo) {
    QStringList out;
    if (v.isUndefined()) return out;
    if (!v.isArray()) error = QStringLiteral("\"%1\" debe ser una lista").arg(campo);
    for (const QJsonValue& x : v.toArray()) out << x.toString();
    return out;
}

// An invalid name is replaced by fila_ and the row's 1-based position, so the test name stays
// usable. For example, index 2 becomes fila_3, and the error still fails that case.
Fila leerFila(const QJsonObject& o, int i) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z0-9_]+$"));
    static const QStringList campos{QStringLiteral("name"),       QStringLiteral("report"),   QStringLiteral("fixtures"),
                                    QStringLiteral("setup"),      QStringLiteral("parameters"), QStringLiteral("selection"),
                                    QStringLiteral("subreports"), QStringLiteral("reference")};
    Fila f;
    f.nombre = o.value(QStringLiteral("name")).toString();
    if (!identificador.match(f.nombre).hasMatch()) {
        f.error = QStringLiteral("la fila %1 necesita \"name\" de letras, números y _").arg(i + 1);
        f.nombre = QStringLiteral("fila_%1").arg(i + 1);
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!campos.contains(it.key())) f.error = QStringLiteral("campo desconocido \"%1\"").arg(it.key());
    f.reporte = o.value(QStringLiteral("report")).toString();
    f.referencia = o.value(QStringLiteral("reference")).toString();
    if (f.reporte.isEmpty() || f.referencia.isEmpty()) f.error = QStringLiteral("faltan \"report\" o \"reference\"");
    f.sql = textos(o.value(QStringLiteral("fixtures")), f.error, QStringLiteral("fixtures"));
    f.preparar = textos(o.value(QStringLiteral("setup")), f.error, QStringLiteral("setup"));
    for (const QString& p : f.preparar)
        if (!preparaciones().count(p)) f.error = QStringLiteral("no hay preparación \"%1\" en goldens_test.cpp").arg(p);
    f.parametros = valores(o.value(QStringLiteral("parameters")), f.error, f.reporte);
    f.seleccion = o.value(QStringLiteral("selection")).toString();
    // A "subreports" value that is not an object reads as an empty object, so the row silently has
    // no subreports.
    const QJsonObject subs = o.value(QStringLiteral("subreports")).toObject();
    for (auto it = subs.begin(); it != subs.end(); ++it) {
        Subreporte s;
        s.nombre = it.key();
        const QJsonObject so = it.value().toObject();
        s.parametros = valores(so.value(QStringLiteral("parameters")), f.error, s.nombre);
        if (so.contains(QStringLiteral("selection"))) s.seleccion = so.value(QStringLiteral("selection")).toString();
        f.subreportes << s;
    }
    return f;
}

// Parsed once for the whole program, because casos, nombreCaso and filaDeEstaPrueba each call it.
// A file that is unreadable or has no rows becomes a single row that carries an error, so the
// suite shows a failing case instead of instantiating nothing.
const QList<Fila>& filas() {
    static const QList<Fila> todas = [] {
        QList<Fila> out;
        const QString ruta = carpetaFixtures() + QStringLiteral("/goldens.json");
        QJsonParseError e{};
        const QJsonDocument d = QJsonDocument::fromJson(leer(ruta), &e);
        const QJsonArray rows = d.object().value(QStringLiteral("rows")).toArray();
        if (e.error != QJsonParseError::NoError || rows.isEmpty()) {
            Fila f;
            f.nombre = QStringLiteral("tabla_de_goldens");
            f.error = QStringLiteral("%1 no se pudo leer: %2").arg(ruta, e.errorString());
            return QList<Fila>{f};
        }
        for (int i = 0; i < rows.size(); ++i) {
            Fila f = leerFila(rows[i].toObject(), i);
            for (const Fila& otra : out)
                if (otra.nombre == f.nombre) f.error = QStringLiteral("el nombre \"%1\" se repite").arg(f.nombre);
            out << f;
        }
        return out;
    }();
    return todas;
}

// Each row runs on both backends: the test's parameter is the backend, and
// its name says the row.
std::vector<db::Backend> casos() {
    std::vector<db::Backend> out;
    // Two cases per row, SQLite first. Case index i belongs to row i/2: index 5 is row 2 on
    // PostgreSQL. Rewrite mode relies on this order.
    for (qsizetype i = 0; i < filas().size(); ++i) {
        out.push_back(db::Backend::SQLite);
        out.push_back(db::Backend::PostgreSQL);
    }
    return out;
}

// The suffix must be _SQLite or _PostgreSQL, the two endings filaDeEstaPrueba looks for.
std::string nombreCaso(const ::testing::TestParamInfo<db::Backend>& info) {
    return filas()[qsizetype(info.index / 2)].nombre.toStdString() + "_" + test::backendName(info);
}

const Fila* filaDeEstaPrueba() {
    const std::string nombre = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // name() of a parameterized test is the test name, a slash, and the parameter's name, so this
    // keeps the case name. With no slash, npos + 1 is 0 and the whole name is used.
    const QString caso = QString::fromStdString(nombre.substr(nombre.find('/') + 1));
    for (const Fila& f : filas())
        if (caso == f.nombre + QStringLiteral("_SQLite") || caso == f.nombre + QStringLiteral("_PostgreSQL")) return &f;
    return nullptr;
}

}  // namespace

// The settings are saved before DbTest::SetUp and restored in TearDown, because a report on the
// local database points bdLocal at a file in the test's temporary folder.
class GoldenTest : public test::DbTest {
protected:
    void SetUp() override {
        guardados_ = ajustes();
        DbTest::SetUp();
    }
    void TearDown() override {
        // The local connection is released before the settings that named its file are restored.
        LiberarConexionLocal();
        ajustes() = guardados_;
        DbTest::TearDown();
    }
    Ajustes guardados_;
};

TEST_P(GoldenTest, MatchesItsReference) {
    const Fila* fila = filaDeEstaPrueba();
    ASSERT_NE(fila, nullptr);
    ASSERT_TRUE(fila->error.isEmpty()) << fila->error.toStdString();

    auto r = report::Report::open(test::rutaFuente(QStringLiteral("reportes")), fila->reporte, server::ConjuntosParaReportes());
    // A report of the scratch database has its fixtures there.
    const bool local = r->definition().database == report::Database::Local;
    if (local) {
        // Each local case starts from a new file in the temporary folder, so that the row's
        // fixtures go there instead of the central connection.
        ajustes().bdLocal = tmp.filePath(QStringLiteral("bdtmp.db"));
        AbrirConexionLocal();
    }
    db::Connection& datos = local ? cnLocal : conn();
    {
        // The school the report reads, money rows included: the fixture's, written with no save.
        const db::MoneyOutsideSaves escuela(datos);
        for (const QString& sql : fila->sql) {
            const QByteArray texto = leer(carpetaFixtures() + QLatin1Char('/') + sql);
            ASSERT_FALSE(texto.isEmpty()) << "no se pudo leer " << sql.toStdString();
            datos.execScript(QString::fromUtf8(texto));
        }
        for (const QString& p : fila->preparar) preparaciones().at(p)(datos);
    }

    // The database is chosen from the report's definition, not from the row, so the same row uses
    // the central or the local connection as its report requires.
    r->logon(datos, local ? report::Database::Local : report::Database::Central, true);
    for (const auto& [nombre, valor] : fila->parametros) r->setParameterText(nombre, valor);
    // The main selection is always set, even when it is empty; subreports set theirs only when the
    // row gives one.
    r->setSelection(fila->seleccion);
    for (const Subreporte& s : fila->subreportes) {
        report::Report& sub = r->subreport(s.nombre);
        for (const auto& [nombre, valor] : s.parametros) sub.setParameterText(nombre, valor);
        if (s.seleccion) sub.setSelection(*s.seleccion);
    }
    const QString salida = tmp.filePath(QStringLiteral("reporte.csv"));
    report::writeCsv(r->run(), salida, true);
    const QByteArray obtenido = leer(salida);

    const QString referencia = carpetaFixtures() + QLatin1Char('/') + fila->referencia;
    // Only the SQLite run writes the reference. The PostgreSQL run of the same row falls through
    // to the comparison, against the file just written.
    if (qEnvironmentVariable("KELBA_REWRITE_GOLDENS") == QLatin1String("1") && !isPg()) {
        ASSERT_EQ(file::writeData(referencia, obtenido), QString()) << referencia.toStdString();
        std::cout << "reescrito " << referencia.toStdString() << "\n";
        return;
    }
    // Compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(QString::fromUtf8(obtenido).toStdString(), QString::fromUtf8(leer(referencia)).toStdString())
        << "referencia: " << referencia.toStdString();
}

// The parameter list comes from casos(), so each row of goldens.json becomes two cases named by
// nombreCaso.
INSTANTIATE_TEST_SUITE_P(Db, GoldenTest, ::testing::ValuesIn(casos()), nombreCaso);
