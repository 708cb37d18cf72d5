// Names typed with or without their accents: each look-up of a student by his
// names, and the record's pick lists matched to their catalogues, find the
// same entry whichever way the operator spells it; Ñ stays a letter apart.
#include "alumnos_fixture.h"
#include "session/dataaccess.h"
#include "students/busqueda_alumnos.h"
#include "students/clave.h"
#include "students/curp.h"
#include "students/ficha_alumno.h"
#include "students/frmbuskeda.h"
#include "support/teclas.h"

#include <QLineEdit>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::students;

namespace {
const QString kA01 = QStringLiteral("250301A01");
const QString kA02 = QStringLiteral("250301A02");
const QString kA03 = QStringLiteral("250301A03");
const QString kA04 = QStringLiteral("250301A04");
const QString kA05 = QStringLiteral("250301A05");
const QString kA07 = QStringLiteral("250301A07");
const QString kA08 = QStringLiteral("250301A08");

QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class NombresAcentosTest : public test::FichaDb {
protected:
    void SetUp() override {
        FichaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const struct {
            const QString& cred;
            const char* nombre;
            const char* paterno;
            const char* materno;
        } alumnos[] = {
            {kA01, "MARÍA", "GÓMEZ", "LUNA"},   {kA02, "JUAN", "PEREZ", "LOPEZ"},  {kA03, "ANA", "NUÑEZ", "GÜEMES"},
            {kA04, "ANA", "NUNEZ", "GUEMES"},   {kA05, "ÓSCAR", "ÜBER", "RÍOS"},   {kA07, "JOSÉ", "PÉREZ", "SOTO"},
            {kA08, "JOSE", "PEREZ", "SOTO"},
        };
        for (const auto& a : alumnos) alta(a.cred, u(a.nombre), u(a.paterno), u(a.materno));
        alta(QStringLiteral("250301A06"), QStringLiteral("LUIS"), u("MUÑOZ"), u("PEÑA"));
    }
};
KELBA_DB_TEST_SUITE(NombresAcentosTest);

// The search dialog, as every cashier's "?" opens it: each spelling finds the
// students it names, in one round trip.
TEST_P(NombresAcentosTest, TheSearchDialogFindsANameTypedWithOrWithoutItsAccents) {
    const struct {
        const char* nombre;
        const char* paterno;
        const char* materno;
        QStringList esperado;  // empty: "No se localizó"
    } casos[] = {
        {"MARIA", "", "", {kA01}},
        {"maría", "", "", {kA01}},
        {"María", "gomez", "luna", {kA01}},
        {"JUAN", "PÉREZ", "LÓPEZ", {kA02}},
        {"", "PÉREZ", "", {kA02, kA07, kA08}},
        {"JOSE", "PEREZ", "", {kA07, kA08}},
        {"", "NUÑEZ", "", {kA03}},
        {"", "nunez", "", {kA04}},  // without its eñe it is another surname
        {"", "", "GUEMES", {kA03, kA04}},
        {"OSCAR", "UBER", "", {kA05}},
        {"", "ÜBER", "rios", {kA05}},
        {"", "MUNOZ", "", {}},
    };
    ui.script.queueModal([&](QDialog* d) {
        auto* w = static_cast<frmbuskeda*>(d);
        AbrirConexion();
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + '|' + c.paterno + '|' + c.materno);
            ui.script.clear();
            w->txtinombre->setText(u(c.nombre));
            w->txtipaterno->setText(u(c.paterno));
            w->txtimaterno->setText(u(c.materno));
            const qint64 antes = conn().roundTrips();
            test::pulsar(*w, &frmbuskeda::txtimaterno_KeyPress, 13);
            EXPECT_EQ(conn().roundTrips() - antes, 1);
            if (c.esperado.isEmpty()) {
                EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("No se localizó")});
                continue;
            }
            EXPECT_TRUE(ui.script.messages.isEmpty());
            QStringList hallados;
            for (int i = 0; i < w->gridalumno->rowCount(); ++i) hallados << w->gridalumno->item(i, 0)->text();
            hallados.sort();
            EXPECT_EQ(hallados, c.esperado);
        }
        // The first row found is the one handed back.
        w->txtinombre->setText(QStringLiteral("MARIA"));
        w->txtipaterno->clear();
        w->txtimaterno->clear();
        test::pulsar(*w, &frmbuskeda::txtinombre_KeyPress, 13);
        test::pulsar(*w, &frmbuskeda::gridalumno_KeyPress, 13);
        return w->result();
    });
    EXPECT_EQ(MostrarBusquedaAlumnos(), kA01);
}

// A new student whose three names are on file under another spelling is
// warned of, in the one round trip of the check.
TEST_P(NombresAcentosTest, TheDuplicateWarningSeesTheSameNamesWithOrWithoutAccents) {
    const struct {
        const char* nombre;
        const char* paterno;
        const char* materno;
        bool avisa;
    } casos[] = {
        {"JUAN", "PÉREZ", "LÓPEZ", true},  {"juan", "perez", "lopez", true}, {"MARIA", "GOMEZ", "LUNA", true},
        {"MARÍA", "GÓMEZ", "LUNA ", true}, {"ANA", "NÚÑEZ", "GÜEMES", true}, {"OSCAR", "UBER", "RIOS", true},
        {"LUIS", "MUNOZ", "PENA", false},  {"LUIS", "MUÑOZ", "PENA", false}, {"JUAN", "PEREZ", "LOPES", false},
    };
    const auto f = cargado();
    f->herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    ASSERT_EQ(f->intModo, 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + '|' + c.paterno + '|' + c.materno);
        ui.script.clear();
        f->p.txtinombre = u(c.nombre);
        f->p.txtipaterno = u(c.paterno);
        f->p.txtimaterno = u(c.materno);
        AbrirConexion();
        const qint64 antes = conn().roundTrips();
        f->txtimaterno_LostFocus();
        EXPECT_EQ(conn().roundTrips() - antes, 1);
        if (c.avisa) {
            EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Ya existe este alumno")});
            EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Verificación de Alumnos"));
        } else {
            EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
        }
    }
}

// The record window's search by the three names: any spelling loads the
// student; of two alike but for their accents, the one spelt as typed.
TEST_P(NombresAcentosTest, TheRecordsSearchByNamesLoadsTheStudentSpeltEitherWay) {
    const struct {
        const char* nombre;
        const char* paterno;
        const char* materno;
        QString cred;  // empty: "No existe el Nombre"
    } casos[] = {
        {"MARIA", "GOMEZ", "LUNA", kA01},  {"juan", "pérez", "lópez", kA02}, {"ANA", "NUNEZ", "GÜEMES", kA04},
        {"ANA", "NÚÑEZ", "GUEMES", kA03},  {"JOSÉ", "PÉREZ", "SOTO", kA07},  {"JOSE", "PEREZ", "SOTO", kA08},
        {"jose", "perez", "soto", kA08},   // neither spelt so: the latest, as always
        {"LUIS", "MUNOZ", "PEÑA", {}},
    };
    const auto f = cargado();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + '|' + c.paterno + '|' + c.materno);
        f->herratas_ButtonClick(QStringLiteral("ID_btnbuscar"));
        ASSERT_EQ(f->intModo, 3);
        f->p.txticlave.clear();
        int tab = 9;
        f->txticlave_KeyPress(tab);
        f->p.txtinombre = u(c.nombre);
        f->p.txtipaterno = u(c.paterno);
        f->p.txtimaterno = u(c.materno);
        ui.script.clear();
        f->txtimaterno_LostFocus();
        if (c.cred.isEmpty()) {
            EXPECT_EQ(ui.script.texts(), QStringList{kNoExisteNombre});
            EXPECT_TRUE(f->p.txticlave.isEmpty());
        } else {
            EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join('|').toStdString();
            EXPECT_EQ(f->p.txticlave, c.cred);
        }
    }
    // Still one round trip.
    AbrirConexion();
    const qint64 antes = conn().roundTrips();
    const auto cargada = CargarAlumnoPorNombre(conn(), QStringLiteral("MARIA"), QStringLiteral("GOMEZ"), QStringLiteral("LUNA"));
    EXPECT_EQ(conn().roundTrips() - antes, 1);
    ASSERT_TRUE(cargada);
    EXPECT_EQ(cargada->bdnomb, u("MARÍA"));
}

// A state of birth, a career or a teacher typed without its accents (or in
// small letters) is the catalogue's entry: the update saves its code, as the
// list's own spelling would. Of two teachers alike but for their accents, the
// one spelt as typed.
TEST_P(NombresAcentosTest, APickListTextTypedWithoutItsAccentsIsSavedAsTheCataloguesEntry) {
    conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat) VALUES (19, ?, 7, 1, 1), "
                               "(20, 'JOSE PEREZ', 7, 1, 1)"),
                {u("JOSÉ PÉREZ")});
    conn().exec(QStringLiteral("UPDATE carreras SET bdcarr = ? WHERE bdno = 1"), {u("COMPUTACIÓN")});
    const struct {
        const char* estado;
        const char* carrera;
        const char* profesor;
        const char* bdesta;
        int bdpcom;
        const char* mostrado;
    } casos[] = {
        {"CIUDAD DE MEXICO", "COMPUTACION", "JOSE PEREZ", "DF", 20, "CIUDAD DE MÉXICO"},
        {"ciudad de méxico", "computación", "JOSÉ PÉREZ", "DF", 19, "CIUDAD DE MÉXICO"},
        {"CIUDAD DE MÉXICO", "COMPUTACIÓN", "josé perez", "DF", 19, "CIUDAD DE MÉXICO"},  // spelt as neither: the first by number
        {"Jalisco", "Computacion", "PROF COMPU", "JC", 11, "JALISCO"},
    };
    const auto f = cargado();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        buscar(*f, kA02);
        ASSERT_EQ(f->intModo, 2);
        f->p.cbiestado = u(c.estado);
        f->p.cbicarrera = u(c.carrera);
        f->p.cbiprofesor = u(c.profesor);
        ui.script.clear();
        f->herratas_ButtonClick(QStringLiteral("ID_btnactualizar"));
        EXPECT_EQ(ui.script.texts(), QStringList{kDatosActualizados});
        AbrirConexion();
        EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdesta"), kA02).toString(), QString::fromLatin1(c.bdesta));
        EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdcarr"), kA02).toInt(), 1);
        EXPECT_EQ(columna(QStringLiteral("academia"), QStringLiteral("bdpcom"), kA02).toInt(), c.bdpcom);
        // Shown again as the catalogue spells it.
        buscar(*f, kA02);
        EXPECT_EQ(f->p.cbiestado, u(c.mostrado));
        EXPECT_EQ(f->p.cbicarrera, u("COMPUTACIÓN"));
    }

    // The update's look-ups stay one statement: its round trips are unchanged.
    buscar(*f, kA02);
    CambiosAlumno d = f->leerCambios();
    d.estadoNacimiento = QStringLiteral("PUEBLA");
    AbrirConexion();
    const qint64 antes = conn().roundTrips();
    ActualizarFicha(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy});
    EXPECT_EQ(conn().roundTrips() - antes, isPg() ? 4 : 5);
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdesta"), kA02).toString(), QStringLiteral("PL"));

    // A name the catalogue lacks in any spelling is still refused, nothing written.
    d.estadoNacimiento = QStringLiteral("CIUDAD DE MEJICO");
    try {
        ActualizarFicha(conn(), d, Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy});
        ADD_FAILURE() << "no refusal";
    } catch (const FichaRechazada& e) {
        EXPECT_EQ(e.texto(), ErrorActualizacion(QStringLiteral("No se encontró \"CIUDAD DE MEJICO\" en el catálogo de "
                                                               "estados (estado de nacimiento)."))
                                 .mensaje());
    }
    EXPECT_EQ(columna(QStringLiteral("alumnos"), QStringLiteral("bdesta"), kA02).toString(), QStringLiteral("PL"));
}

// The CURP's state code is read by the state's name, typed either way.
TEST_P(NombresAcentosTest, TheCurpFindsTheStateCodeWhicheverWayTheStateIsSpelt) {
    const std::pair<const char*, const char*> casos[] = {
        {"CIUDAD DE MEXICO", "DF"}, {"ciudad de méxico", "DF"}, {"CIUDAD DE MÉXICO ", "DF"}, {"puebla", "PL"}, {"NADA", ""},
    };
    for (const auto& [estado, codigo] : casos) EXPECT_EQ(CodigoEstadoCurp(u(estado)), QString::fromLatin1(codigo)) << estado;
}

// The whole-name look-ups compare the folded trimmed names on the index that
// holds them: a student is found by the index, never by reading every student.
TEST_P(NombresAcentosTest, TheWholeNameLookUpsUseTheIndexOfTheFoldedNames) {
    AbrirConexion();
    if (isPg()) conn().exec(QStringLiteral("SET enable_seqscan = off"));
    const db::Statement duplicado = ConsultaNombreDuplicado(conn(), QStringLiteral("JUAN"), u("PÉREZ"), u("LÓPEZ"));
    const struct {
        const char* que;
        QString sql;
        QVariantList valores;
    } consultas[] = {
        {"duplicate check", duplicado.sql, duplicado.params},
        {"load by names", SentenciasFichaAlumno(conn()).value(1),
         QVariantList{QStringLiteral("JUAN"), QStringLiteral("PEREZ"), QStringLiteral("LOPEZ"), QStringLiteral("JUAN"),
                      QStringLiteral("PEREZ"), QStringLiteral("LOPEZ")}},
    };
    for (const auto& q : consultas) {
        const db::Recordset plan =
            conn().query((isPg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + q.sql, q.valores);
        QStringList lineas;
        for (int i = 0; i < plan.recordCount(); ++i) lineas << plan.value(i, plan.fieldCount() - 1).toString();
        EXPECT_TRUE(lineas.join('\n').contains(QStringLiteral("ix_alumnos_nombre_plegado"))) << q.que << "\n"
                                                                                             << lineas.join('\n').toStdString();
    }
    const db::Recordset r = conn().query(duplicado.sql, duplicado.params);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("bdcred")), kA02);
}
