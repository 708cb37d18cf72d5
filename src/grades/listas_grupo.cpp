#include "grades/listas_grupo.h"

#include "session/roles.h"

#include <QComboBox>

namespace kelba::grades {

namespace {

QList<EntradaLista> entradas(const db::Recordset& filas) {
    QList<EntradaLista> out;
    for (int i = 0; i < filas.recordCount(); ++i)
        out << EntradaLista{filas.value(i, 0).toInt(), filas.value(i, 1).toString().trimmed()};
    return out;
}

}  // namespace

ListasGrupo LeerListasGrupo(db::Connection& c, Programa programa, qint32 plantel, ProfesoresListados quienes) {
    const bool ingles = programa == Programa::Ingles;
    const int puesto = ingles ? rol::kMaestroIngles : rol::kMaestroComputacion;
    const QString profesores =
        quienes == ProfesoresListados::Todos
            ? QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? ORDER BY bdno")
            : QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ? AND bdstat = 1 "
                             "ORDER BY bdno");
    const QString horarios = ingles ? QStringLiteral("SELECT bdno, bdhora FROM vHIng ORDER BY bdno")
                                    : QStringLiteral("SELECT bdno, bdhora FROM vHCom ORDER BY bdno");
    const QString modulos = ingles ? QStringLiteral("SELECT bdno, bdnivi FROM niving ORDER BY bdno")
                                   : QStringLiteral("SELECT bdno, bdmodu FROM vModulosComputacion ORDER BY bdno");
    const QList<db::StatementResult> r = c.batch({{profesores, {plantel, puesto}}, {horarios, {}}, {modulos, {}}});
    return {entradas(r[0].rows), entradas(r[1].rows), entradas(r[2].rows)};
}

void LlenarListaGrupo(QComboBox* combo, const QList<EntradaLista>& lista) {
    const QSignalBlocker sinAvisos(combo);
    combo->clear();
    for (const EntradaLista& e : lista) combo->addItem(e.texto, e.bdno);
    combo->setCurrentIndex(lista.isEmpty() ? -1 : 0);
}

std::optional<qint32> ClaveElegida(const QComboBox* combo) {
    const int i = combo->currentIndex();
    if (i < 0) return std::nullopt;
    const QVariant v = combo->itemData(i);
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

}  // namespace kelba::grades
