#include "server/demo.h"

#include "platform/db/save.h"

#include <utility>

namespace kelba::db {
// The demo load's key to a money save's transaction (save.h): a database
// being made has no station, so nothing is kept ahead of its commit, and
// its body writes its school through the connection itself.
class KeyOfTheDemoLoad {
public:
    static const SaveKey& key() {
        static const SaveKey k(SaveKey::Kind::DemoLoad);
        return k;
    }
};
}  // namespace kelba::db

namespace kelba::server {

namespace {

struct ParteRegistrada {
    QString subsistema;
    ParteDemo cargar;
    QString descripcion;
};

QList<ParteRegistrada>& partesDemo() {
    static QList<ParteRegistrada> partes;
    return partes;
}

}  // namespace

void registrarParteDemo(const QString& subsistema, ParteDemo parte, const QString& descripcion) {
    const QString dicha = descripcion.isEmpty() ? subsistema : descripcion;
    for (ParteRegistrada& p : partesDemo())
        if (p.subsistema == subsistema) {
            p.cargar = std::move(parte);
            p.descripcion = dicha;
            return;
        }
    partesDemo().push_back({subsistema, std::move(parte), dicha});
}

// The load's transaction is that of a money save (its payments are money
// like any other): should the answer to its commit be lost, it is looked for.
class CargaDemo {
public:
    static void cargar(db::Connection& c, const QDate& hoy, const std::function<void(const QString& que)>& avance) {
        db::SaveRun::run(db::KeyOfTheDemoLoad::key(), c, db::Ahead{db::newSaveMark(), {}, {}, {}, {}}, [&](db::SaveTx&) {
            const auto decir = [&](const QString& que) {
                if (avance) avance(que);
            };
            decir(QStringLiteral("los planteles, sus calendarios, folios y catálogos"));
            cargarDemoConfig(c, hoy);
            decir(QStringLiteral("el personal y sus contraseñas"));
            cargarDemoStaff(c, hoy);
            decir(QStringLiteral("los alumnos"));
            const DemoCargado cargado{hoy, cargarDemoStudents(c, hoy)};
            decir(QStringLiteral("el estudio"));
            cargarDemoStudio(c, hoy);
            decir(QStringLiteral("los inicios de curso y los grupos"));
            cargarDemoGroups(c, hoy);
            decir(QStringLiteral("los productos y los manuales"));
            cargarDemoProducts(c, hoy);
            for (const ParteRegistrada& p : partesDemo()) {
                decir(p.descripcion);
                p.cargar(c, cargado);
            }
            return db::Commit<std::monostate>::known(QStringLiteral("la carga de los datos de ejemplo"), {});
        });
    }
};

void cargarDemo(db::Connection& c, const QDate& hoy, const std::function<void(const QString& que)>& avance) {
    CargaDemo::cargar(c, hoy, avance);
}

}  // namespace kelba::server
