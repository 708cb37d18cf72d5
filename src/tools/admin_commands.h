#pragma once
// Commands of the admin tool beyond "init", each in its own file.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelba::admin {

struct Comando {
    QString nombre;
    QString uso;
    std::function<int(db::Connection&, QStringList)> correr;
};

QList<Comando> comandos();

}  // namespace kelba::admin
