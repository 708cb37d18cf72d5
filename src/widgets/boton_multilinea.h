#pragma once
// A push button whose caption breaks into lines at blanks, as the tall
// buttons of the consoles show their long captions ("Maquillaje con bases
// normales $800"): text() keeps the caption as written. An "&" marks the
// shortcut letter, as on any other button: it is not drawn ("&&" draws one).
#include <QPushButton>

namespace kelba {

class BotonMultilinea : public QPushButton {
public:
    BotonMultilinea(const QString& texto, QWidget* padre = nullptr);
    // Room around the caption inside the button's frame, in pixels.
    static constexpr int kMargen = 6;
    // The area the caption is drawn in.
    QRect areaTexto() const;
    // How the caption is laid out: centred, broken at blanks, the "&" of the
    // shortcut taken out (underlining its letter where the style does).
    int banderasTexto() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The caption's wrapped size within `ancho` pixels of text.
    QSize tamanoTexto(int ancho) const;
    // What the frame and the margin add around the caption.
    QSize marco() const;
    int palabraMasLarga() const;
};

}  // namespace kelba
