// The bench's operations of src/cuts/. The cuts: what a campus manager prints every evening and month.
#include "comun.h"
#include "operaciones.h"

#include "cuts/cortes.h"
#include "cuts/frmrptmes.h"
#include "session/calendario.h"
#include "session/dataaccess.h"

#include <QLineEdit>
#include <memory>
#include <optional>

namespace kelba::bench {

namespace {

// The last working day up to the school's today: the day a cut is printed for.
QDate diaDeCorte(const Escuela& e) {
    QDate d = e.hoy;
    while (d.dayOfWeek() > 5) d = d.addDays(-1);
    return d;
}
std::unique_ptr<cuts::frmrptmes>& ventanaMes() {
    static std::unique_ptr<cuts::frmrptmes> v;
    return v;
}

QList<Operacion> operacionesCortes(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the cuts: what a campus manager prints every evening and month ---------
    // Each is the whole launch (selector row, report and subreport reads in
    // one transaction, layout, viewer) over the generated years of tuition.
    const auto metaCorte = [] {
        return QStringLiteral("meta: menos de 500 ms a 0 ms sobre la escuela completa; sin versión base");
    };
    const auto cajeroAbierto = [e](Enlace&) {
        sesionCajero(e);
        AbrirConexion();
    };
    ops << Operacion{.nombre = QStringLiteral("Corte diario (fila selectora, reporte y subreportes, vista)"),
                     .nota = metaCorte,
                     .preparar = cajeroAbierto,
                     .correr = [e](Enlace&) { cuts::CorteDiarioEstandar(nullptr, diaDeCorte(e)); },
                     .viajes = 1};
    ops << Operacion{.nombre = QStringLiteral("Corte semanal (fila selectora, inscripciones, reporte y subreporte, vista)"),
                     .nota = metaCorte,
                     .preparar = cajeroAbierto,
                     .correr = [e](Enlace&) {
                         const std::optional<SemanaEscolar> semana = SemanaDeFecha(cnConexion, diaDeCorte(e));
                         if (!semana) throw std::runtime_error("el calendario no tiene la semana del corte");
                         cuts::CorteSemanal(nullptr, *semana, semana->semana);
                     },
                     .viajes = 3};
    ops << Operacion{.nombre = QStringLiteral("Corte mensual fiscal en su ventana (inscripciones, reporte, vista)"),
                     .nota = metaCorte,
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         const QDate mes = e.hoy.addMonths(-1);
                         ventanaMes() = std::make_unique<cuts::frmrptmes>();
                         ventanaMes()->Text2->setText(QString::number(mes.year()));
                         ventanaMes()->Text1->setText(QString::number(mes.month()));
                         if (!ventanaMes()->ConsultarMes()) throw std::runtime_error("la ventana no aceptó el mes");
                     },
                     .correr = [](Enlace&) {
                         ventanaMes()->Command1_Click();
                         ventanaMes().reset();
                     },
                     .viajes = 2};
    return ops;
}

const RegistroOperaciones registroCortes(QStringLiteral("cuts"), operacionesCortes);

}  // namespace

}  // namespace kelba::bench
