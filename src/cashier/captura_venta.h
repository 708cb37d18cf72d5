#pragma once
// The counter's sale or charge being rung, a work of its own from the moment
// the window draws it (the key its save carries as Obra::trabajo): any typing
// in what is captured makes it another work, even the same values typed
// again, and so does a verdict said at the window; pressing again what is on
// screen, untouched, is that same work (a retry after an answer lost). So a
// walk-in's sale is never taken for the previous walk-in's, nor the next
// customer's same concept and amount for a charge left in doubt.
#include "cashier/grabar_obra.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QWidget;

namespace kelba::cashier {

class CapturaDeVenta : public QObject {
public:
    explicit CapturaDeVenta(QObject* parent = nullptr);

    const QString& clave() const { return clave_; }
    // Typing in any of these (a text box, a box of several lines, a list, a
    // date) makes another work; a change the window makes itself in a text
    // box is no typing.
    void vigilar(std::initializer_list<QWidget*> controles);
    // Another work from now (the capture cleared, a line rung or taken out).
    void renovar();
    // After a press of the save: the same work while it stays in doubt in the
    // station's journal (its verdict not said yet), another once it was said
    // or nothing of it is left to tell.
    void trasGrabar(Fin fin);

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString clave_;
    bool entregando_ = false;
};

// Whether the station's journal still keeps a save of the work `trabajo` (a
// capture's key, alone or before what the capture holds: "<key>: …").
bool TrabajoEnElDiario(const QString& trabajo);
// Whether this program's own save of the work `trabajo` left in doubt still
// waits for its verdict to be said (its window tells it at its next press):
// what the window shows of that work (a cart's lines, its cash) is that
// sale's until then.
bool CapturaEnDuda(const QString& trabajo);

// The next sale at a counter before anything of it is known (its first line
// typed after a sale of the window `ventana` was left in doubt), as the
// settling of the doubts before it names it (SaldarAntesDeCobrar): where a
// doubt stops it, "nada de la venta siguiente" was recorded.
Obra ObraSiguiente(const TipoObra& tipo, quint64 ventana);

// The saves the station keeps in doubt as a window's settling starts (the
// journal's, and this program's own still to be told): after it, whether
// the verdict of any of them was said meanwhile, at that window. What the
// window shows of an earlier customer then (the cash received, its change)
// goes, so that no later sale is taken or changed with it.
class DudasAlSaldar {
public:
    DudasAlSaldar();
    bool algunaDicha() const;

private:
    QStringList marcas_;
};

}  // namespace kelba::cashier
