#include "session/dudas_propias.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace kelba::dudas {

namespace {

struct Propio {
    QHash<QString, EntradaDiario> dudas;
    QHash<QString, Propia> resultados;
    QSet<QString> dichas;
};
Propio& propio() {
    static Propio p;
    return p;
}
// Windows live on the interface's thread; a pass or the bench may save from
// others: what this program keeps is touched by one at a time.
QMutex& enUso() {
    static QMutex m;
    return m;
}

}  // namespace

QList<EntradaDiario> EnElDiario() { return diario::Leer().entradas; }

void RecordarPropia(const EntradaDiario& e, const Propia& p) {
    const QMutexLocker uno(&enUso());
    propio().dudas.insert(e.marca, e);
    propio().resultados.insert(e.marca, p);
}

std::optional<Propia> PropiaDe(const QString& marca) {
    const QMutexLocker uno(&enUso());
    const auto it = propio().resultados.constFind(marca);
    if (it == propio().resultados.constEnd()) return std::nullopt;
    return *it;
}

QList<EntradaDiario> Propias() {
    const QMutexLocker uno(&enUso());
    return propio().dudas.values();
}

void OlvidarPropia(const QString& marca) {
    const QMutexLocker uno(&enUso());
    propio().dudas.remove(marca);
    propio().resultados.remove(marca);
}

void RecordarDicha(const QString& marca) {
    const QMutexLocker uno(&enUso());
    propio().dichas.insert(marca);
}

bool YaDicha(const QString& marca) {
    const QMutexLocker uno(&enUso());
    return propio().dichas.contains(marca);
}

void OlvidarProcesoParaPruebas() {
    const QMutexLocker uno(&enUso());
    propio() = Propio{};
}

}  // namespace kelba::dudas
