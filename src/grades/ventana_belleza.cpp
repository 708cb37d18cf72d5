#include "grades/ventana_belleza.h"

#include "cashier/plantel_alumno.h"
#include "grades/frmimpcali.h"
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

bool ImprimirBoletaBelleza(const BoletaBelleza& a, VarianteBoleta variante, const QDate& fecha) {
    const bool captura = variante == VarianteBoleta::BellezaCaptura;
    if (captura) ui::MsgBox(kPrepareImpresora, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Prepare Impresora"));
    BoletaImpresa b;
    b.variante = captura ? VarianteBoleta::BellezaCaptura : VarianteBoleta::Belleza;
    b.credencial = a.credencial;
    b.alumno = a.alumno;
    b.carrera = a.carrera;
    b.horario = a.horario;
    b.fecha = fecha;
    b.textoClave = a.clave;
    b.nombreModulo = a.materia;
    b.textoCalificacion = a.calificacion;
    b.clase = a.clase;
    b.firmaProfesor = a.profesor;
    b.firmaDirector = a.director;
    try {
        ImprimirBoleta(b);
    } catch (const std::exception& e) {
        AvisarBoletaNoImpresa(e);
        return false;
    }
    if (captura)
        ui::MsgBox(kSeImprimioCalificacion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
    else
        ui::MsgBox(kSeMandoImpresion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("AVISO"));
    return true;
}

}  // namespace kelba::grades
