#pragma once
// Shared fixture of the other-income tests: a session of campus 1, campus
// rows, and students with their enrolment and tuition rows.
#include "platform/db/db.h"
#include "session/sesion.h"
#include "studio/otros_ingresos.h"
#include "support/operador_fixture.h"

#include <QDate>
#include <QTime>

namespace kelba::test {

class OtrosIngresosBase : public OperadorBase {
protected:
    void SetUp() override;

    // A student with his enrolment, status "ALTA" (2) and, when `semana` > 0,
    // one tuition row of that week and year.
    void alumno(const QString& cred, const QString& nombre, const QString& apat, const QString& amat, int plantel,
                qint64 coleCentavos = 50000, int semana = 0, int anio = 0, const QDate& fcob = {});
    // One row as the studio sale writes it (its own folio series, Tipo set).
    void lineaEstudio(int plantel, qint64 folio, const QString& concepto, qint64 importeCentavos);
    // One SEP justification row (folio 0, TipoMovimiento 2).
    void justificacion(int plantel, const QString& cred, const QString& concepto);
    // The last FolioOtrosIngresos issued to a campus (0 when none).
    qint64 ultimoFolio(int plantel);
    // A row to record for a campus (the session's date, time and workstation).
    studio::MovimientoOtroIngreso movimiento(int plantel, const QString& cred, qint64 centavos,
                                             const QString& concepto = {}, bool deposito = false);
    void campus(int plantel, const QString& ciudad, bool activo = true, bool libre = false);
    // The movement saved as its windows save it (through the one call), on
    // the test's connection or another workstation's: its result, or what it threw.
    studio::OtroIngresoGrabado grabar(const studio::MovimientoOtroIngreso& m);
    static studio::OtroIngresoGrabado grabar(db::Connection& c, const studio::MovimientoOtroIngreso& m);

    static inline const QDate kHoy{2025, 3, 10};
    static inline const QTime kHora{16, 20, 5};
};

}  // namespace kelba::test
