#pragma once
// A new, empty database for `kelba-admin init` on one backend, as a school
// has it before its first load: a SQLite file not made yet, or a PostgreSQL
// database of its own on the tests' server (dropped at the end). What the
// tool needs to reach it, and whether anything was written to it.
#include "platform/db/db.h"
#include "support/kelba_admin.h"

#include <QProcessEnvironment>
#include <QString>

namespace kelba::test {

class BaseNueva {
public:
    // `carpeta`: where the SQLite file goes, and the tool's (missing)
    // settings file. PostgreSQL needs KELBA_TEST_PG (lista() says whether
    // the database was made).
    BaseNueva(db::Backend b, const QString& carpeta);
    ~BaseNueva();
    BaseNueva(const BaseNueva&) = delete;
    BaseNueva& operator=(const BaseNueva&) = delete;

    bool lista() const { return lista_; }
    // The tool's --db link, and the settings that name the database, its
    // login and password.
    QString enlace() const;
    QProcessEnvironment ajustesAdmin() const;
    // To open it from the test.
    db::ConnectionSettings ajustes() const { return s_; }
    // Whether anything is there: the SQLite file, or any table, view, index
    // or sequence in the PostgreSQL database.
    bool algoEscrito() const;
    // `kelba-admin --db <it> <args>`.
    SalidaAdmin correr(const QStringList& args, const QByteArray& entrada = {}) const;
    // The same started in `p`, not waited for (esperarAdmin).
    void empezar(QProcess& p, QStringList args) const;

private:
    QString carpeta_;
    db::ConnectionSettings s_;
    bool lista_ = false;
};

}  // namespace kelba::test
