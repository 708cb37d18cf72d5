#pragma once
// The studio console of campus 1 as a cashier of the afternoon shift finds
// it (folio type 3), its campus's receipt lines, and the counts its tests read.
#include "platform/db/db.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "studio/frmprincipalQTAStudio.h"
#include "studio/sesion_estudio.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>

namespace kelba::test {

class ConsolaEstudioBase : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardada_ = sesion();
        sesionEstudio(QDate(2025, 3, 11), QTime(15, 30, 0), 10);
        plantelConRecibo(conn(), 1,
                         {{QStringLiteral("ln01"), QStringLiteral("VELMORA")},
                          {QStringLiteral("ln02"), QStringLiteral("STUDIO CENTRO")},
                          {QStringLiteral("ln03"), QVariant()},
                          {QStringLiteral("ln13"), QStringLiteral("GRACIAS")},
                          {QStringLiteral("ln17"), QStringLiteral("ATENDIO: ")},
                          {QStringLiteral("CarreraVar"), QStringLiteral("Chef")},
                          {QStringLiteral("minimoins"), 300}});
        conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                   "VALUES (1, 0, 2, 2, 2, 2, 2, 2, 2), (1, 1, 3, 3, 3, 3, 3, 3, 3)"));
        w_ = new studio::frmprincipalQTAStudio;
        w_->ActualizarCarrito();
    }
    void TearDown() override {
        delete w_;
        if (!IsSkipped()) sesion() = guardada_;
        DbTest::TearDown();
    }
    QPushButton* boton(const char* nombre) { return w_->findChild<QPushButton*>(QString::fromLatin1(nombre)); }
    int filasGrabadas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(); }
    int pendientes() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresosSalon WHERE GRABADO = 0")).toInt();
    }
    // Types an amount into a cart cell as the grid writes an edit; the window
    // handles it once the grid's own commit is over.
    void editarImporte(int fila, const QString& texto) {
        w_->grdDetails->item(fila, 1)->setText(texto);
        QCoreApplication::sendPostedEvents();
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& m : ui.script.messages) t << m.text;
        return t;
    }

    Sesion guardada_;
    studio::frmprincipalQTAStudio* w_ = nullptr;
};

}  // namespace kelba::test
