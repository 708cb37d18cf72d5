// The student record window driven through its tools, its handlers and, at
// the end, the keyboard alone.
#include "alumnos_fixture.h"
#include "core/caracteres.h"
#include "platform/report/form2.h"
#include "server/candado.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/settings.h"
#include "students/frmalumno.h"
#include "support/personal_datos.h"
#include "support/eleccion_alumno.h"
#include "support/teclas.h"
#include "support/rol.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <optional>

using namespace kelba;
using namespace kelba::students;

namespace {
const QStringList kHerramientas{QStringLiteral("ID_btnnuevo"),      QStringLiteral("ID_btnguardar"),
                                QStringLiteral("ID_btnmodificar"),  QStringLiteral("ID_btnactualizar"),
                                QStringLiteral("Id_btnconstancia"), QStringLiteral("ID_btnimprimir"),
                                QStringLiteral("ID_btnrestablecer"), QStringLiteral("ID_btnbuscar")};

QStringList activas(const frmalumno& w) {
    QStringList out;
    for (const QString& k : kHerramientas)
        if (w.herramienta(k)->isEnabled()) out << k.mid(6);
    return out;
}

// Types the text key by key into whatever has the focus, accented letters included.
void escribir(const QString& texto) {
    for (const QChar c : texto) {
        QWidget* destino = QApplication::focusWidget();
        if (c.unicode() < 128) QTest::keyClick(destino, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, destino, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}
}  // namespace

class VentanaAlumnoTest : public test::AlumnosDb {
protected:
    void SetUp() override {
        AlumnosDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s.intPuesto = rol::kAdministrador;
        s.lngUsuario = 5;
        s.strPCLocal = QStringLiteral("CAJA-1");
        carpeta_ = ajustes().carpetaReportes;
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        setGuardarAlumnoNuevo({});
        alta(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QStringLiteral("RUIZ"));
    }
    void TearDown() override {
        setGuardarAlumnoNuevo({});
        ajustes().carpetaReportes = carpeta_;
        AlumnosDb::TearDown();
    }

    // The report viewer of the next launch: its caption and every text it shows.
    struct Visto {
        QString titulo;
        QStringList textos;
    };
    std::shared_ptr<Visto> verReporte(bool conFechas = true) {
        auto v = std::make_shared<Visto>();
        if (conFechas) ui.script.queueModal([](QDialog* d) {  // the date-range dialog, closed as proposed
                d->reject();
                return 0;
            });
        ui.script.queueModal([v](QDialog* d) {
            if (auto* f = qobject_cast<report::Form2*>(d)) {
                v->titulo = f->windowTitle();
                for (const auto& p : f->document().pages) v->textos << p.texts();
            }
            return 0;
        });
        return v;
    }
    void buscarClave(frmalumno& w, const QString& cred) {
        w.txticlave->setText(cred);
        test::pulsar(w, &frmalumno::txticlave_KeyPress);
    }
    // The search by names: Buscar, Tab in the empty credential box, the
    // three names, the maternal box left for the paternal one.
    void buscarPorNombres(frmalumno& w, const QString& nombre, const QString& paterno, const QString& materno) {
        w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
        w.txticlave->clear();
        int tab = 9;
        w.txticlave_KeyPress(tab);
        w.txtinombre->setText(nombre);
        w.txtipaterno->setText(paterno);
        w.txtimaterno->setText(materno);
        w.txtimaterno->setFocus();
        w.txtipaterno->setFocus();
    }

    QString carpeta_;
};
KELBA_DB_TEST_SUITE(VentanaAlumnoTest);

TEST_P(VentanaAlumnoTest, ModesAndToolsFollowTheStateTable) {
    frmalumno w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Alumnos"));
    EXPECT_EQ(w.ficha().intModo, 0);
    EXPECT_FALSE(w.panel->isEnabled());
    EXPECT_TRUE(w.txticlave->isEnabled());
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("nuevo"), QStringLiteral("buscar")}));
    EXPECT_EQ(w.SSActiveTabs1->tabText(3), QStringLiteral("Chef"));

    // "Nuevo": the record is prepared with the campus's proposals.
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    EXPECT_EQ(w.ficha().intModo, 1);
    EXPECT_TRUE(w.panel->isEnabled());
    EXPECT_TRUE(w.txticlave->text().isEmpty());
    EXPECT_FALSE(w.txticlave->isEnabled());
    EXPECT_EQ(activas(w), QStringList{QStringLiteral("restablecer")});
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("Obligatorio Capturar nombre de ASESOR,GERENTE Y COORDINADOR en datos academicos"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(w.txtistatusChef->text(), QStringLiteral("ALTA"));
    EXPECT_EQ(w.txticoleg->text(), QStringLiteral("$ 275.00"));
    EXPECT_EQ(w.txtInscripcion->text(), QStringLiteral("$ 500.00"));
    EXPECT_EQ(w.txtRegistro->text(), QStringLiteral("$ 300.00"));
    EXPECT_EQ(w.fechalta->date(), kHoy);
    EXPECT_EQ(w.cbimodulo->itemText(0), QStringLiteral("NO ASIGNADO"));

    // The end of the chain offers the save of a new student.
    test::pulsar(w, &frmalumno::txtInscripcion_KeyPress);
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("guardar"), QStringLiteral("restablecer")}));
    EXPECT_EQ(w.panel->currentIndex(), 2);

    // Without adviser, manager and coordinator nothing is saved.
    ui.script.clear();
    w.cbirp->setText(QStringLiteral("ASESORA"));
    w.cbirp2->setText(QStringLiteral("   "));
    w.cbirp3->setText(QStringLiteral("COORDINA"));
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Imposible guardar si falta algun dato de ASESOR,GERENTE O COORDINADOR")});
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("guardar"), QStringLiteral("restablecer")}));

    // While no save is registered the tool says so and the record stays.
    ui.script.clear();
    w.cbirp2->setText(QStringLiteral("GERENTE"));
    w.txtinombre->setText(QStringLiteral("LUZ"));
    w.fechanacimiento->setDate(QDate(2004, 1, 2));
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(ui.script.texts(), QStringList{kAltaNoDisponible});
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("guardar"), QStringLiteral("restablecer")}));
    EXPECT_TRUE(w.panel->isEnabled());
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("LUZ"));

    // With the save: the box shows the new credential and is usable again.
    DatosAlumnoNuevo recibido;
    setGuardarAlumnoNuevo([&](QWidget*, const DatosAlumnoNuevo& d) {
        recibido = d;
        return ResultadoAlta{QStringLiteral("250301A02")};
    });
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_EQ(recibido.nombre, QStringLiteral("LUZ"));
    EXPECT_EQ(recibido.asesor, QStringLiteral("ASESORA"));
    EXPECT_EQ(recibido.colegiatura, QStringLiteral("275"));
    EXPECT_EQ(recibido.inscripcion, QStringLiteral("500"));
    EXPECT_EQ(recibido.registro, QStringLiteral("300"));
    EXPECT_EQ(recibido.fechaAlta, kHoy);
    EXPECT_FALSE(recibido.altaEscuela);
    EXPECT_EQ(w.ficha().intModo, 1);
    EXPECT_FALSE(w.panel->isEnabled());
    EXPECT_TRUE(w.txticlave->isEnabled());
    EXPECT_EQ(w.txticlave->text(), QStringLiteral("250301A02"));
    EXPECT_EQ(activas(w), QStringList{QStringLiteral("restablecer")});

    // "Restablecer": back to the start, the box empty and focused.
    w.herratas_ButtonClick(QStringLiteral("ID_btnrestablecer"));
    EXPECT_EQ(w.ficha().intModo, 4);
    EXPECT_FALSE(w.panel->isEnabled());
    EXPECT_TRUE(w.txticlave->isEnabled());
    EXPECT_TRUE(w.txticlave->text().isEmpty());
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("nuevo"), QStringLiteral("buscar")}));
    EXPECT_FALSE(w.panel->isTabEnabled(1));

    // A credential lookup puts the window in modify mode.
    ui.script.clear();
    buscarClave(w, QStringLiteral("250301A01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(w.ficha().intModo, 2);
    EXPECT_TRUE(w.panel->isEnabled());
    EXPECT_FALSE(w.txticlave->isEnabled());
    EXPECT_EQ(w.lblAlumno->text(), QStringLiteral("ANA LOPEZ RUIZ")) << w.txticlave->text().toStdString();
    EXPECT_EQ(w.panel->tabText(0), QStringLiteral("Modificación Personal"));
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("actualizar"), QStringLiteral("constancia"),
                                       QStringLiteral("imprimir"), QStringLiteral("restablecer")}));
    EXPECT_EQ(w.cbiprofesor->currentText(), QStringLiteral("PROF COMPU"));
    EXPECT_EQ(w.txticoleg->text(), QStringLiteral("$ 250.00"));

    // The end of the chain in any other mode offers the update.
    test::pulsar(w, &frmalumno::txtInscripcion_KeyPress);
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("actualizar"), QStringLiteral("restablecer")}));

    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts(), QStringList{kDatosActualizados});
    EXPECT_EQ(w.ficha().intModo, 0);
    EXPECT_TRUE(w.panel->isEnabled());
    EXPECT_FALSE(w.txticlave->isEnabled());
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("nuevo"), QStringLiteral("imprimir"), QStringLiteral("restablecer"),
                                       QStringLiteral("buscar")}));
    EXPECT_EQ(w.panel->currentIndex(), 0);

    // "Imprimir" leaves the card and the reset.
    verReporte();
    w.herratas_ButtonClick(QStringLiteral("ID_btnimprimir"));
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("imprimir"), QStringLiteral("restablecer")}));

    // "Buscar" closed without a choice: mode 3, box and tools as they were.
    const QString antes = w.txticlave->text();
    w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
    EXPECT_EQ(w.ficha().intModo, 3);
    EXPECT_EQ(w.txticlave->text(), antes);
    EXPECT_EQ(activas(w), (QStringList{QStringLiteral("imprimir"), QStringLiteral("restablecer")}));
    EXPECT_EQ(ui.script.modalShown.last(), QStringLiteral("frmbuskeda"));

    // A tool the window does not know does nothing.
    w.herratas_ButtonClick(QStringLiteral("id_btnnuevo"));
    EXPECT_EQ(w.ficha().intModo, 3);
}

// A first name holding a code the program's Unicode tables do not know
// (U+50000, or U+1FAF9 of a Unicode newer than the tables), or an address
// turned by U+202E, is refused by the update with words that name the field
// and the code, and nothing is written; an emoji with its selector in the
// tutor's box is kept as typed.
TEST_P(VentanaAlumnoTest, TheUpdateRefusesWhatTheScreenCannotShowNamingTheFieldAndTheCode) {
    const QString desconocido = QStringLiteral(
        "Nombre: tiene el carácter %1, que no conocen las tablas de caracteres de este programa (Unicode %2): puede "
        "ser de una versión de Unicode más nueva o un código que aún no tiene carácter, y el programa no puede saber "
        "cómo se ve ni cómo se imprimiría: bórrelo. No se grabó nada.");
    const struct {
        const char* que;
        QLineEdit* frmalumno::*caja;
        QString texto;
        QString mensaje;
    } casos[] = {
        {"a plane no Unicode has filled", &frmalumno::txtinombre, QStringLiteral("ANA") + QString::fromUcs4(U"\U00050000"),
         desconocido.arg(QStringLiteral("U+50000"), VersionUnicode())},
        {"a code newer than the tables", &frmalumno::txtinombre, QString::fromUcs4(U"ANA \U0001FAF9"),
         desconocido.arg(QStringLiteral("U+1FAF9"), VersionUnicode())},
        {"the right-to-left override", &frmalumno::txtidomicilio, QString::fromUcs4(U"\u202EOLUBIT 5"),
         QStringLiteral("Domicilio: tiene el carácter invisible U+202E (de control o de formato), que la pantalla no "
                        "muestra y que cambiaría lo que se imprime: bórrelo. No se grabó nada.")},
    };
    const auto guardado = [this](const char* col) {
        AbrirConexion();  // the window closes the shared connection after each step
        return columna(QStringLiteral("alumnos"), QString::fromLatin1(col), QStringLiteral("250301A01")).toString();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        frmalumno w;
        buscarClave(w, QStringLiteral("250301A01"));
        (w.*c.caja)->setText(c.texto);
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        EXPECT_EQ(ui.script.texts(), QStringList{ErrorActualizacion(c.mensaje).mensaje()});
        EXPECT_EQ(guardado("bdnomb"), QStringLiteral("ANA"));
        EXPECT_NE(guardado("bddomi"), c.texto);
    }
    frmalumno w;
    buscarClave(w, QStringLiteral("250301A01"));
    const QString tutor = QString::fromUcs4(U"MARÍA ÁVILA \u2764\uFE0F");
    w.txtitutor->setText(tutor);
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts(), QStringList{kDatosActualizados});
    EXPECT_EQ(guardado("bdtuto"), tutor);
}

TEST_P(VentanaAlumnoTest, ModifyModeStartsAtTheNamesOnlyForAdministratorAndSupervisor) {
    for (const auto& [puesto, nombres] : {std::pair{900, true}, std::pair{800, true}, std::pair{700, false},
                                          std::pair{100, false}}) {
        sesion().intPuesto = test::rolNumero(puesto);
        frmalumno w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        buscarClave(w, QStringLiteral("250301A01"));
        EXPECT_EQ(QApplication::focusWidget(), nombres ? static_cast<QWidget*>(w.txtinombre) : w.optisexm) << puesto;
    }
}

TEST_P(VentanaAlumnoTest, ChainBranchesAtTheCoordinatorTheUnassignedProgrammesAndTheSchoolEnrolment) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    test::pulsar(w, &frmalumno::txtitutor_KeyPress);
    EXPECT_EQ(w.panel->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), w.cbimodulo);

    // "NO ASIGNADO" as the module fills schedule and teacher and skips them.
    w.cbimodulo->setCurrentIndex(0);
    test::pulsar(w, &frmalumno::cbimodulo_KeyPress);
    EXPECT_EQ(w.cbihorario->currentText(), QStringLiteral("NO ASIGNADO"));
    EXPECT_EQ(w.cbiprofesor->currentText(), QStringLiteral("NO ASIGNADO"));
    EXPECT_FALSE(w.cbimodulo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.cbicarrera);
    test::pulsar(w, &frmalumno::cbicarrera_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.cbinivelingles);
    EXPECT_EQ(w.SSActiveTabs1->currentIndex(), 1);  // the English tab shows the focused list
    // The same for the English level.
    w.cbinivelingles->setEditText(QStringLiteral("NO ASIGNADO"));
    test::pulsar(w, &frmalumno::cbinivelingles_KeyPress);
    EXPECT_EQ(w.cbihorarioi->currentText(), QStringLiteral("NO ASIGNADO"));
    EXPECT_EQ(w.cbiprofesori->currentText(), QStringLiteral("NO ASIGNADO"));
    EXPECT_EQ(QApplication::focusWidget(), w.chkTipoEsc);

    // A module of its own goes through schedule and teacher.
    w.panel->setCurrentIndex(1);
    w.cbimodulo->setEnabled(true);
    w.cbimodulo->setCurrentIndex(1);
    test::pulsar(w, &frmalumno::cbimodulo_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.cbihorario);
    test::pulsar(w, &frmalumno::cbihorario_KeyPress);
    test::pulsar(w, &frmalumno::cbicarrera_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.cbiprofesor);

    // An empty adviser keeps the focus.
    w.cbirp->setFocus();
    test::pulsar(w, &frmalumno::cbirp_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.cbirp);

    // "Alta Tipo Escuela": one Enter on the box passes adviser, manager and
    // coordinator (all ESCUELA) and lands on the start date of a new student.
    w.chkTipoEsc->setFocus();
    w.chkTipoEsc->click();
    EXPECT_EQ(w.cbirp->text(), QStringLiteral("ESCUELA"));
    EXPECT_EQ(w.cbirp2->text(), QStringLiteral("ESCUELA"));
    EXPECT_EQ(w.cbirp3->text(), QStringLiteral("ESCUELA"));
    QTest::keyClick(w.chkTipoEsc, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.fechalta);
    EXPECT_FALSE(w.cbirp->isEnabled());
    EXPECT_FALSE(w.cbirp2->isEnabled());
    EXPECT_TRUE(w.cbifechalta->isHidden());
    // Unchecking changes nothing.
    w.chkTipoEsc->click();
    EXPECT_EQ(w.cbirp3->text(), QStringLiteral("ESCUELA"));

    // Leaving the start date moves on to the enrolment date; the tuition opens
    // with the enrolment date; Enter in the tuition goes to the fee.
    w.txticoleg->setFocus();
    EXPECT_TRUE(w.cbifechinscripcion->isHidden());
    test::pulsar(w, &frmalumno::txticoleg_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.txtInscripcion);
    EXPECT_FALSE(w.txtRegistro->isEnabled());
}

TEST_P(VentanaAlumnoTest, ModifyModeJumpsFromTheCoordinatorToTheTuitionAndOtherModesStopAtTheAdviser) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    buscarClave(w, QStringLiteral("250301A01"));
    ASSERT_EQ(w.ficha().intModo, 2);
    w.cbirp3->setFocus();
    test::pulsar(w, &frmalumno::cbirp3_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.txticoleg);
    EXPECT_FALSE(w.cbirp->isEnabled());

    // After "Actualizar" (mode 0) and "Restablecer" (mode 4) the adviser chain does nothing.
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    ASSERT_EQ(w.ficha().intModo, 0);
    w.cbirp->setEnabled(true);
    w.cbirp->setFocus();
    test::pulsar(w, &frmalumno::cbirp_KeyPress);
    EXPECT_EQ(QApplication::focusWidget(), w.cbirp);
    w.herratas_ButtonClick(QStringLiteral("ID_btnrestablecer"));
    w.cbirp->setText(QStringLiteral("X"));
    int k = 13;
    w.cbirp_KeyPress(k);
    EXPECT_EQ(QApplication::focusWidget(), w.txticlave);
}

// A CURP loaded whole keeps its last two characters when the operator passes
// through the state-of-birth list without changing anything, and "Actualizar"
// stores it whole; a birth date changed on the way gives the new stem.
TEST_P(VentanaAlumnoTest, ACompleteCurpSurvivesAPassThroughTheStateListAndTheUpdate) {
    const QString cred = QStringLiteral("250301A01");
    // ANA LOPEZ RUIZ, a woman born on 17 May 2004 in PUEBLA.
    const QString completa = QStringLiteral("LORA040517MPLPZN08");
    const auto guardada = [&] {
        AbrirConexion();  // the window closes the shared connection after each step
        return columna(QStringLiteral("alumnos"), QStringLiteral("bdcurp"), cred).toString();
    };
    const auto pasarPorElEstado = [](frmalumno& w) {
        w.cbiestado->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.cbiestado);
        w.txtidomicilio->setFocus();
    };
    const struct {
        const char* que;
        QString leida;  // as another tool may have stored it
        std::optional<QDate> nacimiento;
        QString enCaja, queda;  // after the pass; after the update (the save trims it)
    } casos[] = {
        {"nothing changed", completa, std::nullopt, completa, completa},
        {"the birth date changed", completa, QDate(2004, 5, 18), QStringLiteral("LORA040518MPLPZN"),
         QStringLiteral("LORA040518MPLPZN")},
        {"stored in small letters", completa.toLower(), std::nullopt, completa.toLower(), completa.toLower()},
        {"stored after a blank", QLatin1Char(' ') + completa, std::nullopt, QLatin1Char(' ') + completa, completa},
        {"in small letters, the date changed", completa.toLower(), QDate(2004, 5, 18), QStringLiteral("LORA040518MPLPZN"),
         QStringLiteral("LORA040518MPLPZN")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        conn().exec(QStringLiteral("UPDATE alumnos SET bdcurp = ?, bdfnac = ? WHERE bdcred = ?"),
                    {k.leida, QDate(2004, 5, 17), cred});
        frmalumno w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        buscarClave(w, cred);
        ASSERT_EQ(w.ficha().intModo, 2);
        EXPECT_EQ(w.txticurp->text(), k.leida);
        if (k.nacimiento) w.fechanacimiento->setDate(*k.nacimiento);
        pasarPorElEstado(w);
        EXPECT_EQ(w.txticurp->text(), k.enCaja);
        ui.script.clear();
        w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        EXPECT_EQ(ui.script.texts(), QStringList{kDatosActualizados});
        EXPECT_EQ(guardada(), k.queda);
    }
}

// The modify mode refuses an R. F. C. the operator stopped typing halfway as
// it refuses a tab typed in part: the message names what the box holds and
// nothing of the student is written, his tax row neither.
TEST_P(VentanaAlumnoTest, ModifyModeRefusesAnRfcTypedInPart) {
    const QString cred = QStringLiteral("250301A01");
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, 'ANA LOPEZ', "
                               "'CALLE 2', 'PUEBLA', 'LORA - 040517 - AB1')"),
                {cred});
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    buscarClave(w, cred);
    ASSERT_EQ(w.ficha().intModo, 2);
    EXPECT_EQ(w.txtirfc->text(), QStringLiteral("LORA - 040517 - AB1"));
    w.txtidomicilio->setText(QStringLiteral("OTRA CALLE 9"));
    w.txtirfc->clear();
    w.txtirfc->setFocus();
    w.txtirfc->setCursorPosition(0);
    QTest::keyClicks(w.txtirfc, QStringLiteral("ains09"));
    ASSERT_EQ(w.txtirfc->text().trimmed(), QStringLiteral("AINS - 09 -"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts(), QStringList{kErrorAlActualizar + QStringLiteral("\n\n") +
                                             kRfcIncompleto.arg(QStringLiteral("AINS - 09 -")) +
                                             QStringLiteral("\n\nNo se guardó ningún cambio.")});
    AbrirConexion();
    EXPECT_EQ(columna(QStringLiteral("rfc"), QStringLiteral("bdrfc"), cred).toString(), QStringLiteral("LORA - 040517 - AB1"));
    EXPECT_NE(columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), cred).toString(), QStringLiteral("OTRA CALLE 9"));
}

TEST_P(VentanaAlumnoTest, BirthDateOnOrAfterTheWorkingDateIsRefused) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    ui.script.clear();
    for (const QDate& d : {kHoy, kHoy.addDays(1)}) {
        w.fechanacimiento->setDate(d);
        w.fechanacimiento->setFocus();
        w.cbiestado->setFocus();  // leaving the picker
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Cambia la fecha")}) << d.toString().toStdString();
        EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("KELBA"));
        EXPECT_EQ(QApplication::focusWidget(), w.fechanacimiento);
        ui.script.clear();
    }
    w.fechanacimiento->setDate(kHoy.addDays(-1));
    w.cbiestado->setFocus();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w.cbiestado);

    // A date left so by the mouse is refused by the save as well.
    bool llamado = false;
    setGuardarAlumnoNuevo([&](QWidget*, const DatosAlumnoNuevo&) {
        llamado = true;
        return ResultadoAlta{};
    });
    w.fechanacimiento->setDate(kHoy);
    for (QLineEdit* e : {w.cbirp, w.cbirp2, w.cbirp3}) e->setText(QStringLiteral("ESCUELA"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_FALSE(llamado);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Cambia la fecha")});
}

TEST_P(VentanaAlumnoTest, NameBoxesKeepAccentsAndEnieAndTheDuplicateCheckWarns) {
    alta(QStringLiteral("250301A02"), QStringLiteral("JOSÉ"), QStringLiteral("NÚÑEZ"), QStringLiteral("PEÑA"));
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    ui.script.clear();
    ASSERT_EQ(QApplication::focusWidget(), w.txtinombre);
    escribir(QStringLiteral("josé2 "));
    QTest::keyClick(w.txtinombre, Qt::Key_Return);
    EXPECT_EQ(w.txtinombre->text(), QStringLiteral("JOSÉ"));
    escribir(QStringLiteral("núñez"));
    QTest::keyClick(w.txtipaterno, Qt::Key_Return);
    escribir(QStringLiteral("pe'ña"));
    QTest::keyClick(w.txtimaterno, Qt::Key_Return);
    EXPECT_EQ(w.txtipaterno->text(), QStringLiteral("NÚÑEZ"));
    EXPECT_EQ(w.txtimaterno->text(), QStringLiteral("PEÑA"));
    // The same names are on file: the operator is told and starts again at the first name.
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Ya existe este alumno")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Verificación de Alumnos"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtinombre);
    EXPECT_TRUE(w.optisexm->isChecked());  // no sex chosen: "Mujer"
}

TEST_P(VentanaAlumnoTest, AddressAndCityTypeInCapitalsAndEnterMovesOnFromTheCity) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    // The boxes of the address frame as the chain reaches them.
    w.txtidomicilio->setEnabled(true);
    w.txtidomicilio->setFocus();
    escribir(QStringLiteral("av. juárez 15, ñuñoa"));
    EXPECT_EQ(w.txtidomicilio->text(), QStringLiteral("AV. JUÁREZ 15, ÑUÑOA"));
    QTest::keyClick(w.txtidomicilio, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.txticp);
    w.cbiedo->setCurrentText(QStringLiteral("JALISCO"));
    w.cbiedo->setFocus();
    QTest::keyClick(w.cbiedo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.txtciud);
    escribir(QStringLiteral("San José del Cabo"));
    EXPECT_EQ(w.txtciud->text(), QStringLiteral("SAN JOSÉ DEL CABO"));
    // Enter moves on like every other box of the chain; an empty city too.
    QTest::keyClick(w.txtciud, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cbiestudio);
    EXPECT_EQ(w.txtciud->text(), QStringLiteral("SAN JOSÉ DEL CABO"));
    w.txtciud->clear();
    w.txtciud->setFocus();
    QTest::keyClick(w.txtciud, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.cbiestudio);
    EXPECT_TRUE(ui.script.texts().size() <= 1) << ui.script.texts().join('|').toStdString();  // the "Nuevo" reminder
}

TEST_P(VentanaAlumnoTest, IdCardFileByCareerTypeAndItsValidityAcrossTheYearEnd) {
    sesion().datFechaActual = QDate(2025, 10, 15);
    alta(QStringLiteral("250301A03"), QStringLiteral("BETO"), QStringLiteral("CRUZ"), QStringLiteral("MAR"));
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 30 WHERE bdcred = '250301A03'"));
    alta(QStringLiteral("250301A04"), QStringLiteral("CHEMA"), QStringLiteral("GIL"), QStringLiteral("SOL"));
    conn().exec(QStringLiteral("UPDATE academia SET bdcarr = 50 WHERE bdcred = '250301A04'"));
    const struct {
        const char* cred;
        const char* titulo;
    } casos[] = {{"250301A01", "CREDENCIAL DEL ALUMNO"},
                 {"250301A03", "CREDENCIAL DEL ALUMNO DE BELLEZA"},
                 {"250301A04", "CREDENCIAL DEL ALUMNO DE BELLEZA"}};
    for (const auto& c : casos) {
        frmalumno w;
        buscarClave(w, QString::fromLatin1(c.cred));
        ui.script.clear();
        const auto visto = verReporte();
        w.herratas_ButtonClick(QStringLiteral("ID_btnimprimir"));
        EXPECT_EQ(ui.script.modalShown, (QList<QString>{QStringLiteral("frmEntreFechas"), QStringLiteral("Form2")}));
        EXPECT_EQ(visto->titulo, QStringLiteral("EMISION DE CREDENCIAL"));
        EXPECT_EQ(visto->textos.value(0), QString::fromLatin1(c.titulo)) << c.cred;
        EXPECT_TRUE(visto->textos.contains(QStringLiteral("Vigencia del 15/10/2025 al 16/04/2026"))) << c.cred;
        EXPECT_TRUE(visto->textos.contains(QString::fromLatin1(c.cred))) << c.cred;
        EXPECT_EQ(sesion().datFechaIni, QDate(2025, 10, 15));
        EXPECT_EQ(sesion().datFechaFin, QDate(2026, 4, 16));
    }
}

TEST_P(VentanaAlumnoTest, IdCardIsNeverPrintedForACredentialNotOnFile) {
    frmalumno w;
    buscarClave(w, QStringLiteral("250301A09"));
    EXPECT_EQ(ui.script.texts(), QStringList{kNoExisteClave});
    // The lookup still enters modify mode, with the card offered on an empty record.
    ASSERT_EQ(w.ficha().intModo, 2);
    ASSERT_TRUE(w.herramienta(QStringLiteral("ID_btnimprimir"))->isEnabled());
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnimprimir"));
    EXPECT_EQ(ui.script.texts(), QStringList{kNoExisteClave});
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

TEST_P(VentanaAlumnoTest, CertificateOfStudiesForTheWorkingDate) {
    frmalumno w;
    buscarClave(w, QStringLiteral("250301A01"));
    const auto v = verReporte(false);
    w.herratas_ButtonClick(QStringLiteral("Id_btnconstancia"));
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE DE CONSTANCIA DE ESTUDIOS"));
    EXPECT_TRUE(v->textos.contains(QStringLiteral("Se extiende la presente para los fines que al interesado convengan, a los "
                                                  "diez días del mes de marzo de dos mil veinticinco.")))
        << v->textos.join('|').toStdString();
    EXPECT_TRUE(v->textos.contains(QStringLiteral("ANA LOPEZ RUIZ")));
}

TEST_P(VentanaAlumnoTest, AFailedNameLookupLeavesNothingOfTheStudentShownBefore) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Found by names in search mode.
    buscarPorNombres(w, QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QStringLiteral("RUIZ"));
    EXPECT_EQ(w.txticlave->text(), QStringLiteral("250301A01"));
    EXPECT_EQ(w.lblAlumno->text(), QStringLiteral("ANA LOPEZ RUIZ"));
    EXPECT_TRUE(w.herramienta(QStringLiteral("ID_btnmodificar"))->isEnabled());

    // Names of nobody: the previous student is gone from the window.
    ui.script.clear();
    w.txtimaterno->setText(QStringLiteral("NADIE"));
    w.txtimaterno->setFocus();
    w.txtipaterno->setFocus();
    EXPECT_EQ(ui.script.texts(), QStringList{kNoExisteNombre});
    EXPECT_TRUE(w.txticlave->text().isEmpty());
    EXPECT_TRUE(w.txtidomicilio->text().isEmpty());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_btnmodificar"))->isEnabled());
    EXPECT_FALSE(w.herramienta(QStringLiteral("ID_btnimprimir"))->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.txtinombre);
}

// A NUL pasted into a box the record looks a student up by: refused in the
// save's words, under the box's field, and the student shown before is gone.
TEST_P(VentanaAlumnoTest, ANulInALookUpBoxIsRefusedAndLeavesNothingOfTheStudentShownBefore) {
    const QString nulo = QString(QChar(0));
    const struct {
        const char* que;
        std::function<void(frmalumno&)> buscar;
        QString mensaje;
    } casos[] = {
        {"by names",
         [&](frmalumno& w) {
             buscarPorNombres(w, QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QStringLiteral("RU") + nulo + QStringLiteral("IZ"));
         },
         QStringLiteral("Apellido materno: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
        // The box holds nine characters: the NUL among them.
        {"by credential", [&](frmalumno& w) { buscarClave(w, QStringLiteral("250301A0") + nulo); },
         QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        frmalumno w;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        buscarClave(w, QStringLiteral("250301A01"));
        ASSERT_EQ(w.lblAlumno->text(), QStringLiteral("ANA LOPEZ RUIZ"));
        ui.script.clear();
        k.buscar(w);
        ASSERT_EQ(ui.script.messages.size(), 1) << ui.script.texts().join('|').toStdString();
        EXPECT_EQ(ui.script.messages[0].text, k.mensaje);
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Exclamation);
        for (QLineEdit* e : {w.txticlave, w.txtidomicilio, w.txticurp})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        for (const char* t : {"ID_btnmodificar", "ID_btnimprimir"})
            EXPECT_FALSE(w.herramienta(QString::fromLatin1(t))->isEnabled()) << t;
    }
}

// A new student's names holding a NUL are refused at the duplicate check, as
// his save would refuse them; the operator starts again at the first name.
TEST_P(VentanaAlumnoTest, ANulInANewStudentsNameIsRefusedAtTheDuplicateCheck) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    ui.script.clear();
    w.txtinombre->setText(QStringLiteral("ANA"));
    QTest::keyClick(w.txtinombre, Qt::Key_Return);
    w.txtipaterno->setText(QStringLiteral("LO") + QChar(0) + QStringLiteral("PEZ"));
    QTest::keyClick(w.txtipaterno, Qt::Key_Return);
    w.txtimaterno->setText(QStringLiteral("RUIZ"));
    QTest::keyClick(w.txtimaterno, Qt::Key_Return);
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Apellido paterno: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Verificación de Alumnos"));
    EXPECT_EQ(QApplication::focusWidget(), w.txtinombre);
}

TEST_P(VentanaAlumnoTest, ACredentialOfAnotherCampusLeavesNothingOfTheStudentShownBefore) {
    alta(QStringLiteral("250302A01"), QStringLiteral("LUIS"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    frmalumno w;
    buscarClave(w, QStringLiteral("250301A01"));
    ASSERT_EQ(w.lblAlumno->text(), QStringLiteral("ANA LOPEZ RUIZ"));
    ASSERT_FALSE(w.txtidomicilio->text().isEmpty());
    // The search hands over a student of another campus.
    ui.script.queueModal([](QDialog* d) { return test::elegirAlumno(d, QStringLiteral("250302A01")); });
    w.herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
    ASSERT_EQ(w.txticlave->text(), QStringLiteral("250302A01"));
    ui.script.clear();
    test::pulsar(w, &frmalumno::txticlave_KeyPress);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Plantel no seleccionado..."));
    EXPECT_TRUE(w.lblAlumno->text().isEmpty());
    for (QLineEdit* e : {w.txticlave, w.txtinombre, w.txtipaterno, w.txtimaterno, w.txtidomicilio, w.txticurp})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (const char* k : {"ID_btnimprimir", "Id_btnconstancia", "ID_btnmodificar", "ID_btnactualizar"})
        EXPECT_FALSE(w.herramienta(QString::fromLatin1(k))->isEnabled()) << k;
    EXPECT_TRUE(w.txticlave->isEnabled());
    // Nothing of the refused student was looked up either.
    EXPECT_NE(w.ficha().intModo, 2);
}

TEST_P(VentanaAlumnoTest, ClosingTheWindowFreesNoLockItDidNotTake) {
    server::createLockTable(conn(), 1);
    // The lock of this very workstation and operator, taken by another operation.
    server::tomarCandado(conn(), 1, TitularCandado(), 100);
    {
        frmalumno w;
        w.close();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), TitularCandado());
}

// A hold this workstation and operator left behind (the program was killed
// while it held the campus: its connection went without releasing) is freed
// when the student window closes; another workstation's stays.
TEST_P(VentanaAlumnoTest, ClosingTheWindowFreesThisWorkstationsLeftoverHold) {
    server::createLockTable(conn(), 1);
    auto anterior = openAnother();
    ASSERT_TRUE(anterior);
    server::tomarCandado(*anterior, 1, TitularCandado(), 100);
    anterior->close();
    anterior.reset();
    // (A closed connection's server process ends a moment later.)
    for (int i = 0; isPg() && i < 100; ++i) {
        if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = (SELECT pid FROM valida1)"))
                .toInt() == 0)
            break;
        QThread::msleep(20);
    }
    {
        frmalumno w;
        w.close();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).isNull());

    auto otra = openAnother();
    ASSERT_TRUE(otra);
    server::tomarCandado(*otra, 1, QStringLiteral("7@CAJA-9"), 100);
    {
        frmalumno w;
        w.close();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), QStringLiteral("7@CAJA-9"));
}

// The whole modification typed as an operator would: credential and Enter,
// then Enter through the chain, a few fields changed on the way, Tab over the
// dates, and "Actualizar" from the "Archivo" menu with Alt+A.
TEST_P(VentanaAlumnoTest, ModifyAndSaveWithTheKeyboardAlone) {
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QApplication::focusWidget(), w.txticlave) << "the credential box takes the first key";
    const auto teclear = [](const QString& s) { escribir(s); };
    const auto pulsar = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* destino = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QTest::keyClick(destino, k, m);
    };
    const auto enter = [&] { pulsar(Qt::Key_Return); };
    const auto enFoco = [](QWidget* esperado) { return QApplication::focusWidget() == esperado; };

    teclear(QStringLiteral("250301a01"));
    enter();
    ASSERT_EQ(w.ficha().intModo, 2);
    ASSERT_TRUE(enFoco(w.txtinombre));
    QTest::keyClick(w.txtinombre, Qt::Key_End);
    teclear(QStringLiteral(" maría"));
    enter();                                   // -> paterno
    enter();                                   // -> materno
    ASSERT_TRUE(enFoco(w.txtimaterno));
    enter();                                   // -> Mujer
    ASSERT_TRUE(enFoco(w.optisexm));
    pulsar(Qt::Key_Space);
    enter();                                   // -> birth date
    ASSERT_TRUE(enFoco(w.fechanacimiento));
    pulsar(Qt::Key_Tab);                       // over the day, month and year
    pulsar(Qt::Key_Tab);
    pulsar(Qt::Key_Tab);
    ASSERT_TRUE(enFoco(w.cbiestado)) << QApplication::focusWidget()->objectName().toStdString();
    teclear(QStringLiteral("J"));               // JALISCO
    enter();                                   // -> domicilio
    ASSERT_TRUE(enFoco(w.txtidomicilio));
    QTest::keyClick(w.txtidomicilio, Qt::Key_A, Qt::ControlModifier);
    teclear(QStringLiteral("AV. REFORMA 10"));
    enter();                                   // -> C.P.
    enter();                                   // -> Estado
    enter();                                   // -> Ciudad, emptied
    ASSERT_TRUE(enFoco(w.txtciud));
    teclear(QStringLiteral("GUADALAJARA"));
    pulsar(Qt::Key_Tab);                       // -> Estudios
    ASSERT_TRUE(enFoco(w.cbiestudio));
    enter();                                   // -> Teléfono
    enter();                                   // -> Tutor
    ASSERT_TRUE(enFoco(w.txtitutor));
    QTest::keyClick(w.txtitutor, Qt::Key_A, Qt::ControlModifier);
    teclear(QStringLiteral("maría ávila 2"));  // a name keeps its accents; digits never
    EXPECT_EQ(w.txtitutor->text(), QStringLiteral("MARÍA ÁVILA "));
    enter();                                   // -> tab 2, módulo
    ASSERT_TRUE(enFoco(w.cbimodulo));
    enter();                                   // -> horario
    enter();                                   // -> carrera
    enter();                                   // -> profesor
    enter();                                   // -> nivel de inglés
    ASSERT_TRUE(enFoco(w.cbinivelingles));
    enter();                                   // -> horario de inglés
    enter();                                   // -> teacher
    enter();                                   // -> Alta Tipo Escuela
    ASSERT_TRUE(enFoco(w.chkTipoEsc));
    enter();                                   // -> asesor
    enter();                                   // -> gerente
    enter();                                   // -> coordinador
    ASSERT_TRUE(enFoco(w.cbirp3));
    enter();                                   // -> colegiatura (dates are not entered again)
    ASSERT_TRUE(enFoco(w.txticoleg));
    QTest::keyClick(w.txticoleg, Qt::Key_Home);
    teclear(QStringLiteral("0300"));
    enter();                                   // -> inscripción
    enter();                                   // -> tab 3
    ASSERT_TRUE(enFoco(w.txtinombrerfc));
    teclear(QStringLiteral("ANA MARIA LOPEZ RUIZ"));
    enter();
    teclear(QStringLiteral("AV. REFORMA 10"));
    enter();
    teclear(QStringLiteral("GUADALAJARA, JAL."));
    enter();
    ASSERT_TRUE(enFoco(w.txtirfc));
    teclear(QStringLiteral("LORA040517AB1"));
    EXPECT_EQ(w.txtinombrerfc->text(), QStringLiteral("ANA MARIA LOPEZ RUIZ"));
    EXPECT_EQ(w.txtidomiciliorfc->text(), QStringLiteral("AV. REFORMA 10"));
    EXPECT_EQ(w.txticiudadrfc->text(), QStringLiteral("GUADALAJARA, JAL."));
    EXPECT_EQ(w.txtirfc->text(), QStringLiteral("LORA - 040517 - AB1"));
    ASSERT_TRUE(w.herramienta(QStringLiteral("ID_btnactualizar"))->isEnabled());

    // Alt+A opens "Archivo"; the arrows reach "Actualizar", the only tool
    // enabled there besides the reset of the other menu.
    pulsar(Qt::Key_A, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    auto* archivo = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(archivo, nullptr);
    pulsar(Qt::Key_Down);
    ASSERT_EQ(archivo->activeAction(), w.herramienta(QStringLiteral("ID_btnactualizar")));
    enter();
    EXPECT_EQ(ui.script.texts(), QStringList{kDatosActualizados});

    AbrirConexion();
    const auto r = conn().query(QStringLiteral("SELECT a.bdnomb, a.bddomi, a.bdtuto, a.bdciudtxt, a.bdesta, a.bdsexo, c.bdcole, "
                                               "f.bdnomb AS rfcnombre, f.bdrfc FROM alumnos a JOIN academia c ON "
                                               "c.bdcred = a.bdcred JOIN rfc f ON f.bdcred = a.bdcred WHERE a.bdcred = ?"),
                                {QStringLiteral("250301A01")});
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.text(QStringLiteral("bdnomb")), QStringLiteral("ANA MARÍA"));
    EXPECT_EQ(r.text(QStringLiteral("bddomi")), QStringLiteral("AV. REFORMA 10"));
    EXPECT_EQ(r.text(QStringLiteral("bdtuto")), QStringLiteral("MARÍA ÁVILA"));
    EXPECT_EQ(r.text(QStringLiteral("bdciudtxt")), QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(r.text(QStringLiteral("bdesta")), QStringLiteral("JC"));
    EXPECT_EQ(r.text(QStringLiteral("bdsexo")), QStringLiteral("M"));
    EXPECT_EQ(r.centavos(QStringLiteral("bdcole")), 30000);
    EXPECT_EQ(r.text(QStringLiteral("rfcnombre")), QStringLiteral("ANA MARIA LOPEZ RUIZ"));
    EXPECT_EQ(r.text(QStringLiteral("bdrfc")), QStringLiteral("LORA - 040517 - AB1"));
    EXPECT_EQ(w.ficha().intModo, 0);
}


namespace {
// What the window shows of each named control: switched off or not, its
// text and the entries of a list; and its tools and mode. The tabs are left
// to the test.
QMap<QString, QString> loQueMuestra(const frmalumno& w) {
    QMap<QString, QString> m;
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
        QString v = c->testAttribute(Qt::WA_ForceDisabled) ? QStringLiteral("apagado") : QStringLiteral("encendido");
        if (auto* e = qobject_cast<const QLineEdit*>(c)) v += QStringLiteral(" «%1»").arg(e->text());
        if (auto* l = qobject_cast<const QComboBox*>(c)) v += QStringLiteral(" «%1» de %2").arg(l->currentText()).arg(l->count());
        m.insert(c->objectName(), v);
    }
    m.insert(QStringLiteral("herramientas"), activas(w).join(QLatin1Char(',')));
    m.insert(QStringLiteral("intModo"), QString::number(w.ficha().intModo));
    return m;
}
}  // namespace

// "Nuevo" after a student was saved gives the window a fresh "Nuevo" gives:
// the adviser and manager the save asks for, the module and the minimum first
// payment, which the chain switched off for the student before, are usable
// again, with the campus's proposals. The reset's tabs 2 and 3 open as the
// chain reaches them.
TEST_P(VentanaAlumnoTest, NewAfterASavedStudentIsTheWindowOfAFreshNew) {
    QMap<QString, QString> fresca;
    {
        frmalumno w;
        w.show();
        w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
        fresca = loQueMuestra(w);
    }
    frmalumno w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QList<DatosAlumnoNuevo> guardados;
    setGuardarAlumnoNuevo([&](QWidget*, const DatosAlumnoNuevo& d) {
        guardados << d;
        return ResultadoAlta{QStringLiteral("250301A%1").arg(guardados.size() + 1, 2, 10, QLatin1Char('0'))};
    });
    // A student through the whole chain, as the keys take it.
    const auto alta = [&](const QString& nombre) {
        w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
        w.txtinombre->setText(nombre);
        w.fechanacimiento->setDate(QDate(2004, 1, 2));
        for (auto tecla : {&frmalumno::txtitutor_KeyPress, &frmalumno::cbimodulo_KeyPress, &frmalumno::cbihorario_KeyPress,
                           &frmalumno::cbicarrera_KeyPress, &frmalumno::cbiprofesor_KeyPress,
                           &frmalumno::cbinivelingles_KeyPress, &frmalumno::cbihorarioi_KeyPress,
                           &frmalumno::cbiprofesori_KeyPress, &frmalumno::chkTipoEsc_KeyPress})
            test::pulsar(w, tecla);
        EXPECT_EQ(QApplication::focusWidget(), w.cbirp);
        EXPECT_TRUE(w.cbirp->isEnabled());
        escribir(QStringLiteral("ASESORA"));
        test::pulsar(w, &frmalumno::cbirp_KeyPress);
        EXPECT_EQ(QApplication::focusWidget(), w.cbirp2);
        escribir(QStringLiteral("GERENTE"));
        test::pulsar(w, &frmalumno::cbirp2_KeyPress);
        escribir(QStringLiteral("COORDINA"));
        test::pulsar(w, &frmalumno::cbirp3_KeyPress);
        w.fechalta_LostFocus();
        w.fechinscripcion_LostFocus();
        test::pulsar(w, &frmalumno::txticoleg_KeyPress);
        test::pulsar(w, &frmalumno::txtInscripcion_KeyPress);
        w.herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    };
    alta(QStringLiteral("LUZ"));
    ASSERT_EQ(guardados.size(), 1) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(w.txticlave->text(), QStringLiteral("250301A02"));
    for (QWidget* c : {static_cast<QWidget*>(w.cbimodulo), static_cast<QWidget*>(w.cbirp),
                       static_cast<QWidget*>(w.cbirp2), static_cast<QWidget*>(w.txtRegistro)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString() << " (the chain switched it off)";

    w.herratas_ButtonClick(QStringLiteral("ID_btnrestablecer"));
    ui.script.clear();
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Obligatorio Capturar nombre de ASESOR,GERENTE Y COORDINADOR en datos academicos")});
    const QMap<QString, QString> otra = loQueMuestra(w);
    for (auto it = fresca.cbegin(); it != fresca.cend(); ++it)
        EXPECT_EQ(otra.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(otra.value(QStringLiteral("txtRegistro")), QStringLiteral("encendido «$ 300.00»"));
    EXPECT_FALSE(w.panel->isTabEnabled(1));
    EXPECT_FALSE(w.panel->isTabEnabled(2));

    // The second student goes as the first, the advisers typed again.
    alta(QStringLiteral("SOL"));
    ASSERT_EQ(guardados.size(), 2) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(guardados[1].nombre, QStringLiteral("SOL"));
    EXPECT_EQ(guardados[1].asesor, QStringLiteral("ASESORA"));
    EXPECT_EQ(guardados[1].gerente, QStringLiteral("GERENTE"));
    EXPECT_EQ(guardados[1].coordinador, QStringLiteral("COORDINA"));
    EXPECT_EQ(guardados[1].registro, QStringLiteral("300"));
}
