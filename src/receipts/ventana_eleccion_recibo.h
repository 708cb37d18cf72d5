#pragma once
// The receipts a typed folio names, shown to the operator (student, date,
// the concept and amount its paper printed, its series and weeks) so that he
// says which one he has in his hand: the
// cancellation, the reprint and the invoice act on that one alone.
#include "receipts/eleccion_recibo.h"

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelba::receipts {

class VentanaEleccionRecibo : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("VentanaEleccionRecibo");
    VentanaEleccionRecibo(qint64 folio, const QList<OpcionRecibo>& opciones, QWidget* parent = nullptr);

    QLabel* lblAviso;
    QTreeWidget* lsvRecibos;  // Credencial, Alumno, Fecha de cobro, Concepto, Serie, Total, Semanas: a row per receipt
    QPushButton* cmdAceptar;  // only with a receipt chosen
    QPushButton* cmdCancelar;

    // The receipt chosen (its position among the options): none until the
    // operator picks a row.
    std::optional<int> elegido() const;
};

// Asks through that window, modal over `padre` (through the UI service, so
// that tests script the choice).
ElegirRecibo ElegirEnVentana(QWidget* padre);

}  // namespace kelba::receipts
