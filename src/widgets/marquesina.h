#pragma once
// The scrolling notice strip (the consoles' notices, a window's warning):
// keeps the text as its writer marks it up and scrolls its words.
#include <QString>
#include <QWidget>

class QTimer;

namespace kelba {

class Marquesina : public QWidget {
    Q_OBJECT
public:
    explicit Marquesina(QWidget* parent = nullptr);
    // The text with its style tags ("<H 1>", "<H 2>", ...).
    void setTexto(const QString& marcado);
    QString texto() const { return marcado_; }
    // The words shown, without the markup.
    QString textoVisible() const { return visible_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString marcado_;
    QString visible_;
    QTimer* paso_;
    int desplazamiento_ = 0;
};

}  // namespace kelba
