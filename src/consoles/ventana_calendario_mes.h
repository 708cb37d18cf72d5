#pragma once
// One month of the console's calendar frame: the month and year, the day
// names, and six week rows from Monday to Sunday, the first of them holding
// the 1st, with the school week box of each row at its left.
#include <QDate>
#include <QFrame>
#include <QList>

class QGridLayout;
class QLabel;
class QLineEdit;

namespace kelba {

class CalendarioMes : public QFrame {
    Q_OBJECT
public:
    explicit CalendarioMes(QWidget* parent = nullptr);

    // The six week boxes, placed at the left of the six rows, top to bottom.
    void setCajasSemana(const QList<QLineEdit*>& cajas);
    void mostrarMes(int mes, int anio);
    // The day drawn as chosen (the working date); a date of another month marks nothing.
    void marcar(const QDate& fecha);

    int mes() const { return mes_; }
    int anio() const { return anio_; }
    QDate fechaMarcada() const { return marcada_; }
    // The day shown in a cell: row 0..5, column 0 (Monday) .. 6 (Sunday).
    QDate fechaDe(int fila, int columna) const;

private:
    void pintar();

    QLabel* titulo_;
    QList<QLabel*> dias_;  // 42 cells, row by row
    int mes_ = 0;
    int anio_ = 0;
    QDate marcada_;
    QGridLayout* rejilla_;
};

}  // namespace kelba
