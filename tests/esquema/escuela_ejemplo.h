#pragma once
// A school that starts from its own file, as the README tells it to: the
// example file loaded into an empty database (its first folios 120 for the
// day's folio type and 500 for enrolments), the administrator's password
// given, the campus logo in place, the program's new-student save and cash
// dialogs registered, and the administrator let in through the login window.
#include "consoles/frmprincipal.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/escuela_inicial.h"
#include "session/frmkey.h"
#include "session/main_window.h"
#include "session/settings.h"
#include "students/alta_alumno.h"
#include "support/ajustes_guardados.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace kelba::test {

class EscuelaEjemplo : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setLimitesClaveMinimos(true);
        // The reportes folder with the campus logo the README tells a school
        // to put there ("logo" and the first four letters of its name).
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("reportes")));
        ajustes().carpetaReportes = tmp.filePath(QStringLiteral("reportes"));
        ASSERT_TRUE(QFile::copy(test::rutaFuente(QStringLiteral("reportes/logoINST.bmp")),
                                tmp.filePath(QStringLiteral("reportes/logoINST.bmp"))));
        db::Connection::pinServerNow(QDateTime(kHoy, QTime(9, 30, 0)));

        // kelba-admin init --escuela: the example, with its own first folios.
        QFile f(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QStringLiteral("primer_folio_tipo0 = 1"), QStringLiteral("primer_folio_tipo0 = 120"));
        texto.replace(QStringLiteral("primer_folio_inscripcion = 1"), QStringLiteral("primer_folio_inscripcion = 500"));
        session::CargarEscuela(conn(), session::LeerArchivoEscuela(texto), kHoy);
        // kelba-admin passwd 2
        GuardarClaveEmpleado(conn(), 2, QStringLiteral("secreta"));

        setConsolaInicial([this]() -> QWidget* {
            consola = consolas::frmprincipal::Abrir();
            return consola;
        });
        tuition::RegistrarAltaConPrimerPago();
        tuition::RegistrarDialogosEfectivo();
    }
    void TearDown() override {
        delete consola.data();
        setConsolaInicial({});
        students::setGuardarAlumnoNuevo({});
        setLimitesClaveMinimos(false);
        DbTest::TearDown();
    }
    QString textos() const { return ui.script.texts().join(QLatin1Char('|')); }

    // Employee 2, the school's administrator, through the login window: the
    // administrative console opens with the session loaded.
    void entrar() {
        cnConexion.close();  // the login opens it
        QPointer<session::frmkey> w = new session::frmkey;
        w->txtUserName->setText(QStringLiteral("2"));
        w->txtpassword->setText(QStringLiteral("secreta"));
        w->btnaceptar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }

    static inline const QDate kHoy{2026, 3, 10};  // a Tuesday, week 11 of 2026
    QPointer<consolas::frmprincipal> consola;
    test::AjustesGuardados ajustesAntes_;
};

}  // namespace kelba::test
