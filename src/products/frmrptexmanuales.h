#pragma once
// "Existencias de Manuales": the stock of every manual at the campus, and its
// workbook, opened with the desktop's spreadsheet program.
#include "products/manuales.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kelba::products {

class frmrptexmanuales : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptexmanuales");
    explicit frmrptexmanuales(QWidget* parent = nullptr);

    QTableWidget* fgrid;
    QPushButton* Command1;

    void Form_Load();
    void Command1_Click();
    // Where the last export was written.
    const QString& archivo() const { return archivo_; }

private:
    QList<FilaExistencia> filas_;
    QString archivo_;
};

}  // namespace kelba::products
