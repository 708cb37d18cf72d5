/*
 * Lays out and fills the session strip at the top of a window, and caps a plain-text box's length.
 * CabeceraSesion only places captions and the given labels; LlenarCabeceraSesion then puts the
 * session's user, date and week into them.
 */
#include "widgets/cabecera.h"

#include "core/formato.h"
#include "session/sesion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace kelba {

QHBoxLayout* CabeceraSesion(QWidget* padre, QLabel* usuario, QLabel* fecha, QLabel* semana) {
    auto* cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("Usuario:"), padre));
    cab->addWidget(usuario);
    cab->addSpacing(12);
    cab->addWidget(new QLabel(QStringLiteral("Fecha:"), padre));
    cab->addWidget(fecha);
    cab->addSpacing(12);
    cab->addWidget(new QLabel(QStringLiteral("Semana Actual:"), padre));
    cab->addWidget(semana);
    // The stretch keeps the strip packed to the left.
    cab->addStretch();
    return cab;
}

void LlenarCabeceraSesion(QLabel* usuario, QLabel* fecha, QLabel* semana) {
    const Sesion& s = sesion();
    usuario->setText(s.strNombreUsuario);
    fecha->setText(formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd-mmmm-yy")));
    semana->setText(QString::number(s.intSemanaActual));
}

void LimitarTexto(QPlainTextEdit* caja, int maximo) {
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, maximo] {
        const QString t = caja->toPlainText();
        if (t.size() <= maximo) return;
        // Blocking signals stops setPlainText from running this handler again.
        QSignalBlocker b(caja);
        caja->setPlainText(t.left(maximo));
        // The cursor goes to the end, since replacing the text moves it.
        caja->moveCursor(QTextCursor::End);
    });
}

}  // namespace kelba
