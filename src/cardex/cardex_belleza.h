#pragma once
// The beauty grade cardex of one student ("cardexcalificabelleza_QTA.rpt"):
// his personal data, status, week of enrolment and payment counts as the
// report's twelve parameters, read in few round trips, and the launch of
// the report in the viewer without its export button.
#include "cardex/pagos_cardex.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace kelba::cardex {

// The student's values of the report's parameters.
// Of the payment summary: usr the last week, sp the charges, sj the
// justified weeks.
struct DatosCardexBelleza : PersonaCardex {
    QString sta;      // status name of his `bdscom`; empty without one
    QString ciu;      // city name of his `bdciud`; empty without one
    QDate fechaAlta;  // null without an `academia` row or a date
    // Enrolled in another programme than beauty (his career and beauty
    // career both outside 30..35) and without any beauty grade: the cardex
    // would list nothing of his. `carrera` names his career.
    bool deOtraCarrera = false;
    QString carrera;
};
// The student of a credential (trimmed, in capitals), one round trip;
// nullopt when no `alumnos` row has it.
std::optional<DatosCardexBelleza> LeerCardexBelleza(db::Connection& c, const QString& credencial);

// The school week that holds `fecha` in the calendar of its year
// ("calendario" and the year): 0 without a date or when no week of that
// calendar holds it; `faltante` is that year when its calendar does not exist.
struct SemanaInscripcion {
    int si = 0;
    std::optional<int> faltante;
};
SemanaInscripcion SemanaDeInscripcion(db::Connection& c, const QDate& fecha);

inline const QString kReporteCardexBelleza = QStringLiteral("cardexcalificabelleza_QTA.rpt");
inline const QString kTituloCardexBelleza = QStringLiteral("CARDEX DE CALIFICACIONES");
inline const QString kCredencialInexistente = QStringLiteral("no existe clave en la bd, verifícalo");
// What the operator is told, instead of an empty cardex, about a student of
// another programme (his credential and career).
QString AvisoOtraCarrera(const QString& credencial, const QString& carrera);

// Opens the report with the twelve parameters (the operator's name and
// campus from the session) and shows it modally over `propietario`, its
// export switched off. Throws report::ReportError before the viewer opens.
void LanzarCardexBelleza(QWidget* propietario, const DatosCardexBelleza& d, int si);

}  // namespace kelba::cardex
