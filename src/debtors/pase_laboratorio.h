#pragma once
// The laboratory pass: a student whose current week has a valid tuition row
// gets a five-line pass printed at once.
#include "platform/db/db.h"
#include "platform/print/print.h"

#include <QDate>
#include <QString>

namespace kelba::debtors {

struct AlumnoPase {
    bool existe = false;
    QString nombre;
    bool alCorriente = false;  // a valid row (not CANCEL nor CANCCPCI) of week W of year Y
};

// The student and his row of the week, in one flight.
AlumnoPase LeerAlumnoPase(db::Connection& c, const QString& cred, int anio, int semana);

// The pass PaseLaboratorio in character cells.
void DibujarPaseLaboratorio(print::Printer& p, const QString& cred, const QString& nombre, const QDate& fecha,
                            int semana);

}  // namespace kelba::debtors
