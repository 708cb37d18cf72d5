#pragma once
// "Reportes de Arancel": the students with SEP payments in computing or
// English, of every campus, narrowed by the beginning of the paternal
// surname at every key released. It only shows.
#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace kelba::sep {

class frmbusqueda : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmbusqueda");
    explicit frmbusqueda(QWidget* parent = nullptr);

    QLineEdit* Text1;
    QTreeWidget* ListView1;
    QRadioButton* opccom;
    QRadioButton* opcing;

    void Form_Load();
    void Text1_KeyUp(int KeyCode, int Shift = 0);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString Area() const;
    void busca(const std::optional<QString>& prefijo);
};

}  // namespace kelba::sep
