#pragma once
// The student ID card: a report of the reportes folder ("credencial.rpt",
// or "rptBezaCreden.rpt" for the beauty card) with the credential and the
// card's validity dates, asked for in the date-range dialog
// (PedirVigenciaCredencial, ventana_credencial.h). The record
// window picks the file by the type of the student's career; the card window
// frmDatosAlumno by the menu item that opened it. The beauty card prints the
// module, schedule and instructor of the student's own programme
// (students/programa_alumno.h), the fourth programme's for its students.
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace kelba::students {

inline const QString kReporteCredencial = QStringLiteral("credencial.rpt");
inline const QString kReporteCredencialBelleza = QStringLiteral("rptBezaCreden.rpt");
inline const QString kTituloCredencialFicha = QStringLiteral("EMISION DE CREDENCIAL");
inline const QString kTituloCredencialAlumnos = QStringLiteral("EMISION DE CREDENCIAL DE ALUMNOS");

// The card file of a career type (`carreras`.`bdtipo`): 0 the regular card,
// any other type (1 beauty, 2 the fourth programme) the beauty card.
QString ArchivoCredencial(int tipoCarrera);

// The stored credential of a student, looked up trimmed and in capitals;
// nullopt when `alumnos` has no such student. The card is printed only for
// a student that exists.
std::optional<QString> CredencialRegistrada(db::Connection& c, const QString& credencial);

struct VigenciaCredencial {
    QDate inicio;  // "FechaIni"
    QDate fin;     // "FechaFin"
};

// Launches the card in the report viewer with its three parameters.
void LanzarCredencial(QWidget* ventana, const QString& archivo, const QString& credencial,
                      const VigenciaCredencial& vigencia, const QString& titulo);

}  // namespace kelba::students
