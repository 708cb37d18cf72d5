#include "cashier/captura_venta.h"

#include "session/diario.h"
#include "session/dudas_propias.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kelba::cashier {

CapturaDeVenta::CapturaDeVenta(QObject* parent) : QObject(parent), clave_(NuevaCaptura()) {}

void CapturaDeVenta::vigilar(std::initializer_list<QWidget*> controles) {
    for (QWidget* w : controles) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // textEdited: what the operator typed, pasted or cut, never a setText of the window's.
            connect(e, &QLineEdit::textEdited, this, [this] { renovar(); });
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            // A box of several lines has no signal of typing alone: what the
            // operator does to it (keys, a drop, its menu) is watched.
            t->installEventFilter(this);
            t->viewport()->installEventFilter(this);
        } else if (auto* l = qobject_cast<QComboBox*>(w)) {
            connect(l, &QComboBox::activated, this, [this] { renovar(); });
        } else if (auto* f = qobject_cast<QDateEdit*>(w)) {
            connect(f, &QDateEdit::dateChanged, this, [this] { renovar(); });
        }
    }
}

void CapturaDeVenta::renovar() { clave_ = NuevaCaptura(); }

bool CapturaDeVenta::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu: break;
    default: return false;
    }
    QObject* caja = o;
    if (!qobject_cast<QPlainTextEdit*>(caja)) caja = caja->parent();  // its viewport
    auto* t = qobject_cast<QPlainTextEdit*>(caja);
    if (!t || entregando_) return false;
    // The event delivered here, to the box's other filters and the box, to
    // tell whether it changed the text.
    const int antes = t->document()->revision();
    entregando_ = true;
    QCoreApplication::sendEvent(o, e);
    entregando_ = false;
    if (t->document()->revision() != antes) renovar();
    return true;
}

void CapturaDeVenta::trasGrabar(Fin fin) {
    if (fin == Fin::EnDuda || TrabajoEnElDiario(clave_)) return;
    renovar();
}

namespace {
// A work may name what its capture holds after the capture's key ("<key>: …").
bool deLaCaptura(const QList<EntradaDiario>& e, const QString& trabajo) {
    return !trabajo.isEmpty() && std::any_of(e.begin(), e.end(), [&](const EntradaDiario& d) {
        return d.trabajo == trabajo || d.trabajo.startsWith(trabajo + QLatin1Char(':'));
    });
}

QStringList marcasEnDuda() {
    QStringList m;
    for (const QList<EntradaDiario>& l : {diario::Entradas(), dudas::Propias()})
        for (const EntradaDiario& d : l) m << d.marca;
    return m;
}
}  // namespace

bool TrabajoEnElDiario(const QString& trabajo) { return deLaCaptura(diario::Entradas(), trabajo); }

bool CapturaEnDuda(const QString& trabajo) { return deLaCaptura(dudas::Propias(), trabajo); }

Obra ObraSiguiente(const TipoObra& tipo, quint64 ventana) {
    Obra o{.tipo = tipo, .sujeto = {QString(), QStringLiteral("de la venta siguiente")}, .leeAlSujeto = false,
           .ventana = ventana};
    o.tipo.nombre = QStringLiteral("nada");
    return o;
}

DudasAlSaldar::DudasAlSaldar() : marcas_(marcasEnDuda()) {}

bool DudasAlSaldar::algunaDicha() const {
    const QStringList ahora = marcasEnDuda();
    return std::any_of(marcas_.begin(), marcas_.end(), [&](const QString& m) { return !ahora.contains(m); });
}

}  // namespace kelba::cashier
