/*
 * Looks up the student whose credential is typed in a box. The text is trimmed and uppercased
 * first, so " 123456a " is sought as "123456A". The campus rule can refuse it before any query. A
 * connection is opened only around the one query. The student's name is built from the row that
 * comes back.
 */
#include "lifecycle/ventana_consulta_alumno.h"

#include "cashier/plantel_alumno.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"

#include <QLineEdit>

namespace kelba::lifecycle {

std::optional<AlumnoConsultado> ConsultarAlumno(QLineEdit* caja, const QString& columnasAcademia) {
    const QString cred = caja->text().trimmed().toUpper();
    // A credential the campus rule refuses never opens a connection or sends a query.
    if (!ValidarPlantelAlumno(cred, sesion().intPlantel)) return std::nullopt;
    AbrirConexion();
    db::Recordset r;
    try {
        // The credential fills both parameters of the statement. On a throw, the connection is
        // closed before the error passes on, so no failure leaves it open.
        r = cnConexion.query(SentenciaConsultaAlumno(columnasAcademia), {cred, cred});
    } catch (...) {
        CerrarConexion();
        throw;
    }
    CerrarConexion();
    if (r.empty()) {
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Atención"));
        caja->clear();
        caja->setFocus();
        return std::nullopt;
    }
    AlumnoConsultado a;
    a.credencial = cred;
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
    a.fila = r;
    return a;
}

}  // namespace kelba::lifecycle
