#pragma once
// The school of the debtors tests: campus 1 with its lines, the operator
// (employee 27, role 900), the computing teacher 5 ("PROFESOR UNO") and the
// English teacher 6 ("TEACHER DOS") of campus 1, schedule 3 ("08:00 A 10:00"),
// module 4 ("WORD") and level 2 ("BASICO 2"), the calendars of 2012 and 2013
// (52 weeks each), and the working date 16/01/2013, week 3 of school year 2013.
#include "core/money.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/escuela.h"
#include "support/operador_fixture.h"
#include "support/personal_datos.h"
#include "support/servidor_caido.h"
#include "widgets/ventana_reporte_semana.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelba::test {

class DeudoresBase : public OperadorBase {
protected:
    void SetUp() override {
        OperadorBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ajustes().bdLocal = tmp.filePath(QStringLiteral("bdtmp.db"));
        ajustes().carpetaReportes = rutaFuente(QStringLiteral("reportes"));
        Sesion& s = sesion();
        s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
        s.datFechaActual = QDate(2013, 1, 16);
        s.intSemanaActual = 3;
        s.intAnioCalendario = 2013;
        plantelConRecibo(conn(), 1);
        insertar(conn(), QStringLiteral("personal"),
                 {{QStringLiteral("bdno"), 5}, {QStringLiteral("bdnomb"), QStringLiteral("PROFESOR UNO")},
                  {QStringLiteral("bdpues"), 7}, {QStringLiteral("bdplan"), 1}, {QStringLiteral("bdstat"), 1}});
        insertar(conn(), QStringLiteral("personal"),
                 {{QStringLiteral("bdno"), 6}, {QStringLiteral("bdnomb"), QStringLiteral("TEACHER DOS")},
                  {QStringLiteral("bdpues"), 6}, {QStringLiteral("bdplan"), 1}, {QStringLiteral("bdstat"), 1}});
        insertar(conn(), QStringLiteral("horarios"),
                 {{QStringLiteral("bdno"), 3}, {QStringLiteral("bdhora"), QStringLiteral("08:00 A 10:00")}});
        insertar(conn(), QStringLiteral("modulos"), {{QStringLiteral("bdno"), 4}, {QStringLiteral("bdmodu"), QStringLiteral("WORD")}});
        insertar(conn(), QStringLiteral("Nivel"),
                 {{QStringLiteral("idNivel"), 2}, {QStringLiteral("bdNivel"), QStringLiteral("BASICO 2")}});
        semanas(conn(), 2012, QDate(2012, 1, 2), 52);
        semanas(conn(), 2013, QDate(2012, 12, 31), 52);
    }
    void TearDown() override {
        LiberarConexionLocal();
        OperadorBase::TearDown();
    }

    // A computing student of teacher 5 at schedule 3, status `estado`, weekly tuition `cole` pesos.
    void alumnoComputacion(const QString& cred, int cole, int estado = 2, const QVariant& hvac = QVariant()) {
        alumno(conn(), {cred, 1, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                        {{QStringLiteral("bdpcom"), 5}, {QStringLiteral("bdhcom"), 3}, {QStringLiteral("bdscom"), estado},
                         {QStringLiteral("bdmodu"), 4}, {QStringLiteral("bdcole"), Money::pesos(cole).decimal()},
                         {QStringLiteral("bdhvac"), hvac}}});
    }
    void pago(const QString& cred, int anio, int semana, const QVariant& come = QStringLiteral("C")) {
        cobro(conn(), {cred, anio, semana, QStringLiteral("C"), Money::pesos(100), 1, QDate(2012, 6, 1), {}, {}, {}, 0,
                       {{QStringLiteral("bdcome"), come}}});
    }
    db::Connection& bd() {
        if (!conn().isOpen()) AbrirConexion();
        return conn();
    }
};

// The week-report windows on 20/03/2013, week 12 of the session.
class SemanaDeReportes : public DeudoresBase {
protected:
    void SetUp() override {
        DeudoresBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().datFechaActual = QDate(2013, 3, 20);
        sesion().intSemanaActual = 12;
    }
    // Looks the week up, as typed, in 2013 through the year and week boxes.
    static void consultar(widgets::VentanaReporteSemana& w, const QString& semana) {
        w.selector->Text2->setText(QStringLiteral("2013"));
        w.selector->Text1->setText(semana);
        w.selector->Command2_Click();
    }
    static void consultar(widgets::VentanaReporteSemana& w, int semana) { consultar(w, QString::number(semana)); }
};

// A launch table of week reports: campus 3 and the operator "DIRECTORA", no database.
template <class Caso>
class SesionDeLanzamiento : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        sesion() = Sesion{};
        sesion().lngUsuario = 27;
        sesion().intPlantel = 3;
        sesion().strNombreUsuario = QStringLiteral("DIRECTORA");
    }
    void TearDown() override { sesion() = Sesion{}; }
};

}  // namespace kelba::test
