#include "grades/ventana_belleza.h"

#include "cashier/plantel_alumno.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"

#include <QLineEdit>

namespace kelba::grades {

std::optional<AlumnoBelleza> PedirAlumnoBelleza(const QString& credencial) {
    const QString cred = credencial.trimmed();
    if (!ValidarPlantelAlumno(cred, sesion().intPlantel)) return std::nullopt;
    std::optional<AlumnoBelleza> a;
    if (!Proteger([&] {
            ConexionDeTrabajo conexion;
            a = BuscarAlumnoBelleza(cnConexion, cred);
        }))
        return std::nullopt;
    if (!a) ui::MsgBox(kNoAsignadoBelleza, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
    return a;
}

void BuscarCredencial(QWidget* ventana, QLineEdit* caja) {
    students::MostrarBusquedaAlumnos(ventana);
    const QString elegida = sesion().strCredencialBuscada;
    if (!elegida.isEmpty() && caja->isEnabled()) caja->setText(elegida);
    caja->setFocus();
}

ListasBelleza LlenarListasBelleza(QComboBox* modulos, QComboBox* horarios, QComboBox* profesores,
                                  QComboBox* carreras) {
    ListasBelleza l;
    Proteger([&] {
        ConexionDeTrabajo conexion;
        l = LeerListasBelleza(cnConexion, sesion().intPlantel);
    });
    LlenarListaGrupo(modulos, l.modulos);
    LlenarListaGrupo(horarios, l.horarios);
    LlenarListaGrupo(profesores, l.profesores);
    if (carreras) LlenarListaGrupo(carreras, l.carreras);
    return l;
}

}  // namespace kelba::grades
