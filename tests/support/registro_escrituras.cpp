#include "support/registro_escrituras.h"

#include "platform/db/sqlite_watch.h"

#include <QMap>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <unordered_set>

namespace kelba::test {

struct EscriturasAparte::Datos {
    QMap<std::string, Escritura> porLugar;  // keyed by verb, table, file and line, in that order
    std::unordered_set<std::string> vistos;
};

namespace {

std::mutex g_mutex;  // a test's second workstation may write from a thread of its own
EscriturasAparte::Datos g_proceso;
EscriturasAparte::Datos* g_destino = &g_proceso;

// A source path as the compiler gave it (absolute, or as a #line names it)
// from the source tree.
QString desdeElArbol(const char* ruta) {
    static const QString raiz = QStringLiteral(KELBA_SOURCE_DIR_DEFAULT "/");
    const QString r = QString::fromUtf8(ruta);
    return r.startsWith(raiz) ? r.mid(raiz.size()) : r;
}

const char* verboDe(int accion) {
    switch (accion) {
    case SQLITE_INSERT: return "INSERT";
    case SQLITE_UPDATE: return "UPDATE";
    case SQLITE_DELETE: return "DELETE";
    default: return nullptr;
    }
}

// SQLite asks at every compile of a statement, for each table and column it
// reads or writes (an UPDATE once a column). Nothing is refused. A trigger's
// writes are the schema's, not the statement's.
int autorizar(void*, int accion, const char* tabla, const char*, const char*, const char* disparador) {
    const char* verbo = verboDe(accion);
    if (!verbo || !tabla || disparador) return SQLITE_OK;
    const db::Statement* s = db::sqliteStatementInFlight();
    const char* archivo = s ? s->builtAt.file_name() : "";
    const unsigned linea = s ? s->builtAt.line() : 0;
    std::string clave = verbo;
    clave.append(1, '\0').append(tabla).append(1, '\0').append(archivo).append(1, '\0').append(std::to_string(linea));
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    if (!g_destino->vistos.insert(clave).second) return SQLITE_OK;
    Escritura e;
    e.verbo = QString::fromLatin1(verbo);
    e.tabla = QString::fromUtf8(tabla);
    e.archivo = desdeElArbol(archivo);
    e.linea = int(linea);
    if (s) e.sql = s->sql.simplified().left(160);
    if (const auto* prueba = ::testing::UnitTest::GetInstance()->current_test_info())
        e.prueba = QStringLiteral("%1.%2").arg(QString::fromUtf8(prueba->test_suite_name()), QString::fromUtf8(prueba->name()));
    g_destino->porLugar.insert(clave, e);
    return SQLITE_OK;
}

void alAbrir(sqlite3* h) { sqlite3_set_authorizer(h, &autorizar, nullptr); }

class ComprobacionDeEscrituras : public ::testing::Environment {
public:
    void TearDown() override {
        for (const Escritura& e : EscriturasFueraDeSuCasa(escrituras()))
            ADD_FAILURE() << "a shared table written outside its store (docs/ARCHITECTURE.md, \"The one-home rules are "
                             "tests\"): "
                          << describir(e);
    }
};

}  // namespace

void vigilarEscrituras() {
    db::watchSqliteOpenings(&alAbrir);
    ::testing::AddGlobalTestEnvironment(new ComprobacionDeEscrituras);
}

QList<Escritura> escrituras() {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    return g_proceso.porLugar.values();
}

EscriturasAparte::EscriturasAparte() : datos_(new Datos) {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    anterior_ = g_destino;
    g_destino = datos_;
}

EscriturasAparte::~EscriturasAparte() {
    {
        const std::lock_guard<std::mutex> cerrado(g_mutex);
        g_destino = anterior_;
    }
    delete datos_;
}

QList<Escritura> EscriturasAparte::escrituras() const {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    return datos_->porLugar.values();
}

const QList<CasaDeTabla>& casasDeTablas() {
    static const QList<CasaDeTabla> l{
        {QStringLiteral("cobros"), QStringLiteral("src/tuition/cobros_tabla.cpp"), "the store of the tuition rows"},
        {QStringLiteral("OtrosIngresos"), QStringLiteral("src/studio/otros_ingresos_tabla.cpp"),
         "the store of the other-income rows"},
        {QStringLiteral("sep"), QStringLiteral("src/sep/pagos_sep.cpp"), "the store of the SEP fee payments"},
        {QStringLiteral("alumnos"), QStringLiteral("src/students/alumno.cpp"), "the store of the student row"},
        {QStringLiteral("academia"), QStringLiteral("src/students/academia.cpp"), "the store of the student's academic row"},
        // The admin tool's demo load writes the demo school once, from the
        // server layer, which sits below students and cannot call its store.
        {QStringLiteral("alumnos"), QStringLiteral("src/server/demo_students.cpp"), "the demo school's students, below students"},
        {QStringLiteral("academia"), QStringLiteral("src/server/demo_students.cpp"), "the demo school's students, below students"},
        // An upgrade step of the tuition rows' schema marks again the rows an
        // older program marked, once, below the store it cannot call.
        {QStringLiteral("cobros"), QStringLiteral("src/server/schema_tuition.cpp"), "an upgrade of the tuition rows, below tuition"},
    };
    return l;
}

QList<Escritura> EscriturasFueraDeSuCasa(const QList<Escritura>& registro, const QList<CasaDeTabla>& casas) {
    QList<Escritura> out;
    for (const Escritura& e : registro) {
        if (e.archivo.startsWith(QLatin1String("tests/"))) continue;
        bool compartida = false, enCasa = false;
        for (const CasaDeTabla& c : casas) {
            if (c.tabla.compare(e.tabla, Qt::CaseInsensitive) != 0) continue;
            compartida = true;
            enCasa = enCasa || c.archivo == e.archivo;
        }
        if (compartida && !enCasa) out << e;
    }
    return out;
}

std::string describir(const Escritura& e) {
    const QString donde = e.archivo.isEmpty() ? QStringLiteral("a statement no file of the program built")
                                              : QStringLiteral("%1:%2").arg(e.archivo).arg(e.linea);
    return QStringLiteral("%1 %2 built at %3, run by %4: %5")
        .arg(e.verbo, e.tabla, donde, e.prueba.isEmpty() ? QStringLiteral("no test") : e.prueba, e.sql)
        .toStdString();
}

}  // namespace kelba::test
