#pragma once
// The student ID card drawn straight on the page in millimetres: address,
// legend, validity of 90 days from the working date, the campus key, name,
// career and the credential as a Code 39 bar code.
#include "platform/print/print.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelba {

namespace db {
class Connection;
}

// The campus values the card prints (`razon`).
struct PlantelCredencial {
    QString bdleye;  // legend line
    QString bdciud;  // campus city
    QString bdclav;  // campus key; "CLAVE " is printed only when it is set
};

// nullopt when the campus has no `razon` row.
std::optional<PlantelCredencial> leerPlantelCredencial(db::Connection& c, int plantel);

struct DatosCredencial {
    QString domicilio;   // txtidomicilio
    QString telefono;    // txtiTelefono
    QString ciudad;      // txtciud
    QString nombre;      // txtinombre
    QString paterno;     // txtipaterno
    QString materno;     // txtimaterno
    QString carrera;     // shown text of cbicarrera
    QString credencial;  // txticlave
    QDate fecha;         // datFechaActual
    PlantelCredencial plantel;
};

inline constexpr int kDiasVigenciaCredencial = 90;

// Draws the card into `p` (not sent).
void dibujarCredencial(print::Printer& p, const DatosCredencial& d);

}  // namespace kelba
