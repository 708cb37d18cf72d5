/*
 * Test base for the correction windows that seeds two students and three campus rows and sets the
 * operator's city, date and week in the session. SetUp runs OperadorBase first and stops if that
 * skipped or failed; it then writes the campus settings and the status catalogue before the
 * students, all through bd(). bd() reopens the connection when a window closed it, and valor and
 * contar are thin scalar queries on top of it. tituloDelReporte lets a test open a report window
 * and capture the caption of the modal dialog it raises.
 */
#pragma once
// Two campuses (1 GUADALAJARA, the operator's, and 2 ZAPOPAN, whose
// settings free it), the status catalogue, and students of both campuses
// for the correction windows. The operator is employee 27, role 900, at
// campus 1; the working date 20/03/2013 is in school week 12.
#include "core/money.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/escuela.h"
#include "support/operador_fixture.h"
#include "support/personal_datos.h"
#include "support/teclas.h"

#include <QDialog>

namespace kelba::test {

class CorreccionesBase : public OperadorBase {
protected:
    void SetUp() override {
        OperadorBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s.strCiudadPlantel = QStringLiteral("GUADALAJARA");
        s.datFechaActual = QDate(2013, 3, 20);
        s.intSemanaActual = 12;
        // Campus 7 has a null minimoins, and campus 2 is the only one marked libre. The status
        // rows are inserted out of id order.
        bd().execScript(QStringLiteral(
            "INSERT INTO razon (bdplan, bdciud, libre, minimoins) VALUES (1, 'GUADALAJARA', 0, 300);"
            "INSERT INTO razon (bdplan, bdciud, libre, minimoins) VALUES (2, 'ZAPOPAN', 1, 250);"
            "INSERT INTO razon (bdplan, bdciud, libre, minimoins) VALUES (7, 'TONALA', 0, NULL);"
            "INSERT INTO estatus (bdno, bdstat) VALUES (1, 'INICIO');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (3, 'BAJA PROMOCION');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (7, 'EGRESADO')"));
        alumno(QStringLiteral("130101A01"), 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"));
        alumno(QStringLiteral("130102A02"), 2, QStringLiteral("LUIS"), QStringLiteral("PEREZ"), QStringLiteral("MORA"));
    }
    db::Connection& bd() {
        if (!conn().isOpen()) {
            // A failed reopen is recorded as a test failure, but the closed connection is still
            // returned.
            EXPECT_TRUE(conn().open(settings()));
        }
        return conn();
    }
    void alumno(const QString& cred, int plantel, const QString& nombre, const QString& apat, const QString& amat,
                const QString& hvac = QStringLiteral("LV")) {
        // Both students start with status 2 in every status column, 400 in bdcole and 450 in
        // bdcolevac, and fixed RP names that the RP tests compare against.
        test::alumno(bd(), {cred, plantel, nombre, apat, amat, {},
                            {{QStringLiteral("bdhvac"), hvac},
                             {QStringLiteral("bdscom"), 2},
                             {QStringLiteral("bdsing"), 2},
                             {QStringLiteral("bdStatBeza"), 2},
                             {QStringLiteral("bdStatChef"), 2},
                             {QStringLiteral("bdcole"), 400},
                             {QStringLiteral("bdcolevac"), 450},
                             {QStringLiteral("bdases"), QStringLiteral("ASESOR A")},
                             {QStringLiteral("bdgere"), QStringLiteral("GERENTE G")},
                             {QStringLiteral("coordinador"), QStringLiteral("COORD C")}}});
    }
    QVariant valor(const QString& sql, const QVariantList& p = {}) { return bd().scalar(sql, p); }
    int contar(const QString& sql, const QVariantList& p = {}) { return valor(sql, p).toInt(); }

    // Opens a report window's report and gives the viewer's caption.
    template <class F>
    QString tituloDelReporte(F&& abrir) {
        // The report folder points at the source tree's reportes folder only for this call and is
        // restored afterwards.
        const QString antes = ajustes().carpetaReportes;
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        QString titulo;
        // Queued before abrir runs, since the dialog appears during that call. The handler records
        // the caption and gives 0 as its result.
        ui.script.queueModal([&](QDialog* d) {
            titulo = d->windowTitle();
            return 0;
        });
        abrir();
        ajustes().carpetaReportes = antes;
        return titulo;
    }
};

}  // namespace kelba::test
