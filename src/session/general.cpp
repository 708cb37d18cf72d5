#include "session/general.h"

#include "platform/ui/ui.h"
#include "server/candado.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSysInfo>
#include <QTimer>
#include <cmath>

namespace kelba {

// ---------------------------------------------------------------- rules

QString CodigoHorarioVacaciones(const QString& horario1, const QString& horario2) {
    QString c = horario1.right(3).trimmed();
    if (c.toUpper() == QLatin1String("ADO")) c = horario2.right(3).trimmed().toUpper();
    if (c == QLatin1String("NES")) c = QStringLiteral("DOS");
    if (c == QLatin1String("ADO")) c = QStringLiteral("LV");
    else if (c != QLatin1String("LV") && c != QLatin1String("GOS") && c != QLatin1String("DOS")) c = QStringLiteral("DOS");
    return c.trimmed();
}

namespace {
// Versions compared exactly, as thousandths.
std::optional<qint64> milesimas(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return std::llround(d * 1000.0);
}
}  // namespace

QString MarcadoAvisos(const QList<AvisoFila>& avisos, const QString& version) {
    if (avisos.isEmpty()) return {};
    static const QString rojo = QStringLiteral("<H 3><COLOR R255G0B0>");
    static const QString normal = QStringLiteral("<H 2> ");
    static const QString separador = QStringLiteral("<H 2>") + QString(45, QLatin1Char('_'));
    const auto programa = milesimas(version);
    QString out = QStringLiteral("<H 1> AVISOS:");
    int n = 0;
    for (const AvisoFila& a : avisos) {
        ++n;
        const auto v = milesimas(a.version);
        const QString estilo = (v && programa && *v > *programa) ? rojo : normal;
        out += estilo + estilo + QString::number(n) + QStringLiteral(".- ");
        if (a.texto.size() <= 35) {
            out += a.texto;
        } else {
            for (int i = 0; i < a.texto.size(); i += 35) out += a.texto.mid(i, 35) + QLatin1Char('-') + estilo;
        }
        out += separador;
    }
    return out;
}

int DiaSemanaFolio(const QDate& fecha) { return fecha.dayOfWeek() % 7 + 1; }

int TurnoDeHora(const QTime& hora) { return hora.isValid() && hora > QTime(12, 0, 0) ? 1 : 0; }

// ---------------------------------------------------------------- notices

QString GenerarAvisos() {
    QString out;
    try {
        AbrirConexion();
        const Sesion& s = sesion();
        strSQL = QStringLiteral(
            "SELECT bdAviso, bdFechaFin, bdVersionSist FROM Aviso "
            "WHERE (bdVersionSist > ?) OR (bdFechaFin >= ? AND (bdPlantel = 0 OR bdPlantel = ?)) ORDER BY id");
        AbrirConsulta({s.strVersion, s.datFechaActual, s.intPlantel});
        QList<AvisoFila> filas;
        for (rsConsulta.moveFirst(); !rsConsulta.eof(); rsConsulta.moveNext())
            filas.push_back({rsConsulta.text(QStringLiteral("bdAviso")), rsConsulta.field(QStringLiteral("bdVersionSist"))});
        LiberarConsulta();
        out = MarcadoAvisos(filas, s.strVersion);
    } catch (const std::exception&) {
        out.clear();
    }
    CerrarConexion();
    return out;
}

// ---------------------------------------------------------------- campus lock

namespace {

// When a process of this workstation started, as its system keeps it (the
// clock ticks since the machine started, /proc/<pid>/stat), in base 36;
// empty when the system does not say, or the process ended (one whose
// parent has not collected it yet is still listed, as a zombie).
QString arranqueDeProceso(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray linea = f.readAll();
    // The program's name, in parentheses, may hold blanks: the fields are
    // counted after its closing one (the state is the third field, the
    // start the twenty-second).
    const qsizetype fin = linea.lastIndexOf(')');
    if (fin < 0) return {};
    const QList<QByteArray> campos = linea.mid(fin + 1).simplified().split(' ');
    if (campos.value(0) == "Z" || campos.value(0) == "X") return {};
    bool ok = false;
    const quint64 ticks = campos.value(22 - 3).toULongLong(&ok);
    return ok ? QString::number(ticks, 36) : QString();
}

// The key of this program's start: the system's, which another program of
// the workstation can read again; where the system does not say, a moment of
// this run that nobody can check ("T" and the time: the system's key is
// written in small letters).
const QString& arranquePropio() {
    static const QString clave = [] {
        const QString sistema = arranqueDeProceso(QCoreApplication::applicationPid());
        return !sistema.isEmpty() ? sistema
                                  : QStringLiteral("T") + QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    }();
    return clave;
}

// Whether the program a holder of this workstation names still runs: its
// process is there and started when the holder says. A key the system cannot
// check, or a system that does not tell, counts as running (its hold then
// goes with its lease).
bool programaVivo(const server::Titular& t) {
    if (t.proceso == QCoreApplication::applicationPid() && t.arranque == arranquePropio()) return true;
    if (!t.arranque.startsWith(QLatin1Char('T')) && QFileInfo::exists(QStringLiteral("/proc/self/stat"))) {
        const QString suyo = arranqueDeProceso(t.proceso);
        return !suyo.isEmpty() && suyo == t.arranque;
    }
    return true;
}

}  // namespace

QString TitularCandado() {
    const Sesion& s = sesion();
    const QString pc = s.strPCLocal.trimmed().isEmpty() ? QSysInfo::machineHostName() : s.strPCLocal.trimmed();
    return server::textoTitular({s.lngUsuario, pc, QCoreApplication::applicationPid(), arranquePropio()});
}

namespace {
// The lease of the hold this session keeps where the database has no server
// sessions (SQLite), renewed at every lock wait while the operation that took
// it lasts (its dialogs included: the renewal runs from the event loop). It
// stops when the hold is freed, lost, or the connection closed; with server
// sessions the hold lives with the session.
class RenovacionCandado {
public:
    void iniciar(int plantel, const QString& titular) {
        detener();
        if (cnConexion.hasServerSessions()) return;
        plantel_ = plantel;
        titular_ = titular;
        if (!timer_) {
            timer_ = new QTimer;
            QObject::connect(timer_, &QTimer::timeout, [this] { renovar(); });
        }
        timer_->start(qMax(100, server::arriendoCandadoMs(cnConexion) / 3));
    }
    void detener() {
        if (timer_) timer_->stop();
    }

private:
    void renovar() {
        if (!cnConexion.isOpen() || cnConexion.hasServerSessions()) return detener();
        try {
            if (server::renovarCandado(cnConexion, plantel_, titular_) == 0) detener();
        } catch (const std::exception&) {
            // A busy database: the next renewal tries again.
        }
    }
    QTimer* timer_ = nullptr;
    int plantel_ = 0;
    QString titular_;
};
RenovacionCandado& renovacion() {
    static RenovacionCandado r;
    return r;
}
}  // namespace

bool TomarCandado(int esperaMs) {
    try {
        AbrirConexion();
        ui::BusyPointer espera;
        server::tomarCandado(cnConexion, sesion().intPlantel, TitularCandado(), esperaMs);
        renovacion().iniciar(sesion().intPlantel, TitularCandado());
        return true;
    } catch (const server::CandadoOcupado& e) {
        ui::MsgBox(e.text(), ui::Buttons::Ok, ui::Icon::Exclamation);
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    return false;
}

db::Statement SentenciaIntentoCandado() {
    return server::sentenciaIntentoCandado(cnConexion, sesion().intPlantel, TitularCandado());
}

bool CandadoTomadoEnVuelo(const db::StatementResult& intento) {
    if (!server::candadoTomado(intento)) return false;
    renovacion().iniciar(sesion().intPlantel, TitularCandado());
    return true;
}

db::Statement SentenciaLiberarCandado() {
    return server::sentenciaLiberarCandado(sesion().intPlantel, TitularCandado());
}

void CandadoLiberadoConCommit() {
    renovacion().detener();
    LiberarConsulta();
}

void LiberarCandado() {
    AbrirConexion();
    renovacion().detener();
    server::liberarCandado(cnConexion, sesion().intPlantel, TitularCandado());
    LiberarConsulta();
}

void LiberarCandadoSobrante() {
    const bool abierta = cnConexion.isOpen();
    AbrirConexion();
    struct Cerrar {
        bool cerrar;
        ~Cerrar() {
            if (cerrar) CerrarConexion();
        }
    } cerrar{!abierta};
    server::liberarCandadoSobrante(cnConexion, sesion().intPlantel, TitularCandado(), programaVivo);
}

// ---------------------------------------------------------------- folio types

db::Statement SentenciaTiposFolio() {
    const Sesion& s = sesion();
    // The column name comes from a weekday number 1..7 only.
    return {QStringLiteral("SELECT COALESCE(Day%1, 0) AS tipo FROM ConfigFoliType WHERE bdplan = ? ORDER BY bdTurn")
                .arg(DiaSemanaFolio(s.datFechaActual)),
            {s.intPlantel}};
}

void AplicarTiposFolio(const db::Recordset& tipos) {
    Sesion& s = sesion();
    s.intTipoFolioMatutino = 0;
    s.intTipoFolioVespertino = 0;
    if (tipos.recordCount() > 0) s.intTipoFolioMatutino = static_cast<qint32>(tipos.value(0, 0).toLongLong());
    if (tipos.recordCount() > 1) s.intTipoFolioVespertino = static_cast<qint32>(tipos.value(1, 0).toLongLong());
    s.intTipoFolio = TurnoDeHora(s.datHoraActual) == 1 ? s.intTipoFolioVespertino : s.intTipoFolioMatutino;
}

void LeerTiposFolio() {
    const db::Statement tipos = SentenciaTiposFolio();
    strSQL = tipos.sql;
    LiberarConsulta();
    AbrirConsulta(tipos.params);
    AplicarTiposFolio(rsConsulta);
    LiberarConsulta();
}

void TurnoYTipoFolio(int& turno, int& tipo) {
    Sesion& s = sesion();
    turno = TurnoDeHora(s.datHoraActual);
    tipo = turno == 1 ? s.intTipoFolioVespertino : s.intTipoFolioMatutino;
    s.intTipoFolio = tipo;
}

// ---------------------------------------------------------------- lists

void ListaKey::limpiar() {
    if (combo_) combo_->clear();
    if (lista_) lista_->clear();
}

void ListaKey::agregar(const QString& texto, const QVariant& dato) {
    if (combo_) combo_->addItem(texto, dato);
    if (lista_) {
        auto* item = new QListWidgetItem(texto, lista_);
        item->setData(Qt::UserRole, dato);
    }
}

void ListaKey::seleccionarPrimero() {
    if (combo_ && combo_->count() > 0) combo_->setCurrentIndex(0);
    if (lista_ && lista_->count() > 0) lista_->setCurrentRow(0);
}

void ListaKey::habilitar(bool si) {
    if (combo_) combo_->setEnabled(si);
    if (lista_) lista_->setEnabled(si);
}

QVariant ValorNoNulo(const QVariant& valor) { return valor.isNull() ? QVariant(1) : valor; }

namespace {
// An id as a whole number when it is one (the item data of the lists).
QVariant datoItem(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : v;
}

// Puts the statement in strSQL and opens it with the value bound; false (and
// the message) when a value comes for a statement without "?".
bool abrirLista(ListaKey& lista, const QString& sql, const QVariant& valor) {
    strSQL = sql;
    if (valor.isValid() && !sql.contains(QLatin1Char('?'))) {
        ui::MsgBox(QStringLiteral("Hey!... Is not a SQL with insert parameter -?-"));
        lista.limpiar();
        return false;
    }
    // Whatever the previous statement showed goes before the new one is read.
    lista.limpiar();
    AbrirConsulta(valor.isValid() ? QVariantList{valor} : QVariantList{});
    return true;
}

std::optional<int> fallaLista(ListaKey& lista, const std::exception& e) {
    const auto* d = dynamic_cast<const db::DbError*>(&e);
    ui::MsgBox(QStringLiteral("Error in KeyList function...") + (d ? d->text() : QString::fromUtf8(e.what())));
    lista.limpiar();
    LiberarConsulta();
    return std::nullopt;
}
}  // namespace

std::optional<int> KeyList(ListaKey lista, const QString& sql, const QVariant& valor, qint16* indice) {
    try {
        if (!abrirLista(lista, sql, valor)) return std::nullopt;
        int resultado = 0;
        if (!rsConsulta.empty()) {
            if (!indice && rsConsulta.fieldCount() >= 2) {
                for (rsConsulta.moveFirst(); !rsConsulta.eof(); rsConsulta.moveNext())
                    lista.agregar(rsConsulta.field(1).toString(), datoItem(rsConsulta.field(0)));
            } else {
                qint16 contador = 0;
                for (rsConsulta.moveFirst(); !rsConsulta.eof(); rsConsulta.moveNext()) {
                    lista.agregar(rsConsulta.field(0).toString(), QVariant(static_cast<qint64>(contador)));
                    ++contador;
                }
                if (indice) *indice = contador;
            }
            lista.seleccionarPrimero();
            resultado = 1;
        } else if (indice) {
            *indice = 0;
        }
        LiberarConsulta();
        return resultado;
    } catch (const std::exception& e) {
        return fallaLista(lista, e);
    }
}

std::optional<int> KeyListHabilitar(ListaKey lista, const QString& sql, const QVariant& valor) {
    try {
        if (!abrirLista(lista, sql, valor)) return std::nullopt;
        qint64 contador = 0;
        for (rsConsulta.moveFirst(); !rsConsulta.eof(); rsConsulta.moveNext())
            lista.agregar(rsConsulta.field(0).toString(), QVariant(contador++));
        const int resultado = contador > 0 ? 1 : 0;
        if (resultado) lista.seleccionarPrimero();
        lista.habilitar(resultado == 1);
        LiberarConsulta();
        return resultado;
    } catch (const std::exception& e) {
        return fallaLista(lista, e);
    }
}

}  // namespace kelba
