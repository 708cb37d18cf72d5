#pragma once
// What the report viewer of the next launch was given and showed. A test
// queues the capture before the window launches its report; the viewer is
// closed at once, as a user who only looked at it.
#include "platform/report/export.h"
#include "platform/report/form2.h"
#include "platform/ui/ui.h"

#include <QMap>
#include <QStringList>
#include <QToolButton>
#include <QVariant>
#include <QVector>
#include <memory>

namespace kelba::test {

struct VistaReporte {
    bool abierto = false;
    QString titulo;
    bool imprime = false, exporta = false;  // the buttons shown and enabled
    QStringList textos;                     // every text of its pages
    QMap<QString, QVariant> parametros;     // the values the report was given
    QVector<QVector<QVariant>> filas;       // the rows it laid out
    QString csv;                            // its rows and its subreports', as `kelba-admin report` writes them
    bool contiene(const QString& t) const {
        for (const QString& x : textos)
            if (x.contains(t)) return true;
        return false;
    }
};

inline std::shared_ptr<VistaReporte> VerReporte(ui::ScriptedService& script) {
    auto v = std::make_shared<VistaReporte>();
    script.queueModal([v](QDialog* d) {
        if (auto* f = qobject_cast<report::Form2*>(d)) {
            v->abierto = true;
            v->titulo = f->windowTitle();
            v->imprime = !f->btnImprimir->isHidden() && f->btnImprimir->isEnabled();
            v->exporta = !f->btnExportar->isHidden() && f->btnExportar->isEnabled();
            for (const auto& p : f->document().pages) v->textos << p.texts();
            v->parametros = f->data().parameters;
            v->filas = f->data().rows;
            v->csv = report::csvText(f->data(), true);
        }
        return 0;
    });
    return v;
}

}  // namespace kelba::test
