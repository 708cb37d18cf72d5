/*
 * Holds the console's menu as one static table of rows built by chained helpers, and answers
 * questions about it without any window. Each helper starts from a simpler one: sub makes a
 * submenu row, accion adds a shortcut and an action, ven adds a window name, preparada adds its
 * arguments, and reporte adds a report's arguments. carrera, oculto and conConexion tag a finished
 * row. Lookups and the session substitutions read the cached table. The role filter copies the
 * design state and applies its rules in a fixed order, so a later rule decides for a control.
 * EntradaAlcanzable then walks an entry's parents against that state.
 */
#include "consoles/menu_principal.h"

#include "session/roles.h"

#include <initializer_list>

namespace kelba::consolas {

namespace {

// Every text in the table passes through here, so accented captions such as "Computación" are read
// as UTF-8.
QString t(const char* s) { return QString::fromUtf8(s); }

// The base of every builder: a submenu row with an empty shortcut, window and argument list. The
// other helpers copy this row and overwrite fields, so any field they leave alone keeps these
// values.
ItemMenu sub(const char* menu, const char* control, const char* caption) {
    ItemMenu i;
    i.menu = t(menu);
    i.control = t(control);
    i.caption = t(caption);
    i.accion = Accion::Submenu;
    return i;
}

// Adds the shortcut and the action to a base row. Every CambioPlantel row gets the window
// "frmcambioplan" here, so the three campus-switch entries (opccambioplan, opccambioplan2,
// opcperCambiaPlan) need not name it. Other actions leave destino empty.
ItemMenu accion(const char* menu, const char* control, const char* caption, const char* atajo, Accion a) {
    ItemMenu i = sub(menu, control, caption);
    i.atajo = t(atajo);
    i.accion = a;
    if (a == Accion::CambioPlantel) i.destino = QStringLiteral("frmcambioplan");
    return i;
}

// A window opener. destino is set after accion, so it holds the window name given here. argumentos
// stays empty, so the window opens unprepared.
ItemMenu ven(const char* menu, const char* control, const char* caption, const char* atajo, const char* ventana) {
    ItemMenu i = accion(menu, control, caption, atajo, Accion::Ventana);
    i.destino = t(ventana);
    return i;
}

// A window that receives arguments in the order its procedure takes them; these rows carry no
// shortcut. Text arguments may hold the programme markers, which ArgumentosPreparados resolves
// later.
ItemMenu preparada(const char* menu, const char* control, const char* caption, const char* ventana,
                   QVariantList argumentos, bool deshabilitaConsola = false) {
    ItemMenu i = ven(menu, control, caption, "", ventana);
    i.argumentos = std::move(argumentos);
    i.deshabilitaConsola = deshabilitaConsola;
    return i;
}

// Report rows keep their arguments in a fixed layout: the viewer's title, the all-tables flag,
// then one text per parameter name. For opccobsepgen that gives {"REPORTE DE COBROS SEP GENERAL",
// false, "responsable", "plan"}. These rows are Reporte, not Ventana, so ArgumentosPreparados
// returns an empty list for them.
ItemMenu reporte(const char* menu, const char* control, const char* caption, const char* archivo, const char* titulo,
                 bool todasLasTablas, std::initializer_list<const char*> parametros) {
    ItemMenu i = accion(menu, control, caption, "", Accion::Reporte);
    i.destino = t(archivo);
    i.argumentos = {t(titulo), todasLasTablas};
    for (const char* p : parametros) i.argumentos << t(p);
    return i;
}

// Takes a finished row by value and tags it with the caption prefix; CaptionMostrado then ignores
// the design caption. For opcChefPresent and the name "Chef", the entry shows "Presentados de
// Chef".
ItemMenu carrera(ItemMenu i, const char* prefijo) {
    i.prefijoCarreraVar = t(prefijo);
    return i;
}
// EstadoDiseno starts a row marked this way hidden and disabled, and only an encender call for its
// control would show it again.
ItemMenu oculto(ItemMenu i) {
    i.oculto = true;
    return i;
}
// Only the daily and weekly cuts (opcCorteS, opcrptSem) carry this mark in the table.
ItemMenu conConexion(ItemMenu i) {
    i.conConexion = true;
    return i;
}

// The presented-students report of beauty, and of the fourth programme:
// this one always passes the word "Chef"; only its title follows the campus.
ItemMenu presentadosBelleza(const char* menu, const char* control, const char* caption) {
    // Both presented-students helpers open the same window with the console disabled while it is
    // open, and take no shortcut. Each helper is used under three different menus.
    return preparada(menu, control, caption, "frmRptBezaPresen",
                     {QStringLiteral("Beza"), QStringLiteral("REPORTE PRESENTADOS DE BELLEZA")}, true);
}
// The title argument holds kCarreraVar, so with the name "Chef" ArgumentosPreparados turns it into
// "REPORTE PRESENTADOS DE Chef". The first argument holds no marker and passes through unchanged.
ItemMenu presentadosCarreraVar(const char* menu, const char* control, const char* caption) {
    return preparada(menu, control, caption, "frmRptBezaPresen",
                     {QStringLiteral("Chef"), QStringLiteral("REPORTE PRESENTADOS DE ") + kCarreraVar}, true);
}

// Receipt cancellation opens frmcancelaciones with an empty title and false. The inscription
// variant below opens the same window with a title and true, and fixes its caption so that both
// menus listing it show the same text.
ItemMenu cancelacionRecibos(const char* menu, const char* control, const char* caption) {
    return preparada(menu, control, caption, "frmcancelaciones", {QString(), false});
}
ItemMenu cancelacionInscripcion(const char* menu, const char* control) {
    return preparada(menu, control, "Cancelación de Cobros de Inscrip. y/o 1er. Coleg.", "frmcancelaciones",
                     {QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG."), true});
}

// Returns a fresh list on each call. The weekly and daily report rows share this file and title
// and differ only in the window they open.
QVariantList inscripcionYPrimerColegiatura() {
    return {QStringLiteral("rptInscripY1erCole.rpt"), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA")};
}

// Rows are listed top menus first, in menu-bar order, each followed by its entries. An entry names
// its parent through menu, which must equal an earlier row's control. BuscarItem returns the first
// row with a given control, so each control name has to stay unique for lookups and the role
// filter to reach the intended row. Some windows appear under several controls (frmestatus under
// opcstat, opcstat2 and opcstat3), and each of those controls is filtered separately.
QList<ItemMenu> construirMenu() {
    return {
        sub("", "mnumovimientos", "&Movimientos"),
        ven("mnumovimientos", "opcalumnos", "Alumnos", "Ctrl+A", "frmalumno"),
        sub("mnumovimientos", "mnuAlumBeza", "Alumnos de Belleza"),
        ven("mnuAlumBeza", "opcAcadBeza", "Datos Academicos", "", "frmBezaAcademico"),
        ven("mnumovimientos", "opccobros", "Cobros", "Ctrl+C", "Form1"),
        ven("mnumovimientos", "opcCobmisSem", "Cobros Misma Semana", "", "frmcobespecial"),
        accion("mnumovimientos", "opcCobVac", "Cobros Vacaciones", "Ctrl+V", Accion::Ninguna),
        sub("mnumovimientos", "opcCalif", "Calificaciones"),
        sub("opcCalif", "opccom", "Computación"),
        ven("opccom", "opcgenerara", "Generar Archivo Computación", "Ctrl+G", "frmgencalif"),
        ven("opccom", "opcCalifI", "Calificación Individual Computación", "", "frmcapturacalindiv"),
        sub("opcCalif", "opcIng", "Ingles"),
        ven("opcIng", "opcgeneraraing", "Generar Archivo Ingles", "", "opcgeneraaing"),
        ven("opcIng", "opccalifing", "Calificación Individual Ingles", "", "frmcapturaindiving"),
        sub("opcCalif", "smnuCalifBelleza", "Belleza"),
        ven("smnuCalifBelleza", "opcGenArchCalifBeza", "Generar Archivo de Calificaciones", "", "frmBezaGenArchCalif"),
        ven("smnuCalifBelleza", "opcCalifIndBeza", "Calificación Individual Belleza", "", "frmBezaCapturaIndCalif"),
        ven("opcCalif", "opcrptgg", "Captura y Reporte Grupal", "", "frmrptReporteAgrupadoCalificaciones"),
        sub("mnumovimientos", "opcingles", "Ingresos a Inglés"),
        ven("opcingles", "opcingporgrupo", "Por Grupo", "", "frmingvarios"),
        ven("opcingles", "opcingporalumno", "Por Alumno", "", "frmaltaing"),
        ven("mnumovimientos", "opcreingreso", "Reingresos", "Ctrl+R", "frmreingreso"),
        ven("mnumovimientos", "opcegres", "Egresos", "", "frmegreso"),
        sub("mnumovimientos", "opccambiogrupo", "Cambios de &Grupo"),
        ven("opccambiogrupo", "opcporgrupo", "Por Grupo computacion", "", "frmcambiosc"),
        ven("opccambiogrupo", "opccambiosi", "Por Grupo de Ingles", "", "frmcambios"),
        ven("opccambiogrupo", "opcBezaCambioGrup", "Por Grupo de Belleza", "", "frmBezaCambioGrup"),
        carrera(ven("opccambiogrupo", "opcChefCambioGrup", "Por Grupo de Chef", "", "frmChefCambioGrup"), "Por Grupo de "),
        ven("opccambiogrupo", "opccambioindi", "Individual Computacion", "", "frmcambioindi"),
        sub("mnumovimientos", "opcProduct", "Productos"),
        ven("opcProduct", "opcProducIngre", "Ingresos", "", "frmIngresaProduct"),
        ven("opcProduct", "opcProducVentas", "Ventas", "", "frmProductVenta"),
        sub("mnumovimientos", "opcman", "Manuales"),
        ven("opcman", "opcinman", "&Ingresos", "Ctrl+I", "frmingresos"),
        ven("opcman", "opcegman", "&Egresos", "Ctrl+E", "frmegresos"),
        ven("opcman", "opcDep", "Depósitos", "", "frmdep"),
        ven("mnumovimientos", "opcpersonal", "Personal", "", "frmpersonal"),
        ven("mnumovimientos", "opcConCla", "Consulta Personal ClaveCorta", "", "frmConsultaPersonal"),
        sub("mnumovimientos", "mnuPresentados", "Registro de Presentados"),
        ven("mnuPresentados", "opcregpre", "Presentados de Computación e Ingles", "", "frmpresen"),
        ven("mnuPresentados", "opcBezaPresent", "Presentados de Belleza", "", "frmBezaPresent"),
        carrera(ven("mnuPresentados", "opcChefPresent", "Presentados Chef", "", "frmChefPresent"), "Presentados de "),
        ven("mnumovimientos", "opcstat", "Cambio de Estatus", "", "frmestatus"),
        ven("mnumovimientos", "opcCobOtrosIng", "Cobro Otros Ingresos", "", "frmCobrosOtrosIngresos"),
        ven("mnumovimientos", "optinsertcheck", "Insertar Checadas", "", "frmLeerChecadas"),
        ven("mnumovimientos", "opctransalu", "Transferencia de Alumnos", "", "frmalutransfer"),
        accion("mnumovimientos", "mnusalir", "Salir", "", Accion::Salir),
        sub("", "mnusep", "&SEP"),
        ven("mnusep", "opccobrossep", "Cobros de la SEP", "", "frmCobrosSEP"),
        ven("mnusep", "opcCancela", "&Cancelación de Arancel", "", "frmcancelasep"),
        ven("mnusep", "opcjustificacionessep", "&Justificaciones de Arancel S.E.P", "", "frmjustisep"),
        ven("mnusep", "opccanceljustifsep", "Cancelación de Justif. de &Arancel", "", "frmcanceljustsep"),
        // The earlier cashier of the fee in halves; its rows keep no fee mode.
        ven("mnusep", "opcpagosep1", "Cobros SEP por mitades", "", "frmpagosep1"),
        ven("mnusep", "opcpagosep", "Cobros SEP por mitades con modo", "", "frmpagosep"),
        sub("", "mnureportes", "&Reportes"),
        sub("mnureportes", "opcrptgen", "Generales Baj-Rein-Just"),
        ven("opcrptgen", "opcrptbajvol", "Bajas", "", "frmrptbajvoly"),
        ven("opcrptgen", "opcrptrein", "Reingresos", "", "frmrptreingresosy"),
        ven("opcrptgen", "opcrptjustif", "Justificaciones", "", "frmrptjusty"),
        sub("mnureportes", "mnuCortes", "Cortes"),
        conConexion(ven("mnuCortes", "opcCorteS", "Corte Diario", "F9", "Form4")),
        conConexion(ven("mnuCortes", "opcrptSem", "Corte Semanal", "F8", "frmrptsem")),
        ven("mnuCortes", "optrptmes", "Cote Mensual", "", "frmrptmes"),
        ven("mnuCortes", "opcrptSemFiscal", "Corte Semanal Fiscal", "F11", "frmCorteSemFiscales"),
        ven("mnuCortes", "opcrptOtrosIng", "Corte Diario Otros Ingresos", "", "frmrptCorteDiarioOtrosIng"),
        ven("mnuCortes", "opcCorteSemOI", "Corte Semanal Otros Ingresos", "F12", "frmrptCorteSemOtrosIng"),
        ven("mnureportes", "opccardexpago", "Cardex de Pago", "Ctrl+P", "Form5"),
        sub("mnureportes", "opcdeudores", "Deudores"),
        ven("opcdeudores", "opcindividual", "Individual", "", "frmdeudaind"),
        ven("opcdeudores", "opcgrupo", "Grupo Comp", "", "frmdeudorescomp"),
        ven("opcdeudores", "opcgruping", "Grupo Ingles", "", "frmdeudoresing"),
        ven("opcdeudores", "opcrptgencomp", "General Computación", "", "frmrptgc"),
        ven("opcdeudores", "rptgi", "General Ingles", "", "frmrptgi"),
        preparada("opcdeudores", "opcBezaDeuGen", "General de Belleza", "frmRptBezaDeudores",
                  {QStringLiteral("rptBezaDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE BELLEZA")}, true),
        preparada("opcdeudores", "opcdeudoresvac", "Grupo Comp Vacaciones", "frmdeudoresv", {0, 1}),
        preparada("opcdeudores", "opcDeudGpoBezaVac", "Gpo. Belleza Vacaciones", "frmdeudoresv", {1, 1}),
        ven("opcdeudores", "optGenBezaPresupuesto", "General Belleza Presupuesto Sem", "", "frmrptBalanceGeneralPresupuesto"),
        carrera(preparada("opcdeudores", "opcGenChef", "General de Chef", "frmRptBezaDeudores",
                          {kArchivoDeudoresCarreraVar, QStringLiteral("REPORTE GENERAL DE DEUDORES DE ") + kCarreraVar}, true),
                "General de "),
        sub("mnureportes", "opcsep", "SEP"),
        ven("opcsep", "opccobrosarancel", "Cobros de Arancel Semanal", "", "frmrptcobsep"),
        reporte("opcsep", "opccobsepgen", "Cobros de Arancel General", "rptcobsepgentxlr.rpt", "REPORTE DE COBROS SEP GENERAL",
                false, {"responsable", "plan"}),
        reporte("opcsep", "opcjussepgen", "Justificaciones de Aranceles General", "rptjussepgen.rpt",
                "REPORTE DE JUSTIFICACIONES SEP GENERAL", false, {"responsable", "plan"}),
        ven("opcsep", "opcriap", "Documentos para la SEP", "", "frmrptgrupsep"),
        ven("opcsep", "opcrptcreasep", "Crear Reportes para la SEP", "", "frmrptcreasep"),
        ven("opcsep", "opcpagadoressep", "Pagadores de Arancel", "", "frmbusqueda"),
        sub("mnureportes", "opcProducto", "Productos"),
        preparada("opcProducto", "opcAsigna", "Asignacion", "frmrptXSemana",
                  {QStringLiteral("rptProdAsigXPlan.rpt"), QStringLiteral("ASIGNACIONES SEMANALES")}),
        reporte("opcProducto", "opcExistencia", "Existencia", "rptProdExisXPlan.rpt", "REPORTE DE EXISTENCIAS ", true,
                {"fecha", "sem", "responsable", "plan"}),
        preparada("opcProducto", "opcVenta", "Venta", "frmrptXSemana",
                  {QStringLiteral("rptProdVentaXPlan.rpt"), QStringLiteral("VENTAS SEMANALES")}),
        sub("mnureportes", "rptman", "Manuales"),
        ven("rptman", "opcexmanuales", "Por Existencias Actuales", "", "frmrptexmanuales"),
        ven("rptman", "opcmovmanualesing", "Consulta de Ingresos", "", "frmrptingresos"),
        ven("rptman", "opcmovmanualesegr", "Consulta de Egresos", "", "frmrptegresosman"),
        ven("rptman", "opcmovmanualesalu", "Consulta por alumno", "", "frmrptmanporalumno"),
        ven("rptman", "opcrptdep", "Consulta de Depósitos", "", "frmrptdepositos"),
        oculto(accion("mnureportes", "opclistas", "Listas", "Ctrl+L", Accion::Listas)),
        ven("mnureportes", "opclistasasist", "Listas de Asistencia", "", "frmlistas"),
        sub("mnureportes", "opccardexc", "Cardex de Calif."),
        ven("opccardexc", "opcrptcaraut", "Automático", "", "frmrptcardexcalifica"),
        ven("opccardexc", "opcrptcarman", "Manual", "", "frmconscalif"),
        ven("mnureportes", "opcrepjustif", "Justificaciones", "", "frmrptjust"),
        ven("mnureportes", "opcrptcancelaciones", "Cancelaciones", "", "frmrptcancelaciones"),
        sub("mnureportes", "opcBoletas", "Boletas"),
        ven("opcBoletas", "opcboletaind", "Imp. Individual Computación", "", "frmimpcali"),
        ven("opcBoletas", "opcboletagru", "Imp. Grupo", "", "frmimpboletas"),
        ven("opcBoletas", "opcboletainding", "Imp. Individual Ingles", "", "frmimpinding"),
        ven("opcBoletas", "opcBoletIndBza", "Imp. Individual Belleza", "", "frmBezaImpBoleta"),
        ven("opcBoletas", "opcBoletasTodasCarreras", "Imp. Grupal Todas las Carreras", "", "frmCalificacionesGrupalGral"),
        ven("mnureportes", "opcbuscar", "Búsqueda de Alumnos", "F3", "frmbuskeda"),
        sub("mnureportes", "opsrptfac", "Facturas"),
        ven("opsrptfac", "opcfacturas", "Facturación del Día", "", "Form6"),
        ven("opsrptfac", "fdr", "Facturación de Recibos", "", "frmFacturaRecibos"),
        ven("opsrptfac", "opcfaclibre", "Facturación Libre", "", "Form6x"),
        ven("mnureportes", "opcRtpMovimientoStatus", "Reporte de Cambios de Estatus", "", "frmrptMovStatus"),
        ven("mnureportes", "opcReing", "Reporte de Reingresos", "", "frmrptreingresos"),
        ven("mnureportes", "opcbajas", "Reporte de Bajas Definitivas", "", "frmrptbajvol"),
        ven("mnureportes", "opceg", "Reporte de Egresos", "", "frmrptegresos"),
        sub("mnureportes", "rptaltas", "Reporte de Altas"),
        ven("rptaltas", "opcfins", "Por Fecha de Ingreso en el Sistema", "", "frmrptaltasis"),
        ven("rptaltas", "opcfinc", "Por Fecha de Inicio de Clases", "", "frmrptaltas"),
        ven("rptaltas", "opcrptpreins", "Preinscripciones", "", "frmrptpreins"),
        sub("rptaltas", "mnuRptPresentados", "Presentados"),
        ven("mnuRptPresentados", "opcRPTPresen", "Presentados de Computación e Ingles", "", "frmrptpresen"),
        presentadosBelleza("mnuRptPresentados", "opcRptPresenBeza", "Presentados de Belleza"),
        carrera(presentadosCarreraVar("mnuRptPresentados", "opcRPTPresentaChef", "Presentados de Chef"), "Presentados de "),
        ven("mnuRptPresentados", "opcrptanualases", "Presentados Anuales Asesores", "", "frmrptpresenAsesores"),
        sub("mnureportes", "mnuInscripYPrimerColeg", "Reporte de Inscripciones y Primer Colegiatura"),
        preparada("mnuInscripYPrimerColeg", "mnRptInsYColeg", "Por Semana", "frmrptXSemana", inscripcionYPrimerColegiatura()),
        preparada("mnuInscripYPrimerColeg", "mnuInscripXDia", "Por Día", "frmRptXDia", inscripcionYPrimerColegiatura()),
        ven("mnureportes", "opcrptsituacion", "Reporte Situación General", "", "frmrptsituacion"),
        ven("mnureportes", "opcrptasis", "Reporte de Asistencia", "", "frmrptasistencia"),
        sub("mnureportes", "opcrptcred", "Emisión de Credenciales"),
        preparada("opcrptcred", "opcCredComp", "Credenciales de Computación", "frmDatosAlumno", {false}),
        preparada("opcrptcred", "opcCredBeza", "Credenciales de Belleza", "frmDatosAlumno", {true}),
        preparada("opcrptcred", "opcCredCompLib", "Credenciales de Computación (Libres)", "frmrptcred", {false}),
        preparada("opcrptcred", "opcCredBezaLib", "Credenciales de Belleza (Libres)", "frmrptcred", {true}),
        ven("mnureportes", "optrptmensualBeza", "Reporte Mensual Ingresos Belleza", "", "frmrptMensualXCarrera"),
        ven("mnureportes", "opcrptomping", "Reporte Ingresos Computacion", "", "frmrptIngresosComp"),
        ven("mnureportes", "optxlslistanegra", "Excel Grupos sin Calificaciones", "", "frmrptxlslistanegra"),
        ven("mnureportes", "opcctrlini", "Control Integral Inicios", "", "frmrptgpoinicios"),
        ven("mnureportes", "opcpaselab", "Pase para Laboratrio", "F4", "frmpaselab"),
        sub("", "mnuprocesos", "&Procesos"),
        ven("mnuprocesos", "opcCapPre", "Captura Datos Presupuestales", "", "frmCapturaPresupuestos"),
        ven("mnuprocesos", "opcDepPlanteles", "Grabar Depositos a Planteles", "", "frmDepositosOtrosIngresos"),
        oculto(accion("mnuprocesos", "opcbackup", "Respaldo", "", Accion::Ninguna)),
        accion("mnuprocesos", "opcregper", "Registro de Asistencia", "", Accion::PaginaAsistencia),
        sub("mnuprocesos", "mnuCancelaciones", "Cancelaciones"),
        cancelacionRecibos("mnuCancelaciones", "opccancelacobro", "Cancelación de Cobros"),
        cancelacionInscripcion("mnuCancelaciones", "opcCancelaInscrip"),
        ven("mnuprocesos", "opcReimpRecibos", "Reimpresión de Recibos", "", "frmReimprimeRecibo"),
        ven("mnuprocesos", "opcjustificasem", "Justificaciones de Sem.", "Ctrl+J", "Form9"),
        ven("mnuprocesos", "opcbajvol", "Baja Voluntaria", "Ctrl+B", "frmbajvol"),
        sub("mnuprocesos", "mnuImportar", "Importar Calificaciones"),
        ven("mnuImportar", "opcimportarc", "Importar Calif. Computación e Ingles", "", "frmcalifica"),
        ven("mnuImportar", "opcBezaImportCalif", "Importar Calificaciones de Belleza", "", "frmBezacalific"),
        ven("mnuImportar", "optcapgrupcal", "Captura y Reporte Grupal", "", "frmrptReporteAgrupadoCalificaciones"),
        ven("mnuprocesos", "opccorrecvac", "Corrección de Vacaciones", "", "frmCorrecHorarioVac"),
        ven("mnuprocesos", "opcBeginsSetup", "Configuración de Inicios", "", "frmBeginsSetup"),
        ven("mnuprocesos", "optCColeg", "Cambiar Colegiatura", "", "frmCambioColeg"),
        ven("mnuprocesos", "opctransfper", "Transferencia Personal", "", "frmpertransfer"),
        ven("mnuprocesos", "opcimpfij", "Importe Fijo Altas Planteles", "", "frmimportealtas"),
        accion("mnuprocesos", "opccambioplan", "Cambiar de Plantel", "F7", Accion::CambioPlantel),
        accion("mnuprocesos", "cmdsesion", "Cerrar sesión", "F5", Accion::CerrarSesion),
        sub("", "opOTOp", "Otras Opciones"),
        ven("opOTOp", "opcstat3", "Cambio de Estatus", "", "frmestatus"),
        ven("opOTOp", "opccardexpago2", "Cardex de Pago", "", "Form5"),
        ven("opOTOp", "opcbajvol2", "Baja Voluntaria", "", "frmbajvol"),
        ven("opOTOp", "opcjustificasem3", "Justificaciones de Sem.", "", "Form9"),
        ven("opOTOp", "opccorrecvac2", "Corrección de Vacaciones", "", "frmCorrecHorarioVac"),
        accion("opOTOp", "opccambioplan2", "Cambiar de Plantel", "", Accion::CambioPlantel),
        sub("", "optOtras", "Otras Opciones"),
        cancelacionRecibos("optOtras", "opccancelacobro2", "Cancelacion de Cobros"),
        cancelacionInscripcion("optOtras", "opcCancelaInscrip2"),
        ven("optOtras", "opcstat2", "Cambio de Estatus", "", "frmestatus"),
        ven("optOtras", "opcreingreso2", "Reingresos", "", "frmreingreso"),
        ven("optOtras", "opcReimpRecibos2", "Reimpresión de Recibos", "", "frmReimprimeRecibo"),
        ven("optOtras", "opcjustificasem2", "Justificaciones de Sem.", "", "Form9"),
        sub("", "optOtRpt", "Otros Reportes"),
        ven("optOtRpt", "oprptbezalista", "Reporte  Lista Asistencia RP", "", "frmrptasistencia"),
        presentadosBelleza("optOtRpt", "optPresentadosBeza", "Presentados Belleza"),
        ven("optOtRpt", "optPresentadosComp", "Presentados Computacion", "", "frmrptpresen"),
        presentadosCarreraVar("optOtRpt", "optPresentadosDis", "Presentados Diseno"),
        sub("", "opcper", "Opciones Personalizadas"),
        ven("opcper", "opcPerPreBe", "Presentados Belleza", "", "frmBezaPresent"),
        ven("opcper", "opcPerPreCom", "Presentados Computacion", "", "frmpresen"),
        ven("opcper", "opcPerPreDi", "Presentados Diseno", "", "frmChefPresent"),
        presentadosBelleza("opcper", "rptperBez", "Reporte Presentados Belleza"),
        ven("opcper", "opcperrptCom", "Reporte Presentados Computacion", "", "frmrptpresen"),
        presentadosCarreraVar("opcper", "rptperdise", "Reporte Presentados Diseno"),
        ven("opcper", "opcperdatosRP", "Cambiar Datos RP de Alumnos", "", "frmDatosAlu"),
        accion("opcper", "opcperCambiaPlan", "Cambiar Plantel", "", Accion::CambioPlantel),
        sub("", "cpayuda", "Ayuda"),
        accion("cpayuda", "opayuda", "Ayuda del Sistema", "F1", Accion::Ninguna),
        ven("cpayuda", "cpacerca", "Acerca de ...", "", "frmacerca"),
    };
}

}  // namespace

// A function-local static. It is built on the first call, the language makes that initialisation
// happen once even across threads, and it is never changed afterwards. The returned reference and
// the row pointers from BuscarItem therefore stay valid for the rest of the program.
const QList<ItemMenu>& MenuPrincipal() {
    static const QList<ItemMenu> menu = construirMenu();
    return menu;
}

// A linear scan over the table in menu order; the pointer refers into the static list. An empty or
// unknown name gives nullptr, since no row has an empty control.
const ItemMenu* BuscarItem(const QString& control) {
    for (const ItemMenu& i : MenuPrincipal())
        if (i.control == control) return &i;
    return nullptr;
}

// Without a prefix, the design caption is shown as is, access-key "&" included. With one, for
// example "General de " on opcGenChef and the name "Chef", the result is "General de Chef".
QString CaptionMostrado(const ItemMenu& item, const QString& carreraVar) {
    return item.prefijoCarreraVar.isEmpty() ? item.caption : item.prefijoCarreraVar + carreraVar;
}

// ArgumentosPreparados calls this when a text argument equals the debtors marker, as on
// opcGenChef.
QString ArchivoDeudoresCarreraVar(const QString& carreraVar) {
    return carreraVar == QLatin1String("Chef") ? QStringLiteral("rptChefDeudGen.rpt") : QStringLiteral("rptDiseDeudGen.rpt");
}

// Works only for window rows; any other action, reports included, yields an empty list. Arguments
// keep their order, and non-text ones, such as the bools and ints of the credential and vacation
// rows, are copied as they are.
QVariantList ArgumentosPreparados(const ItemMenu& item, const QString& carreraVar) {
    if (item.accion != Accion::Ventana) return {};
    QVariantList out;
    for (const QVariant& a : item.argumentos) {
        if (a.typeId() != QMetaType::QString) {
            out << a;
            continue;
        }
        // A text equal to the whole debtors marker becomes the file name first, and then every
        // occurrence of kCarreraVar is replaced. For opcGenChef with "Chef" the result is
        // {"rptChefDeudGen.rpt", "REPORTE GENERAL DE DEUDORES DE Chef"}.
        QString texto = a.toString();
        if (texto == kArchivoDeudoresCarreraVar) texto = ArchivoDeudoresCarreraVar(carreraVar);
        texto.replace(kCarreraVar, carreraVar);
        out << texto;
    }
    return out;
}

// ---- role filter -------------------------------------------------------------

EstadoMenu EstadoDiseno() {
    // Every row gets an entry keyed by its control, shown and enabled. The rows marked oculto
    // (opclistas, opcbackup) are the exception and start hidden and disabled.
    EstadoMenu e;
    for (const ItemMenu& i : MenuPrincipal()) e.insert(i.control, {!i.oculto, !i.oculto});
    return e;
}

namespace {

// Writes straight into the caller's map through a reference, so the map must outlive it. Each call
// indexes with operator[], which inserts an entry for a name not yet in the map. A later call
// overwrites an earlier one for the same control.
class Filtro {
public:
    explicit Filtro(EstadoMenu& e) : e_(e) {}
    // Hidden and disabled.
    void apagar(std::initializer_list<const char*> controles) {
        for (const char* c : controles) e_[t(c)] = {false, false};
    }
    // Disabled, still shown.
    void deshabilitar(std::initializer_list<const char*> controles) {
        // Only the enabled flag changes. An entry already hidden stays hidden, and a name not yet
        // in the map is inserted shown but disabled.
        for (const char* c : controles) e_[t(c)].habilitada = false;
    }
    // Undoes any earlier apagar or deshabilitar for the same control; this is how a role gets its
    // own top menu back after a general rule.
    void encender(std::initializer_list<const char*> controles) {
        for (const char* c : controles) e_[t(c)] = {true, true};
    }

private:
    EstadoMenu& e_;
};

}  // namespace

// Climbs from the entry through its parents by their menu names, reading each one in estado.
// value() gives the default shown-and-enabled state for a control absent from the map. A control
// with no row is reported reachable, because the loop never runs. Example: for a non-administrator
// below the employee threshold, opcAcadBeza climbs to mnuAlumBeza and then to mnumovimientos,
// which is disabled, so the result is false.
bool EntradaAlcanzable(const EstadoMenu& estado, const QString& control) {
    for (const ItemMenu* i = BuscarItem(control); i; i = BuscarItem(i->menu)) {
        const EstadoEntrada s = estado.value(i->control);
        if (!s.visible || !s.habilitada) return false;
        // Stops at the top-level menu, whose parent name is empty.
        if (i->menu.isEmpty()) break;
    }
    return true;
}

// Rules run in this order, each working on the result of the ones before, so a later call decides
// for a control. A coordinator ends with only opOTOp and Ayuda shown at the top level. opOTOp is
// switched on and the four main menus off, then the later else branches switch off optOtras,
// optOtRpt and opcper. No rule touches cpayuda.
EstadoMenu PermisosMenu(const Operador& o) {
    const Rol puesto = o.puesto;
    EstadoMenu e = EstadoDiseno();
    Filtro f(e);
    // True when the employee's role is one of the listed ones; the role is captured by value.
    auto es = [puesto](std::initializer_list<Rol> puestos) {
        for (Rol p : puestos)
            if (p == puesto) return true;
        return false;
    };
    using namespace rol;

    // Employee numbers from kPrimerUsuarioConMovimientos up lose these four entries whatever their
    // role, administrators included. Below that number, every non-administrator instead gets the
    // movement and SEP menus shown but disabled, and loses three entries.
    if (o.usuario >= kPrimerUsuarioConMovimientos) {
        f.apagar({"opccambioplan", "opcrptcreasep", "opcinman", "opcDep"});
    } else if (puesto != kAdministrador) {
        f.deshabilitar({"mnumovimientos", "mnusep", "opcregper", "opccancelacobro", "opcjustificasem", "opcimportarc"});
        f.apagar({"opcrptgen", "opcstat", "opcCancelaInscrip"});
    }
    if (puesto != kAdministrador) {
        // The staff transfer, which the original kept from everyone but the
        // administrator by disabling its window, is simply not offered.
        f.apagar({"opctransfper", "opcimpfij", "opcrptomping", "opcCobmisSem", "opcCapPre", "opcDepPlanteles", "opcstat",
                  "opcBeginsSetup", "opcReimpRecibos", "opccorrecvac", "optrptmensualBeza", "optCColeg", "opcegres"});
        // Product intake stays only for administrators and the products role.
        if (puesto != kProductos) f.apagar({"opcProducIngre"});
        f.apagar({"opcpagosep1", "opcpagosep"});
    }
    // Reversal, justification and some report entries stay only for these three roles. Hiding
    // mnuCancelaciones also makes both cancellation entries under it unreachable.
    if (!es({kAdministrador, kSupervisor, kReportesProcesos}))
        f.apagar({"opcbajvol", "opcrptcancelaciones", "opcbackup", "opcreingreso", "opcCancela", "opcjustificacionessep",
                  "opccancelacobro", "opcjustificasem", "opccanceljustifsep", "opcrptsituacion", "mnuCancelaciones",
                  "optrptmes"});
    // Cuts, staff, presented students and invoices stay for these four roles, so directors keep
    // them even though the rule above took its entries from them.
    if (!es({kAdministrador, kSupervisor, kDirector, kReportesProcesos}))
        f.apagar({"opcrptSemFiscal", "opcCorteS", "opcpersonal", "opcrptasis", "opcrptpreins", "mnuPresentados",
                  "opsrptfac", "optGenBezaPresupuesto", "optinsertcheck"});
    // Of the product entries, opcProducVentas and opcVenta are hidden here, while opcProducIngre,
    // opcAsigna and opcExistencia are not.
    if (puesto == kProductos)
        f.apagar({"mnusep", "opcalumnos", "opccobros", "opcCalif", "opcingles", "opcbajvol", "opcreingreso", "opcegres",
                  "opccambiogrupo", "opcProducVentas", "opcman", "opcpersonal", "mnuPresentados", "opcstat", "opcrptgen",
                  "opcrptSem", "opccardexpago", "opcdeudores", "opcsep", "opcVenta", "rptman", "opccardexc",
                  "mnuInscripYPrimerColeg", "rptaltas", "opcimportarc"});
    // Each of these four rules gives one role its own alternative top menu (opOTOp, optOtras,
    // optOtRpt, opcper) and hides it from every other role. The coordinator also loses the four
    // main menus.
    if (puesto == kCoordinador) {
        f.encender({"opOTOp"});
        f.apagar({"mnumovimientos", "mnusep", "mnureportes", "mnuprocesos"});
    } else {
        f.apagar({"opOTOp"});
    }
    // The reports-and-processes role gets Reportes and Procesos shown and enabled, whatever
    // earlier rules left, and loses Movimientos, SEP and opOTOp.
    if (puesto == kReportesProcesos) {
        f.apagar({"opOTOp", "mnumovimientos", "mnusep"});
        f.encender({"mnureportes", "mnuprocesos"});
    } else {
        f.apagar({"optOtras"});
    }
    // The RP-attendance role keeps only optOtRpt and Ayuda at the top level.
    if (puesto == kAsistenciaRP)
        f.apagar({"opOTOp", "optOtras", "mnumovimientos", "mnusep", "mnureportes", "mnuprocesos"});
    else
        f.apagar({"optOtRpt"});
    // The custom-options role keeps opcper, Reportes, Procesos and Ayuda at the top level, with
    // the entries under them still subject to the earlier rules.
    if (puesto == kOpcionesPersonalizadas)
        f.apagar({"opOTOp", "optOtras", "mnumovimientos", "mnusep", "optOtRpt"});
    else
        f.apagar({"opcper"});
    return e;
}

}  // namespace kelba::consolas
