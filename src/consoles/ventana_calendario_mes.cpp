/*
 * Draws one month as a grid of labels: row 0 the title over columns 1 to 7, row 1 the day
 * initials, rows 2 to 7 the 42 day cells, and column 0 the week boxes. mostrarMes and marcar store
 * the month, year or chosen day and repaint every cell through pintar; fechaDe maps a cell to the
 * date it shows.
 */
#include "consoles/ventana_calendario_mes.h"

#include "core/formato.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelba {

namespace {
constexpr int kAlto = 22;
constexpr int kAncho = 30;
}  // namespace

CalendarioMes::CalendarioMes(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    rejilla_ = new QGridLayout(this);
    rejilla_->setContentsMargins(2, 2, 2, 2);
    rejilla_->setHorizontalSpacing(0);
    rejilla_->setVerticalSpacing(1);

    titulo_ = new QLabel(this);
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setFixedHeight(kAlto);
    titulo_->setStyleSheet(QStringLiteral("background: #2f80c0; color: white; font-weight: bold;"));
    rejilla_->addWidget(titulo_, 0, 1, 1, 7);

    static const char* const nombres[] = {"L", "M", "M", "J", "V", "S", "D"};
    for (int c = 0; c < 7; ++c) {
        auto* l = new QLabel(QString::fromLatin1(nombres[c]), this);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(kAncho, kAlto - 4);
        l->setStyleSheet(c == 6 ? QStringLiteral("color: #c00000; font-weight: bold;") : QStringLiteral("font-weight: bold;"));
        rejilla_->addWidget(l, 1, c + 1);
    }
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 7; ++c) {
            auto* l = new QLabel(this);
            l->setAlignment(Qt::AlignCenter);
            l->setFixedSize(kAncho, kAlto);
            l->setAutoFillBackground(true);
            rejilla_->addWidget(l, f + 2, c + 1);
            dias_ << l;
        }
    rejilla_->setColumnMinimumWidth(0, 40);
}

void CalendarioMes::setCajasSemana(const QList<QLineEdit*>& cajas) {
    // Only the first six boxes are placed, one per week row, and extra boxes are left as they
    // were; each placed box gets this frame as its parent.
    for (int f = 0; f < cajas.size() && f < 6; ++f) {
        cajas[f]->setParent(this);
        cajas[f]->setFixedSize(36, kAlto - 1);
        rejilla_->addWidget(cajas[f], f + 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

QDate CalendarioMes::fechaDe(int fila, int columna) const {
    const QDate primero(anio_, mes_, 1);
    if (!primero.isValid()) return {};
    // Counts from the Monday on or before the 1st. If the 1st is a Wednesday (dayOfWeek 3), cell
    // (0,0) is two days before it and cell (0,2) is the 1st, so row 0 always holds it. Before
    // mostrarMes the month and year are 0, the date is invalid, and every cell stays empty.
    return primero.addDays(1 - primero.dayOfWeek() + fila * 7 + columna);
}

void CalendarioMes::mostrarMes(int mes, int anio) {
    mes_ = mes;
    anio_ = anio;
    pintar();
}

void CalendarioMes::marcar(const QDate& fecha) {
    marcada_ = fecha;
    pintar();
}

void CalendarioMes::pintar() {
    titulo_->setText(QStringLiteral("%1  %2").arg(nombreMes(mes_)).arg(anio_));
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 7; ++c) {
            QLabel* l = dias_[f * 7 + c];
            const QDate d = fechaDe(f, c);
            l->setText(d.isValid() ? QString::number(d.day()) : QString());
            QString estilo = QStringLiteral("background: white; color: black;");
            // The chosen day is highlighted only inside the shown month. Days of the neighbouring
            // months are greyed, and the month's Sundays are red.
            if (d.isValid() && d == marcada_ && d.month() == mes_)
                estilo = QStringLiteral("background: #2f80c0; color: white; font-weight: bold;");
            else if (!d.isValid() || d.month() != mes_)
                estilo = QStringLiteral("background: white; color: #b0b0b0;");
            else if (c == 6)
                estilo = QStringLiteral("background: white; color: #c00000;");
            l->setStyleSheet(estilo);
        }
}

}  // namespace kelba
