#pragma once
// Presentados: the students who present themselves at the start in force of
// a campus, registered by credential in the register of their programme
// (computing and English, beauty, the fourth programme). What tells the three
// registration windows apart, the look-ups, and the registration and its
// removal, each in one short transaction.
#include "groups/inicios.h"
#include "session/estacion.h"

#include <QVariant>

namespace kelba::groups {

enum class Programa { ComputacionIngles, Belleza, CarreraVar };

// The programme's register: "presentados", "presentadosBeza", "presentadosChef".
QString TablaPresentados(Programa p);
// The code that names its report files and register ("", "Beza", "Chef").
QString CodigoPrograma(Programa p);
// The refusal of a graduated or definitively dropped student.
QString MensajeEgresadoOBaja(Programa p);
// The refusal of a student that vPresentados already holds.
QString MensajeYaEnVista(Programa p);

inline const QString kNoExisteCredencial = QStringLiteral("No existe la credencial, verifícalo");
inline const QString kPreviamenteRegistrado = QStringLiteral("** PREVIAMENTE REGISTRADO **");
inline const QString kRegistradoCorrectamente = QStringLiteral("** REGISTRADO CORRECTAMENTE **");
inline const QString kAlumnoBorrado = QStringLiteral("** ALUMNO BORRADO COMO PRESENTADO **");
inline const QString kNoSeGrabo = QStringLiteral("NO SE GRABO NINGUN ALUMNO");
inline const QString kFechaNoAutorizada =
    QStringLiteral("FECHA NO AUTORIZADA PARA REGISTRAR PRESENTADOS, FAVOR DE CONSULTAR REPORTES SI ES LO QUE DESEA");
inline const QString kSinPermisoPresentados =
    QStringLiteral("Tu puesto no tiene permiso para registrar presentados; no se grabó nada.");
inline const QString kSinPermisoBorrarPresentados =
    QStringLiteral("Solo el administrador puede borrar presentados; no se borró nada.");


// Who reaches the registration windows through the administrative menu:
// role 900; 800 and 2 with an employee number from 400 on ("Movimientos" is
// disabled below it); 650 through "Opciones Personalizadas".
bool PuedeRegistrarPresentados(const Estacion& e);
// Removing a registration: role 900 only.
bool PuedeBorrarPresentados(const Estacion& e);

// A credential as the register keeps it: trimmed, its letter in capitals.
QString CredencialPresentado(const QString& escrita);

struct AlumnoPresentado {
    QString credencial;
    QString nombre;  // paternal and maternal surname, given names
    QVariant bdscom;
    QVariant bdsing;
};
// Both the computing and the English status a definitive drop, or both
// graduated (bdscom, bdsing as read); a Null status never matches.
bool EgresadoOBaja(const AlumnoPresentado& a);

// What the window needs before its question, in one round trip: the student
// (nullopt when the credential has no student and enrolment rows; the beauty
// and fourth-programme windows find only students of `plantel`), and whether
// the programme's register already holds him for the start at the campus.
struct ConsultaPresentado {
    std::optional<AlumnoPresentado> alumno;
    bool registrado = false;
};
ConsultaPresentado ConsultarPresentado(db::Connection& c, Programa p, const QString& credencial, const QString& inicio,
                                       int plantel);

struct Presentado {
    QString credencial;
    QDate fecha;
};
// The registrations of a start at a campus in the window's order: the latest
// registered first (computing and English), or the latest day first.
QList<Presentado> LeerPresentados(db::Connection& c, Programa p, const QString& inicio, int plantel);

struct Registro {
    Programa programa = Programa::ComputacionIngles;
    QString credencial;
    QString inicio;
    Estacion estacion;  // who and his role, his campus, the working date
};
enum class ResultadoRegistro {
    Registrado,
    YaRegistrado,  // the register holds him for this start and campus (another workstation, meanwhile)
    EnVista,       // vPresentados holds him: this campus in any start, or, for the fourth programme, this start
};
// Registers the student after the operator's confirmation: the two tests read
// again and the insert, in one transaction holding the presentados registers'
// lock. Throws Rechazo for a role the menu does not give.
ResultadoRegistro RegistrarPresentado(db::Connection& c, const Registro& r);
// Removes the student's registration of the start at the station's campus;
// the rows removed. Throws Rechazo for any role but 900, and for a credential
// or start its column cannot hold (a NUL included), before the database sees
// it.
int BorrarPresentado(db::Connection& c, Programa p, const QString& credencial, const QString& inicio,
                     const Estacion& estacion);

QStringList SentenciasPresentados();

}  // namespace kelba::groups
