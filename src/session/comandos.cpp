#include "session/comandos.h"

#include "platform/db/retry.h"
#include "platform/ui/ui.h"
#include "server/errores.h"

#include <memory>

namespace kelba {

namespace {
struct Comando {
    QString texto;
    db::Connection* conexion = nullptr;
    int tipo = adCmdStoredProc;
    server::Parametros parametros;
    bool bolStatus = false;
    // Provider errors already on the connection when the command ran: only
    // the ones that come after belong to it.
    qsizetype erroresPrevios = 0;
    bool ejecutado = false;
    // The procedure ran its own save (server::Transaccion::Propia): nothing to commit here.
    bool propia = false;
};

std::unique_ptr<Comando>& cmdComando() {
    static std::unique_ptr<Comando> c;
    return c;
}

db::DbError errorComando(const QString& texto) { return db::DbError(server::errorPropio(texto)); }

QString reemplazar(QString texto, const QString& caracteres) {
    for (QChar ch : caracteres) texto.replace(ch, QLatin1Char('_'));
    return texto;
}
}  // namespace

void PrepararComando(const QString& texto, db::Connection& conexion, int tipo) {
    auto c = std::make_unique<Comando>();
    c->texto = texto;
    c->conexion = &conexion;
    c->tipo = tipo;
    cmdComando() = std::move(c);
}

void AgregarParametro(const QString& nombre, int tipo, const QVariant& valor, int direccion, int tamano) {
    auto& c = cmdComando();
    if (!c) throw errorComando(QStringLiteral("No hay un comando preparado."));
    c->parametros.agregar({nombre, tipo, tamano, direccion, valor});
    if (nombre == QLatin1String("Status")) c->bolStatus = true;
}

void EjecutarComando() {
    auto& c = cmdComando();
    if (!c) throw errorComando(QStringLiteral("No hay un comando preparado."));
    db::Connection& cn = *c->conexion;
    if (cn.inTransaction())
        throw errorComando(QStringLiteral("La conexión ya tiene una transacción abierta; el comando no se ejecutó."));
    c->propia = server::transaccionDe(c->texto) == server::Transaccion::Propia;
    if (c->propia) {
        // Its save opens, commits and, should the answer be lost, settles its own transaction.
        c->erroresPrevios = cn.errors().size();
        server::ejecutarProcedimiento(cn, c->texto, c->parametros);
        c->ejecutado = true;
        return;
    }
    // A deadlock or serialization failure rolled the procedure back whole: it runs once more.
    db::retryOnceOnConflict(cn, [&] {
        cn.begin();
        c->erroresPrevios = cn.errors().size();
        try {
            server::ejecutarProcedimiento(cn, c->texto, c->parametros);
        } catch (...) {
            cn.rollback();
            throw;
        }
    });
    c->ejecutado = true;
}

namespace {
// A procedure that ran its own save: its folio, or its words said once.
QString resultadoPropio(Comando& c) {
    c.ejecutado = false;
    const server::Parametros& p = c.parametros;
    const auto salida = [&](const char* nombre) {
        return p.contiene(QLatin1String(nombre)) ? p.valor(QLatin1String(nombre)) : QVariant();
    };
    const QString status = salida("Status").toString();
    if (status == QLatin1String("OK")) return salida("Folio").toString();
    if (salida("Dicho").toBool()) return {};
    if (salida("Rechazo").toBool()) {
        MostrarFallaComando(status, false);
        return {};
    }
    ui::MsgBox(status, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
    return {};
}
}  // namespace

QString ResultadoComando() {
    auto& c = cmdComando();
    if (c && c->ejecutado && c->propia) return resultadoPropio(*c);
    if (!c || !c->ejecutado || !c->conexion->inTransaction()) return {};
    db::Connection& cn = *c->conexion;
    c->ejecutado = false;
    const QList<db::ProviderError> errores = cn.errors().mid(c->erroresPrevios);
    QString descripcion;
    bool conErrorProveedor = !errores.isEmpty();
    if (!conErrorProveedor) {
        const QString status = c->bolStatus ? c->parametros.valor(QStringLiteral("Status")).toString()
                                            : QStringLiteral("OK");
        if (status == QLatin1String("OK")) {
            const QString folio = c->parametros.contiene(QStringLiteral("Folio"))
                                      ? c->parametros.valor(QStringLiteral("Folio")).toString()
                                      : QString();
            try {
                cn.commit();
                return folio;
            } catch (const db::DbError& e) {
                // A commit that fails is a failure like any other, said in its
                // own words: nothing recorded, or, where its answer was lost
                // and what the procedure wrote could not be looked for again,
                // that nobody knows (a lost answer whose work is found
                // returns as any commit).
                conErrorProveedor = true;
                descripcion = e.text();
            }
        } else {
            descripcion = status;
        }
    } else {
        descripcion = errores.first().description;
    }
    // Roll back before the boxes wait for the operator: no lock is held meanwhile.
    cn.rollback();
    MostrarFallaComando(descripcion, conErrorProveedor);
    return {};
}

void MostrarFallaComando(const QString& descripcion, bool errorProveedor) {
    if (errorProveedor)
        ui::MsgBox(descripcion, ui::Buttons::Ok, ui::Icon::Warning, QStringLiteral("SQL-Error Handle"));
    ui::MsgBox(descripcion, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Warning"));
    ui::MsgBox(QStringLiteral("R7Z cannot ejecute operation "), ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("Warning"));
}

void LiberarComando() { cmdComando().reset(); }

server::Parametros ParametrosComando() {
    const auto& c = cmdComando();
    return c ? c->parametros : server::Parametros{};
}

QString NombreTablaTemporal(const QString& texto, const QString& tipo) {
    return (QStringLiteral("##tmp_") + tipo.trimmed() + reemplazar(texto, QStringLiteral(" -"))).trimmed();
}

QString NombreVistaTemporal(const QString& texto, const QString& tipo) {
    return (QStringLiteral("tmp_") + tipo.trimmed() + reemplazar(texto, QStringLiteral(" -"))).trimmed();
}

QString ClaveIdx(const QString& texto, const QString& prefijo) {
    return (QStringLiteral("IDX") + prefijo.trimmed() + reemplazar(texto, QStringLiteral(" -."))).trimmed();
}

}  // namespace kelba
