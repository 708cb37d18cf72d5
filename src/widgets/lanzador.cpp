#include "widgets/lanzador.h"

#include "platform/report/form2.h"
#include "platform/report/render.h"
#include "platform/ui/ui.h"
#include "server/estatus_alumno.h"
#include "session/dataaccess.h"
#include "session/logo_plantel.h"
#include "session/sesion.h"
#include "session/settings.h"

#include <QDir>

namespace kelba {

LanzadorReporte::LanzadorReporte(QWidget* propietario) : propietario_(propietario) {}
LanzadorReporte::~LanzadorReporte() {
    if (abrioConexion_) CerrarConexion();
}

report::Report& LanzadorReporte::reporte() {
    if (!objReporte_) throw report::ReportError(QStringLiteral("No hay un reporte abierto."));
    return *objReporte_;
}

void LanzadorReporte::AbrirReporte(const QString& archivo) {
    objReporte_.reset();
    datos_.reset();
    objReporte_ = report::Report::open(ajustes().carpetaReportes, archivo, server::ConjuntosParaReportes());
    // A workstation whose logo.bmp was never put in place (no administrative
    // console opened there yet) still prints its campus's logo.
    const QDir carpeta(ajustes().carpetaReportes);
    objReporte_->setLogoSinPropio(BuscarEnCarpeta(carpeta, ArchivoLogoPlantel(sesion().strNombrePlantel)));
}

void LanzadorReporte::ConectarReporte(bool todasLasTablas) {
    report::Report& r = reporte();
    // The report logs on by itself, as the windows that closed the connection
    // after their lookup expect; what it opens it closes once the rows are read.
    if (!cnConexion.isOpen()) {
        AbrirConexion();
        if (!cnConexion.isOpen())
            throw report::ReportError(QStringLiteral("No se pudo conectar el reporte con la base de datos."));
        abrioConexion_ = true;
    }
    r.logon(cnConexion, report::Database::Central, todasLasTablas);
}

void LanzadorReporte::ConectarReporteLocal() {
    report::Report& r = reporte();
    AbrirConexionLocal();
    r.logon(cnLocal, report::Database::Local, true);
}

void LanzadorReporte::AsignarParametro(const QString& nombre, const QVariant& valor) {
    reporte().setParameter(nombre, valor);
}

void LanzadorReporte::AsignarSeleccion(const QString& formula) { reporte().setSelection(formula); }

void LanzadorReporte::AsignarFormula(const QString& nombre, const QString& texto) { reporte().setFormula(nombre, texto); }

report::Report& LanzadorReporte::Subreporte(const QString& nombre) { return reporte().subreport(nombre); }

void LanzadorReporte::LeerReporte(db::Transaction* tx) {
    report::Report& r = reporte();
    ui::BusyPointer busy;
    struct Cierre {
        bool& abrio;
        ~Cierre() {
            if (abrio) CerrarConexion();
            abrio = false;
        }
    } cierre{abrioConexion_};
    datos_ = r.run(tx);
}

void LanzadorReporte::MostrarReporte(const QString& titulo, bool sinImprimir, bool sinExportar) {
    if (!datos_) LeerReporte();
    report::Result datos = std::move(*datos_);
    datos_.reset();
    report::Document hojas;
    {
        ui::BusyPointer busy;
        hojas = report::layOut(datos);
    }
    // A new viewer for every launch: the switches of one launch never reach the next.
    report::Form2 visor(propietario_);
    visor.setReport(std::move(hojas), std::move(datos));
    visor.setPrintButton(!sinImprimir);
    visor.setExportButton(!sinExportar);
    visor.setWindowTitle(titulo);
    ui::ShowModal(&visor);
    objReporte_.reset();
}

}  // namespace kelba
