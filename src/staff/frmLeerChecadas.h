#pragma once
// "Insertar Checadas desde Archivo": reads a time-clock file and stores each
// punch of a known employee as an entry or an exit, listing every line with
// its outcome.
#include <QDialog>

class QPushButton;
class QTableWidget;

namespace kelba::staff {

class frmLeerChecadas : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmLeerChecadas");
    explicit frmLeerChecadas(QWidget* parent = nullptr);

    QPushButton* Command1;
    QTableWidget* MSFlexGrid1;  // row 0 stays empty; line n of the file fills row n
    QString ArchivoChecadas;    // the file last chosen

    void Form_Load();
    void Command1_Click();
    void LeerArchivoChecadas(const QString& ruta);
};

}  // namespace kelba::staff
