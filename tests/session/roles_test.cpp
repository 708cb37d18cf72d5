// The role as a type: read from its column and bound again as the number the
// staff table holds (named or not, none where the column holds none), and
// the checks the windows ask of session/roles.h, each held against the roles
// the system gives the action.
#include "session/estacion.h"
#include "session/sesion.h"
#include "session/roles.h"
#include "support/rol.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace kelba;

TEST(Roles, TheColumnIsReadAsTheRoleOfItsNumberAndNoneAsNone) {
    const struct {
        const char* que;
        QVariant columna;
        std::optional<int> numero;
    } casos[] = {
        {"the administrator", QVariant(900), 900},
        {"a cashier, as a 64-bit number", QVariant(qint64(100)), 100},
        {"a number read as text (SQLite)", QVariant(QStringLiteral("800")), 800},
        {"the placeholder of no teacher", QVariant(0), 0},
        {"a role the program does not name", QVariant(42), 42},
        {"a school's own large number", QVariant(31000), 31000},
        {"NULL", QVariant(), std::nullopt},
        {"an older SQLite row's empty text", QVariant(QString()), std::nullopt},
        {"blanks", QVariant(QStringLiteral("  ")), std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::optional<Rol> r = rol::DeColumna(c.columna);
        ASSERT_EQ(r.has_value(), c.numero.has_value());
        if (!r) continue;
        // Written back, it is the number it was read as.
        EXPECT_EQ(rol::ValorColumna(*r), QVariant(*c.numero));
        EXPECT_EQ(rol::Texto(*r), QString::number(*c.numero));
    }
    EXPECT_EQ(rol::DeColumna(QVariant(900)), rol::kAdministrador);
    EXPECT_EQ(rol::ValorColumna(rol::kMaestroBelleza), QVariant(15));
    // A statement binds it as a whole number, as the column was always bound.
    EXPECT_EQ(rol::ValorColumna(rol::kCajero).typeId(), QMetaType::Int);
}

TEST(Roles, TheLoginRefusesTheRolesTheSystemNamesForIt) {
    std::set<int> refusados;
    for (int n = 0; n <= 1000; ++n)
        if (rol::NoAutorizado(test::rolNumero(n))) refusados.insert(n);
    EXPECT_EQ(refusados, (std::set<int>{6, 7, 9, 11, 13, 15}));
}

// Each check of a window, over every number from 0 to 1000 (every role the
// system names, and the ones it does not): true for exactly its roles.
TEST(Roles, EachWindowsCheckAnswersForItsRolesAlone) {
    const std::set<int> todos = [] {
        std::set<int> s;
        for (int n = 0; n <= 1000; ++n) s.insert(n);
        return s;
    }();
    const auto salvo = [&](std::initializer_list<int> fuera) {
        std::set<int> s = todos;
        for (int n : fuera) s.erase(n);
        return s;
    };
    const struct {
        const char* que;
        std::function<bool(const Estacion&)> puede;
        std::set<int> roles;
    } casos[] = {
        {"the maintenance", PuedeCorrerMantenimiento, {900}},
        {"the short numbers", PuedeEditarNumeroCorto, {900}},
        {"the staff transfer", PuedeTransferirPersonal, {900}},
        {"the graduation", PuedeRealizarEgresos, {900}},
        {"the promotion's withdrawal", PuedeDarBajaPromocion, {900}},
        {"the other income's reprint", PuedeReimprimirOtrosIngresos, {900}},
        {"the enrolment export", PuedeExportarTodosExcel, {900}},
        {"the global budget report", PuedeVerReporteGlobal, {800, 900}},
        {"recent weeks", PuedeVerSemanasRecientes, salvo({700})},
        {"the re-enrolment type", PuedeElegirTipoReingreso, salvo({700})},
        {"the RP attendance report", VeAsistenciaRP, {8}},
    };
    for (const auto& c : casos) {
        std::set<int> dan, sinOperador;
        for (int n : todos) {
            // The employee number plays no part in these checks, but that
            // there is one: a station of employee 0 or -1 is no one's.
            for (qint32 usuario : {1, 400, 8244})
                if (c.puede(Estacion{.usuario = usuario, .puesto = test::rolNumero(n)})) dan.insert(n);
            for (qint32 nadie : {0, -1})
                if (c.puede(Estacion{.usuario = nadie, .puesto = test::rolNumero(n), .plantelLibre = true}))
                    sinOperador.insert(n);
        }
        EXPECT_EQ(dan, c.roles) << c.que;
        EXPECT_TRUE(sinOperador.empty()) << c.que << ": " << sinOperador.size() << " roles pass without an operator";
    }
}

TEST(Roles, TheOperatorIsTheSessionsNumberAndRole) {
    Sesion& s = sesion();
    const Sesion antes = s;
    s.lngUsuario = 450;
    s.intPuesto = rol::kSupervisor;
    const Operador o = operadorActual();
    EXPECT_EQ(o.usuario, 450);
    EXPECT_EQ(o.puesto, rol::kSupervisor);
    s = antes;
}
