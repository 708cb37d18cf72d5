// The student record window's decisions as tables of named cases: the tools
// each event leaves, the mode each tool sets, the credential box's keys, the
// Enter chain, the maternal surname's leave, the checks before a save and the
// texts of the masked boxes.
#include "students/decisiones_ficha.h"
#include "students/ficha_alumno.h"
#include "support/rol.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::students;

namespace {

using H = Herramienta;

// Builds a tool set in which only the listed tools are enabled.
HerramientasFicha con(std::initializer_list<Herramienta> activas) {
    HerramientasFicha t;
    for (Herramienta h : activas) t.habilitar(h, true);
    return t;
}

HerramientasFicha todas() {
    return con({H::Nuevo, H::Guardar, H::Modificar, H::Actualizar, H::Constancia, H::Imprimir, H::Restablecer,
                H::Buscar});
}

// Lists the enabled tools' keys in a fixed order, so a failure shows exactly which tools differ.
std::string nombres(const HerramientasFicha& t) {
    std::string s;
    for (H h : {H::Nuevo, H::Guardar, H::Modificar, H::Actualizar, H::Constancia, H::Imprimir, H::Restablecer, H::Buscar})
        if (t.habilitada(h)) s += ClaveHerramienta(h).toStdString() + " ";
    return s;
}

// The mode numbers are 0 after an update, 1 for a new student, 2 for modify, 3 for search and 4
// after a reset. Some events keep tools from the set before them: a save keeps Imprimir, an update
// keeps Constancia, and a found name keeps Nuevo. At the end of the chain the mode decides the
// tool: mode 1 enables the save, while modes 2 and 0 enable the update.
TEST(DecisionesFicha, TheToolsEachEventLeaves) {
    const struct {
        const char* nombre;
        EventoFicha evento;
        HerramientasFicha antes;
        int modo;
        HerramientasFicha despues;
    } casos[] = {
        {"load: new and search", EventoFicha::Carga, todas(), 0, con({H::Nuevo, H::Buscar})},
        {"new: only the reset", EventoFicha::Nuevo, todas(), 1, con({H::Restablecer})},
        {"saved: the save off, the reset on, the rest kept", EventoFicha::Guardado, con({H::Guardar, H::Imprimir}), 1,
         con({H::Restablecer, H::Imprimir})},
        {"modify mode", EventoFicha::Modificar, todas(), 2,
         con({H::Imprimir, H::Constancia, H::Actualizar, H::Restablecer})},
        {"update: new, search, card and reset on, the update off", EventoFicha::Actualizar,
         con({H::Actualizar, H::Constancia}), 0,
         con({H::Nuevo, H::Buscar, H::Imprimir, H::Restablecer, H::Constancia})},
        {"card printed: the card and the reset", EventoFicha::Imprimir, todas(), 2, con({H::Imprimir, H::Restablecer})},
        {"reset: new and search", EventoFicha::Restablecer, todas(), 4, con({H::Nuevo, H::Buscar})},
        {"end of the chain of a new student: the save", EventoFicha::FinDeCadena, todas(), 1,
         con({H::Guardar, H::Restablecer})},
        {"end of the chain in modify mode: the update", EventoFicha::FinDeCadena, todas(), 2,
         con({H::Actualizar, H::Restablecer})},
        {"end of the chain after an update: the update", EventoFicha::FinDeCadena, con({}), 0,
         con({H::Actualizar, H::Restablecer})},
        {"Tab in an empty credential: card, search and modify off", EventoFicha::ClaveTabulada, todas(), 0,
         con({H::Nuevo, H::Guardar, H::Actualizar, H::Constancia, H::Restablecer})},
        {"credential of nobody: card and search off", EventoFicha::ClaveNoEncontrada, todas(), 0,
         con({H::Nuevo, H::Guardar, H::Modificar, H::Actualizar, H::Constancia, H::Restablecer})},
        {"credential found: card, certificate and modify on", EventoFicha::ClaveEncontrada, con({}), 0,
         con({H::Imprimir, H::Constancia, H::Modificar})},
        {"names found: card, certificate and modify on", EventoFicha::NombreEncontrado, con({H::Nuevo}), 3,
         con({H::Nuevo, H::Imprimir, H::Constancia, H::Modificar})},
        {"another campus: nothing acts on the student shown before", EventoFicha::PlantelRechazado, todas(), 0,
         con({H::Nuevo, H::Guardar, H::Restablecer, H::Buscar})},
        {"names of nobody: certificate, card and modify off", EventoFicha::NombreNoEncontrado, todas(), 3,
         con({H::Nuevo, H::Guardar, H::Actualizar, H::Restablecer, H::Buscar})},
    };
    for (const auto& c : casos)
        EXPECT_EQ(nombres(HerramientasTras(c.evento, c.antes, c.modo)), nombres(c.despues)) << c.nombre;
}

// Keys are compared exactly and with case. The certificate's key is "Id_btnconstancia", so
// "ID_btnconstancia" and a lower-case "id_" both fail. Every key that is found maps back to the
// same text.
TEST(DecisionesFicha, TheToolOfAKeyComparedExactly) {
    const struct {
        const char* clave;
        std::optional<Herramienta> h;
    } casos[] = {
        {"ID_btnnuevo", H::Nuevo},           {"ID_btnguardar", H::Guardar},   {"ID_btnmodificar", H::Modificar},
        {"ID_btnactualizar", H::Actualizar}, {"Id_btnconstancia", H::Constancia}, {"ID_btnimprimir", H::Imprimir},
        {"ID_btnrestablecer", H::Restablecer}, {"ID_btnbuscar", H::Buscar},    {"id_btnnuevo", std::nullopt},
        {"ID_btnconstancia", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(HerramientaDeClave(QString::fromLatin1(c.clave)), c.h) << c.clave;
        if (c.h) {
            EXPECT_EQ(ClaveHerramienta(*c.h), QString::fromLatin1(c.clave)) << c.clave;
        }
    }
}

// Save, card and certificate leave the mode as it was. The other tools set a fixed mode whatever
// the mode before.
TEST(DecisionesFicha, TheModeEachToolSets) {
    const struct {
        const char* nombre;
        Herramienta h;
        int antes, despues;
    } casos[] = {
        {"new", H::Nuevo, 0, 1},           {"modify", H::Modificar, 0, 2},  {"update", H::Actualizar, 2, 0},
        {"search", H::Buscar, 2, 3},       {"reset", H::Restablecer, 1, 4}, {"save keeps new", H::Guardar, 1, 1},
        {"card keeps the mode", H::Imprimir, 2, 2}, {"certificate keeps the mode", H::Constancia, 3, 3},
    };
    for (const auto& c : casos) EXPECT_EQ(ModoTrasHerramienta(c.h, c.antes), c.despues) << c.nombre;
}

// Key 9 is Tab and key 13 is Enter. Each acts only in one state: Tab only in an empty box, Enter
// only with a credential typed.
TEST(DecisionesFicha, WhatAKeyInTheCredentialBoxDoes) {
    const struct {
        const char* nombre;
        int tecla;
        const char* caja;
        AccionClave accion;
    } casos[] = {
        {"Tab in an empty box: search by names", 9, "", AccionClave::BuscarPorNombres},
        {"Tab with a credential: nothing", 9, "250301A01", AccionClave::Nada},
        {"Enter with a credential: look it up", 13, "250301A01", AccionClave::BuscarClave},
        {"Enter in an empty box: nothing", 13, "", AccionClave::Nada},
        {"a digit: nothing", '5', "25", AccionClave::Nada},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AccionDeClave(c.tecla, QString::fromLatin1(c.caja)), c.accion) << c.nombre;
}

// A text of only blanks counts as empty, and an empty required box keeps the focus. The module
// value decides whether the schedule and teacher are skipped, and "NO ASIGNADO" counts as no
// module. The adviser moves on only in mode 1. The coordinator goes to the start date in mode 1
// and to the tuition in mode 2, and stays in any other mode.
TEST(DecisionesFicha, WhereEnterTakesTheFocus) {
    const struct {
        const char* nombre;
        const char* control;
        const char* texto;
        const char* modulo;
        int modo;
        const char* siguiente;  // nullptr: the box keeps the focus
    } casos[] = {
        {"a first name moves on", "txtinombre", "ANA", "", 1, "txtipaterno"},
        {"a blank first name stays", "txtinombre", "  ", "", 1, nullptr},
        {"an empty paternal surname stays", "txtipaterno", "", "", 1, nullptr},
        {"the maternal surname moves on even empty", "txtimaterno", "", "", 1, "optisexm"},
        {"either sex goes to the birth date", "optisexh", "", "", 1, "fechanacimiento"},
        {"an empty state of birth stays", "cbiestado", "", "", 1, nullptr},
        {"a state of birth moves on", "cbiestado", "PUEBLA", "", 1, "txtidomicilio"},
        {"the address moves on even empty", "txtidomicilio", "", "", 1, "txticp"},
        {"an empty postal code stays", "txticp", "", "", 1, nullptr},
        {"the city moves on even empty", "txtciud", "", "", 1, "cbiestudio"},
        {"the mobile goes to the tutor", "txtitelefonoC", "", "", 1, "txtitutor"},
        {"the tutor opens the academic tab", "txtitutor", "", "", 1, "cbimodulo"},
        {"a module goes to its schedule", "cbimodulo", "MODULO 1", "", 1, "cbihorario"},
        {"no module skips schedule and teacher", "cbimodulo", "NO ASIGNADO", "", 1, "cbicarrera"},
        {"an empty module stays", "cbimodulo", "", "", 1, nullptr},
        {"the career goes to the teacher", "cbicarrera", "COMPUTACION", "MODULO 1", 1, "cbiprofesor"},
        {"the career skips the teacher without a module", "cbicarrera", "COMPUTACION", "NO ASIGNADO", 1,
         "cbinivelingles"},
        {"no English level skips to the school enrolment", "cbinivelingles", "NO ASIGNADO", "", 1, "chkTipoEsc"},
        {"an English level goes to its schedule", "cbinivelingles", "NIVEL 1", "", 1, "cbihorarioi"},
        {"the English teacher goes to the school enrolment", "cbiprofesori", "TEACHER", "", 1, "chkTipoEsc"},
        {"the school enrolment goes to the adviser", "chkTipoEsc", "", "", 1, "cbirp"},
        {"an adviser of a new student moves on", "cbirp", "ASESORA", "", 1, "cbirp2"},
        {"a blank adviser stays", "cbirp", "   ", "", 2, nullptr},
        {"an adviser after an update stays", "cbirp", "ASESORA", "", 0, nullptr},
        {"an adviser in search mode stays", "cbirp2", "GERENTE", "", 3, nullptr},
        {"the coordinator of a new student goes to the start date", "cbirp3", "COORDINA", "", 1, "fechalta"},
        {"the coordinator of a student on file goes to the tuition", "cbirp3", "COORDINA", "", 2, "txticoleg"},
        {"the coordinator after a reset stays", "cbirp3", "COORDINA", "", 4, nullptr},
        {"a tuition goes to the fee", "txticoleg", "275", "", 1, "txtInscripcion"},
        {"a tuition of no digits stays", "txticoleg", "", "", 1, nullptr},
        {"the fee goes to the tax tab", "txtInscripcion", "", "", 2, "txtinombrerfc"},
        {"the tax city goes to the R.F.C.", "txticiudadrfc", "", "", 2, "txtirfc"},
        {"the R.F.C. is the last box", "txtirfc", "LORA", "", 2, nullptr},
        {"a control outside the chain", "txticlave", "250301A01", "", 2, nullptr},
    };
    for (const auto& c : casos) {
        const std::optional<QString> s = SiguienteEnCadena(
            QString::fromLatin1(c.control),
            ValoresCadena{QString::fromLatin1(c.texto), QString::fromLatin1(c.modulo), c.modo});
        // A null expected control means the box keeps the focus, so the result must be an empty
        // optional.
        if (c.siguiente) {
            EXPECT_EQ(s, QString::fromLatin1(c.siguiente)) << c.nombre;
        }
        else EXPECT_EQ(s, std::nullopt) << c.nombre;
    }
}

// Tab indices 0, 1 and 2. Their first controls are the same ones the chain jumps to from the tutor
// and from the fee.
TEST(DecisionesFicha, TheFirstControlOfEachTab) {
    EXPECT_EQ(PrimeroDePestana(0), QStringLiteral("txtinombre"));
    EXPECT_EQ(PrimeroDePestana(1), QStringLiteral("cbimodulo"));
    EXPECT_EQ(PrimeroDePestana(2), QStringLiteral("txtinombrerfc"));
}

// The action depends on the mode. An empty maternal box does nothing in any mode.
TEST(DecisionesFicha, WhatLeavingTheMaternalSurnameDoes) {
    const struct {
        const char* nombre;
        int modo;
        const char* materno;
        AlSalirMaterno accion;
    } casos[] = {
        {"new student: the duplicate check", 1, "RUIZ", AlSalirMaterno::ComprobarDuplicado},
        {"modify: the sex options", 2, "RUIZ", AlSalirMaterno::OfrecerSexo},
        {"search: by the three names", 3, "RUIZ", AlSalirMaterno::BuscarPorNombres},
        {"after an update: nothing", 0, "RUIZ", AlSalirMaterno::Nada},
        {"after a reset: nothing", 4, "RUIZ", AlSalirMaterno::Nada},
        {"an empty box: nothing", 3, "", AlSalirMaterno::Nada},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AccionAlSalirMaterno(c.modo, QString::fromLatin1(c.materno)), c.accion) << c.nombre;
}

TEST(DecisionesFicha, ModifyModeStartsAtTheNamesForAdministratorAndSupervisor) {
    const struct {
        int puesto;
        bool nombres;
    } casos[] = {{900, true}, {800, true}, {700, false}, {100, false}, {0, false}};
    // The user number is fixed, so only the role decides. Roles 900 and 800 start at the names,
    // and 700 and below do not.
    for (const auto& c : casos) EXPECT_EQ(EmpiezaEnNombres({.usuario = 27, .puesto = test::rolNumero(c.puesto)}), c.nombres) << c.puesto;
}

// The comparison is strict: a birth date on the working date itself is refused.
TEST(DecisionesFicha, ABirthDateMustComeBeforeTheWorkingDate) {
    const QDate hoy(2025, 3, 10);
    const struct {
        const char* nombre;
        QDate nacimiento;
        bool valida;
    } casos[] = {
        {"the day before", hoy.addDays(-1), true},
        {"years before", QDate(2004, 5, 17), true},
        {"the working date itself", hoy, false},
        {"after it", hoy.addDays(1), false},
    };
    for (const auto& c : casos) EXPECT_EQ(FechaNacimientoValida(c.nacimiento, hoy), c.valida) << c.nombre;
}

// ESCUELA counts as a person named in all three fields. A blank field counts as missing, the same
// as an empty one.
TEST(DecisionesFicha, TheNewStudentsSaveAsksForAdviserManagerAndCoordinator) {
    const struct {
        const char* nombre;
        const char *asesor, *gerente, *coordinador;
        bool falta;
    } casos[] = {
        {"all three", "ASESORA", "GERENTE", "COORDINA", false},
        {"the school enrolment", "ESCUELA", "ESCUELA", "ESCUELA", false},
        {"no adviser", "", "GERENTE", "COORDINA", true},
        {"a blank manager", "ASESORA", "   ", "COORDINA", true},
        {"no coordinator", "ASESORA", "GERENTE", "", true},
    };
    for (const auto& c : casos) {
        const auto r = FaltaResponsable(QString::fromLatin1(c.asesor), QString::fromLatin1(c.gerente),
                                        QString::fromLatin1(c.coordinador));
        if (c.falta) {
            EXPECT_EQ(r, kFaltaResponsable) << c.nombre;
        }
        else EXPECT_EQ(r, std::nullopt) << c.nombre;
    }
}

// DatosCurpDeFicha drops the accents and skips JOSÉ. PÉREZ, NÚÑEZ and ÁNGEL give PE, N and A, and
// Ñ becomes X among the consonants, giving R, X and N. The sex changes only the eleventh
// character.
TEST(DecisionesFicha, TheCurpOfWhatTheRecordShows) {
    const struct {
        const char* nombre;
        DatosCurp d;
        const char* curp;
    } casos[] = {
        {"a man of Puebla",
         DatosCurpDeFicha(QStringLiteral("JOSÉ ÁNGEL"), QStringLiteral("PÉREZ"), QStringLiteral("NÚÑEZ"),
                          QDate(2004, 5, 17), false, QStringLiteral("PL")),
         "PENA040517HPLRXN"},
        {"the same, a woman",
         DatosCurpDeFicha(QStringLiteral("JOSÉ ÁNGEL"), QStringLiteral("PÉREZ"), QStringLiteral("NÚÑEZ"),
                          QDate(2004, 5, 17), true, QStringLiteral("PL")),
         "PENA040517MPLRXN"},
    };
    for (const auto& c : casos) EXPECT_EQ(GenerarCurp(c.d), QString::fromLatin1(c.curp)) << c.nombre;
}

// A student not on file gets the missing-credential notice first, even when the career is also
// unknown. A student on file with an unknown career gets a notice that names the career, under the
// title "Aviso".
TEST(DecisionesFicha, WhyTheIdCardIsNotPrinted) {
    const struct {
        const char* nombre;
        bool registrada;
        std::optional<int> tipo;
        std::optional<AvisoFicha> aviso;
    } casos[] = {
        {"on file, a known career", true, 0, std::nullopt},
        {"on file, a beauty career", true, 1, std::nullopt},
        {"not on file", false, 0, AvisoFicha{kNoExisteClave, kTituloBusquedaClave}},
        {"not on file, an unknown career: the credential first", false, std::nullopt,
         AvisoFicha{kNoExisteClave, kTituloBusquedaClave}},
        {"a career the catalogue does not know", true, std::nullopt,
         AvisoFicha{QStringLiteral("La carrera \"ROBOTICA\" no está en el catálogo de carreras; no se puede elegir la "
                                   "credencial."),
                    QStringLiteral("Aviso")}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MotivoSinCredencial(c.registrada, c.tipo, QStringLiteral("ROBOTICA")), c.aviso) << c.nombre;
}

// A box holding only its mask gives an empty text. The empty money box "$ .00" is kept as typed,
// but it gives no pesos. "$ 275.00" gives 275, so the cents are dropped, and the telephone gives
// its ten digits.
TEST(DecisionesFicha, WhatAMaskedBoxAndAMoneyBoxHold) {
    const struct {
        const char* nombre;
        const char* texto;
        const char* capturado;
        const char* pesos;
    } casos[] = {
        {"an empty telephone mask", "() -  -  - ", "", ""},
        {"a typed telephone", "(222) - 123 - 45 - 67", "(222) - 123 - 45 - 67", "2221234567"},
        {"a money box", "$ 275.00", "$ 275.00", "275"},
        {"an empty money box", "$ .00", "$ .00", ""},
        {"whole pesos as the record puts them", "1250", "1250", "1250"},
        {"an empty R.F.C. mask", " -  - ", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Capturado(QString::fromLatin1(c.texto)), QString::fromLatin1(c.capturado)) << c.nombre;
        EXPECT_EQ(PesosDeCaja(QString::fromLatin1(c.texto)), QString::fromLatin1(c.pesos)) << c.nombre;
    }
}

}  // namespace
