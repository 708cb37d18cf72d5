// The record's "Datos Personales" and the credential box above the tabs:
// the look-ups by credential and by names, the duplicate check of a new
// student's names, and the keys and focus events of the personal tab that do
// more than the Enter chain (ficha_controlador.cpp runs the others).
#include "students/ficha_controlador.h"

#include "cashier/plantel_alumno.h"
#include "core/limites.h"
#include "core/teclas.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/clave.h"
#include "students/curp.h"

namespace kelba::students {

namespace {
// Title shared by the names check and the duplicate-name warnings below.
const QString kTituloVerificacion = QStringLiteral("Verificación de Alumnos");
const QString kYaExisteAlumno = QStringLiteral("Ya existe este alumno");
}  // namespace

// ---------------------------------------------------------------- lookups

void FichaControlador::mostrarFicha(const FichaAlumno& f) {
    // Copies a loaded student into the screen state p. Nothing reaches the controls here; the
    // window shows p when its own handler finishes.
    p.txticlave = f.bdcred;
    p.txtinombre = f.bdnomb;
    p.txtipaterno = f.bdapat;
    p.txtimaterno = f.bdamat;
    // Two separate tests: a stored sex other than "M" or "H" leaves both options unchecked.
    p.optisexm = f.bdsexo == QLatin1String("M");
    p.optisexh = f.bdsexo == QLatin1String("H");
    // An invalid stored date leaves the picker's current date in place instead of blanking it. The
    // same applies to the two academic dates.
    if (f.bdfnac.isValid()) p.fechanacimiento = f.bdfnac;
    p.cbiestado = f.estadoNacimiento;
    p.txticurp = f.bdcurp;
    p.txtidomicilio = f.bddomi;
    p.txticp = f.bdcpos;
    p.cbiedo = f.estadoDomicilio;
    p.txtciud = f.bdciudtxt;
    p.cbiestudio = f.estudios;
    p.txtiTelefono = f.bdtele;
    p.txtitelefonoC = f.bdtelC;
    p.Email = f.email;
    p.Redsocial = f.redsocial;
    p.txtitutor = f.bdtuto;

    p.cbicarrera = f.carrera;
    // Pairs each of the four programs on file with its four screen fields (module, schedule,
    // teacher, status), so the loop copies all of them alike.
    const struct {
        const GrupoPrograma& g;
        QString *modulo, *horario, *profesor, *estatus;
    } grupos[] = {{f.computacion, &p.cbimodulo, &p.cbihorario, &p.cbiprofesor, &p.txtistatus},
                  {f.ingles, &p.cbinivelingles, &p.cbihorarioi, &p.cbiprofesori, &p.txtistatusi},
                  {f.belleza, &p.cbimoduloB, &p.cbihorarioB, &p.cbiprofesorB, &p.txtistatusB},
                  {f.cuarto, &p.cbimoduloChef, &p.cbihorarioChef, &p.cbiprofesorChef, &p.txtistatusChef}};
    for (const auto& g : grupos) {
        *g.modulo = g.g.textoModulo;
        *g.horario = g.g.textoHorario;
        *g.profesor = g.g.textoProfesor;
        *g.estatus = g.g.textoEstatus;
    }
    p.cbirp = f.bdases;
    p.cbirp2 = f.bdgere;
    p.cbirp3 = f.coordinador;
    if (f.bdfalt.isValid()) p.fechalta = f.bdfalt;
    if (f.bdfins.isValid()) p.fechinscripcion = f.bdfins;
    // Fees are written only when the student has them. Otherwise the boxes keep whatever they
    // held.
    if (f.tieneAcademia) p.txticoleg = textoPesos(f.bdcole);
    if (f.bdInscrip) p.txtInscripcion = textoPesos(*f.bdInscrip);
    if (f.bdRegistro) p.txtRegistro = textoPesos(*f.bdRegistro);
    // The dates on file are shown: the covers step aside.
    p.cbifechanacimiento = p.cbifechalta = p.cbifechinscripcion = false;

    // A student with no fiscal data gets a default-constructed DatosFiscales, so the RFC fields
    // are overwritten rather than keeping the previous student's.
    const DatosFiscales rfc = f.rfc.value_or(DatosFiscales{});
    p.txtinombrerfc = rfc.bdnomb;
    p.txtidomiciliorfc = rfc.bddomi;
    p.txticiudadrfc = rfc.bdciud;
    p.txtirfc = rfc.bdrfc;
}

void FichaControlador::buskarclave() {
    std::optional<FichaAlumno> f;
    std::optional<QString> rechazo;
    try {
        // The working connection lives only in this try block, for the duration of the load.
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorCredencial(cnConexion, p.txticlave);
    } catch (const ValorRechazado& e) {
        rechazo = e.texto();
    }
    if (!f) {
        // A rejected value shows its own text with an exclamation icon. A plain miss shows
        // kNoExisteClave with an information icon.
        aviso(rechazo.value_or(kNoExisteClave), ui::Buttons::Ok, rechazo ? ui::Icon::Exclamation : ui::Icon::Information,
              kTituloBusquedaClave);
        tras(EventoFicha::ClaveNoEncontrada);
        // After a miss the record is emptied, and the credential box is enabled, painted white and
        // focused so another credential can be typed.
        limpiar();
        encender(QStringLiteral("txticlave"), true);
        pintarBlanco(QStringLiteral("txticlave"));
        enfocarControl(QStringLiteral("txticlave"), Enfoque::Solo);
        return;
    }
    tras(EventoFicha::ClaveEncontrada);
    // A found student opens the academic and RFC tabs before the record is shown.
    p.pestanaHabilitada[1] = true;
    p.pestanaHabilitada[2] = true;
    mostrarFicha(*f);
}

void FichaControlador::buskarnombre() {
    std::optional<FichaAlumno> f;
    std::optional<QString> rechazo;
    try {
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorNombre(cnConexion, p.txtinombre, p.txtipaterno, p.txtimaterno);
    } catch (const ValorRechazado& e) {
        rechazo = e.texto();
    }
    if (!f) {
        // Nothing of a student shown before may stay for a later tool to act on.
        limpiarFicha(false);
        // The credential goes too, since it belonged to the student no longer shown.
        p.txticlave.clear();
        tras(EventoFicha::NombreNoEncontrado);
        aviso(rechazo.value_or(kNoExisteNombre), ui::Buttons::Ok, rechazo ? ui::Icon::Exclamation : ui::Icon::Information,
              kTituloBusquedaNombre);
        // Back to the first name, so the three names can be corrected.
        irA(QStringLiteral("txtinombre"));
        return;
    }
    tras(EventoFicha::NombreEncontrado);
    p.pestanaHabilitada[1] = true;
    p.pestanaHabilitada[2] = true;
    mostrarFicha(*f);
}

// Returns true when RevisarNombresTecleados accepts the three names. On rejection it shows the
// rejection's text and sends the user back to the first name.
bool FichaControlador::nombresQueSePuedenBuscar() {
    try {
        RevisarNombresTecleados(p.txtinombre, p.txtipaterno, p.txtimaterno);
        return true;
    } catch (const ValorRechazado& e) {
        aviso(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kTituloVerificacion);
        irA(QStringLiteral("txtinombre"));
        return false;
    }
}

void FichaControlador::nombre() {
    if (!nombresQueSePuedenBuscar()) return;
    db::Recordset r;
    {
        AbrirConexion();
        // The batch holds one query, and value(0) takes its rows: any row means a student with the
        // same three names exists.
        r = cnConexion.batch({ConsultaNombreDuplicado(cnConexion, p.txtinombre, p.txtipaterno, p.txtimaterno)})
                .value(0)
                .rows;
    }
    if (r.empty()) {
        // No duplicate: both sex options are enabled, so the chain can go on to the sex.
        encender(QStringLiteral("optisexm"), true);
        encender(QStringLiteral("optisexh"), true);
        return;
    }
    aviso(kYaExisteAlumno, ui::Buttons::Ok, ui::Icon::Information, kTituloVerificacion);
    irA(QStringLiteral("txtinombre"));
}

// Returns true when there is no duplicate, or when the user chooses to save anyway. The question
// defaults to its second button, so Enter alone does not save a duplicate.
bool FichaControlador::nombreNuevoSeGuarda() {
    if (!nombresQueSePuedenBuscar()) return false;
    AbrirConexion();
    const db::Recordset r =
        cnConexion.batch({ConsultaNombreDuplicado(cnConexion, p.txtinombre, p.txtipaterno, p.txtimaterno)}).value(0).rows;
    if (r.empty()) return true;
    if (aviso(kYaExisteAlumno + QStringLiteral("\n¿Guardarlo de todos modos como un alumno nuevo con el mismo nombre?"),
              ui::Buttons::YesNo, ui::Icon::Question, kTituloVerificacion, ui::DefaultButton::Second) == ui::Answer::Yes)
        return true;
    irA(QStringLiteral("txtinombre"));
    return false;
}

void FichaControlador::nombre1() {
    // Runs the same duplicate query as nombre. Once the names pass, both sex options are enabled
    // whatever the query returns.
    if (!nombresQueSePuedenBuscar()) return;
    AbrirConexion();
    cnConexion.batch({ConsultaNombreDuplicado(cnConexion, p.txtinombre, p.txtipaterno, p.txtimaterno)});
    encender(QStringLiteral("optisexm"), true);
    encender(QStringLiteral("optisexh"), true);
}

// ---------------------------------------------------------------- the personal tab's keys

void FichaControlador::txticlave_KeyPress(int& KeyAscii) {
    // AccionDeClave decides from the key and the credential text: pass the key on, start a search
    // by names, or look the credential up.
    switch (AccionDeClave(KeyAscii, p.txticlave)) {
    case AccionClave::Nada: return;
    case AccionClave::BuscarPorNombres:
        limpiar();
        p.txtinombre.clear();
        // The first-name box is usable only on an enabled panel.
        activapanel();
        irA(QStringLiteral("txtinombre"));
        tras(EventoFicha::ClaveTabulada);
        // The key code is set to 0 here, and the search by names goes on from the first-name box.
        KeyAscii = 0;
        return;
    case AccionClave::BuscarClave: break;
    }
    // The student shown before goes first: no tool may print or change him
    // under a credential the rule refused.
    const auto olvidar = [this] {
        limpiar();
        p.txticlave.clear();
        tras(EventoFicha::PlantelRechazado);
        refrescarCara();
    };
    // On refusal the credential box stays enabled and alone in focus. Only an accepted credential
    // is looked up, shown and opened for changes.
    if (!ValidarPlantelAlumno(p.txticlave.trimmed(), sesion().intPlantel, olvidar)) {
        encender(QStringLiteral("txticlave"), true);
        enfocarControl(QStringLiteral("txticlave"), Enfoque::Solo);
        return;
    }
    buskarclave();
    mostrarAlumno();
    modificar();
}

void FichaControlador::txtimaterno_KeyPress(int& KeyAscii) {
    // FiltroNombre may change or zero the key before the Enter test.
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    p.txtimaterno = p.txtimaterno.trimmed();
    encender(QStringLiteral("optisexm"), true);
    encender(QStringLiteral("optisexh"), true);
    // The chain goes on with the trimmed surname.
    seguirCadena(QStringLiteral("txtimaterno"), p.txtimaterno);
}

void FichaControlador::optisexm_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    encender(QStringLiteral("optisexm"), true);
    // Choosing a sex uncovers the birth-date picker.
    p.cbifechanacimiento = false;
    seguirCadena(QStringLiteral("optisexm"), QString());
}

void FichaControlador::optisexh_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    encender(QStringLiteral("optisexh"), true);
    p.cbifechanacimiento = false;
    seguirCadena(QStringLiteral("optisexh"), QString());
}

void FichaControlador::cbiedo_KeyPress(int& KeyAscii) {
    // Enter on an empty state list does nothing. A state chosen clears the city, which belonged to
    // the previous state.
    if (KeyAscii != 13 || p.cbiedo.isEmpty()) return;
    p.txtciud.clear();
    seguirCadena(QStringLiteral("cbiedo"), p.cbiedo);
}

void FichaControlador::txtitutor_KeyPress(int& KeyAscii) {
    // Every key of the tutor box is turned to capitals before Enter is checked.
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii != 13) return;
    // The academic tab opens: choosing it focuses its first list.
    encender(QStringLiteral("cbimodulo"), true);
    pintarBlanco(QStringLiteral("cbimodulo"));
    p.pestanaHabilitada[1] = true;
    // Tab 1 is enabled and selected; selecting it focuses its first list.
    elegirPestana(1, true);
}

// ---------------------------------------------------------------- its focus

void FichaControlador::txtimaterno_LostFocus() {
    // AccionAlSalirMaterno chooses from the window mode and the surname what leaving the box does.
    switch (AccionAlSalirMaterno(intModo, p.txtimaterno)) {
    case AlSalirMaterno::Nada: return;
    case AlSalirMaterno::ComprobarDuplicado:
        nombre();
        p.txtimaterno = p.txtimaterno.trimmed();
        // With neither option checked, Mujer is checked and the focus stays where it went. With
        // one checked, the focus goes to that one.
        if (!p.optisexm && !p.optisexh) p.optisexm = true;
        else enfocarControl(p.optisexm ? QStringLiteral("optisexm") : QStringLiteral("optisexh"), Enfoque::Solo);
        return;
    case AlSalirMaterno::OfrecerSexo:
        nombre1();
        p.txtimaterno = p.txtimaterno.trimmed();
        if (!p.optisexm && !p.optisexh) p.optisexm = true;
        return;
    case AlSalirMaterno::BuscarPorNombres:
        buskarnombre();
        mostrarAlumno();
        // A name search shows its result straight away, as a credential search does.
        return;
    }
}

void FichaControlador::fechanacimiento_LostFocus() {
    // The birth date is checked against the session's current date. A refused date keeps the
    // picker enabled and alone in focus; an accepted one enables the birth-state list.
    if (!FechaNacimientoValida(p.fechanacimiento, sesion().datFechaActual)) {
        aviso(kCambiaLaFecha);
        encender(QStringLiteral("fechanacimiento"), true);
        enfocarControl(QStringLiteral("fechanacimiento"), Enfoque::Solo);
    } else {
        encender(QStringLiteral("cbiestado"), true);
    }
    AbrirConexion();
}

void FichaControlador::cbiestado_LostFocus() {
    // The CURP is generated from the three names, the birth date, the sex (optisexm true means
    // woman, false means man) and the state's code. CurpTrasRaiz combines it with the box's
    // current text, and the result replaces the box.
    p.txticurp = CurpTrasRaiz(p.txticurp, GenerarCurp(DatosCurpDeFicha(p.txtinombre, p.txtipaterno, p.txtimaterno,
                                                                     p.fechanacimiento, p.optisexm,
                                                                     CodigoEstadoCurp(p.cbiestado))));
}

void FichaControlador::txtidomicilio_LostFocus() { p.txtidomicilio = p.txtidomicilio.trimmed(); }

// Leaving the state list clears the city, as Enter on it does.
void FichaControlador::cbiedo_LostFocus() { p.txtciud.clear(); }

}  // namespace kelba::students
