#pragma once
// The kinds of money save the program registers, each held to the group of
// cases (a test suite of its folder's program) whose saves run it for real
// with their COMMIT delivered late (support/commit_tardio.h): a kind the
// program registers with no row here fails (tests/esquema), and a group
// whose cases miss a kind of its rows fails where it runs.
#include <QList>
#include <QString>
#include <QStringList>

namespace kelba::test {

struct TipoEnGrupo {
    const char* clave;  // the kind's key, as the program registers it
    const char* grupo;  // the suite whose cases run a save of it
};
const QList<TipoEnGrupo>& TiposConCommitTardio();
QStringList ClavesDelGrupo(const QString& grupo);

}  // namespace kelba::test
