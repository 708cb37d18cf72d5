/*
 * Holds the steps the beauty windows share: looking up a student by credential, filling the
 * credential box from the search dialog, building a window's student rows, filling its drop-downs
 * and printing a report card. Database reads run inside Proteger on a ConexionDeTrabajo opened for
 * that call. When Proteger reports failure, the step gives back nothing.
 */
#include "grades/ventana_belleza.h"

#include "cashier/plantel_alumno.h"
#include "grades/frmimpcali.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"

#include "widgets/controles.h"
#include "widgets/credencial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelba::grades {

std::optional<AlumnoBelleza> PedirAlumnoBelleza(const QString& credencial) {
    // The credential is trimmed before both the campus check and the lookup, so stray spaces typed
    // in the box do not make it miss.
    const QString cred = credencial.trimmed();
    // The campus rule goes first; when it refuses, no connection is opened and no second message
    // is shown.
    if (!ValidarPlantelAlumno(cred, sesion().intPlantel)) return std::nullopt;
    std::optional<AlumnoBelleza> a;
    // When Proteger reports failure, this returns nullopt at once, without the not-assigned
    // message.
    if (!Proteger([&] {
            ConexionDeTrabajo conexion;
            a = BuscarAlumnoBelleza(cnConexion, cred);
        }))
        return std::nullopt;
    // Reached only after the lookup ran, so an empty result here means the credential has no
    // beauty student.
    if (!a) ui::MsgBox(kNoAsignadoBelleza, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
    return a;
}

void BuscarCredencial(QWidget* ventana, QLineEdit* caja) {
    const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(ventana);
    // A disabled box keeps its text even when a credential was chosen; the focus moves to the box
    // either way.
    if (elegida && caja->isEnabled()) caja->setText(*elegida);
    caja->setFocus();
}

FilasAlumnoBelleza CrearFilasAlumnoBelleza(QWidget* ventana) {
    QFont negrita = ventana->font();
    negrita.setBold(true);
    // Each data label takes the window's own font made bold, then blue text, so it matches the
    // window's font size.
    const auto dato = [&](const char* nombre) {
        auto* l = control<QLabel>(ventana, nombre);
        l->setFont(negrita);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        return l;
    };
    FilasAlumnoBelleza f;
    f.txtNumCred = control<QLineEdit>(ventana, "txtNumCred");
    MascaraCredencial(f.txtNumCred);
    f.cmdBuscar = control<QPushButton>(ventana, "cmdBuscar", QStringLiteral("?"));
    f.lblnomb = dato("lblnomb");
    f.lblnomb->setMinimumWidth(420);
    f.lblcarr = dato("lblcarr");

    // The grid is returned without being placed; the caller puts it into the window's layout.
    f.rejilla = new QGridLayout;
    f.rejilla->addWidget(new QLabel(QStringLiteral("Núm. de credencial :"), ventana), 0, 0);
    auto* cred = new QHBoxLayout;
    cred->addWidget(f.txtNumCred);
    cred->addWidget(f.cmdBuscar);
    cred->addStretch();
    f.rejilla->addLayout(cred, 0, 1);
    f.rejilla->addWidget(new QLabel(QStringLiteral("Nombre del alumno :"), ventana), 1, 0);
    f.rejilla->addWidget(f.lblnomb, 1, 1);
    f.rejilla->addWidget(new QLabel(QStringLiteral("Carrera :"), ventana), 2, 0);
    f.rejilla->addWidget(f.lblcarr, 2, 1);
    f.rejilla->setColumnStretch(1, 1);
    return f;
}

ListasBelleza LlenarListasBelleza(QComboBox* modulos, QComboBox* horarios, QComboBox* profesores,
                                  QComboBox* carreras) {
    ListasBelleza l;
    // On failure l stays default-built, so the drop-downs are cleared and left empty rather than
    // keeping old entries.
    Proteger([&] {
        ConexionDeTrabajo conexion;
        l = LeerListasBelleza(cnConexion, sesion().intPlantel);
    });
    LlenarListaGrupo(modulos, l.modulos);
    LlenarListaGrupo(horarios, l.horarios);
    LlenarListaGrupo(profesores, l.profesores);
    // The career list is optional; windows without one pass nullptr and it is skipped.
    if (carreras) LlenarListaGrupo(carreras, l.carreras);
    return l;
}

bool ImprimirBoletaBelleza(const BoletaBelleza& a, VarianteBoleta variante, const QDate& fecha) {
    // Only the capture variant warns about the printer first; any other variant is printed as the
    // reprint.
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
    // An exception from ImprimirBoleta is reported and returns false; the success message appears
    // only when printing returned normally.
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
