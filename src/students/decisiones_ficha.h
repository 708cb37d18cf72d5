#pragma once
// The student record window's decisions as plain functions: plain values in,
// the decision out, no database and no window. The controller
// (ficha_controlador.h) reads, asks these, and shows or saves what they
// decide; each is tested on its own with a table of named cases.
#include "session/estacion.h"
#include "students/curp.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelba::students {

// ---- the tools -------------------------------------------------------------------

enum class Herramienta { Nuevo, Guardar, Modificar, Actualizar, Constancia, Imprimir, Restablecer, Buscar };

// The key of each tool in the toolbar and its menus.
QString ClaveHerramienta(Herramienta h);
// The tool of a key, compared exactly ("id_btnnuevo" is none); nullopt for
// a key the window does not know.
std::optional<Herramienta> HerramientaDeClave(const QString& clave);

// Which tools are enabled.
struct HerramientasFicha {
    bool nuevo = false, guardar = false, modificar = false, actualizar = false, constancia = false, imprimir = false,
         restablecer = false, buscar = false;
    bool operator==(const HerramientasFicha&) const = default;
    bool habilitada(Herramienta h) const;
    void habilitar(Herramienta h, bool si);
};

// What happened in the window, for the tools it leaves enabled.
enum class EventoFicha {
    Carga,               // the window loaded
    Nuevo,               // "Nuevo": a record prepared for a new student
    Guardado,            // the new student recorded
    Modificar,           // modify mode (also after every credential lookup)
    Actualizar,          // "Actualizar", whatever the update answers
    Imprimir,            // "Imprimir", the ID card
    Restablecer,         // "Restablecer"
    FinDeCadena,         // Enter in the inscription box: the save or the update offered
    ClaveTabulada,       // Tab in an empty credential box: the search by names
    ClaveNoEncontrada,   // a credential of nobody
    ClaveEncontrada,     // the student of a credential shown
    PlantelRechazado,    // a credential of another campus refused
    NombreNoEncontrado,  // names of nobody
    NombreEncontrado,    // the student of three names shown
};
// The tools enabled after `e`, from those enabled before it, in mode `intModo`.
HerramientasFicha HerramientasTras(EventoFicha e, const HerramientasFicha& antes, int intModo);

// The mode a tool puts the window in (1 new student, 2 modify, 0 update,
// 3 search, 4 reset); the others keep the mode (the save keeps 1).
int ModoTrasHerramienta(Herramienta h, int intModo);

// ---- the credential box -------------------------------------------------------------

// What a key in the credential box does: Tab in an empty box starts a search
// by names, Enter on a credential looks it up; anything else nothing.
enum class AccionClave { Nada, BuscarPorNombres, BuscarClave };
AccionClave AccionDeClave(int tecla, const QString& caja);

// ---- the chain of Enter keys ------------------------------------------------------------

// What Enter in a box of the chain depends on: the box's value as its
// handler reads it (a masked box without its fixed characters, a money box's
// digits), the computing module shown and the mode.
struct ValoresCadena {
    QString texto;
    QString modulo;  // cbimodulo
    int intModo = 0;
};
// The control Enter in `control` moves the focus to; nullopt when the box
// keeps it (a required value missing, an adviser outside modes 1 and 2, the
// last box, a control outside the chain). The names and the advisers count
// trimmed; the lists as shown.
std::optional<QString> SiguienteEnCadena(const QString& control, const ValoresCadena& v);

// "NO ASIGNADO": a programme the student does not take; its schedule and
// teacher are set to it and skipped.
inline const QString kNoAsignado = QStringLiteral("NO ASIGNADO");
bool SinAsignar(const QString& texto);

// The first control of each tab of the record, focused when the tab is chosen.
QString PrimeroDePestana(int indice);

// What leaving a filled maternal-surname box does in each mode: the
// duplicate check of a new student (1), the sex options offered (2), the
// search by names (3); nothing in the others or with the box empty.
enum class AlSalirMaterno { Nada, ComprobarDuplicado, OfrecerSexo, BuscarPorNombres };
AlSalirMaterno AccionAlSalirMaterno(int intModo, const QString& materno);

// Modify mode starts at the names for the administrator and the supervisor
// (roles 900 and 800), at the sex options for every other role.
bool EmpiezaEnNombres(const Estacion& e);

// "Alta Tipo Escuela": ticking it writes this into adviser, manager and
// coordinator; Enter then passes the three boxes by itself.
inline const QString kEscuela = QStringLiteral("ESCUELA");

// ---- the checks ---------------------------------------------------------------------------

// A birth date must come before the working date.
bool FechaNacimientoValida(const QDate& nacimiento, const QDate& hoy);
inline const QString kCambiaLaFecha = QStringLiteral("Cambia la fecha");

// The new student's save asks for adviser, manager and coordinator (each
// trimmed, not empty); the refusal's text when one is missing.
std::optional<QString> FaltaResponsable(const QString& asesor, const QString& gerente, const QString& coordinador);
inline const QString kFaltaResponsable =
    QStringLiteral("Imposible guardar si falta algun dato de ASESOR,GERENTE O COORDINADOR");
inline const QString kObligatorioResponsables =
    QStringLiteral("Obligatorio Capturar nombre de ASESOR,GERENTE Y COORDINADOR en datos academicos");

// The CURP stem of what the record shows (the state's CURP code looked up).
DatosCurp DatosCurpDeFicha(const QString& nombre, const QString& paterno, const QString& materno,
                           const QDate& nacimiento, bool mujer, const QString& codigoEstado);

// Why the ID card is not printed: a credential not on file, a career the
// catalogue does not know (the card's file comes from its type); nullopt
// when it is printed.
struct AvisoFicha {
    QString texto;
    QString titulo;
    bool operator==(const AvisoFicha&) const = default;
};
std::optional<AvisoFicha> MotivoSinCredencial(bool registrada, std::optional<int> tipoCarrera, const QString& carrera);

// ---- the boxes' texts ----------------------------------------------------------------------

// What a masked box holds once its fixed characters are left out: empty when
// nothing was typed, else the box's text with its fixed characters.
QString Capturado(const QString& texto);
// The digits of a money box before its decimal point ("$ 275.00" gives
// "275"); empty when none were typed.
QString PesosDeCaja(const QString& texto);

}  // namespace kelba::students
