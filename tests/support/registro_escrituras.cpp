#include "platform/db/marks.h"
#include "support/registro_escrituras.h"

#include "platform/db/sqlite_watch.h"
#include "server/schema.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kelba::test {

struct EscriturasAparte::Datos {
    QMap<std::string, Escritura> porLugar;  // keyed by verb, table, file and line, in that order
    std::unordered_set<std::string> vistos;
    QMap<std::string, Escritura> sinHuella;  // money written by a commit without its mark, keyed alike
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
int autorizar(int accion, const char* tabla, const char*, const char*, const char* disparador) {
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

// What one connection's open transaction wrote: the first write of a money
// table by the program, and whether the commit's mark is among its writes.
struct EnCurso {
    std::optional<Escritura> dinero;
    bool marcada = false;
};
std::unordered_map<sqlite3*, EnCurso> g_enCurso;

bool esDeDinero(const char* tabla) {
    for (const QString& t : tablasDeDinero())
        if (t.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// SQLite calls it for each row a statement changes, as it runs: a cached
// statement, which the authorizer saw once, is seen every time here.
void alCambiarFila(void* h, int accion, const char*, const char* tabla, sqlite3_int64) {
    const char* verbo = verboDe(accion);
    if (!verbo || !tabla) return;
    const bool marca = db::kMarksTable.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0;
    if (!marca && !esDeDinero(tabla)) return;
    const db::Statement* s = db::sqliteStatementInFlight();
    const QString archivo = desdeElArbol(s ? s->builtAt.file_name() : "");
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    EnCurso& e = g_enCurso[static_cast<sqlite3*>(h)];
    if (marca) {
        e.marcada = true;
        return;
    }
    if (e.dinero || archivo.startsWith(QLatin1String("tests/")) || sinHuellaPermitida(archivo)) return;
    Escritura w;
    w.verbo = QString::fromLatin1(verbo);
    w.tabla = QString::fromUtf8(tabla);
    w.archivo = archivo;
    w.linea = s ? int(s->builtAt.line()) : 0;
    if (s) w.sql = s->sql.simplified().left(160);
    if (const auto* prueba = ::testing::UnitTest::GetInstance()->current_test_info())
        w.prueba = QStringLiteral("%1.%2").arg(QString::fromUtf8(prueba->test_suite_name()), QString::fromUtf8(prueba->name()));
    e.dinero = w;
}

std::function<void()> g_antesDeCadaCommit;

int alConfirmar(void* h) {
    if (g_antesDeCadaCommit) g_antesDeCadaCommit();
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    const EnCurso e = std::exchange(g_enCurso[static_cast<sqlite3*>(h)], EnCurso{});
    if (e.dinero && !e.marcada) {
        const Escritura& w = *e.dinero;
        const std::string clave = QStringLiteral("%1 %2 %3:%4").arg(w.verbo, w.tabla, w.archivo).arg(w.linea).toStdString();
        if (!g_destino->sinHuella.contains(clave)) g_destino->sinHuella.insert(clave, w);
    }
    return 0;  // the commit goes on: the record only says it
}

void alDeshacer(void* h) {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    g_enCurso.erase(static_cast<sqlite3*>(h));
}

void alAbrir(sqlite3* h) {
    {
        const std::lock_guard<std::mutex> cerrado(g_mutex);
        g_enCurso.erase(h);  // a handle's address may be a closed one's
    }
    sqlite3_update_hook(h, &alCambiarFila, h);
    sqlite3_commit_hook(h, &alConfirmar, h);
    sqlite3_rollback_hook(h, &alDeshacer, h);
}

class ComprobacionDeEscrituras : public ::testing::Environment {
public:
    void TearDown() override {
        for (const Escritura& e : EscriturasFueraDeSuCasa(escrituras()))
            ADD_FAILURE() << "a shared table written outside its store (docs/ARCHITECTURE.md, \"The one-home rules are "
                             "tests\"): "
                          << describir(e);
        for (const Escritura& e : commitsSinHuella())
            ADD_FAILURE() << "money written by a commit that left no trace (docs/ARCHITECTURE.md, \"The truth after a "
                             "lost answer\"): "
                          << describir(e);
    }
};

}  // namespace

void vigilarEscrituras() {
    db::watchSqliteOpenings(&alAbrir);
    db::watchSqliteAuthorizations(&autorizar);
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

QList<Escritura> EscriturasAparte::commitsSinHuella() const {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    return datos_->sinHuella.values();
}

QList<Escritura> commitsSinHuella() {
    const std::lock_guard<std::mutex> cerrado(g_mutex);
    return g_proceso.sinHuella.values();
}

const QStringList& tablasDeDinero() { return server::tablasDeDinero(); }

const QList<SinHuella>& escriturasSinHuella() {
    static const QList<SinHuella> l{
        {QStringLiteral("src/server/schema_"),
         "a schema step changes stored rows once, in the admin tool's or the console load's upgrade; run again it finds "
         "nothing left to change"},
    };
    return l;
}

bool sinHuellaPermitida(const QString& archivo) {
    for (const SinHuella& p : escriturasSinHuella())
        if (archivo.startsWith(p.archivo)) return true;
    return false;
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

void AntesDeCadaCommit(std::function<void()> paso) { g_antesDeCadaCommit = std::move(paso); }

}  // namespace kelba::test
