/*
 * Builds the student week-report descriptors that share the week-report window; ventanas_deudores
 * registers them beside its own. Each builder fills a DescriptorReporteSemana and a lanzamiento
 * lambda that turns the chosen week, year and options into a report file, a title and parameters.
 * Small helpers change the layout (dispuesto, anio2040, bajas) or the frame (conMarco) of
 * descriptors made by DescriptorSemanal. DescriptoresReportesAlumnos builds the list anew on each
 * call, and DescriptorReporteAlumnos searches it by window name.
 */
#include "debtors/ventanas_reportes_alumnos.h"

#include "session/sesion.h"

namespace kelba::debtors {

namespace {

using Parametros = QList<QPair<QString, QVariant>>;

const QString kTituloGenerico = QStringLiteral("Reporte General X Semana y Año...");

// The caller names the file and the title through Parametros; the title is also the viewer's caption.
DescriptorReporteSemana generico() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptXSemana");
    d.titulo = kTituloGenerico;
    d.deshabilitarTrasVer = true;
    d.lanzamiento = [](const SemanaElegida& e) {
        // File and title come from the chosen week rather than from the descriptor, so this one
        // window can launch any report its caller names.
        return LanzamientoSemana{e.archivo, e.titulo, ParametrosSemana(e.inicio, e.fin, e.sem), {}, false};
    };
    return d;
}

// The same window sending the week and the year in place of the week's days.
DescriptorReporteSemana genericoAnual() {
    // Starts from generico so the title and deshabilitarTrasVer carry over; only the window name
    // and the launch change.
    DescriptorReporteSemana d = generico();
    d.ventana = QStringLiteral("frmrptXSemana_2");
    d.lanzamiento = [](const SemanaElegida& e) {
        const Sesion& s = sesion();
        // The week's first and last days are not sent here. Year, user name and campus go instead,
        // with no selection formula.
        return LanzamientoSemana{e.archivo,
                                 e.titulo,
                                 {{QStringLiteral("sem"), double(e.sem)},
                                  {QStringLiteral("avig"), double(e.anio)},
                                  {QStringLiteral("responsable"), s.strNombreUsuario},
                                  {QStringLiteral("plan"), s.intPlantel}},
                                 {},
                                 false};
    };
    return d;
}

DescriptorReporteSemana situacion() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptsituacion");
    d.titulo = QStringLiteral("Situación General");
    d.marco = Marco::Redimensionable;
    d.opciones = OpcionesSemana{"marcoOpciones",
                                {},
                                {QStringLiteral("Concentrado"), QStringLiteral("Detallado"), QStringLiteral("Con Alumnos")},
                                0,
                                false,
                                {}};
    d.lanzamiento = [](const SemanaElegida& e) {
        // The index order matches the options: Concentrado, Detallado and Con Alumnos map to these
        // three files in turn.
        static const QStringList archivos{QStringLiteral("rptBalanGralDivid.rpt"), QStringLiteral("rptbalancegeneral3.rpt"),
                                          QStringLiteral("rptbalancedetallado.rpt")};
        const Sesion& s = sesion();
        // The five parameters are sent for every option; only Con Alumnos adds Plantel.
        Parametros p{{QStringLiteral("del"), e.inicio},
                     {QStringLiteral("al"), e.fin},
                     {QStringLiteral("sem"), double(e.sem)},
                     {QStringLiteral("responsable"), s.strNombreUsuario},
                     {QStringLiteral("avig"), double(e.anio)}};
        // Only the form with the student list is limited to the campus.
        if (e.opcion == 2) p << qMakePair(QStringLiteral("Plantel"), QVariant(s.intPlantel));
        // An index outside 0 to 2 falls back to the first file, rptBalanGralDivid.rpt.
        return LanzamientoSemana{archivos.value(e.opcion, archivos.first()),
                                 QStringLiteral("REPORTE SITUACION GENERAL POR SEMANA ESPECIFICA"), p, {}, false};
    };
    return d;
}

// Shared by the computing and English general reports: week and year as doubles, plus the user's
// name and the campus from the session.
Parametros semanaYAnio(const SemanaElegida& e) {
    const Sesion& s = sesion();
    return {{QStringLiteral("sem"), double(e.sem)},
            {QStringLiteral("avig"), double(e.anio)},
            {QStringLiteral("responsable"), s.strNombreUsuario},
            {QStringLiteral("plan"), s.intPlantel}};
}

DescriptorReporteSemana generalComputacion() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptgc");
    d.titulo = QStringLiteral("Reporte General de Alumnos por Computación");
    d.marco = Marco::Redimensionable;
    d.opciones = OpcionesSemana{"marcoInicios", {}, {QStringLiteral("Con Inicios"), QStringLiteral("Sin Inicios")},
                                0, false, {"conini", "sinini"}};
    // The second group of options sits in masOpciones, which the launch reads by its position 0.
    d.masOpciones = {OpcionesSemana{"Frame1", QStringLiteral("Filtro para el Reporte"),
                                    {QStringLiteral("Con Alumnos"), QStringLiteral("Sin Alumnos")},
                                    1, false, {"conalu", "sinalu"}}};
    d.nota = QStringLiteral(
        "Nota: Un grupo de inicio solo el profesor tiene como No Asignado y el sistema automaticamente movera a los "
        "alumnos conservando su estatus, esto es para dejar el espacio para el siguiente inicio.");
    d.lanzamiento = [](const SemanaElegida& e) {
        Parametros p = semanaYAnio(e);
        // The option's index is the switch: the second option ("Sin ...") is 1.
        p << qMakePair(QStringLiteral("inicio"), QVariant(e.opcion))
          << qMakePair(QStringLiteral("alu"), QVariant(e.masOpciones.value(0, 1)));
        return LanzamientoSemana{QStringLiteral("rptaltagc.rpt"), QStringLiteral("REPORTE GENERAL DE ALUMNOS DE COMPUTACION"),
                                 p, {}, false};
    };
    return d;
}

DescriptorReporteSemana generalIngles() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptgi");
    d.titulo = QStringLiteral("Reporte General de Alumnos por Ingles");
    // No options: the file and title are fixed, and only semanaYAnio's parameters are sent.
    d.lanzamiento = [](const SemanaElegida& e) {
        return LanzamientoSemana{QStringLiteral("rptaltagi.rpt"), QStringLiteral("REPORTE GENERAL DE ALUMNOS DE INGLES"),
                                 semanaYAnio(e), {}, false};
    };
    return d;
}

// The cancellations of every campus: the report is given no campus and no year.
DescriptorReporteSemana cancelaciones() {
    DescriptorReporteSemana d;
    d.ventana = QStringLiteral("frmrptcancelaciones");
    d.titulo = QStringLiteral("Reporte de Cancelaciones");
    d.marco = Marco::Redimensionable;
    d.lanzamiento = [](const SemanaElegida& e) {
        // del and al carry the week's first and last days; the week number and the user's name go
        // with them.
        return LanzamientoSemana{QStringLiteral("rptcancelaciones.rpt"),
                                 QStringLiteral("REPORTE DE CANCELACIONES POR SEMANA ESPECIFICA"),
                                 {{QStringLiteral("del"), e.inicio},
                                  {QStringLiteral("al"), e.fin},
                                  {QStringLiteral("sem"), double(e.sem)},
                                  {QStringLiteral("responsable"), sesion().strNombreUsuario}},
                                 {},
                                 false};
    };
    return d;
}

// The week windows whose year box stands at 2040 twips.
DisposicionSelector anio2040() {
    DisposicionSelector p;
    // Only the year box moves; every other layout field keeps its default.
    p.anio = QPoint(2040, 120);
    return p;
}

// The drops window: its area is taller and its buttons stand apart.
DisposicionSelector bajas() {
    // Built on anio2040 so the year box keeps its place. Only the height and the two button
    // rectangles change, given as x, y, width, height in the same units.
    DisposicionSelector p = anio2040();
    p.alto = 3420;
    p.consultar = QRect(1530, 2850, 1215, 390);
    p.ver = QRect(3270, 2865, 1455, 375);
    return p;
}

// Takes the descriptor by value and returns the changed copy, so it can wrap a DescriptorSemanal
// call inline in the list below.
DescriptorReporteSemana dispuesto(DescriptorReporteSemana d, const DisposicionSelector& p) {
    d.disposicion = p;
    return d;
}

// Same pattern as dispuesto, for the frame kind.
DescriptorReporteSemana conMarco(DescriptorReporteSemana d, Marco m) {
    d.marco = m;
    return d;
}

}  // namespace

// The first six come from builders with their own launch. The rest are plain DescriptorSemanal
// reports, some given a frame or a layout.
QList<DescriptorReporteSemana> DescriptoresReportesAlumnos() {
    return {
        generico(),
        genericoAnual(),
        situacion(),
        generalComputacion(),
        generalIngles(),
        cancelaciones(),
        DescriptorSemanal(QStringLiteral("frmrptaltas"), QStringLiteral("Reporte de Alta por fecha de inicio de clases"),
                          QStringLiteral("rptaltas.rpt"), QStringLiteral("REPORTE DE ALTAS POR FECHA DE INICIO DE CLASES")),
        conMarco(DescriptorSemanal(QStringLiteral("frmrptpreins"), QStringLiteral("Reporte de PreInscripciones"),
                                   QStringLiteral("rptaltapreinscritos.rpt"), QStringLiteral("REPORTE DE PREINSCRIPCIONES")),
                 Marco::RedimensionableMinMax),
        dispuesto(DescriptorSemanal(QStringLiteral("frmrptbajvoly"), QStringLiteral("Reporte de bajas por Semana"),
                                    QStringLiteral("rptbajasvoly.rpt"), QStringLiteral("REPORTE DE BAJAS POR SEMANA ESPECIFICA")),
                  bajas()),
        dispuesto(DescriptorSemanal(QStringLiteral("frmrptjusty"), QStringLiteral("Reporte de Justificaciones por Semana"),
                                    QStringLiteral("rptjusty.rpt"),
                                    QStringLiteral("REPORTE DE JUSTIFICACIONES POR SEMANA ESPECIFICA"),
                                    QStringLiteral("del"), QStringLiteral("al")),
                  anio2040()),
        dispuesto(DescriptorSemanal(QStringLiteral("frmrptreingresosy"), QStringLiteral("Reporte de Reingresos"),
                                    QStringLiteral("rptreingresosy.rpt"), QStringLiteral("REPORTE DE REINGRESOS POR SEMANA ")),
                  anio2040()),
        dispuesto(DescriptorSemanal(QStringLiteral("frmrptMovStatus"), QStringLiteral("Reporte de movimientos de Estatus"),
                                    QStringLiteral("rptMovimientoStatus.rpt"),
                                    QStringLiteral("REPORTE DE CAMBIOS DE ESTATUS POR SEMANA ")),
                  anio2040()),
    };
}

// Linear search by window name. An unknown name returns a default-constructed descriptor.
DescriptorReporteSemana DescriptorReporteAlumnos(const QString& ventana) {
    for (const DescriptorReporteSemana& d : DescriptoresReportesAlumnos())
        if (d.ventana == ventana) return d;
    return {};
}

}  // namespace kelba::debtors
