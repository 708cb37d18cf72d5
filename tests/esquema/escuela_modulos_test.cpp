// A school of three campuses, each of its own fourth programme, started from
// its file: each module list offers the modules of its programme and those
// the file gives to every list, and so does the record window at each campus.
#include "session/dataaccess.h"
#include "session/escuela_inicial.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "students/frmalumno.h"
#include "students/listas_alumno.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"

#include <QComboBox>
#include <QFile>

using namespace kelba;

namespace {

// The example file with two more campuses (Diseño, Barberia) and modules of
// each programme, written as a school would: in any case, with or without
// the accent of computación.
QString escuelaDeTresPlanteles() {
    QFile f(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString t = QString::fromUtf8(f.readAll());
    const QString otros = QStringLiteral(
        "[plantel]\nnumero = 2\nlinea01 = INSTITUTO DE EJEMPLO\nlinea02 = PLANTEL NORTE\nciudad = ZAPOPAN\n"
        "cuarta_carrera = Diseño\nprimer_pago_minimo = 250\n\n"
        "[plantel]\nnumero = 3\nlinea01 = INSTITUTO DE EJEMPLO\nlinea02 = PLANTEL SUR\nciudad = TLAQUEPAQUE\n"
        "cuarta_carrera = Barberia\nprimer_pago_minimo = 250\n\n");
    EXPECT_TRUE(t.contains(QStringLiteral("\n[administrador]\n")));
    t.replace(QStringLiteral("\n[administrador]\n"), QLatin1Char('\n') + otros + QStringLiteral("[administrador]\n"));
    EXPECT_TRUE(t.contains(QStringLiteral("\n1000 | NO ASIGNADO |\n")));
    t.replace(QStringLiteral("\n1000 | NO ASIGNADO |\n"),
              QStringLiteral("\n4 | MODULO 4 WINDOWS E INTERNET | Computación\n30 | DIBUJO DE MODAS | diseño\n"
                             "40 | CORTE CLASICO | Barberia\n41 | BARBA Y BIGOTE | BARBERIA\n1000 | NO ASIGNADO |\n"));
    return t;
}

QStringList nombres(std::initializer_list<const char*> l) {
    QStringList out;
    for (const char* x : l) out << QString::fromUtf8(x);
    return out;
}

QStringList entradas(const QComboBox* c) {
    QStringList out;
    for (int i = 0; c && i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

class EscuelaModulosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        session::CargarEscuela(conn(), session::LeerArchivoEscuela(escuelaDeTresPlanteles()), QDate(2026, 3, 10));
        Sesion& s = sesion();
        s.lngUsuario = 2;
        s.intPuesto = rol::kAdministrador;
        s.datFechaActual = QDate(2026, 3, 10);
        AbrirConexion();
    }
    // The computing and fourth-programme modules the record window at the
    // campus offers a new student.
    std::pair<QStringList, QStringList> modulosDeNuevo(int plantel, const char* programa) {
        sesion().intPlantel = plantel;
        sesion().strCarreraVar = QString::fromUtf8(programa);
        AbrirConexion();
        students::frmalumno w;
        w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
        return {entradas(w.cbimodulo), entradas(w.cbimoduloChef)};
    }
    QStringList vista(const QString& nombre) {
        QStringList out;
        for (const auto& f : conn().query(QStringLiteral("SELECT bdmodu FROM %1 ORDER BY bdno").arg(nombre)).rows())
            out << f.value(0).toString();
        return out;
    }
};
KELBA_DB_TEST_SUITE(EscuelaModulosTest);

TEST_P(EscuelaModulosTest, EachProgrammesListOffersItsOwnModules) {
    EXPECT_EQ(vista(QStringLiteral("vModulosComputacion")),
              nombres({"MODULO 1 SISTEMA OPERATIVO", "MODULO 2 PROCESADOR DE TEXTOS", "MODULO 3 HOJA DE CALCULO",
                       "MODULO 4 WINDOWS E INTERNET", "NO ASIGNADO"}));
    EXPECT_EQ(vista(QStringLiteral("vModulosChef")), nombres({"COCINA BASICA", "PANADERIA", "NO ASIGNADO"}));
    EXPECT_EQ(vista(QStringLiteral("vModulosDiseño")), nombres({"DIBUJO DE MODAS", "NO ASIGNADO"}));
    EXPECT_EQ(vista(QStringLiteral("vModulosBarberia")), nombres({"CORTE CLASICO", "BARBA Y BIGOTE", "NO ASIGNADO"}));
}

// The record window of each campus: a new student is offered the computing
// modules and his campus's programme's, below 1000; a record opened to be
// changed, every one of them.
TEST_P(EscuelaModulosTest, TheRecordWindowAtEachCampusOffersItsProgrammesModules) {
    const QStringList computacion = nombres({"NO ASIGNADO", "MODULO 1 SISTEMA OPERATIVO", "MODULO 2 PROCESADOR DE TEXTOS",
                                             "MODULO 3 HOJA DE CALCULO", "MODULO 4 WINDOWS E INTERNET"});
    const struct {
        int plantel;
        const char* programa;
        QStringList suyos;
    } casos[] = {
        {1, "Chef", nombres({"NO ASIGNADO", "COCINA BASICA", "PANADERIA"})},
        {2, "Diseño", nombres({"NO ASIGNADO", "DIBUJO DE MODAS"})},
        {3, "Barberia", nombres({"NO ASIGNADO", "CORTE CLASICO", "BARBA Y BIGOTE"})},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.programa);
        EXPECT_EQ(modulosDeNuevo(k.plantel, k.programa), std::pair(computacion, k.suyos));
        AbrirConexion();  // the window closes it after filling its lists

        const students::ListasAlumno l =
            students::LeerListasAlumno(conn(), students::ModoListas::Modificar, k.plantel, QString::fromUtf8(k.programa));
        QStringList suyos = k.suyos.mid(1);
        suyos << QStringLiteral("NO ASIGNADO");
        EXPECT_EQ(l.entradas(QStringLiteral("cbimoduloChef")), suyos);
        EXPECT_EQ(l.entradas(QStringLiteral("cbimodulo")), computacion.mid(1) << QStringLiteral("NO ASIGNADO"));
    }
}

// A module added later by hand names its programme in any spelling the file
// takes (computacion as the file writes it, blanks around, capitals, an
// accent): the lists put it where the file would have put it, and a name no
// campus has in no list. At every campus the record window offers it so.
TEST_P(EscuelaModulosTest, AModuleAddedByHandIsInTheListItsProgrammeNamesInAnySpelling) {
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (5, 'MODULO 5 REDES', 'computacion'), "
                               "(6, 'MODULO 6 DISEÑO WEB', ' COMPUTACIÓN '), (22, 'REPOSTERIA', 'chef'), "
                               "(42, 'TINTE DE BARBA', 'barbería'), (50, 'SIN LISTA', 'Gastronomia')"));
    const QStringList computacion =
        nombres({"NO ASIGNADO", "MODULO 1 SISTEMA OPERATIVO", "MODULO 2 PROCESADOR DE TEXTOS", "MODULO 3 HOJA DE CALCULO",
                 "MODULO 4 WINDOWS E INTERNET", "MODULO 5 REDES", "MODULO 6 DISEÑO WEB"});
    const struct {
        int plantel;
        const char* programa;
        QStringList suyos;
    } casos[] = {
        {1, "Chef", nombres({"NO ASIGNADO", "COCINA BASICA", "PANADERIA", "REPOSTERIA"})},
        {2, "Diseño", nombres({"NO ASIGNADO", "DIBUJO DE MODAS"})},
        {3, "Barberia", nombres({"NO ASIGNADO", "CORTE CLASICO", "BARBA Y BIGOTE", "TINTE DE BARBA"})},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.programa);
        EXPECT_EQ(modulosDeNuevo(k.plantel, k.programa), std::pair(computacion, k.suyos));
    }
}
