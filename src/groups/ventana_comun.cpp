#include "groups/ventana_comun.h"

#include "platform/ui/control.h"

#include <QComboBox>
#include <QTableWidget>

namespace kelba::groups {

QComboBox* CajaEditable(QWidget* padre, const char* nombre) {
    auto* b = control<QComboBox>(padre, nombre);
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    return b;
}

void LlenarCaja(QComboBox* caja, const QStringList& textos) {
    caja->clear();
    caja->addItems(textos);
    caja->setCurrentIndex(textos.isEmpty() ? -1 : 0);
    caja->setEditText(textos.value(0));
}

QComboBox* CajaIds(QWidget* padre, const char* nombre) {
    auto* b = control<QComboBox>(padre, nombre);
    b->setEditable(false);
    return b;
}

void LlenarCajaIds(QComboBox* caja, const ListaIds& lista) {
    caja->clear();
    for (const EntradaLista& e : lista) caja->addItem(e.texto, e.id);
    caja->setCurrentIndex(-1);
}

std::optional<qint32> IdElegido(const QComboBox* caja) {
    const QVariant v = caja->currentIndex() < 0 ? QVariant() : caja->currentData();
    if (!v.isValid()) return std::nullopt;
    return qint32(v.toInt());
}

void ElegirId(QComboBox* caja, const std::optional<qint32>& id) {
    caja->setCurrentIndex(id ? caja->findData(*id) : -1);
}

Grupo GrupoElegido(const QComboBox* profesor, const QComboBox* modulo, const QComboBox* horario) {
    Grupo g{IdElegido(profesor), IdElegido(modulo), IdElegido(horario), {}};
    if (g.horario) g.textoHorario = horario->currentText();
    return g;
}

void FilaTitulo(QTableWidget* rejilla) {
    for (int c = 0; c < rejilla->columnCount(); ++c) {
        QTableWidgetItem* i = rejilla->item(0, c);
        if (!i) rejilla->setItem(0, c, i = new QTableWidgetItem);
        QFont f = i->font();
        f.setBold(true);
        i->setFont(f);
        i->setBackground(rejilla->palette().button());
        i->setFlags(Qt::ItemIsEnabled);
    }
}

}  // namespace kelba::groups
