#include "server/demo.h"

#include <utility>

namespace kelba::server {

namespace {

struct ParteRegistrada {
    QString subsistema;
    ParteDemo cargar;
};

QList<ParteRegistrada>& partesDemo() {
    static QList<ParteRegistrada> partes;
    return partes;
}

}  // namespace

void registrarParteDemo(const QString& subsistema, ParteDemo parte) {
    for (ParteRegistrada& p : partesDemo())
        if (p.subsistema == subsistema) {
            p.cargar = std::move(parte);
            return;
        }
    partesDemo().push_back({subsistema, std::move(parte)});
}

void cargarDemo(db::Connection& c, const QDate& hoy) {
    db::Transaction tx(c);
    cargarDemoConfig(c, hoy);
    cargarDemoStaff(c, hoy);
    const DemoCargado cargado{hoy, cargarDemoStudents(c, hoy)};
    cargarDemoStudio(c, hoy);
    cargarDemoGroups(c, hoy);
    cargarDemoProducts(c, hoy);
    for (const ParteRegistrada& p : partesDemo()) p.cargar(c, cargado);
    tx.commit();
}

}  // namespace kelba::server
