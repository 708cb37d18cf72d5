#pragma once
// A campus week for the cut tests: the rows of the report goldens' fixture
// week (campus 3, 7 to 13 May 2012, two shifts, cancelled receipts, other
// campuses' rows), the 2012 and 2013 calendars, and the session of employee
// 123 "CAJERO DEMO" at CAJA-1 of campus 3 on Monday 14 May 2012 (week 20).
// The viewer of each launch is captured through the scripted UI.
#include "platform/report/form2.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/personal_datos.h"

#include <QFile>
#include <QToolButton>
#include <memory>

namespace kelba::test {

class CortesDb : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardada_ = sesion();
        guardados_ = ajustes();
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        Sesion& s = sesion();
        s.intPlantel = 3;
        s.lngUsuario = 123;
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.strNombreUsuario = QStringLiteral("CAJERO DEMO");
        s.intPuesto = rol::kCajero;
        s.datFechaActual = QDate(2012, 5, 14);
        s.datHoraActual = QTime(9, 0);
        s.intSemanaActual = 20;
        QFile f(rutaFixture(QStringLiteral("reportes/cortes_semana.sql")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fixture().execScript(QString::fromUtf8(f.readAll()));
        semanas(conn(), 2012, QDate(2012, 1, 2), 52);
        semanas(conn(), 2013, QDate(2012, 12, 31), 52);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            sesion() = guardada_;
            ajustes() = guardados_;
            CerrarConexion();
        }
        DbTest::TearDown();
    }

    // What the viewer of the next launch held.
    struct Visto {
        bool mostrado = false;
        QString titulo;
        bool imprimir = false;
        bool exportar = false;
        QStringList textos;
        report::Result datos;
        bool conTexto(const QString& t) const {
            for (const auto& x : textos)
                if (x.contains(t)) return true;
            return false;
        }
        QVariant parametro(const QString& nombre) const { return datos.parameters.value(nombre); }
        const report::Result& subreporte(const QString& nombre) const {
            for (const auto& s : datos.subreports)
                if (s.def->name == nombre) return s;
            static const report::Result vacio;
            return vacio;
        }
        // The values of one column of the main report's rows.
        QStringList columna(const QString& campo) const {
            QStringList out;
            const int i = datos.column(campo);
            for (const auto& f : datos.rows) out << f.value(i).toString();
            return out;
        }
    };
    std::shared_ptr<Visto> ver() {
        auto v = std::make_shared<Visto>();
        ui.script.queueModal([v](QDialog* d) {
            auto* f = qobject_cast<report::Form2*>(d);
            if (!f) return 0;
            v->mostrado = true;
            v->titulo = f->windowTitle();
            v->imprimir = !f->btnImprimir->isHidden() && f->btnImprimir->isEnabled();
            v->exportar = !f->btnExportar->isHidden() && f->btnExportar->isEnabled();
            for (const auto& p : f->document().pages) v->textos << p.texts();
            v->datos = f->data();
            return 0;
        });
        return v;
    }

    // The selector rows of a table: key, campus, first and last day.
    QList<QStringList> selectoras(const QString& tabla = QStringLiteral("TmpSelectoraCorteOtrosIngresos")) {
        QList<QStringList> out;
        db::Recordset rs = conn().query(
            QStringLiteral("SELECT Idx, plantelId, FechaInicio, FechaFinal FROM %1 ORDER BY Idx").arg(tabla));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(QStringLiteral("Idx")), QString::number(rs.toInt(QStringLiteral("plantelId"))),
                               rs.date(QStringLiteral("FechaInicio")).toString(Qt::ISODate),
                               rs.date(QStringLiteral("FechaFinal")).toString(Qt::ISODate)};
        return out;
    }

    Sesion guardada_;
    Ajustes guardados_;
};

}  // namespace kelba::test
