#pragma once
// The save of a new student with his first payment. The student's rows and
// the first payment are written in one transaction, or nothing is: the
// operator goes through the first-payment dialog first, while the campus
// lock is held (so the credential the dialog shows is the one recorded), and
// the accepted payment is then written with the student in one short
// transaction. The receipts are drawn inside it and sent after the commit.
#include "students/alta_alumno.h"
#include "students/ficha_alumno.h"
#include "tuition/primer_pago.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::tuition {

// The school week (the month for a monthly career, type 2) of the start of
// classes, from that year's calendar; the first row by start date holding it.
db::Statement SentenciaSemanaInicio(db::Connection& c, const QDate& fechalta, qint64 tipoCarrera);

// The amounts a new student enters, rounded to whole pesos (halves to even);
// nullopt (with the reason) when a box does not hold an amount.
struct ImportesAlta {
    Money colegiatura, inscripcion, registro;
};
std::optional<ImportesAlta> ImportesDeAlta(const students::DatosAlumnoNuevo& d, QString* motivo);

// Everything the write needs besides the payment.
struct AlumnoNuevo {
    students::DatosAlumnoNuevo datos;
    students::IdsCatalogoAlumno ids;
    ImportesAlta importes;
    int plantel = 0;       // intPlantel
    QDate hoy;             // datFechaActual (bdfsis)
};

// The credential recorded and the folios the payment took.
struct AltaGrabada {
    QString credencial;
    FoliosPrimerPago folios;
};

// Writes the new student and, when given, his first payment, in one
// transaction on `c` (the caller holds the campus lock): `candado` first (the
// campus lock's release: its row is written before the folio counter, the
// order of every save, and others see it free with the commit; a rollback
// keeps it held), the next credential of the start date's prefix, the
// payment's folios, then the `alumnos`, `academia` and `PrimerPago` rows
// (paid when nothing remains owed) and the payment's rows with the commit.
// `dibujar` runs with the credential and the folios before the commit; a
// deadlock or serialization failure runs the transaction once more
// (db::retryOnceOnConflict), and `dibujar` again with that run's folios: it
// draws afresh. Any failure leaves nothing written and throws; a text or
// amount its column cannot hold is refused first (ValorRechazado, naming the
// field).
AltaGrabada GrabarAlumnoNuevo(db::Connection& c, const AlumnoNuevo& a, std::optional<MovimientoPrimerPago> pago,
                              const std::function<void(const QString&, const FoliosPrimerPago&)>& dibujar = {},
                              const QList<db::Statement>& candado = {});

// The credential after the highest one of the prefix (the rows of
// ConsultaUltimaCredencial).
QString CredencialSiguiente(const QString& prefijo, const db::Recordset& masAlta);

inline const QString kVerificaImpresora = QStringLiteral("Verifica tu Impresora para imprimir el Recibo y guardar al alumno");
inline const QString kAlumnoNoGuardado = QStringLiteral("No se guardó el alumno ni su pago: no se grabó ningún registro.");

}  // namespace kelba::tuition
