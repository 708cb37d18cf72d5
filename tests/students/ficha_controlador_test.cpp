// The student record without its window: its handlers run on the values it
// keeps, and its saves refused with the text the window shows as it is.
#include "alumnos_fixture.h"
#include "session/dataaccess.h"
#include "students/ficha_controlador.h"

using namespace kelba;
using namespace kelba::students;

// Each test here starts with one student already registered, credential 250301A01, ANA LOPEZ RUIZ.
// Tests that need another student add it in their own body.
class FichaControladorTest : public test::FichaDb {
protected:
    void SetUp() override {
        FichaDb::SetUp();
        // Returns before seeding when the base setup skipped the case or failed fatally, so the
        // seeding call never runs after the base fixture gave up.
        if (IsSkipped() || HasFatalFailure()) return;
        alta(QStringLiteral("250301A01"), QStringLiteral("ANA"), QStringLiteral("LOPEZ"), QStringLiteral("RUIZ"));
    }
};
// The cases below are TEST_P, so each runs once for every parameter this suite is given; the
// update test tells the backends apart through isPg().
KELBA_DB_TEST_SUITE(FichaControladorTest);

TEST_P(FichaControladorTest, ALookupByCredentialShowsTheStudentAndEntersModifyMode) {
    // Before any look-up, the freshly loaded record has its panel off and the toolbar a load
    // leaves in mode 0.
    const auto f = cargado();
    EXPECT_FALSE(f->p.panelHabilitado);
    EXPECT_EQ(f->p.herramientas, (HerramientasTras(EventoFicha::Carga, {}, 0)));
    EXPECT_EQ(f->p.tituloCuarto, QStringLiteral("Chef"));
    // The credential is typed in lower case and comes back upper-case in txticlave, so the look-up
    // does not depend on the case typed.
    buscar(*f, QStringLiteral("250301a01"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
    // Mode 2 goes with the "Modificación Personal" title and with the toolbar state that Modificar
    // leaves in mode 2.
    EXPECT_EQ(f->intModo, 2);
    EXPECT_EQ(f->p.txticlave, QStringLiteral("250301A01"));
    EXPECT_EQ(f->p.lblAlumno, QStringLiteral("ANA LOPEZ RUIZ"));
    EXPECT_EQ(f->p.cbiprofesor, QStringLiteral("PROF COMPU"));
    EXPECT_EQ(f->p.txticoleg, QStringLiteral("250"));
    EXPECT_EQ(f->p.tituloPersonal, QStringLiteral("Modificación Personal"));
    EXPECT_TRUE(f->p.panelHabilitado);
    // Once a student is shown, its credential box is listed as switched off and the enrolment date
    // control stays off.
    EXPECT_TRUE(f->p.apagados.contains(QStringLiteral("txticlave")));
    EXPECT_FALSE(f->p.cbifechalta);
    EXPECT_EQ(f->p.foco, QStringLiteral("txtinombre"));
    EXPECT_GT(f->p.lecturasListas, 0);
    EXPECT_EQ(f->p.herramientas, (HerramientasTras(EventoFicha::Modificar, {}, 2)));

    // Another role starts at the sex options.
    sesion().intPuesto = rol::kCajero;
    // A fresh controller is loaded after the role change, so the role is read at load or look-up
    // time, not kept from the first controller.
    const auto g = cargado();
    buscar(*g, QStringLiteral("250301A01"));
    EXPECT_EQ(g->p.foco, QStringLiteral("optisexm"));
}

TEST_P(FichaControladorTest, ANewStudentIsPreparedEnteredAndHandedToTheSave) {
    const auto f = cargado();
    // Nuevo shows the required-responsibles notice exactly once, enters mode 1 and fills the
    // defaults: status ALTA, tuition 275, register 300.
    f->herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    EXPECT_EQ(ui.script.texts(), QStringList{kObligatorioResponsables});
    EXPECT_EQ(f->intModo, 1);
    EXPECT_EQ(f->p.txtistatusChef, QStringLiteral("ALTA"));
    EXPECT_EQ(f->p.txticoleg, QStringLiteral("275"));
    EXPECT_EQ(f->p.txtRegistro, QStringLiteral("300"));
    EXPECT_EQ(f->p.cbimodulo, kNoAsignado);  // the list's first entry shown
    EXPECT_EQ(f->p.foco, QStringLiteral("txtinombre"));

    // The chain's branches on the values kept.
    int k = 13;
    // Enter on the tutor box opens the second tab (index 1), enables it, and moves to the module
    // list.
    f->txtitutor_KeyPress(k);
    EXPECT_EQ(f->p.pestana, 1);
    EXPECT_TRUE(f->p.pestanaHabilitada[1]);
    EXPECT_EQ(f->p.foco, QStringLiteral("cbimodulo"));
    // With the module left at kNoAsignado, Enter fills schedule and teacher with kNoAsignado as
    // well. It also switches the module list off and jumps straight to cbicarrera.
    f->cbimodulo_KeyPress(k);
    EXPECT_EQ(f->p.cbihorario, kNoAsignado);
    EXPECT_EQ(f->p.cbiprofesor, kNoAsignado);
    EXPECT_TRUE(f->p.apagados.contains(QStringLiteral("cbimodulo")));
    EXPECT_EQ(f->p.foco, QStringLiteral("cbicarrera"));
    f->p.chkTipoEsc = true;
    // With the school-type box checked, entering cbirp3 fills it with kEscuela and moves on to the
    // enrolment date, whose control stays off.
    f->chkTipoEsc_Click();
    f->cbirp3_GotFocus();
    EXPECT_EQ(f->p.cbirp3, kEscuela);
    EXPECT_EQ(f->p.foco, QStringLiteral("fechalta"));
    EXPECT_FALSE(f->p.cbifechalta);
    // Enter on the inscription box ends the chain: third tab, and the toolbar FinDeCadena leaves
    // in mode 1.
    f->txtInscripcion_KeyPress(k);
    EXPECT_EQ(f->p.pestana, 2);
    EXPECT_EQ(f->p.herramientas, (HerramientasTras(EventoFicha::FinDeCadena, {}, 1)));

    // The save gets what the record shows; its credential is shown.
    f->p.txtinombre = QStringLiteral("LUZ");
    f->p.fechanacimiento = QDate(2004, 1, 2);
    DatosAlumnoNuevo recibido;
    // The stub records what the controller hands over and answers with credential 250301A02, which
    // the record must then show.
    setGuardarAlumnoNuevo([&](QWidget*, const DatosAlumnoNuevo& d) {
        recibido = d;
        return ResultadoAlta{QStringLiteral("250301A02")};
    });
    // Cleared so that only messages raised by the save itself are checked.
    ui.script.clear();
    f->herratas_ButtonClick(QStringLiteral("ID_btnguardar"));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
    EXPECT_EQ(recibido.nombre, QStringLiteral("LUZ"));
    EXPECT_EQ(recibido.asesor, kEscuela);
    EXPECT_TRUE(recibido.altaEscuela);
    // Tuition and register still carry the defaults Nuevo filled in; nothing in the chain changed
    // them.
    EXPECT_EQ(recibido.colegiatura, QStringLiteral("275"));
    EXPECT_EQ(recibido.registro, QStringLiteral("300"));
    EXPECT_EQ(f->p.txticlave, QStringLiteral("250301A02"));
    // After a successful save the panel is off and the credential box is no longer listed as
    // switched off.
    EXPECT_FALSE(f->p.panelHabilitado);
    EXPECT_FALSE(f->p.apagados.contains(QStringLiteral("txticlave")));
}

// ComprobarAlumnoNuevo checks without the window. Each case breaks one more condition than the one
// before and still gets the earlier refusal, which fixes the order: adviser, then a registered
// save, then the birth date.
TEST_P(FichaControladorTest, TheNewStudentsSaveRefusesInTheWindowsOrder) {
    const QDate hoy = kHoy;
    DatosAlumnoNuevo completo;
    // The complete record passes every check, as the final expectation confirms; each case starts
    // from a copy of it.
    completo.asesor = completo.gerente = completo.coordinador = QStringLiteral("ESCUELA");
    completo.fechaNacimiento = QDate(2004, 1, 2);
    const struct {
        const char* nombre;
        QString asesor;
        bool hayGuardado;
        QDate nacimiento;
        QString texto;
        ui::Icon icono;
        QString titulo;
    } casos[] = {
        {"no adviser, before all", QString(), false, hoy, kFaltaResponsable, ui::Icon::Critical, QStringLiteral("Aviso")},
        {"no save registered, before the date", QStringLiteral("ESCUELA"), false, hoy, kAltaNoDisponible,
         ui::Icon::Information, QStringLiteral("Aviso")},
        {"a birth date on the working date", QStringLiteral("ESCUELA"), true, hoy, kCambiaLaFecha, ui::Icon::None,
         ui::kProgramTitle},
    };
    for (const auto& c : casos) {
        DatosAlumnoNuevo d = completo;
        d.asesor = c.asesor;
        d.fechaNacimiento = c.nacimiento;
        try {
            ComprobarAlumnoNuevo(d, c.hayGuardado, hoy);
            // Reached only if no refusal was thrown; the case's name tells which row passed when
            // it should not have.
            ADD_FAILURE() << c.nombre;
        } catch (const FichaRechazada& e) {
            EXPECT_EQ(e.texto(), c.texto) << c.nombre;
            EXPECT_EQ(e.icono(), c.icono) << c.nombre;
            EXPECT_EQ(e.titulo(), c.titulo) << c.nombre;
        }
    }
    EXPECT_NO_THROW(ComprobarAlumnoNuevo(completo, true, hoy));
}

TEST_P(FichaControladorTest, TheUpdateIsARuleWhoseRefusalIsShownAsItIs) {
    const auto f = cargado();
    buscar(*f, QStringLiteral("250301A01"));
    // leerCambios gives the changes as the record shows them, so each variant below differs from
    // the loaded student in only the fields it sets.
    const CambiosAlumno shown = f->leerCambios();
    AbrirConexion();  // the record's look-up closed the shared connection after it
    // Returns the refusal's text, or an empty string when ActualizarFicha returns normally. It
    // runs as user 27 in the administrator role, campus 1, on kHoy.
    const auto rechazo = [this](const CambiosAlumno& d) -> QString {
        try {
            ActualizarFicha(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy});
        } catch (const FichaRechazada& e) {
            return e.texto();
        }
        return {};
    };
    // The stored address is captured before the refused updates, to prove they wrote nothing.
    const QVariant antes = columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), QStringLiteral("250301A01"));

    CambiosAlumno fecha = shown;
    fecha.domicilio = QStringLiteral("OTRA CALLE");
    // The address changes too, yet the birth date equal to kHoy alone decides the refusal.
    fecha.fechaNacimiento = kHoy;
    EXPECT_EQ(rechazo(fecha), kCambiaLaFecha);

    CambiosAlumno nadie = shown;
    nadie.credencial = QStringLiteral("250301Z99");
    nadie.domicilio = QStringLiteral("OTRA CALLE");
    // An unknown credential is refused with the same text an ErrorActualizacion built with that
    // message carries.
    EXPECT_EQ(rechazo(nadie),
              ErrorActualizacion(QStringLiteral("No existe el alumno con la credencial 250301Z99.")).mensaje());
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), QStringLiteral("250301A01")), antes);

    // Saved: one look-up and the writes of the three rows in one transaction.
    CambiosAlumno cambio = shown;
    cambio.domicilio = QStringLiteral("OTRA CALLE");
    // Round trips are counted around the successful update only. That gives 4 when isPg() is true
    // and 5 otherwise.
    const qint64 viajes = conn().roundTrips();
    EXPECT_EQ(rechazo(cambio), QString());
    // The look-up, then the transaction's writes (SQLite's BEGIN is a trip of its own).
    EXPECT_EQ(conn().roundTrips() - viajes, isPg() ? 4 : 5);
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bddomi"), QStringLiteral("250301A01")).toString(),
              QStringLiteral("OTRA CALLE"));

    // Through the tool the window shows the same text.
    ui.script.clear();
    f->p.fechanacimiento = kHoy;
    // The update tool refuses the same birth date and shows kCambiaLaFecha as the only message.
    f->herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
    EXPECT_EQ(ui.script.texts(), QStringList{kCambiaLaFecha});
    AbrirConexion();
    // After the refused update the record is left in mode 0, not kept in modify mode.
    EXPECT_EQ(f->intModo, 0);
}

TEST_P(FichaControladorTest, ARefusedOrFailedLookupLeavesNothingOfThePreviousStudent) {
    // A second student, 250302A01, is added with a last argument of 2 for the "another campus"
    // case.
    alta(QStringLiteral("250302A01"), QStringLiteral("LUIS"), QStringLiteral("DIAZ"), QStringLiteral("LARA"), 2);
    const auto f = cargado();
    buscar(*f, QStringLiteral("250301A01"));
    // Guards the test's meaning: the first student's address must be shown, so that an empty box
    // afterwards proves it was cleared.
    ASSERT_FALSE(f->p.txtidomicilio.isEmpty());
    const struct {
        const char* nombre;
        const char* cred;
    } casos[] = {{"another campus", "250302A01"}, {"nobody", "250301A09"}};
    for (const auto& c : casos) {
        // Each case reloads the first student, so every refused look-up starts with a student on
        // screen.
        buscar(*f, QStringLiteral("250301A01"));
        ui.script.clear();
        buscar(*f, QString::fromLatin1(c.cred));
        // Each failed or refused look-up raises exactly one message.
        EXPECT_EQ(ui.script.messages.size(), 1) << c.nombre;
        EXPECT_TRUE(f->p.txtidomicilio.isEmpty()) << c.nombre;
        EXPECT_TRUE(f->p.txtinombre.isEmpty()) << c.nombre;
        // The print tool must not stay enabled while the credential box is empty.
        EXPECT_FALSE(f->p.herramientas.imprimir && f->p.txticlave.isEmpty()) << c.nombre;
    }
}

// The keys that only go on along the Enter chain, each from its row: the
// key's filter (a name box refuses digits, the address boxes type capitals,
// the lists take keys as they come), then Enter hands on the value the box
// gives: a name trimmed and kept trimmed, a masked box without its fixed
// characters, a list as shown.
TEST_P(FichaControladorTest, EachKeyOfTheChainFiltersItsKeyAndHandsItsValueOn) {
    using Tecla = void (FichaControlador::*)(int&);
    // nada is an empty string: an empty value, a focus that does not move, or a box left empty.
    const QString a = QStringLiteral("a"), nada;
    const struct {
        const char* caja;
        Tecla tecla;
        int letra, digito;  // 'a' and '1' after the filter
        QString valor;      // what the box holds at Enter
        QString siguiente;  // where Enter goes; empty: the box keeps the focus
        QString queda;      // what the box holds after Enter
    } casos[] = {
        {"txtinombre", &FichaControlador::txtinombre_KeyPress, 'A', 0, QStringLiteral("  ANA "), QStringLiteral("txtipaterno"), QStringLiteral("ANA")},
        {"txtinombre", &FichaControlador::txtinombre_KeyPress, 'A', 0, QStringLiteral("   "), nada, nada},
        {"txtipaterno", &FichaControlador::txtipaterno_KeyPress, 'A', 0, QStringLiteral("RUIZ "), QStringLiteral("txtimaterno"), QStringLiteral("RUIZ")},
        {"cbiestado", &FichaControlador::cbiestado_KeyPress, 'a', '1', QStringLiteral("JALISCO"), QStringLiteral("txtidomicilio"), QStringLiteral("JALISCO")},
        {"cbiestado", &FichaControlador::cbiestado_KeyPress, 'a', '1', nada, nada, nada},
        {"txtidomicilio", &FichaControlador::txtidomicilio_KeyPress, 'A', '1', nada, QStringLiteral("txticp"), nada},
        {"txticp", &FichaControlador::txticp_KeyPress, 'a', '1', QStringLiteral("44100"), QStringLiteral("cbiedo"), QStringLiteral("44100")},
        {"txticp", &FichaControlador::txticp_KeyPress, 'a', '1', QStringLiteral("     "), nada, QStringLiteral("     ")},
        {"txtciud", &FichaControlador::txtciud_KeyPress, 'A', '1', nada, QStringLiteral("cbiestudio"), nada},
        {"cbiestudio", &FichaControlador::cbiestudio_KeyPress, 'a', '1', QStringLiteral("PREPARATORIA"), QStringLiteral("txtiTelefono"), QStringLiteral("PREPARATORIA")},
        {"txtiTelefono", &FichaControlador::txtiTelefono_KeyPress, 'a', '1', nada, QStringLiteral("txtitutor"), nada},
        {"txtitelefonoC", &FichaControlador::txtitelefonoC_KeyPress, 'A', '1', nada, QStringLiteral("txtitutor"), nada},
        {"cbihorario", &FichaControlador::cbihorario_KeyPress, 'a', '1', QStringLiteral("8-10"), QStringLiteral("cbicarrera"), QStringLiteral("8-10")},
        {"cbicarrera", &FichaControlador::cbicarrera_KeyPress, 'a', '1', QStringLiteral("CHEF"), QStringLiteral("cbiprofesor"), QStringLiteral("CHEF")},
        {"cbiprofesor", &FichaControlador::cbiprofesor_KeyPress, 'a', '1', QStringLiteral("PROF"), QStringLiteral("cbinivelingles"), QStringLiteral("PROF")},
        {"cbihorarioi", &FichaControlador::cbihorarioi_KeyPress, 'a', '1', QStringLiteral("8-10"), QStringLiteral("cbiprofesori"), QStringLiteral("8-10")},
        {"cbiprofesori", &FichaControlador::cbiprofesori_KeyPress, 'a', '1', QStringLiteral("PROF"), QStringLiteral("chkTipoEsc"), QStringLiteral("PROF")},
        {"chkTipoEsc", &FichaControlador::chkTipoEsc_KeyPress, 'a', '1', nada, QStringLiteral("cbirp"), nada},
        {"cbirp", &FichaControlador::cbirp_KeyPress, 'a', '1', QStringLiteral("LUIS"), QStringLiteral("cbirp2"), QStringLiteral("LUIS")},
        {"cbirp2", &FichaControlador::cbirp2_KeyPress, 'a', '1', QStringLiteral("  "), nada, QStringLiteral("  ")},
        {"txtinombrerfc", &FichaControlador::txtinombrerfc_KeyPress, 'a', '1', nada, QStringLiteral("txtidomiciliorfc"), nada},
        {"txtidomiciliorfc", &FichaControlador::txtidomiciliorfc_KeyPress, 'a', '1', nada, QStringLiteral("txticiudadrfc"), nada},
        {"txticiudadrfc", &FichaControlador::txticiudadrfc_KeyPress, 'a', '1', nada, QStringLiteral("txtirfc"), nada},
        {"txtirfc", &FichaControlador::txtirfc_KeyPress, 'a', '1', QStringLiteral("ABCD"), nada, QStringLiteral("ABCD")},
    };
    for (const auto& c : casos) {
        const auto f = cargado();
        // A fresh controller per row, in new-student mode, with a module other than kNoAsignado so
        // the chain does not take the shortcut seen in the new-student test.
        f->intModo = 1;
        f->p.cbimodulo = QStringLiteral("OFFICE");
        const QString caja = QString::fromLatin1(c.caja);
        const std::string nombre = caja.toStdString() + " \"" + c.valor.toStdString() + "\"";
        // 'a' then '1' are typed. The handler rewrites k in place: 'A' for capitalising boxes, 0
        // where a digit is refused.
        int k = 'a';
        ((*f).*c.tecla)(k);
        EXPECT_EQ(k, c.letra) << nombre;
        k = '1';
        ((*f).*c.tecla)(k);
        EXPECT_EQ(k, c.digito) << nombre;
        EXPECT_EQ(f->p.foco, QString()) << nombre;  // no key but Enter moves

        // texto gives no box for the check box, so that row types nothing and checks no value.
        if (QString* t = f->p.texto(caja)) *t = c.valor;
        k = 13;
        ((*f).*c.tecla)(k);
        // Enter is handed on unchanged, not swallowed by the filter.
        EXPECT_EQ(k, 13) << nombre;
        // For example, "  ANA " in txtinombre becomes "ANA" and moves to txtipaterno. "   " trims
        // to empty and the focus stays put, as does a masked postcode of only blanks.
        EXPECT_EQ(f->p.foco, c.siguiente) << nombre;
        if (const QString* t = f->p.texto(caja)) {
            EXPECT_EQ(*t, c.queda) << nombre;
        }
        if (!c.siguiente.isEmpty()) {
            // The box Enter moves to must be listed in p.blancos.
            EXPECT_TRUE(f->p.blancos.contains(c.siguiente)) << nombre;
        }
    }
}
