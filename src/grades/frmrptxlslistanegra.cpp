/*
 * A dialog whose one button exports every row of v_listanegracalificaciones, sorted by campus,
 * year, week, schedule, module and teacher, through ExportXL.
 */
#include "grades/frmrptxlslistanegra.h"

#include "widgets/exportar_xl.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::grades {

frmrptxlslistanegra::frmrptxlslistanegra(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte ListaNegra de Grupos sin Calificaciones"));
    setModal(true);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("LISTA DE GRUPOS SIN CALIFIACIONES, TODOS LOS PLANTELES"));
    Label1->setAlignment(Qt::AlignHCenter);
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Exportar a Excel Datos"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Command2, 0, Qt::AlignHCenter);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The export step opens its own connection (abreConexion), and sinFilas is the message used when
// the query returns no rows.
void frmrptxlslistanegra::Command2_Click() {
    PasoExportXL paso;
    paso.abreConexion = true;
    paso.consulta = QStringLiteral("SELECT * FROM v_listanegracalificaciones "
                                   "ORDER BY \"Plantel\", \"Anio\", \"Semana\", \"Horario\", \"Modulo\", \"Profesor\"");
    paso.palabras = QStringLiteral("ListaSinCalif");
    paso.sinFilas = kSinDatosListaNegra;
    ExportXL(paso);
}

}  // namespace kelba::grades
