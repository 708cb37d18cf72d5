/*
 * Keeps one process-wide registry of named procedures and their transaction kind, guarded by a
 * single mutex, and finds the parameters of one call by name. Names are trimmed and lower-cased
 * both when registered and when looked up, so " SP_SaveCobros" and "sp_savecobros" are one entry.
 * ejecutarProcedimiento copies the procedure out under the lock and runs it after releasing it, so
 * a procedure may itself register or run others without blocking on the non-recursive mutex.
 */
#include "server/procedimientos.h"

#include "server/errores.h"

#include <QHash>
#include <QMutex>

namespace kelba::server {

namespace {
db::DbError errorProc(const QString& texto) { return db::DbError(errorPropio(texto)); }

struct Registro {
    QMutex mutex;
    QHash<QString, Procedimiento> procs;
    QHash<QString, Transaccion> transacciones;
};
Registro& registro() {
    // Allocated once and never deleted, so the registry is still there while static destructors
    // run at exit.
    static Registro* r = new Registro;
    return *r;
}
}  // namespace

// A linear scan where the first match wins, so a name added twice is reached only through its
// first entry.
int Parametros::indice(const QString& nombre) const {
    for (int i = 0; i < lista_.size(); ++i)
        if (lista_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Parametros::valor(const QString& nombre) const {
    const int i = indice(nombre);
    if (i < 0) throw errorProc(QStringLiteral("Falta el parámetro '%1'.").arg(nombre));
    return lista_[i].valor;
}

void Parametros::asignar(const QString& nombre, const QVariant& valor) {
    const int i = indice(nombre);
    if (i < 0) throw errorProc(QStringLiteral("Falta el parámetro '%1'.").arg(nombre));
    lista_[i].valor = valor;
}

void registrarProcedimiento(const QString& nombre, Procedimiento p, Transaccion t) {
    QMutexLocker l(&registro().mutex);
    registro().procs.insert(nombre.trimmed().toLower(), std::move(p));
    registro().transacciones.insert(nombre.trimmed().toLower(), t);
}

Transaccion transaccionDe(const QString& nombre) {
    QMutexLocker l(&registro().mutex);
    // A name that was never registered reads as DelLlamador.
    return registro().transacciones.value(nombre.trimmed().toLower(), Transaccion::DelLlamador);
}

bool existeProcedimiento(const QString& nombre) {
    QMutexLocker l(&registro().mutex);
    return registro().procs.contains(nombre.trimmed().toLower());
}

void ejecutarProcedimiento(db::Connection& c, const QString& nombre, Parametros& params) {
    Procedimiento p;
    {
        QMutexLocker l(&registro().mutex);
        p = registro().procs.value(nombre.trimmed().toLower());
    }
    if (!p) throw errorProc(QStringLiteral("No existe el procedimiento '%1' en el servidor.").arg(nombre.trimmed()));
    p(c, params);
}

}  // namespace kelba::server
