/*
 * Tests the fixed main-menu table that MenuPrincipal returns, and the role filter PermisosMenu
 * that turns a station's employee number and role into a per-control EstadoMenu. The first half
 * checks the table itself: parent-first tree shape, unique controls, shortcut keys, captions,
 * actions and targets. It also checks the argument lists ArgumentosPreparados builds for a
 * programme name and the captions CaptionMostrado shows. The second half compares filtered states
 * against EstadoDiseno, filing every change as hidden, disabled or newly enabled. Entries are
 * looked up by control name through BuscarItem throughout.
 */
#include "consoles/menu_principal.h"
#include "session/roles.h"
#include "support/rol.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::consolas;

namespace {

// Returns the controls whose parent field equals menu, in table order. An empty menu yields the
// top-level entries, so comparing the result with a fixed list also pins the menu-bar order.
QStringList hijos(const QString& menu) {
    QStringList out;
    for (const ItemMenu& i : MenuPrincipal())
        if (i.menu == menu) out << i.control;
    return out;
}

// Looks an entry up by control name and records a non-fatal failure when it is missing. Execution
// continues, so the caller's field checks fail on their own instead of dereferencing null.
const ItemMenu& item(const char* control) {
    const ItemMenu* i = BuscarItem(QString::fromLatin1(control));
    EXPECT_NE(i, nullptr) << control;
    // Static so the returned reference outlives the call; every missed lookup shares this
    // default-constructed entry.
    static const ItemMenu vacio;
    return i ? *i : vacio;
}

}  // namespace

// A single in-order pass over the table enforces both uniqueness and parent-first order. A parent
// must already be in vistos when a child names it, so a submenu listed after its children fails.
TEST(MenuPrincipal, TheTreeIsWellFormed) {
    QSet<QString> vistos;
    for (const ItemMenu& i : MenuPrincipal()) {
        // Names the control in every failure raised during this iteration.
        SCOPED_TRACE(i.control.toStdString());
        EXPECT_FALSE(vistos.contains(i.control)) << "repeated control";
        // An entry hangs from a submenu listed before it.
        if (!i.menu.isEmpty()) {
            // ASSERT ends the test at the first orphan, so the BuscarItem result dereferenced next
            // is never null.
            ASSERT_TRUE(vistos.contains(i.menu));
            EXPECT_EQ(BuscarItem(i.menu)->accion, Accion::Submenu);
        }
        vistos.insert(i.control);
        // hijos rescans the whole table, so a submenu's children, which always come after it, are
        // counted.
        if (i.accion == Accion::Submenu) {
            EXPECT_FALSE(hijos(i.control).isEmpty());
        }
        // Actions that open something need a non-empty destino: a window name, a report file, or
        // the plant-change window.
        if (i.accion == Accion::Ventana || i.accion == Accion::Reporte || i.accion == Accion::CambioPlantel) {
            EXPECT_FALSE(i.destino.isEmpty());
        }
    }
    // Nine top-level entries in this exact order, including the two distinct controls opOTOp and
    // optOtras, which share one caption.
    EXPECT_EQ(hijos(QString()),
              (QStringList{QStringLiteral("mnumovimientos"), QStringLiteral("mnusep"), QStringLiteral("mnureportes"),
                           QStringLiteral("mnuprocesos"), QStringLiteral("opOTOp"), QStringLiteral("optOtras"),
                           QStringLiteral("optOtRpt"), QStringLiteral("opcper"), QStringLiteral("cpayuda")}));
    EXPECT_EQ(item("opOTOp").caption, QStringLiteral("Otras Opciones"));
    EXPECT_EQ(item("optOtras").caption, QStringLiteral("Otras Opciones"));
    // The sep submenu's six children must appear in this order.
    EXPECT_EQ(hijos(QStringLiteral("mnusep")),
              (QStringList{QStringLiteral("opccobrossep"), QStringLiteral("opcCancela"), QStringLiteral("opcjustificacionessep"),
                           QStringLiteral("opccanceljustifsep"), QStringLiteral("opcpagosep1"), QStringLiteral("opcpagosep")}));
    // The attendance lists' entry of the reports menu.
    EXPECT_EQ(item("opclistasasist").caption, QStringLiteral("Listas de Asistencia"));
    EXPECT_EQ(item("opclistasasist").destino, QStringLiteral("frmlistas"));
    // Pins the entry count; the filter tests require PermisosMenu to return the same number of
    // states.
    EXPECT_EQ(MenuPrincipal().size(), 194);
}

// Collects every non-empty atajo keyed by control and requires the whole map to match. A shortcut
// added to any duplicate entry fails as surely as a missing one.
TEST(MenuPrincipal, ShortcutKeysBelongToTheirFirstPlaceOnly) {
    QMap<QString, QString> atajos;
    for (const ItemMenu& i : MenuPrincipal())
        if (!i.atajo.isEmpty()) atajos.insert(i.control, i.atajo);
    const QMap<QString, QString> esperados{
        {QStringLiteral("opcalumnos"), QStringLiteral("Ctrl+A")},     {QStringLiteral("opccobros"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("opcCobVac"), QStringLiteral("Ctrl+V")},      {QStringLiteral("opcgenerara"), QStringLiteral("Ctrl+G")},
        {QStringLiteral("opcreingreso"), QStringLiteral("Ctrl+R")},   {QStringLiteral("opcinman"), QStringLiteral("Ctrl+I")},
        {QStringLiteral("opcegman"), QStringLiteral("Ctrl+E")},       {QStringLiteral("opcCorteS"), QStringLiteral("F9")},
        {QStringLiteral("opcrptSem"), QStringLiteral("F8")},          {QStringLiteral("opcrptSemFiscal"), QStringLiteral("F11")},
        {QStringLiteral("opcCorteSemOI"), QStringLiteral("F12")},     {QStringLiteral("opccardexpago"), QStringLiteral("Ctrl+P")},
        {QStringLiteral("opclistas"), QStringLiteral("Ctrl+L")},      {QStringLiteral("opcbuscar"), QStringLiteral("F3")},
        {QStringLiteral("opcpaselab"), QStringLiteral("F4")},         {QStringLiteral("opcjustificasem"), QStringLiteral("Ctrl+J")},
        {QStringLiteral("opcbajvol"), QStringLiteral("Ctrl+B")},      {QStringLiteral("opccambioplan"), QStringLiteral("F7")},
        {QStringLiteral("cmdsesion"), QStringLiteral("F5")},          {QStringLiteral("opayuda"), QStringLiteral("F1")},
    };
    EXPECT_EQ(atajos, esperados);
}

// Spot-checks caption, action and target for a sample of entries. Captions must match byte for
// byte, including ampersand accelerator marks, accents, doubled blanks and misspellings. Entries
// with Ninguna, Submenu, Listas, Salir, PaginaAsistencia or CerrarSesion are expected with an
// empty destino.
TEST(MenuPrincipal, CaptionsAndTargets) {
    struct Caso {
        const char* control;
        const char* caption;
        Accion accion;
        const char* destino;
    };
    const QList<Caso> casos{
        {"opcalumnos", "Alumnos", Accion::Ventana, "frmalumno"},
        {"mnuAlumBeza", "Alumnos de Belleza", Accion::Submenu, ""},
        {"opcAcadBeza", "Datos Academicos", Accion::Ventana, "frmBezaAcademico"},
        {"opccobros", "Cobros", Accion::Ventana, "Form1"},
        {"opcCobVac", "Cobros Vacaciones", Accion::Ninguna, ""},
        {"opcgeneraraing", "Generar Archivo Ingles", Accion::Ventana, "opcgeneraaing"},
        {"opccambiogrupo", "Cambios de &Grupo", Accion::Submenu, ""},
        {"opcinman", "&Ingresos", Accion::Ventana, "frmingresos"},
        {"opcpersonal", "Personal", Accion::Ventana, "frmpersonal"},
        {"opcConCla", "Consulta Personal ClaveCorta", Accion::Ventana, "frmConsultaPersonal"},
        {"opcCobOtrosIng", "Cobro Otros Ingresos", Accion::Ventana, "frmCobrosOtrosIngresos"},
        {"optinsertcheck", "Insertar Checadas", Accion::Ventana, "frmLeerChecadas"},
        {"mnusalir", "Salir", Accion::Salir, ""},
        {"opcCancela", "&Cancelación de Arancel", Accion::Ventana, "frmcancelasep"},
        {"opccanceljustifsep", "Cancelación de Justif. de &Arancel", Accion::Ventana, "frmcanceljustsep"},
        {"opcrptbajvol", "Bajas", Accion::Ventana, "frmrptbajvoly"},
        {"opcbajas", "Reporte de Bajas Definitivas", Accion::Ventana, "frmrptbajvol"},
        {"opcrptrein", "Reingresos", Accion::Ventana, "frmrptreingresosy"},
        {"opcReing", "Reporte de Reingresos", Accion::Ventana, "frmrptreingresos"},
        {"opcrptjustif", "Justificaciones", Accion::Ventana, "frmrptjusty"},
        {"opcrepjustif", "Justificaciones", Accion::Ventana, "frmrptjust"},
        {"opcCorteS", "Corte Diario", Accion::Ventana, "Form4"},
        {"opcrptSem", "Corte Semanal", Accion::Ventana, "frmrptsem"},
        {"optrptmes", "Cote Mensual", Accion::Ventana, "frmrptmes"},
        {"opccobsepgen", "Cobros de Arancel General", Accion::Reporte, "rptcobsepgentxlr.rpt"},
        {"opcjussepgen", "Justificaciones de Aranceles General", Accion::Reporte, "rptjussepgen.rpt"},
        {"opcExistencia", "Existencia", Accion::Reporte, "rptProdExisXPlan.rpt"},
        {"opclistas", "Listas", Accion::Listas, ""},
        {"opcbuscar", "Búsqueda de Alumnos", Accion::Ventana, "frmbuskeda"},
        {"opcrptcred", "Emisión de Credenciales", Accion::Submenu, ""},
        {"opcpaselab", "Pase para Laboratrio", Accion::Ventana, "frmpaselab"},
        {"opcDepPlanteles", "Grabar Depositos a Planteles", Accion::Ventana, "frmDepositosOtrosIngresos"},
        {"opcbackup", "Respaldo", Accion::Ninguna, ""},
        {"opcregper", "Registro de Asistencia", Accion::PaginaAsistencia, ""},
        {"opctransfper", "Transferencia Personal", Accion::Ventana, "frmpertransfer"},
        {"opccambioplan", "Cambiar de Plantel", Accion::CambioPlantel, "frmcambioplan"},
        {"cmdsesion", "Cerrar sesión", Accion::CerrarSesion, ""},
        {"oprptbezalista", "Reporte  Lista Asistencia RP", Accion::Ventana, "frmrptasistencia"},
        {"opcperCambiaPlan", "Cambiar Plantel", Accion::CambioPlantel, "frmcambioplan"},
        {"opayuda", "Ayuda del Sistema", Accion::Ninguna, ""},
        {"cpacerca", "Acerca de ...", Accion::Ventana, "frmacerca"},
    };
    // Reuses item, so a control missing from the table is reported and its three checks then fail
    // against the empty entry.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        const ItemMenu& i = item(c.control);
        // Captions are decoded from UTF-8 because some carry accented letters; an empty literal
        // decodes to an empty QString, which matches entries without a target.
        EXPECT_EQ(i.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(i.accion, c.accion);
        EXPECT_EQ(i.destino, QString::fromUtf8(c.destino));
    }
}

// Entries that open the same window from different menus must agree on action, target, arguments
// and whether they disable the console. The first control of each group is the reference and the
// only one allowed a shortcut; the shortcut test above pins which key it holds.
TEST(MenuPrincipal, SharedWindowsActAlikeFromEachPlace) {
    const QList<QStringList> grupos{
        {"opcstat", "opcstat2", "opcstat3"},
        {"opcjustificasem", "opcjustificasem2", "opcjustificasem3"},
        {"opccambioplan", "opccambioplan2", "opcperCambiaPlan"},
        {"opccardexpago", "opccardexpago2"},
        {"opcbajvol", "opcbajvol2"},
        {"opccorrecvac", "opccorrecvac2"},
        {"opcreingreso", "opcreingreso2"},
        {"opcReimpRecibos", "opcReimpRecibos2"},
        {"opccancelacobro", "opccancelacobro2"},
        {"opcCancelaInscrip", "opcCancelaInscrip2"},
        {"opcregpre", "opcPerPreCom"},
        {"opcBezaPresent", "opcPerPreBe"},
        {"opcChefPresent", "opcPerPreDi"},
        {"opcRPTPresen", "optPresentadosComp", "opcperrptCom"},
        {"opcRptPresenBeza", "optPresentadosBeza", "rptperBez"},
        {"opcRPTPresentaChef", "optPresentadosDis", "rptperdise"},
        {"opcrptasis", "oprptbezalista"},
        {"opcrptgg", "optcapgrupcal"},
    };
    // Comparing each member with the first also compares the first with itself, which passes
    // trivially and keeps the loop uniform.
    for (const QStringList& g : grupos) {
        SCOPED_TRACE(g.join(QLatin1Char(' ')).toStdString());
        // toLatin1 is enough because every control name in these groups is plain ASCII.
        const ItemMenu& primero = item(g[0].toLatin1().constData());
        for (const QString& c : g) {
            const ItemMenu& i = item(c.toLatin1().constData());
            EXPECT_EQ(i.accion, primero.accion);
            EXPECT_EQ(i.destino, primero.destino);
            EXPECT_EQ(i.argumentos, primero.argumentos);
            EXPECT_EQ(i.deshabilitaConsola, primero.deshabilitaConsola);
            // Only the first place carries the shortcut key.
            if (c != g[0]) {
                EXPECT_TRUE(i.atajo.isEmpty());
            }
        }
    }
}

// Checks the argument list ArgumentosPreparados builds for an entry, once with the programme
// "Chef" and once with "Diseño". In this table only opcGenChef and opcRPTPresentaChef produce
// different lists for the two names.
TEST(MenuPrincipal, PreparedWindowsAndTheirArguments) {
    struct Caso {
        const char* control;
        const char* destino;
        QVariantList chef;    // arguments with the programme "Chef"
        QVariantList diseno;  // with "Diseño"
        bool deshabilita;
    };
    // The debtors title prefix; the programme name is appended to it unchanged.
    const QString deudores = QStringLiteral("REPORTE GENERAL DE DEUDORES DE ");
    const QVariantList insc{QStringLiteral("rptInscripY1erCole.rpt"), QStringLiteral("INSCRIPCION Y/O PRIMER COLEGIATURA")};
    const QVariantList presBeza{QStringLiteral("Beza"), QStringLiteral("REPORTE PRESENTADOS DE BELLEZA")};
    // For example, opcGenChef with "Chef" yields rptChefDeudGen.rpt and a title ending in Chef,
    // and with "Diseño" yields rptDiseDeudGen.rpt. opcRPTPresentaChef keeps "Chef" as its first
    // argument either way, and only its title follows the programme. opcpersonal takes no
    // arguments and yields an empty list.
    const QList<Caso> casos{
        {"mnRptInsYColeg", "frmrptXSemana", insc, insc, false},
        {"mnuInscripXDia", "frmRptXDia", insc, insc, false},
        {"opcAsigna", "frmrptXSemana", {QStringLiteral("rptProdAsigXPlan.rpt"), QStringLiteral("ASIGNACIONES SEMANALES")},
         {QStringLiteral("rptProdAsigXPlan.rpt"), QStringLiteral("ASIGNACIONES SEMANALES")}, false},
        {"opcVenta", "frmrptXSemana", {QStringLiteral("rptProdVentaXPlan.rpt"), QStringLiteral("VENTAS SEMANALES")},
         {QStringLiteral("rptProdVentaXPlan.rpt"), QStringLiteral("VENTAS SEMANALES")}, false},
        {"opcBezaDeuGen", "frmRptBezaDeudores",
         {QStringLiteral("rptBezaDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE BELLEZA")},
         {QStringLiteral("rptBezaDeudGen.rpt"), QStringLiteral("REPORTE GENERAL DE DEUDORES DE BELLEZA")}, true},
        {"opcGenChef", "frmRptBezaDeudores", {QStringLiteral("rptChefDeudGen.rpt"), deudores + QStringLiteral("Chef")},
         {QStringLiteral("rptDiseDeudGen.rpt"), deudores + QStringLiteral("Diseño")}, true},
        {"opcRptPresenBeza", "frmRptBezaPresen", presBeza, presBeza, true},
        {"opcRPTPresentaChef", "frmRptBezaPresen",
         {QStringLiteral("Chef"), QStringLiteral("REPORTE PRESENTADOS DE Chef")},
         {QStringLiteral("Chef"), QStringLiteral("REPORTE PRESENTADOS DE Diseño")}, true},
        {"opcdeudoresvac", "frmdeudoresv", {0, 1}, {0, 1}, false},
        {"opcDeudGpoBezaVac", "frmdeudoresv", {1, 1}, {1, 1}, false},
        {"opcCredComp", "frmDatosAlumno", {false}, {false}, false},
        {"opcCredBeza", "frmDatosAlumno", {true}, {true}, false},
        {"opcCredCompLib", "frmrptcred", {false}, {false}, false},
        {"opcCredBezaLib", "frmrptcred", {true}, {true}, false},
        {"opccancelacobro", "frmcancelaciones", {QString(), false}, {QString(), false}, false},
        {"opcCancelaInscrip", "frmcancelaciones", {QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG."), true},
         {QStringLiteral("CANCELAR INSCRIPCIÓN/1er. COLEG."), true}, false},
        {"opcpersonal", "frmpersonal", {}, {}, false},
    };
    // Each entry is checked with both programme names in one pass, together with its target and
    // console-disabling flag.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        const ItemMenu& i = item(c.control);
        EXPECT_EQ(i.destino, QString::fromLatin1(c.destino));
        EXPECT_EQ(ArgumentosPreparados(i, QStringLiteral("Chef")), c.chef);
        EXPECT_EQ(ArgumentosPreparados(i, QStringLiteral("Diseño")), c.diseno);
        EXPECT_EQ(i.deshabilitaConsola, c.deshabilita);
    }
}

// Only the exact spelling "Chef" selects the Chef report file. Lowercase, uppercase, a trailing
// blank, an empty name and "Diseño" all fall to the design file, while the title and
// CaptionMostrado append whatever name was passed.
TEST(MenuPrincipal, ChefIsWrittenExactlySo) {
    const ItemMenu& i = item("opcGenChef");
    struct Caso {
        const char* carrera;
        const char* archivo;
    };
    // The empty name is included so the fallback holds even when no programme is set.
    for (const Caso& c : {Caso{"Chef", "rptChefDeudGen.rpt"}, Caso{"chef", "rptDiseDeudGen.rpt"},
                          Caso{"CHEF", "rptDiseDeudGen.rpt"}, Caso{"Chef ", "rptDiseDeudGen.rpt"},
                          Caso{"", "rptDiseDeudGen.rpt"}, Caso{"Diseño", "rptDiseDeudGen.rpt"}}) {
        SCOPED_TRACE(c.carrera);
        const QString carrera = QString::fromUtf8(c.carrera);
        const QVariantList a = ArgumentosPreparados(i, carrera);
        // ASSERT so the two indexed reads below never run on a shorter list.
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].toString(), QString::fromLatin1(c.archivo));
        // The caption and the title end with the programme name unchanged.
        EXPECT_EQ(a[1].toString(), QStringLiteral("REPORTE GENERAL DE DEUDORES DE ") + carrera);
        // With "CHEF" the displayed caption is "General de CHEF", not a normalised spelling.
        EXPECT_EQ(CaptionMostrado(i, carrera), QStringLiteral("General de ") + carrera);
    }
}

// Entries whose stored caption names Chef show the programme name in its place when
// CaptionMostrado gets "Diseño", sometimes with "de" inserted, so "Presentados Chef" becomes
// "Presentados de Diseño". Entries that spell Diseno without the tilde are shown exactly as
// stored.
TEST(MenuPrincipal, FourthProgrammeCaptions) {
    struct Caso {
        const char* control;
        const char* diseno;  // design caption
        const char* mostrado;
    };
    const QList<Caso> casos{
        {"opcChefCambioGrup", "Por Grupo de Chef", "Por Grupo de Diseño"},
        {"opcChefPresent", "Presentados Chef", "Presentados de Diseño"},
        {"opcGenChef", "General de Chef", "General de Diseño"},
        {"opcRPTPresentaChef", "Presentados de Chef", "Presentados de Diseño"},
        // The "Diseno" entries keep their design captions.
        {"optPresentadosDis", "Presentados Diseno", "Presentados Diseno"},
        {"rptperdise", "Reporte Presentados Diseno", "Reporte Presentados Diseno"},
        {"opcPerPreDi", "Presentados Diseno", "Presentados Diseno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        const ItemMenu& i = item(c.control);
        EXPECT_EQ(i.caption, QString::fromUtf8(c.diseno));
        EXPECT_EQ(CaptionMostrado(i, QStringLiteral("Diseño")), QString::fromUtf8(c.mostrado));
    }
}

// ---------------------------------------------------------------- role filter

namespace {

// The entries whose state differs from the design, by kind.
struct Diferencia {
    QStringList apagadas;       // hidden and disabled
    QStringList deshabilitadas; // shown, disabled
    QStringList encendidas;     // shown and enabled where the design hid them
};

// Compares each state in e with the design state and files every changed control under one kind.
// Controls equal to the design are skipped, so three empty lists mean the filter changed nothing.
// Each list is sorted so it can be compared with ordenada.
Diferencia diferencia(const EstadoMenu& e) {
    const EstadoMenu d = EstadoDiseno();
    Diferencia out;
    for (auto it = e.cbegin(); it != e.cend(); ++it) {
        // A control hidden both by design and by the filter is not a difference and appears in no
        // list.
        if (it.value() == d.value(it.key())) continue;
        // Visibility is tested first, so a control both hidden and disabled lands only in
        // apagadas.
        if (!it.value().visible) out.apagadas << it.key();
        else if (!it.value().habilitada) out.deshabilitadas << it.key();
        else out.encendidas << it.key();
    }
    out.apagadas.sort();
    out.deshabilitadas.sort();
    out.encendidas.sort();
    return out;
}

// Sorts and de-duplicates expected names so they compare with diferencia's sorted lists however
// the test writes them.
QStringList ordenada(QStringList l) {
    l.sort();
    l.removeDuplicates();
    return l;
}

// Returns top-level controls that are both visible and enabled, in table order, which is the menu
// bar a user can actually open.
QStringList visiblesArriba(const EstadoMenu& e) {
    QStringList out;
    for (const ItemMenu& i : MenuPrincipal())
        if (i.menu.isEmpty() && e.value(i.control).visible && e.value(i.control).habilitada) out << i.control;
    return out;
}

}  // namespace

// Runs ten roles against four employee numbers on both sides of 400, 40 pairs in all. For every
// pair it checks the state count and three design-level rules that no role changes.
TEST(MenuPrincipal, TheFilterNamesOnlyEntriesOfTheMenu) {
    for (Rol puesto : {rol::kSinProfesor, rol::kDirector, rol::kAsistenciaRP, rol::kProductos, rol::kCajero,
                       rol::kReportesProcesos, rol::kOpcionesPersonalizadas, rol::kCoordinador, rol::kSupervisor,
                       rol::kAdministrador})
        for (int usuario : {1, 399, 400, 1200}) {
            const EstadoMenu e = PermisosMenu({.usuario = usuario, .puesto = puesto});
            // The filter must return exactly one state per table entry for every pair.
            EXPECT_EQ(e.size(), MenuPrincipal().size()) << puesto << " " << usuario;
            // Beauty students' windows stay within reach for everybody.
            EXPECT_TRUE(e.value(QStringLiteral("mnuAlumBeza")).visible);
            EXPECT_TRUE(e.value(QStringLiteral("mnuAlumBeza")).habilitada);
            // Hidden by design for everyone.
            EXPECT_FALSE(e.value(QStringLiteral("opclistas")).visible);
            EXPECT_FALSE(e.value(QStringLiteral("opcbackup")).visible);
        }
}

TEST(MenuPrincipal, TheAdministratorSeesTheFourMainMenusAndHelp) {
    // Employee number 1 is below 400, so only role rules apply. The administrator loses just the
    // four special top-level menus and has nothing merely disabled, the baseline the other roles
    // are read against.
    const Diferencia d = diferencia(PermisosMenu({.usuario = 1, .puesto = rol::kAdministrador}));
    EXPECT_EQ(d.apagadas, ordenada({"opOTOp", "optOtras", "optOtRpt", "opcper"}));
    EXPECT_TRUE(d.deshabilitadas.isEmpty());
    // An employee number of 400 or more loses four entries, whatever the role.
    const Diferencia d400 = diferencia(PermisosMenu({.usuario = 400, .puesto = rol::kAdministrador}));
    EXPECT_EQ(d400.apagadas, ordenada({"opOTOp", "optOtras", "optOtRpt", "opcper", "opccambioplan", "opcrptcreasep",
                                       "opcinman", "opcDep"}));
}

// With employee number 2, a cashier keeps four entries visible but disabled and loses many others.
// The expected list groups them by the condition that hides each, as its inline notes name.
TEST(MenuPrincipal, ACashierKeepsLittle) {
    const Diferencia d = diferencia(PermisosMenu({.usuario = 2, .puesto = rol::kCajero}));
    // mnumovimientos and mnusep are top-level, so the cashier sees them greyed out; this is why
    // visiblesArriba leaves them out of the cashier's row below.
    EXPECT_EQ(d.deshabilitadas, ordenada({"mnumovimientos", "mnusep", "opcregper", "opcimportarc"}));
    EXPECT_EQ(d.apagadas,
              ordenada({// employee below 400, not the administrator
                        "opcrptgen", "opcstat", "opcCancelaInscrip",
                        // not the administrator
                        "opctransfper", "opcimpfij", "opcrptomping", "opcCobmisSem", "opcCapPre", "opcDepPlanteles",
                        "opcBeginsSetup", "opcReimpRecibos", "opccorrecvac", "optrptmensualBeza", "optCColeg", "opcegres",
                        "opcProducIngre", "opcpagosep1", "opcpagosep",
                        // not 900, 800 or 600
                        "opcbajvol", "opcrptcancelaciones", "opcreingreso", "opcCancela", "opcjustificacionessep",
                        "opccancelacobro", "opcjustificasem", "opccanceljustifsep", "opcrptsituacion", "mnuCancelaciones",
                        "optrptmes",
                        // not 900, 800, 2 or 600
                        "opcrptSemFiscal", "opcCorteS", "opcpersonal", "opcrptasis", "opcrptpreins", "mnuPresentados",
                        "opsrptfac", "optGenBezaPresupuesto", "optinsertcheck",
                        // the four special menus
                        "opOTOp", "optOtras", "optOtRpt", "opcper"}));
    // "opcbackup" stays as designed: hidden.
    EXPECT_TRUE(d.encendidas.isEmpty());
}

// For each role with employee number 2, the open top-level menus must match exactly and in table
// order. cpayuda opens for every listed role, and each of the four special menus opens for exactly
// one of them.
TEST(MenuPrincipal, EachRoleGetsItsMenus) {
    struct Caso {
        Rol puesto;
        QStringList arriba;  // top menus shown and enabled
    };
    const QList<Caso> casos{
        {rol::kAdministrador, {"mnumovimientos", "mnusep", "mnureportes", "mnuprocesos", "cpayuda"}},
        {rol::kSupervisor, {"mnureportes", "mnuprocesos", "cpayuda"}},
        {rol::kCoordinador, {"opOTOp", "cpayuda"}},
        {rol::kReportesProcesos, {"mnureportes", "mnuprocesos", "optOtras", "cpayuda"}},
        {rol::kAsistenciaRP, {"optOtRpt", "cpayuda"}},
        {rol::kOpcionesPersonalizadas, {"mnureportes", "mnuprocesos", "opcper", "cpayuda"}},
        {rol::kProductos, {"mnureportes", "mnuprocesos", "cpayuda"}},
        {rol::kDirector, {"mnureportes", "mnuprocesos", "cpayuda"}},
        {rol::kCajero, {"mnureportes", "mnuprocesos", "cpayuda"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puesto);
        // Employee number 2 keeps the 400 threshold out of play, so only the role decides.
        const EstadoMenu e = PermisosMenu({.usuario = 2, .puesto = c.puesto});
        EXPECT_EQ(visiblesArriba(e), c.arriba);
    }
    // Role 14 keeps the products stock-in that other roles lose, and loses the rest of its trade.
    const EstadoMenu productos = PermisosMenu({.usuario = 2, .puesto = rol::kProductos});
    // The cashier test above lists opcProducIngre among the entries hidden for kCajero, the
    // contrast this check draws.
    EXPECT_TRUE(productos.value(QStringLiteral("opcProducIngre")).visible);
    EXPECT_FALSE(productos.value(QStringLiteral("opcProducVentas")).visible);
    EXPECT_FALSE(productos.value(QStringLiteral("opcdeudores")).visible);
    // The staff transfer is the administrator's.
    for (Rol puesto : {rol::kSupervisor, rol::kCoordinador, rol::kDirector, rol::kCajero})
        EXPECT_FALSE(PermisosMenu({.usuario = 2, .puesto = puesto}).value(QStringLiteral("opctransfper")).visible) << puesto;
    EXPECT_TRUE(PermisosMenu({.usuario = 2, .puesto = rol::kAdministrador}).value(QStringLiteral("opctransfper")).visible);
    // The director keeps the cuts and staff entries that rule 5 leaves to it.
    EXPECT_TRUE(PermisosMenu({.usuario = 2, .puesto = rol::kDirector}).value(QStringLiteral("opcCorteS")).visible);
    EXPECT_FALSE(PermisosMenu({.usuario = 2, .puesto = rol::kCajero}).value(QStringLiteral("opcCorteS")).visible);
}
