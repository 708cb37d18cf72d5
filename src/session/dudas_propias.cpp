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
    QSet<QString> porAnotar;
    QSet<quint64> ventanas;
    quint64 ultimaVentana = 0;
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

QList<EntradaDiario> EnElDiario() { return diario::Entradas(); }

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

quint64 NacerVentana() {
    const QMutexLocker uno(&enUso());
    const quint64 n = ++propio().ultimaVentana;
    propio().ventanas.insert(n);
    return n;
}

void MorirVentana(quint64 ventana) {
    const QMutexLocker uno(&enUso());
    propio().ventanas.remove(ventana);
}

bool VentanaViva(quint64 ventana) {
    const QMutexLocker uno(&enUso());
    return ventana != 0 && propio().ventanas.contains(ventana);
}

void RecordarDicha(const QString& marca) {
    const QMutexLocker uno(&enUso());
    propio().dichas.insert(marca);
}

bool YaDicha(const QString& marca) {
    const QMutexLocker uno(&enUso());
    return propio().dichas.contains(marca);
}

void RecordarDichaPorAnotar(const QString& marca) {
    const QMutexLocker uno(&enUso());
    propio().porAnotar.insert(marca);
}

void OlvidarDichaPorAnotar(const QString& marca) {
    const QMutexLocker uno(&enUso());
    propio().porAnotar.remove(marca);
}

QStringList DichasPorAnotar() {
    const QMutexLocker uno(&enUso());
    return propio().porAnotar.values();
}

void OlvidarProcesoParaPruebas() {
    const QMutexLocker uno(&enUso());
    // A restart numbers its windows anew, but no window of this test's
    // run is taken for one of the forgotten run's.
    const quint64 ultima = propio().ultimaVentana;
    propio() = Propio{};
    propio().ultimaVentana = ultima;
}

}  // namespace kelba::dudas
