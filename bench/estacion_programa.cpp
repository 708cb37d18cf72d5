/*
 * Runs one cashier station as a child process of the bench. On the bench side, ProgramaEstacion
 * writes the station's TrabajoEstacion as JSON to a file and starts this same executable with
 * --estacion-hija and that file. correrEstacionHija reads the file, opens its connection and
 * answers on stdout with one compact JSON object per line, whose "que" is lista, sin-conexion,
 * grabacion or fin. The bench calls esperarLista until the child says lista, then empezar to send
 * the newline that releases it, then leer repeatedly until it returns false. fin_ gathers the
 * outcome and keeps the first failure.
 */
#include "estacion_programa.h"

#include "cashier/recibo35.h"
#include "platform/db/db.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "session/diario.h"
#include "session/settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <stdexcept>

namespace kelba::bench {

namespace {

QJsonArray listaJson(const QStringList& l) { return QJsonArray::fromStringList(l); }
QStringList listaDeJson(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& x : v.toArray()) out << x.toString();
    return out;
}
// Counters go as text: JSON numbers are doubles.
QString contadorEnTexto(qint64 n) { return QString::number(n); }
// A missing or non-string value reads as 0.
qint64 contadorDeTexto(const QJsonValue& v) { return v.toString().toLongLong(); }

// The keys here must match trabajoDeJson's. 64-bit counters go through contadorEnTexto.
QJsonObject trabajoAJson(const TrabajoEstacion& t) {
    const EstacionMezcla& e = t.estacion;
    return QJsonObject{{QStringLiteral("pg"), QString::fromUtf8(t.pg)},
                       {QStringLiteral("sqlite"), t.sqlite},
                       {QStringLiteral("diario"), t.diario},
                       {QStringLiteral("hoy"), t.hoy.toString(Qt::ISODate)},
                       {QStringLiteral("numero"), e.numero},
                       {QStringLiteral("plantel"), e.plantel},
                       {QStringLiteral("pc"), e.pc},
                       {QStringLiteral("credPrimerPago"), e.credPrimerPago},
                       {QStringLiteral("idPrimerPago"), contadorEnTexto(e.idPrimerPago)},
                       {QStringLiteral("credSep"), e.credSep},
                       {QStringLiteral("credRepetido"), e.credRepetido},
                       {QStringLiteral("posicion"), e.posicion},
                       {QStringLiteral("de"), e.de},
                       {QStringLiteral("semanasDesde"), contadorEnTexto(e.semanasDesde)},
                       {QStringLiteral("alumnos"), listaJson(t.alumnos)},
                       {QStringLiteral("bajas"), listaJson(t.bajas)},
                       {QStringLiteral("desde"), contadorEnTexto(t.desde)},
                       {QStringLiteral("paso"), contadorEnTexto(t.paso)},
                       {QStringLiteral("total"), contadorEnTexto(t.total)}};
}

TrabajoEstacion trabajoDeJson(const QJsonObject& o) {
    TrabajoEstacion t;
    t.pg = o.value(QStringLiteral("pg")).toString().toUtf8();
    t.sqlite = o.value(QStringLiteral("sqlite")).toString();
    t.diario = o.value(QStringLiteral("diario")).toString();
    t.hoy = QDate::fromString(o.value(QStringLiteral("hoy")).toString(), Qt::ISODate);
    EstacionMezcla& e = t.estacion;
    e.numero = o.value(QStringLiteral("numero")).toInt();
    e.plantel = o.value(QStringLiteral("plantel")).toInt();
    e.pc = o.value(QStringLiteral("pc")).toString();
    e.credPrimerPago = o.value(QStringLiteral("credPrimerPago")).toString();
    e.idPrimerPago = contadorDeTexto(o.value(QStringLiteral("idPrimerPago")));
    e.credSep = o.value(QStringLiteral("credSep")).toString();
    e.credRepetido = o.value(QStringLiteral("credRepetido")).toString();
    e.posicion = o.value(QStringLiteral("posicion")).toInt();
    e.de = o.value(QStringLiteral("de")).toInt();
    e.semanasDesde = contadorDeTexto(o.value(QStringLiteral("semanasDesde")));
    t.alumnos = listaDeJson(o.value(QStringLiteral("alumnos")));
    t.bajas = listaDeJson(o.value(QStringLiteral("bajas")));
    t.desde = contadorDeTexto(o.value(QStringLiteral("desde")));
    // Raised to at least 1 so the child's loop always advances, even when paso is 0 or missing.
    t.paso = qMax<qint64>(1, contadorDeTexto(o.value(QStringLiteral("paso"))));
    t.total = contadorDeTexto(o.value(QStringLiteral("total")));
    return t;
}

// One line to the bench, whole.
void decirAlBanco(const QJsonObject& o) {
    // Compact output keeps each object on one line. The flush lets the parent's canReadLine see it
    // at once instead of after stdout's buffer fills.
    const QByteArray l = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(l.constData(), 1, size_t(l.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

// If the job file cannot be written, falla is set and no process starts, so esperarLista fails on
// its first check. ForwardedErrorChannel sends the child's stderr to the bench's, and only stdout
// is parsed.
ProgramaEstacion::ProgramaEstacion(const TrabajoEstacion& t, const QString& archivo) : pc_(t.estacion.pc) {
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(QJsonDocument(trabajoAJson(t)).toJson(QJsonDocument::Compact)) < 0 || !f.flush()) {
        fin_.falla = QStringLiteral("no se pudo escribir su trabajo en %1").arg(archivo);
        return;
    }
    f.close();
    p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--estacion-hija"), archivo});
}

ProgramaEstacion::~ProgramaEstacion() {
    // A child still running is killed, with up to 30 s to wait for it.
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        p_.waitForFinished(30000);
    }
}

void ProgramaEstacion::linea(const QByteArray& l, std::vector<ResultadoCaja>* resultados) {
    // A malformed or unknown line gives an empty "que" and is ignored.
    const QJsonObject o = QJsonDocument::fromJson(l).object();
    const QString que = o.value(QStringLiteral("que")).toString();
    if (que == QLatin1String("lista")) {
        lista_ = true;
    } else if (que == QLatin1String("sin-conexion")) {
        fin_.falla = QStringLiteral("no abrió su conexión: %1").arg(o.value(QStringLiteral("texto")).toString());
    } else if (que == QLatin1String("grabacion") && resultados) {
        ResultadoCaja r;
        r.clase = ClaseCaja(o.value(QStringLiteral("clase")).toInt());
        r.fin = FinCaja(o.value(QStringLiteral("fin")).toInt());
        r.texto = o.value(QStringLiteral("texto")).toString();
        r.ms = o.value(QStringLiteral("ms")).toDouble();
        resultados->push_back(r);
    } else if (que == QLatin1String("fin")) {
        fin_.llego = true;
        fin_.segundos = o.value(QStringLiteral("segundos")).toDouble();
        fin_.semanas = contadorDeTexto(o.value(QStringLiteral("semanas")));
        fin_.quedan = o.value(QStringLiteral("quedan")).toInt();
        // The child's failure text replaces the current one only when it is non-empty.
        if (const QString f = o.value(QStringLiteral("falla")).toString(); !f.isEmpty()) fin_.falla = f;
    }
}

// Allows 60 s for the process to start, then up to 120 s for lista, polling in 100 ms waits. If
// the child exits first, that is a failure that reports its exit code.
bool ProgramaEstacion::esperarLista() {
    if (!fin_.falla.isEmpty()) return false;
    if (!p_.waitForStarted(60000)) {
        fin_.falla = QStringLiteral("no arrancó: %1").arg(p_.errorString());
        return false;
    }
    const QDeadlineTimer hasta(120000);
    while (!lista_ && fin_.falla.isEmpty()) {
        while (p_.canReadLine()) linea(p_.readLine(), nullptr);
        if (lista_ || !fin_.falla.isEmpty()) break;
        if (hasta.hasExpired()) {
            fin_.falla = QStringLiteral("no estuvo lista en dos minutos");
            break;
        }
        // The canReadLine check lets lines an exited child left in the buffer still be read on the
        // next pass.
        if (!p_.waitForReadyRead(100) && p_.state() == QProcess::NotRunning && !p_.canReadLine()) {
            fin_.falla = QStringLiteral("terminó antes de estar lista (código %1)").arg(p_.exitCode());
            break;
        }
    }
    return lista_ && fin_.falla.isEmpty();
}

void ProgramaEstacion::empezar() {
    // The child is blocked in fgets until this newline arrives.
    p_.write("\n");
    p_.waitForBytesWritten(10000);
}

// Waits up to ms, then parses every complete line. It returns true while the child still runs.
// After exit it parses a trailing line that has no newline, and records a crash, a nonzero code or
// a missing fin, unless a failure is already set.
bool ProgramaEstacion::leer(std::vector<ResultadoCaja>& resultados, int ms) {
    if (p_.state() == QProcess::NotRunning && !p_.canReadLine() && p_.bytesAvailable() == 0) {
        if (!fin_.llego && fin_.falla.isEmpty())
            fin_.falla = QStringLiteral("terminó sin decir su fin (código %1)").arg(p_.exitCode());
        return false;
    }
    p_.waitForReadyRead(ms);
    while (p_.canReadLine()) linea(p_.readLine(), &resultados);
    if (p_.state() == QProcess::NotRunning) {
        if (p_.bytesAvailable() > 0) linea(p_.readAll(), &resultados);
        if (p_.exitStatus() != QProcess::NormalExit || p_.exitCode() != 0)
            if (fin_.falla.isEmpty())
                fin_.falla = QStringLiteral("terminó con el código %1").arg(p_.exitCode());
        if (!fin_.llego && fin_.falla.isEmpty())
            fin_.falla = QStringLiteral("terminó sin decir su fin (código %1)").arg(p_.exitCode());
        return false;
    }
    return true;
}

// Returns 1 after telling the bench sin-conexion when the job or the connection fails, or when
// stdin closes before the release. Otherwise it returns 0.
int correrEstacionHija(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        decirAlBanco({{QStringLiteral("que"), QStringLiteral("sin-conexion")},
               {QStringLiteral("texto"), QStringLiteral("no se pudo leer su trabajo (%1)").arg(archivo)}});
        return 1;
    }
    const TrabajoEstacion t = trabajoDeJson(QJsonDocument::fromJson(f.readAll()).object());
    f.close();
    // The program's pieces that the saves go through, headless.
    ui::ScopedScript script;
    print::ScopedRecorder impresora;
    ajustes().diarioGrabaciones = t.diario;
    db::ConnectionSettings s;
    // Uses a SQLite file when the job names one, otherwise the PostgreSQL conninfo.
    if (!t.sqlite.isEmpty()) {
        s.backend = db::Backend::SQLite;
        s.sqliteFile = t.sqlite;
    } else {
        s = db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(t.pg));
    }
    db::Connection k;
    if (!k.open(s)) {
        decirAlBanco({{QStringLiteral("que"), QStringLiteral("sin-conexion")},
               {QStringLiteral("texto"), k.errors().empty() ? QStringLiteral("sin conexión") : k.errors().back().description}});
        return 1;
    }
    // A one-campus, one-station Mezcla built from the job, so the Cajero works only this station.
    Mezcla m;
    m.hoy = t.hoy;
    PlantelMezcla p;
    p.plantel = t.estacion.plantel;
    p.alumnos = t.alumnos;
    p.bajas = t.bajas;
    p.razon = leerRazon(k, p.plantel);
    m.planteles << p;
    m.estaciones << t.estacion;
    Cajero cajero(m, m.estaciones.first());
    decirAlBanco({{QStringLiteral("que"), QStringLiteral("lista")}});
    char palabra[16];
    if (!std::fgets(palabra, sizeof palabra, stdin)) return 1;  // the bench is gone
    QElapsedTimer reloj;
    reloj.start();
    double ultima = 0;
    // This child performs turns desde, desde+paso and so on below total. For example, desde 2,
    // paso 4 and total 12 give turns 2, 6 and 10.
    for (qint64 j = t.desde; j < t.total; j += t.paso) {
        const ResultadoCaja r = cajero.grabar(k, claseDeTurno(j));
        // Time of the last save since the release, so the reported seconds leave out the journal
        // read below.
        ultima = reloj.nsecsElapsed() / 1e9;
        decirAlBanco({{QStringLiteral("que"), QStringLiteral("grabacion")},
               {QStringLiteral("clase"), int(r.clase)},
               {QStringLiteral("fin"), int(r.fin)},
               {QStringLiteral("texto"), r.texto},
               {QStringLiteral("ms"), r.ms}});
    }
    // Every save's entry left its journal once its answer came.
    const diario::Lectura l = diario::Leer();
    QString falla;
    if (l.fallaCarpeta) falla = *l.fallaCarpeta;
    for (const diario::Apartada& a : l.apartadas) falla += diario::TextoApartada(a);
    // quedan counts journal entries still present plus those in progress, and falla joins the
    // folder failure with each set-aside entry's text.
    decirAlBanco({{QStringLiteral("que"), QStringLiteral("fin")},
           {QStringLiteral("segundos"), ultima},
           {QStringLiteral("semanas"), contadorEnTexto(cajero.semanasPropias())},
           {QStringLiteral("quedan"), int(l.entradas.size() + l.enCurso.size())},
           {QStringLiteral("falla"), falla}});
    return 0;
}

}  // namespace kelba::bench
