#pragma once
// The other-income cashier's look-up without its window: the student of a
// credential, his other-income history and the campus's receipt lines in one
// flight, the campus rule, and what the charge then rests on (the student
// found, the shift of the look-up, the receipt lines read with it), so that
// the window's entry point asks it and shows the answer.
#include "cashier/recibo35.h"
#include "platform/db/db.h"
#include "studio/otros_ingresos.h"

#include <QString>
#include <QTime>
#include <optional>

namespace kelba::studio {

class CobroOtrosIngresos {
public:
    enum class Consulta { Encontrado, NoExiste, PlantelAjeno };

    // Looks the credential up at the cashier of `plantel` (free: `libre`) at
    // `hora`: found, not found, or of another campus while this one is not
    // free. The receipt lines of `plantel` come in the same flight whatever
    // the answer; any answer but Encontrado leaves no student.
    Consulta consultar(db::Connection& c, const QString& credencial, int plantel, bool libre, const QTime& hora);
    // The student of a reloaded folio, shown without the campus rule (nothing
    // is charged from a reloaded folio).
    void tomarAlumno(const AlumnoOtrosIngresos& a) { alumno_ = a; }
    void olvidarAlumno();

    const std::optional<AlumnoOtrosIngresos>& alumno() const { return alumno_; }
    // The credential of the student found, as stored; empty without one.
    QString credencial() const { return alumno_ ? alumno_->bdcred : QString(); }
    // What the last look-up read besides the student.
    const db::Recordset& historial() const { return historial_; }
    // The campus a refused look-up named.
    int plantelRechazado() const { return plantelRechazado_; }

    // The shift of the charge: that of the look-up's time, or of the time a
    // named person's charge is taken at.
    int turno() const { return turno_; }
    void elegirTurno(const QTime& hora);

    // The receipt lines of `plantel`: those the look-up read when they are
    // that campus's, else read now.
    std::optional<LineasRazon> razon(db::Connection& c, int plantel) const;

private:
    std::optional<AlumnoOtrosIngresos> alumno_;
    db::Recordset historial_;
    int turno_ = 0;
    int plantelRechazado_ = 0;
    bool razonLeida_ = false;
    int razonPlantel_ = 0;
    std::optional<LineasRazon> razon_;
};

}  // namespace kelba::studio
