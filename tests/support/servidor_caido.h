#pragma once
// The central server out of reach for the life of a scope: the program's
// AbrirConexion is pointed where nothing answers on the test's backend (an
// SQLite file that does not exist and is never made, a PostgreSQL port where
// nothing listens), and the program's connection is closed. At the end of the
// scope the connection opens on the test's database again.
#include "platform/db/db.h"
#include "session/dataaccess.h"

namespace kelba::test {

// What AbrirConexion tells the operator, once.
inline const QString kSinServidor = QStringLiteral("No se estableció conexion con el servidor");

class ServidorCaido {
public:
    explicit ServidorCaido(db::ConnectionSettings propia) : propia_(std::move(propia)) {
        db::ConnectionSettings nadie = propia_;
        if (nadie.backend == db::Backend::SQLite) {
            nadie.sqliteFile += QStringLiteral(".no-existe");
            nadie.createSqliteFile = false;
        } else {
            nadie.host = QStringLiteral("127.0.0.1");
            nadie.port = 1;
        }
        // What earlier failures left on the connection stays, as it would.
        cnConexion.close();
        setConexionForzada(nadie);
    }
    ~ServidorCaido() {
        cnConexion.close();
        cnConexion.clearErrors();
        setConexionForzada(propia_);
        cnConexion.open(propia_);
    }
    ServidorCaido(const ServidorCaido&) = delete;
    ServidorCaido& operator=(const ServidorCaido&) = delete;

private:
    db::ConnectionSettings propia_;
};

}  // namespace kelba::test
