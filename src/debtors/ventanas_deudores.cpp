/*
 * Builds the debtors subsystem's week-report descriptors and registers its windows by name. Most
 * descriptors come from the semanal helper. reingresos, altas and deudoresGenerales add options, a
 * check box, a read after the query, an export step or their own launch lambda. DescriptoresSemana
 * builds a new list on each call, so lookup and registration each get their own copies.
 * Registration also covers the student-report descriptors and the ID-card window, which receives
 * its card kind as the first argument.
 */
#include "debtors/ventanas_deudores.h"

#include "debtors/frmdeudaind.h"
#include "debtors/frmdeudores.h"
#include "debtors/frmpaselab.h"
#include "debtors/frmrptcred.h"
#include "debtors/ventanas_reportes_alumnos.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "students/academia.h"
#include "widgets/ventanas.h"

namespace kelba::debtors {

namespace {

// Only the two date parameter names differ between callers: they default to fecha1 and fecha2, and
// the justifications descriptor passes del and al instead.
DescriptorReporteSemana semanal(const char* ventana, const QString& titulo, const QString& archivo,
                                const QString& visor, const QString& inicio = QStringLiteral("fecha1"),
                                const QString& fin = QStringLiteral("fecha2")) {
    return DescriptorSemanal(QString::fromLatin1(ventana), titulo, archivo, visor, inicio, fin);
}

DescriptorReporteSemana reingresos() {
    DescriptorReporteSemana d =
        semanal("frmrptreingresos", QStringLiteral("Reporte de Reingresos"), QStringLiteral("rptreingresostxlr.rpt"),
                QStringLiteral("REPORTE DE REINGRESOS POR SEMANA "));
    d.opciones = OpcionesSemana{"Frame1", QStringLiteral("Reporte con Tipo de Reingreso"),
                                {QStringLiteral("ESCUELA"), QStringLiteral("ASESOR"), QStringLiteral("RECUPERACION")},
                                2, true, {}};
    // The launch from semanal is captured by value and wrapped, so the file, title and week
    // parameters it builds are kept and only tipo is appended.
    const auto base = d.lanzamiento;
    d.lanzamiento = [base](const SemanaElegida& e) {
        LanzamientoSemana l = base(e);
        // Role 700 reports recoveries only, whatever the window shows.
        const int tipo = PuedeElegirTipoReingreso(estacionActual()) ? e.opcion : 2;
        l.parametros << qMakePair(QStringLiteral("tipo"), QVariant(tipo));
        return l;
    };
    return d;
}

DescriptorReporteSemana altas() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptaltasis");
    d.titulo = QStringLiteral("Reporte de Altas por fecha de Ingreso al Sistema");
    d.casilla = CasillaSemana{"Check1", QStringLiteral("Ingreso Efectivo x Alta \"Registro\""), true};
    // Runs with the window's connection after the query. The first parametros row by id gives
    // bdcole, taken as money and rounded to whole pesos. An empty table gives 0. The launch below
    // sends this value, e.leido, as coleg.
    d.leerTrasConsulta = [](db::Connection& c) -> QVariant {
        const db::Recordset r = c.query(QStringLiteral("SELECT bdcole FROM parametros ORDER BY id"));
        if (r.empty()) return 0;
        return int(db::moneyFromVariant(r.rows().at(0).at(0)).pesosRedondeados());
    };
    d.lanzamiento = [](const SemanaElegida& e) {
        // The check box picks the file: ticked gives rptaltasisefectivo.rpt, unticked gives
        // rptaltasis.rpt. Both get the same week parameters.
        LanzamientoSemana l{e.casilla ? QStringLiteral("rptaltasisefectivo.rpt") : QStringLiteral("rptaltasis.rpt"),
                            QStringLiteral("REPORTE DE ALTA DE ALUMNOS POR FECHA DE INGRESO AL SISTEMA"),
                            ParametrosSemana(e.inicio, e.fin, e.sem), {}, false};
        l.parametros << qMakePair(QStringLiteral("coleg"), QVariant(e.leido.toInt()));
        return l;
    };
    // The export step opens its own connection and reads the whole V_ALUMNOSALTAINGRESO view under
    // the name AltasAnuales. PuedeExportarTodosExcel is passed beside it as the button's
    // condition.
    d.exportacion = ExportacionSemana{"Command3", QStringLiteral("Exportar Todos Excel"), PuedeExportarTodosExcel, [] {
                                          PasoExportXL p;
                                          p.abreConexion = true;
                                          p.consulta = QStringLiteral("Select * from V_ALUMNOSALTAINGRESO ");
                                          p.palabras = QStringLiteral("AltasAnuales");
                                          return p;
                                      }};
    return d;
}

DescriptorReporteSemana deudoresGenerales() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmRptBezaDeudores");
    d.titulo = QStringLiteral("Reporte General X Semana y Año...");
    d.lanzarAlConsultar = true;
    d.casilla = CasillaSemana{"chkSinAlumnos", QStringLiteral("Ver Reporte &sin Alumnos."), false};
    // The window's height leaves the check box, "Consultar" and the dates out of sight.
    d.soloCajas = true;
    d.lanzamiento = [](const SemanaElegida& e) {
        const Sesion& s = sesion();
        // The chef report takes the week's last day; the others its number.
        const QVariant sem = e.archivo == QLatin1String("rptChefDeudGen.rpt") ? QVariant(e.fin) : QVariant(double(e.sem));
        // The values come from the chosen week and the session. The selection formula limits rows
        // to the session's campus and to the beauty programme's active statuses, and the last flag
        // is true here, unlike the semanal reports.
        return LanzamientoSemana{e.archivo,
                                 e.titulo,
                                 {{QStringLiteral("sem"), sem},
                                  {QStringLiteral("RptSinAlum"), double(e.casilla ? 1 : 0)},
                                  {QStringLiteral("avig"), double(e.anio)},
                                  {QStringLiteral("responsable"), s.strNombreUsuario},
                                  {QStringLiteral("plan"), s.intPlantel}},
                                 QStringLiteral("{academia.bdplan}=%1 and %2")
                                     .arg(QString::number(s.intPlantel),
                                          students::formulaEstatusEn(students::Programa::Belleza,
                                                                     students::estatus::kActivos)),
                                 true};
    };
    return d;
}

}  // namespace

QList<DescriptorReporteSemana> DescriptoresSemana() {
    // The drops report is built first so it can take guardiaPuesto700 before it joins the list.
    DescriptorReporteSemana bajas =
        semanal("frmrptbajvol", QStringLiteral("Reporte de bajas por Semana"), QStringLiteral("rptbajasvol.rpt"),
                QStringLiteral("REPORTE DE BAJAS POR SEMANA ESPECIFICA"));
    bajas.guardiaPuesto700 = true;
    return {
        semanal("frmrptjust", QStringLiteral("Reporte de Justificaciones por Semana"), QStringLiteral("rptjust.rpt"),
                QStringLiteral("REPORTE DE JUSTIFICACIONES POR SEMANA ESPECIFICA"), QStringLiteral("del"),
                QStringLiteral("al")),
        semanal("frmrptcobsep", QStringLiteral("Reporte de cobros SEP por Semana"), QStringLiteral("rptcobseptxlr.rpt"),
                QStringLiteral("REPORTE DE COBROS SEP POR SEMANA")),
        semanal("frmrptegresos", QStringLiteral("Reporte de Egresos"), QStringLiteral("rptegresos.rpt"),
                QStringLiteral("REPORTE DE EGRESOS POR SEMANA")),
        bajas,
        reingresos(),
        altas(),
        deudoresGenerales(),
    };
}

// Linear search by window name. An unknown name returns a default-constructed descriptor.
DescriptorReporteSemana DescriptorSemana(const QString& ventana) {
    for (const DescriptorReporteSemana& d : DescriptoresSemana())
        if (d.ventana == ventana) return d;
    return {};
}

void RegistrarVentanasDeudores() {
    RegistrarVentanaModal<frmdeudorescomp>(frmdeudorescomp::kNombreVentana);
    RegistrarVentanaModal<frmdeudoresing>(frmdeudoresing::kNombreVentana);
    RegistrarVentanaModal<frmdeudaind>(frmdeudaind::kNombreVentana);
    RegistrarVentanaModal<frmpaselab>(frmpaselab::kNombreVentana);
    // Each descriptor from both lists goes through the one week-report registration, so no
    // separate window class is needed.
    for (const DescriptorReporteSemana& d : DescriptoresSemana()) RegistrarVentanaReporteSemana(d);
    for (const DescriptorReporteSemana& d : DescriptoresReportesAlumnos()) RegistrarVentanaReporteSemana(d);
    // The menu's two entries hand the card kind (beauty or computing) before showing the window.
    RegistrarVentana(frmrptcred::kNombreVentana, [](QWidget* propietario, const QVariantList& argumentos) {
        frmrptcred w(propietario);
        w.TipoCredencial(argumentos.value(0).toBool());
        ui::ShowModal(&w);
    });
}

}  // namespace kelba::debtors
