#include "students/ficha_controlador.h"

#include "cashier/plantel_alumno.h"
#include "core/teclas.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/clave.h"
#include "students/constancia.h"
#include "students/curp.h"

#include <QHash>

namespace kelba::students {

// ---------------------------------------------------------------- the saves

void ActualizarFicha(db::Connection& c, const CambiosAlumno& d, const Estacion& estacion) {
    if (!FechaNacimientoValida(d.fechaNacimiento, estacion.fecha)) throw FichaRechazada(kCambiaLaFecha);
    try {
        ActualizarAlumno(c, d, estacion);
    } catch (const ErrorActualizacion& e) {
        throw FichaRechazada(e.mensaje());
    }
}

void ComprobarAlumnoNuevo(const DatosAlumnoNuevo& d, bool hayGuardado, const QDate& hoy) {
    if (const auto falta = FaltaResponsable(d.asesor, d.gerente, d.coordinador))
        throw FichaRechazada(*falta, ui::Icon::Critical, QStringLiteral("Aviso"));
    if (!hayGuardado) throw FichaRechazada(kAltaNoDisponible, ui::Icon::Information, QStringLiteral("Aviso"));
    if (!FechaNacimientoValida(d.fechaNacimiento, hoy)) throw FichaRechazada(kCambiaLaFecha);
}

// ---------------------------------------------------------------- what the window shows

namespace {
using Campo = QString PantallaFicha::*;
const QList<std::pair<QString, Campo>>& campos() {
    static const QList<std::pair<QString, Campo>> c{
        {QStringLiteral("txticlave"), &PantallaFicha::txticlave},
        {QStringLiteral("txtinombre"), &PantallaFicha::txtinombre},
        {QStringLiteral("txtipaterno"), &PantallaFicha::txtipaterno},
        {QStringLiteral("txtimaterno"), &PantallaFicha::txtimaterno},
        {QStringLiteral("txticurp"), &PantallaFicha::txticurp},
        {QStringLiteral("cbiestado"), &PantallaFicha::cbiestado},
        {QStringLiteral("txtidomicilio"), &PantallaFicha::txtidomicilio},
        {QStringLiteral("txticp"), &PantallaFicha::txticp},
        {QStringLiteral("cbiedo"), &PantallaFicha::cbiedo},
        {QStringLiteral("txtciud"), &PantallaFicha::txtciud},
        {QStringLiteral("cbiestudio"), &PantallaFicha::cbiestudio},
        {QStringLiteral("txtiTelefono"), &PantallaFicha::txtiTelefono},
        {QStringLiteral("txtitelefonoC"), &PantallaFicha::txtitelefonoC},
        {QStringLiteral("Email"), &PantallaFicha::Email},
        {QStringLiteral("Redsocial"), &PantallaFicha::Redsocial},
        {QStringLiteral("txtitutor"), &PantallaFicha::txtitutor},
        {QStringLiteral("cbimodulo"), &PantallaFicha::cbimodulo},
        {QStringLiteral("cbihorario"), &PantallaFicha::cbihorario},
        {QStringLiteral("cbiprofesor"), &PantallaFicha::cbiprofesor},
        {QStringLiteral("txtistatus"), &PantallaFicha::txtistatus},
        {QStringLiteral("cbinivelingles"), &PantallaFicha::cbinivelingles},
        {QStringLiteral("cbihorarioi"), &PantallaFicha::cbihorarioi},
        {QStringLiteral("cbiprofesori"), &PantallaFicha::cbiprofesori},
        {QStringLiteral("txtistatusi"), &PantallaFicha::txtistatusi},
        {QStringLiteral("cbimoduloB"), &PantallaFicha::cbimoduloB},
        {QStringLiteral("cbihorarioB"), &PantallaFicha::cbihorarioB},
        {QStringLiteral("cbiprofesorB"), &PantallaFicha::cbiprofesorB},
        {QStringLiteral("txtistatusB"), &PantallaFicha::txtistatusB},
        {QStringLiteral("cbimoduloChef"), &PantallaFicha::cbimoduloChef},
        {QStringLiteral("cbihorarioChef"), &PantallaFicha::cbihorarioChef},
        {QStringLiteral("cbiprofesorChef"), &PantallaFicha::cbiprofesorChef},
        {QStringLiteral("txtistatusChef"), &PantallaFicha::txtistatusChef},
        {QStringLiteral("cbicarrera"), &PantallaFicha::cbicarrera},
        {QStringLiteral("cbirp"), &PantallaFicha::cbirp},
        {QStringLiteral("cbirp2"), &PantallaFicha::cbirp2},
        {QStringLiteral("cbirp3"), &PantallaFicha::cbirp3},
        {QStringLiteral("txtRegistro"), &PantallaFicha::txtRegistro},
        {QStringLiteral("txticoleg"), &PantallaFicha::txticoleg},
        {QStringLiteral("txtInscripcion"), &PantallaFicha::txtInscripcion},
        {QStringLiteral("txtinombrerfc"), &PantallaFicha::txtinombrerfc},
        {QStringLiteral("txtidomiciliorfc"), &PantallaFicha::txtidomiciliorfc},
        {QStringLiteral("txticiudadrfc"), &PantallaFicha::txticiudadrfc},
        {QStringLiteral("txtirfc"), &PantallaFicha::txtirfc},
    };
    return c;
}

const QHash<QString, Campo>& camposPorNombre() {
    static const QHash<QString, Campo> h = [] {
        QHash<QString, Campo> m;
        for (const auto& [nombre, campo] : campos()) m.insert(nombre, campo);
        return m;
    }();
    return h;
}

// The tab of `panel` each first control of a tab lies on.
int pestanaDe(const QString& control) {
    for (int i = 0; i < 3; ++i)
        if (PrimeroDePestana(i) == control) return i;
    return -1;
}

// Whole pesos as a money box takes them.
QString textoPesos(const Money& m) { return QString::number(m.pesosRedondeados()); }

const QString kTituloAviso = QStringLiteral("Aviso");
}  // namespace

QString* PantallaFicha::texto(const QString& control) {
    const auto it = camposPorNombre().constFind(control);
    return it == camposPorNombre().constEnd() ? nullptr : &(this->*(*it));
}

const QString* PantallaFicha::texto(const QString& control) const {
    return const_cast<PantallaFicha*>(this)->texto(control);
}

const QStringList& PantallaFicha::controlesDeTexto() {
    static const QStringList l = [] {
        QStringList n;
        for (const auto& c : campos()) n << c.first;
        return n;
    }();
    return l;
}

// ---------------------------------------------------------------- helpers

FichaControlador::FichaControlador() = default;

void FichaControlador::refrescarCara() {
    if (refrescar) refrescar();
}

ui::Answer FichaControlador::aviso(const QString& texto, ui::Buttons botones, ui::Icon icono, const QString& titulo) {
    refrescarCara();
    return ui::MsgBox(texto, botones, icono, titulo);
}

void FichaControlador::mostrarRechazo(const FichaRechazada& e) { aviso(e.texto(), ui::Buttons::Ok, e.icono(), e.titulo()); }

void FichaControlador::encender(const QString& control, bool si) {
    if (si) p.apagados.remove(control);
    else p.apagados.insert(control);
}

void FichaControlador::enfocarControl(const QString& control, Enfoque como) {
    p.foco = control;
    if (enfocar) enfocar(control, como);
}

void FichaControlador::irA(const QString& control) {
    encender(control, true);
    pintarBlanco(control);
    enfocarControl(control, Enfoque::IrA);
}

bool FichaControlador::puedeTomarFoco(const QString& control) const {
    const int i = pestanaDe(control);
    return p.panelHabilitado && (i < 0 || p.pestanaHabilitada[i]) && !p.apagados.contains(control);
}

void FichaControlador::elegirPestana(int indice, bool comoClick) {
    if (p.pestana == indice) return;
    p.pestana = indice;
    if (comoClick) panel_Click(indice);
}

bool FichaControlador::seguirCadena(const QString& control, const QString& texto) {
    const std::optional<QString> siguiente = SiguienteEnCadena(control, ValoresCadena{texto, p.cbimodulo, intModo});
    if (!siguiente) return false;
    irA(*siguiente);
    return true;
}

void FichaControlador::mostrarAlumno() {
    p.lblAlumno = NombreCompleto(p.txtipaterno, p.txtimaterno, p.txtinombre, OrdenNombre::NombreApellidos);
    p.lblAlumnoVisible = true;
}

// ---------------------------------------------------------------- the window

void FichaControlador::Form_Load() {
    herraedo(false);
    tras(EventoFicha::Carga);
    limpiar();
    desactivapersonales();
    desactivacademico();
    desactivarfc();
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
void FichaControlador::desactivarfc() {}
void FichaControlador::desactivapersonales() {}
void FichaControlador::desactivacademico() {}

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
    desactivapersonales();
    desactivacademico();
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

// ---------------------------------------------------------------- lookups

void FichaControlador::mostrarFicha(const FichaAlumno& f) {
    p.txticlave = f.bdcred;
    p.txtinombre = f.bdnomb;
    p.txtipaterno = f.bdapat;
    p.txtimaterno = f.bdamat;
    p.optisexm = f.bdsexo == QLatin1String("M");
    p.optisexh = f.bdsexo == QLatin1String("H");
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
    if (f.tieneAcademia) p.txticoleg = textoPesos(f.bdcole);
    if (f.bdInscrip) p.txtInscripcion = textoPesos(*f.bdInscrip);
    if (f.bdRegistro) p.txtRegistro = textoPesos(*f.bdRegistro);
    // The dates on file are shown: the covers step aside.
    p.cbifechanacimiento = p.cbifechalta = p.cbifechinscripcion = false;

    const DatosFiscales rfc = f.rfc.value_or(DatosFiscales{});
    p.txtinombrerfc = rfc.bdnomb;
    p.txtidomiciliorfc = rfc.bddomi;
    p.txticiudadrfc = rfc.bdciud;
    p.txtirfc = rfc.bdrfc;
}

void FichaControlador::buskarclave() {
    std::optional<FichaAlumno> f;
    {
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorCredencial(cnConexion, p.txticlave);
    }
    if (!f) {
        aviso(kNoExisteClave, ui::Buttons::Ok, ui::Icon::Information, kTituloBusquedaClave);
        tras(EventoFicha::ClaveNoEncontrada);
        limpiar();
        encender(QStringLiteral("txticlave"), true);
        pintarBlanco(QStringLiteral("txticlave"));
        enfocarControl(QStringLiteral("txticlave"), Enfoque::Solo);
        return;
    }
    tras(EventoFicha::ClaveEncontrada);
    p.pestanaHabilitada[1] = true;
    p.pestanaHabilitada[2] = true;
    mostrarFicha(*f);
}

void FichaControlador::buskarnombre() {
    std::optional<FichaAlumno> f;
    {
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorNombre(cnConexion, p.txtinombre, p.txtipaterno, p.txtimaterno);
    }
    if (!f) {
        // Nothing of a student shown before may stay for a later tool to act on.
        limpiarFicha(false);
        p.txticlave.clear();
        tras(EventoFicha::NombreNoEncontrado);
        aviso(kNoExisteNombre, ui::Buttons::Ok, ui::Icon::Information, kTituloBusquedaNombre);
        irA(QStringLiteral("txtinombre"));
        return;
    }
    tras(EventoFicha::NombreEncontrado);
    p.pestanaHabilitada[1] = true;
    p.pestanaHabilitada[2] = true;
    mostrarFicha(*f);
}

void FichaControlador::nombre() {
    db::Recordset r;
    {
        AbrirConexion();
        const ConsultaSql q = ConsultaNombreDuplicado(p.txtinombre, p.txtipaterno, p.txtimaterno);
        r = cnConexion.query(q.sql, q.valores);
    }
    desactivapersonales();
    if (r.empty()) {
        encender(QStringLiteral("optisexm"), true);
        encender(QStringLiteral("optisexh"), true);
        return;
    }
    desactivacademico();
    aviso(QStringLiteral("Ya existe este alumno"), ui::Buttons::Ok, ui::Icon::Information,
          QStringLiteral("Verificación de Alumnos"));
    irA(QStringLiteral("txtinombre"));
}

void FichaControlador::nombre1() {
    AbrirConexion();
    const ConsultaSql q = ConsultaNombreDuplicado(p.txtinombre, p.txtipaterno, p.txtimaterno);
    cnConexion.query(q.sql, q.valores);
    desactivapersonales();
    encender(QStringLiteral("optisexm"), true);
    encender(QStringLiteral("optisexh"), true);
}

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
            encender(QStringLiteral("txticlave"), false);
            aviso(kObligatorioResponsables, ui::Buttons::Ok, ui::Icon::Critical, kTituloAviso);
            p.tituloPersonal = QStringLiteral("Datos Personales");
            limpiar();
            desactivapersonales();
            desactivacademico();
            desactivarfc();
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
            desactivarfc();
            // Nothing recorded: the record stays as it is, for the operator to try again.
            if (!guardar()) return;
            tras(EventoFicha::Guardado);
            desactivapanel();
            encender(QStringLiteral("txticlave"), true);
            break;
        case Herramienta::Modificar: modificar(); break;
        case Herramienta::Actualizar:
            desactivapersonales();
            desactivacademico();
            desactivarfc();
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
    d.rfc = {};
    d.fechaAlta = p.fechalta;
    d.fechaInscripcion = p.fechinscripcion;
    d.registro = PesosDeCaja(p.txtRegistro);
    d.altaEscuela = p.chkTipoEsc;
    return d;
}

bool FichaControlador::guardar() {
    const GuardarAlumnoNuevo& f = guardarAlumnoNuevo();
    const DatosAlumnoNuevo d = leerAlumnoNuevo();
    try {
        ComprobarAlumnoNuevo(d, static_cast<bool>(f), sesion().datFechaActual);
    } catch (const FichaRechazada& e) {
        mostrarRechazo(e);
        return false;
    }
    refrescarCara();
    const ResultadoAlta r = f(ventana, d);
    candadoPendiente_ = candadoPendiente_ || r.candadoSinLiberar;
    if (!r.credencial) return false;
    p.txticlave = *r.credencial;
    return true;
}

void FichaControlador::actualizar() {
    const Sesion& s = sesion();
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

// ---------------------------------------------------------------- the chain

void FichaControlador::txticlave_KeyPress(int& KeyAscii) {
    switch (AccionDeClave(KeyAscii, p.txticlave)) {
    case AccionClave::Nada: return;
    case AccionClave::BuscarPorNombres:
        limpiar();
        p.txtinombre.clear();
        // The first-name box is usable only on an enabled panel.
        activapanel();
        irA(QStringLiteral("txtinombre"));
        tras(EventoFicha::ClaveTabulada);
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
    if (!ValidarPlantelAlumno(p.txticlave.trimmed(), sesion().intPlantel, olvidar)) {
        encender(QStringLiteral("txticlave"), true);
        enfocarControl(QStringLiteral("txticlave"), Enfoque::Solo);
        return;
    }
    buskarclave();
    mostrarAlumno();
    modificar();
}

void FichaControlador::txtinombre_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    p.txtinombre = p.txtinombre.trimmed();
    seguirCadena(QStringLiteral("txtinombre"), p.txtinombre);
}

void FichaControlador::txtipaterno_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    p.txtipaterno = p.txtipaterno.trimmed();
    seguirCadena(QStringLiteral("txtipaterno"), p.txtipaterno);
}

void FichaControlador::txtimaterno_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    p.txtimaterno = p.txtimaterno.trimmed();
    encender(QStringLiteral("optisexm"), true);
    encender(QStringLiteral("optisexh"), true);
    seguirCadena(QStringLiteral("txtimaterno"), p.txtimaterno);
}

void FichaControlador::optisexm_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    encender(QStringLiteral("optisexm"), true);
    p.cbifechanacimiento = false;
    seguirCadena(QStringLiteral("optisexm"), QString());
}

void FichaControlador::optisexh_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    encender(QStringLiteral("optisexh"), true);
    p.cbifechanacimiento = false;
    seguirCadena(QStringLiteral("optisexh"), QString());
}

void FichaControlador::cbiestado_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbiestado"), p.cbiestado);
}

void FichaControlador::txtidomicilio_KeyPress(int& KeyAscii) {
    // Capitals, accented letters included, as in the name boxes.
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtidomicilio"), p.txtidomicilio);
}

void FichaControlador::txticp_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txticp"), Capturado(p.txticp));
}

void FichaControlador::cbiedo_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || p.cbiedo.isEmpty()) return;
    p.txtciud.clear();
    seguirCadena(QStringLiteral("cbiedo"), p.cbiedo);
}

void FichaControlador::txtciud_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtciud"), p.txtciud);
}

void FichaControlador::cbiestudio_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbiestudio"), p.cbiestudio);
}

void FichaControlador::txtiTelefono_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtiTelefono"), p.txtiTelefono);
}

void FichaControlador::txtitelefonoC_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtitelefonoC"), p.txtitelefonoC);
}

void FichaControlador::txtitutor_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii != 13) return;
    // The academic tab opens: choosing it focuses its first list.
    encender(QStringLiteral("cbimodulo"), true);
    pintarBlanco(QStringLiteral("cbimodulo"));
    p.pestanaHabilitada[1] = true;
    elegirPestana(1, true);
}

void FichaControlador::cbimodulo_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || p.cbimodulo.isEmpty()) return;
    if (SinAsignar(p.cbimodulo)) {
        p.cbihorario = kNoAsignado;
        p.cbiprofesor = kNoAsignado;
    }
    seguirCadena(QStringLiteral("cbimodulo"), p.cbimodulo);
    encender(QStringLiteral("cbimodulo"), false);
}

void FichaControlador::cbihorario_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbihorario"), p.cbihorario);
}

void FichaControlador::cbicarrera_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbicarrera"), p.cbicarrera);
}

void FichaControlador::cbiprofesor_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbiprofesor"), p.cbiprofesor);
}

void FichaControlador::cbinivelingles_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || p.cbinivelingles.isEmpty()) return;
    if (SinAsignar(p.cbinivelingles)) {
        p.cbihorarioi = kNoAsignado;
        p.cbiprofesori = kNoAsignado;
    }
    seguirCadena(QStringLiteral("cbinivelingles"), p.cbinivelingles);
}

void FichaControlador::cbihorarioi_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbihorarioi"), p.cbihorarioi);
}

void FichaControlador::cbiprofesori_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbiprofesori"), p.cbiprofesori);
}

void FichaControlador::chkTipoEsc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("chkTipoEsc"), QString());
}

void FichaControlador::cbirp_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbirp"), p.cbirp);
}

void FichaControlador::cbirp2_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("cbirp2"), p.cbirp2);
}

void FichaControlador::cbirp3_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // The cover of the date the chain goes on to steps aside first.
    const std::optional<QString> siguiente =
        SiguienteEnCadena(QStringLiteral("cbirp3"), ValoresCadena{p.cbirp3, p.cbimodulo, intModo});
    if (!siguiente) return;
    if (*siguiente == QLatin1String("fechalta")) p.cbifechalta = false;
    else p.cbifechinscripcion = false;
    irA(*siguiente);
    encender(QStringLiteral("cbirp"), false);
    encender(QStringLiteral("cbirp2"), false);
}

void FichaControlador::txticoleg_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || PesosDeCaja(p.txticoleg).isEmpty()) return;
    encender(QStringLiteral("txtInscripcion"), true);
    encender(QStringLiteral("txtRegistro"), false);
    seguirCadena(QStringLiteral("txticoleg"), PesosDeCaja(p.txticoleg));
}

void FichaControlador::txtInscripcion_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    p.pestanaHabilitada[2] = true;
    // The tax tab is shown without the click's focus: the chain hands it on.
    elegirPestana(2, false);
    seguirCadena(QStringLiteral("txtInscripcion"), p.txtInscripcion);
    tras(EventoFicha::FinDeCadena);
}

void FichaControlador::txtinombrerfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtinombrerfc"), p.txtinombrerfc);
}

void FichaControlador::txtidomiciliorfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txtidomiciliorfc"), p.txtidomiciliorfc);
}

void FichaControlador::txticiudadrfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) seguirCadena(QStringLiteral("txticiudadrfc"), p.txticiudadrfc);
}

void FichaControlador::txtirfc_KeyPress(int&) {}

void FichaControlador::txtimaterno_LostFocus() {
    switch (AccionAlSalirMaterno(intModo, p.txtimaterno)) {
    case AlSalirMaterno::Nada: return;
    case AlSalirMaterno::ComprobarDuplicado:
        nombre();
        p.txtimaterno = p.txtimaterno.trimmed();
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
        return;
    }
}

void FichaControlador::fechanacimiento_LostFocus() {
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
    p.txticurp = CurpTrasRaiz(p.txticurp, GenerarCurp(DatosCurpDeFicha(p.txtinombre, p.txtipaterno, p.txtimaterno,
                                                                     p.fechanacimiento, p.optisexm,
                                                                     CodigoEstadoCurp(p.cbiestado))));
}

void FichaControlador::txtidomicilio_LostFocus() { p.txtidomicilio = p.txtidomicilio.trimmed(); }

void FichaControlador::cbiedo_LostFocus() { p.txtciud.clear(); }

void FichaControlador::fechalta_LostFocus() {
    p.cbifechinscripcion = false;
    irA(QStringLiteral("fechinscripcion"));
}

void FichaControlador::fechinscripcion_LostFocus() {
    encender(QStringLiteral("txticoleg"), true);
    pintarBlanco(QStringLiteral("txticoleg"));
}

void FichaControlador::cbirp_GotFocus() {
    if (!p.chkTipoEsc) return;
    int k = 13;
    cbirp_KeyPress(k);
}

void FichaControlador::cbirp2_GotFocus() {
    if (!p.chkTipoEsc) return;
    int k = 13;
    cbirp2_KeyPress(k);
}

void FichaControlador::cbirp3_GotFocus() {
    if (!p.chkTipoEsc) return;
    int k = 13;
    cbirp3_KeyPress(k);
}

void FichaControlador::chkTipoEsc_Click() {
    if (!p.chkTipoEsc) return;
    p.cbirp = p.cbirp2 = p.cbirp3 = kEscuela;
}

void FichaControlador::panel_Click(int indice) {
    p.pestana = indice;
    // The programme tabs open on Computación, where the chain goes on.
    if (indice == 1) p.programa = 0;
    const QString primero = PrimeroDePestana(indice);
    if (puedeTomarFoco(primero)) enfocarControl(primero, Enfoque::Solo);
}

}  // namespace kelba::students
