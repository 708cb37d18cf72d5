#pragma once
// The certificate of studies ("rptconest.rpt") of the student on display:
// its five parameters, the day and year written in words from the session's
// working date.
#include <QDate>
#include <QString>

class QWidget;

namespace kelba::students {

inline const QString kReporteConstancia = QStringLiteral("rptconest.rpt");
inline const QString kTituloConstancia = QStringLiteral("REPORTE DE CONSTANCIA DE ESTUDIOS");

struct ParametrosConstancia {
    QString cred;   // the credential box, untrimmed
    QString dia;    // day of the month in words, lower case
    QString mes;    // month name, lower case
    QString anyo;   // year in words, lower case
    qint16 plan = 0;
};

// The parameters for the credential on `fecha` (the working date) at `plantel`.
ParametrosConstancia ParametrosDeConstancia(const QString& credencial, const QDate& fecha, int plantel);

// Launches the certificate in the report viewer. Refusals of the report
// engine throw report::ReportError before the viewer opens.
void LanzarConstancia(QWidget* ventana, const ParametrosConstancia& p);

}  // namespace kelba::students
