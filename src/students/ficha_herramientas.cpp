// The record's toolbar and modes: the window's loading and unloading, the
// tools (herratas_ButtonClick) and what they run, the modes they put the
// record in, the pick lists, the saves and the printouts.
#include "students/ficha_controlador.h"

#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/constancia.h"
#include "students/credencial_alumno.h"

namespace kelba::students {

namespace {
const QString kTituloAviso = QStringLiteral("Aviso");
}  // namespace

// ---------------------------------------------------------------- the window

void FichaControlador::Form_Load() {
    herraedo(false);
    tras(EventoFicha::Carga);
    limpiar();
    const QDate hoy = sesion().datFechaActual;
    p.fechanacimiento = p.fechalta = p.fechinscripcion = hoy;
    p.tituloCuarto = sesion().strCarreraVar;
    desactivapanel();
    intModo = 0;
}

void FichaControlador::Form_Unload() {
    if (descargada_) return;
    descargada_ = true;
    // The save frees the campus lock it takes; a lock that it could not free
    // is freed again here, and so is this workstation's hold that no
    // operation keeps any more (a program that ended while it held it),
    // never another operation's.
    try {
        if (candadoPendiente_) {
            LiberarCandado();
            candadoPendiente_ = false;
        } else {
            LiberarCandadoSobrante();
        }
    } catch (const std::exception&) {
        // A campus without a lock table has nothing to free.
    }
}

void FichaControlador::herraedo(bool habilitado) {
    for (Herramienta h : {Herramienta::Nuevo, Herramienta::Guardar, Herramienta::Modificar, Herramienta::Actualizar,
                          Herramienta::Constancia, Herramienta::Imprimir, Herramienta::Restablecer, Herramienta::Buscar})
        habilitar(h, habilitado);
}

void FichaControlador::activapanel() { p.panelHabilitado = true; }
void FichaControlador::desactivapanel() { p.panelHabilitado = false; }

void FichaControlador::limpiar() { limpiarFicha(true); }

void FichaControlador::limpiarFicha(bool conNombres) {
    p.lblAlumno.clear();
    if (conNombres)
        for (QString* t : {&p.txtinombre, &p.txtipaterno, &p.txtimaterno}) t->clear();
    p.optisexm = p.optisexh = false;
    for (QString* t : {&p.txticoleg, &p.txtInscripcion, &p.txtidomicilio, &p.Email, &p.Redsocial, &p.txticp,
                       &p.txtiTelefono, &p.txtitelefonoC, &p.txtciud, &p.txticurp, &p.txtitutor, &p.txtistatus,
                       &p.txtistatusi, &p.txtistatusB, &p.txtistatusChef, &p.cbirp, &p.cbirp2, &p.cbirp3,
                       &p.txtinombrerfc, &p.txtidomiciliorfc, &p.txticiudadrfc, &p.txtirfc})
        t->clear();
    p.chkTipoEsc = false;
    for (QString* t : {&p.cbiestado, &p.cbiestudio, &p.cbiedo, &p.cbimodulo, &p.cbihorario, &p.cbiprofesor,
                       &p.cbinivelingles, &p.cbihorarioi, &p.cbiprofesori, &p.cbimoduloB, &p.cbihorarioB,
                       &p.cbiprofesorB, &p.cbimoduloChef, &p.cbihorarioChef, &p.cbiprofesorChef, &p.cbicarrera})
        t->clear();
    p.cbifechanacimiento = p.cbifechalta = p.cbifechinscripcion = true;
}

void FichaControlador::restablecer() {
    p.pestanaHabilitada[0] = true;
    p.tituloPersonal = QStringLiteral("Datos Personales");
    limpiar();
    p.pestanaHabilitada[1] = false;
    p.pestanaHabilitada[2] = false;
    p.txticlave.clear();
    p.lblAlumnoVisible = false;
    tras(EventoFicha::Restablecer);
    elegirPestana(0, true);
}

void FichaControlador::modificar() {
    activapanel();
    encender(QStringLiteral("txticlave"), false);
    intModo = 2;
    llena();
    tras(EventoFicha::Modificar);
    p.tituloPersonal = QStringLiteral("Modificación Personal");
    elegirPestana(0, true);
    if (EmpiezaEnNombres(estacionActual())) {
        irA(QStringLiteral("txtinombre"));
    } else {
        encender(QStringLiteral("optisexm"), true);
        encender(QStringLiteral("optisexh"), true);
        enfocarControl(QStringLiteral("optisexm"), Enfoque::ConPestanas);
    }
}

// ---------------------------------------------------------------- lists

void FichaControlador::llenarListas(ModoListas modo) {
    const Sesion& s = sesion();
    ListasAlumno l;
    {
        const ConexionDeTrabajo conexion;
        l = LeerListasAlumno(cnConexion, modo, s.intPlantel, s.strCarreraVar);
    }
    // A list that shows an entry after the fill shows it; the others keep
    // what they showed.
    for (const ListaAlumno& una : l.listas) {
        QString* t = p.texto(una.control);
        if (!t || !una.mostrar) continue;
        *t = una.entradas.value(*una.mostrar);
    }
    p.listas = l.listas;
    ++p.lecturasListas;
}

void FichaControlador::llenar() {
    llenarListas(ModoListas::Nuevo);
    const Sesion& s = sesion();
    const ConexionDeTrabajo conexion;
    const ValoresNuevoAlumno v = LeerValoresNuevoAlumno(cnConexion, s.intPlantel, s.datFechaActual);
    p.txticoleg = textoPesos(v.colegiatura);
    p.txtInscripcion = textoPesos(v.inscripcion);
    p.txtRegistro = textoPesos(v.minimoPrimerPago);
    p.fechinscripcion = v.fechaInscripcion;
    p.fechalta = v.fechaAlta;
}

void FichaControlador::llena() { llenarListas(ModoListas::Modificar); }

// ---------------------------------------------------------------- toolbar

void FichaControlador::herratas_ButtonClick(const QString& clave) {
    const std::optional<Herramienta> h = HerramientaDeClave(clave);
    if (!h) return;
    Proteger([&] {
        intModo = ModoTrasHerramienta(*h, intModo);
        switch (*h) {
        case Herramienta::Nuevo:
            activapanel();
            p.txticlave.clear();
            // A new student starts from the window as it opened: what the
            // chain switched off for the one before (the module, the adviser
            // and manager the save asks for, the minimum first payment) is
            // usable again, by the mouse and the Tab key too; the chain
            // switches it off again at its own steps.
            p.apagados.clear();
            encender(QStringLiteral("txticlave"), false);
            aviso(kObligatorioResponsables, ui::Buttons::Ok, ui::Icon::Critical, kTituloAviso);
            p.tituloPersonal = QStringLiteral("Datos Personales");
            limpiar();
            tras(EventoFicha::Nuevo);
            // A failure while the record is prepared ends the command where it is.
            try {
                llenar();
            } catch (const ErrorListas& e) {
                aviso(e.texto(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Atención"));
                return;
            }
            irA(QStringLiteral("txtinombre"));
            for (QString* t : {&p.txtistatus, &p.txtistatusi, &p.txtistatusB, &p.txtistatusChef})
                *t = QStringLiteral("ALTA");
            break;
        case Herramienta::Guardar:
            // Nothing recorded: the record stays as it is, for the operator to try again.
            if (!guardar()) return;
            tras(EventoFicha::Guardado);
            desactivapanel();
            encender(QStringLiteral("txticlave"), true);
            break;
        case Herramienta::Modificar: modificar(); break;
        case Herramienta::Actualizar:
            tras(EventoFicha::Actualizar);
            elegirPestana(0, true);
            actualizar();
            activapanel();
            encender(QStringLiteral("txticlave"), false);
            break;
        case Herramienta::Imprimir:
            credencial2();
            tras(EventoFicha::Imprimir);
            break;
        case Herramienta::Buscar:
            refrescarCara();
            if (buscarAlumno)
                if (const std::optional<QString> cred = buscarAlumno()) p.txticlave = *cred;
            break;
        case Herramienta::Restablecer:
            restablecer();
            desactivapanel();
            encender(QStringLiteral("txticlave"), true);
            enfocarControl(QStringLiteral("txticlave"), Enfoque::Solo);
            break;
        case Herramienta::Constancia: constancia(); break;
        }
    });
}

CambiosAlumno FichaControlador::leerCambios() const {
    CambiosAlumno d;
    d.credencial = p.txticlave;
    d.nombre = p.txtinombre;
    d.paterno = p.txtipaterno;
    d.materno = p.txtimaterno;
    d.mujer = p.optisexm;
    d.hombre = p.optisexh;
    d.fechaNacimiento = p.fechanacimiento;
    d.estadoNacimiento = p.cbiestado;
    d.estadoDomicilio = p.cbiedo;
    d.estudios = p.cbiestudio;
    d.domicilio = p.txtidomicilio;
    d.tutor = p.txtitutor;
    d.telefono = Capturado(p.txtiTelefono);
    d.celular = p.txtitelefonoC;
    d.email = p.Email;
    d.redsocial = p.Redsocial;
    d.ciudad = p.txtciud;
    d.curp = p.txticurp;
    d.codigoPostal = Capturado(p.txticp);
    d.carrera = p.cbicarrera;
    d.moduloComputacion = p.cbimodulo;
    d.horarioComputacion = p.cbihorario;
    d.profesorComputacion = p.cbiprofesor;
    d.nivelIngles = p.cbinivelingles;
    d.horarioIngles = p.cbihorarioi;
    d.profesorIngles = p.cbiprofesori;
    d.moduloBelleza = p.cbimoduloB;
    d.horarioBelleza = p.cbihorarioB;
    d.profesorBelleza = p.cbiprofesorB;
    d.moduloCuarto = p.cbimoduloChef;
    d.horarioCuarto = p.cbihorarioChef;
    d.profesorCuarto = p.cbiprofesorChef;
    d.colegiatura = PesosDeCaja(p.txticoleg);
    d.inscripcion = PesosDeCaja(p.txtInscripcion);
    d.asesor = p.cbirp;
    d.gerente = p.cbirp2;
    d.coordinador = p.cbirp3;
    d.rfc = DatosFiscales{p.txtinombrerfc, p.txtidomiciliorfc, p.txticiudadrfc, Capturado(p.txtirfc)};
    return d;
}

DatosAlumnoNuevo FichaControlador::leerAlumnoNuevo() const {
    DatosAlumnoNuevo d;
    static_cast<CambiosAlumno&>(d) = leerCambios();
    d.credencial.clear();
    d.fechaAlta = p.fechalta;
    d.fechaInscripcion = p.fechinscripcion;
    d.registro = PesosDeCaja(p.txtRegistro);
    d.altaEscuela = p.chkTipoEsc;
    d.ventana = identidad_.numero();
    return d;
}

bool FichaControlador::guardar() {
    const GuardarAlumnoNuevo& f = guardarAlumnoNuevo();
    DatosAlumnoNuevo d = leerAlumnoNuevo();
    try {
        ComprobarAlumnoNuevo(d, static_cast<bool>(f), sesion().datFechaActual);
    } catch (const FichaRechazada& e) {
        mostrarRechazo(e);
        return false;
    }
    refrescarCara();
    // The save settles first what a lost answer left on this station: the
    // same student typed again and found recorded goes on as after his save,
    // with his credential (when this run saved him); another's found
    // recorded is said in its own words, never shown here as this one. Only
    // then are the names on the books asked about.
    d.preguntarNombre = [this] { return nombreNuevoSeGuarda(); };
    const ResultadoAlta r = f(ventana, d);
    candadoPendiente_ = candadoPendiente_ || r.candadoSinLiberar;
    if (!r.grabado()) return false;
    p.txticlave = r.credencial.value_or(QString());
    return true;
}

void FichaControlador::actualizar() {
    try {
        const ConexionDeTrabajo conexion;
        ActualizarFicha(cnConexion, leerCambios(), estacionActual());
    } catch (const FichaRechazada& e) {
        mostrarRechazo(e);
        return;
    }
    aviso(kDatosActualizados, ui::Buttons::Ok, ui::Icon::Information, kTituloActualizado);
}

void FichaControlador::credencial2() {
    std::optional<QString> cred;
    std::optional<int> tipo;
    {
        const ConexionDeTrabajo conexion;
        cred = CredencialRegistrada(cnConexion, p.txticlave);
        // The career as the list shows it or as typed, with or without accents.
        const db::Recordset r = cnConexion.query(
            QStringLiteral("SELECT bdtipo FROM carreras WHERE ") + db::pickedByName(QStringLiteral("bdcarr")),
            db::typedName(p.cbicarrera));
        if (!r.empty()) tipo = static_cast<int>(r.toInt(QStringLiteral("bdtipo")));
    }
    if (const std::optional<AvisoFicha> no = MotivoSinCredencial(cred.has_value(), tipo, p.cbicarrera)) {
        aviso(no->texto, ui::Buttons::Ok, ui::Icon::Information, no->titulo);
        return;
    }
    if (!pedirVigencia) return;
    refrescarCara();
    const VigenciaCredencial vigencia = pedirVigencia();
    LanzarCredencial(ventana, ArchivoCredencial(*tipo), *cred, vigencia, kTituloCredencialFicha);
}

void FichaControlador::constancia() {
    const Sesion& s = sesion();
    refrescarCara();
    LanzarConstancia(ventana, ParametrosDeConstancia(p.txticlave, s.datFechaActual, s.intPlantel));
}
}  // namespace kelba::students
