/*
 * Answers the student record window's questions without touching a database or widget. Each
 * function takes plain values and returns a decision: which tools are enabled after an event,
 * which mode a tool sets, where Enter moves the focus, what a key in the credential box or leaving
 * the maternal surname triggers, and why a save or a card print is refused. The one piece of state
 * shared between calls is the `HerramientasFicha` value the caller passes back in as `antes`. The
 * Enter chain uses a static table built on first use. No function here needs to be called before
 * another.
 */
#include "students/decisiones_ficha.h"

#include "students/credencial_alumno.h"
#include "session/roles.h"
#include "students/ficha_alumno.h"

#include <QHash>

namespace kelba::students {

namespace {

// Pairs a tool with its toolbar key; `kClaves` holds one entry per tool, eight in all.
struct ClaveTool {
    Herramienta h;
    const char* clave;
};
// The constancia key is spelt "Id_", unlike the others, and every lookup here compares exactly, so
// only that spelling finds it.
constexpr ClaveTool kClaves[] = {{Herramienta::Nuevo, "ID_btnnuevo"},         {Herramienta::Guardar, "ID_btnguardar"},
                                 {Herramienta::Modificar, "ID_btnmodificar"}, {Herramienta::Actualizar, "ID_btnactualizar"},
                                 {Herramienta::Constancia, "Id_btnconstancia"}, {Herramienta::Imprimir, "ID_btnimprimir"},
                                 {Herramienta::Restablecer, "ID_btnrestablecer"}, {Herramienta::Buscar, "ID_btnbuscar"}};

// Maps a tool to its flag so that reading and setting a tool share one switch; the switch covers
// all eight values and the trailing return only keeps every path returning a pointer.
bool* campo(HerramientasFicha& t, Herramienta h) {
    switch (h) {
    case Herramienta::Nuevo: return &t.nuevo;
    case Herramienta::Guardar: return &t.guardar;
    case Herramienta::Modificar: return &t.modificar;
    case Herramienta::Actualizar: return &t.actualizar;
    case Herramienta::Constancia: return &t.constancia;
    case Herramienta::Imprimir: return &t.imprimir;
    case Herramienta::Restablecer: return &t.restablecer;
    case Herramienta::Buscar: return &t.buscar;
    }
    return &t.nuevo;
}

// Starts from all-false and enables only the listed tools, so every other tool comes out disabled
// whatever was enabled before.
HerramientasFicha solo(std::initializer_list<Herramienta> activas) {
    HerramientasFicha t;
    for (Herramienta h : activas) t.habilitar(h, true);
    return t;
}

// Changes only the listed tools and leaves the rest as they were, unlike `solo`.
void poner(HerramientasFicha& t, std::initializer_list<Herramienta> hs, bool si) {
    for (Herramienta h : hs) t.habilitar(h, si);
}

}  // namespace

// Linear scan of the eight pairs; an empty string for a value not in the table.
QString ClaveHerramienta(Herramienta h) {
    for (const ClaveTool& c : kClaves)
        if (c.h == h) return QString::fromLatin1(c.clave);
    return QString();
}

std::optional<Herramienta> HerramientaDeClave(const QString& clave) {
    for (const ClaveTool& c : kClaves)
        if (clave == QLatin1String(c.clave)) return c.h;
    return std::nullopt;
}

// Borrows the non-const `campo` through `const_cast` only to read the flag; nothing is written.
bool HerramientasFicha::habilitada(Herramienta h) const { return *campo(const_cast<HerramientasFicha&>(*this), h); }
void HerramientasFicha::habilitar(Herramienta h, bool si) { *campo(*this, h) = si; }

// Events that start a new state (load, new, modify, print, reset, end of chain) return a fresh set
// from `solo`, ignoring `antes`. The others adjust `antes` in place. For example, `Guardado` from
// {guardar, restablecer, buscar} gives {restablecer, buscar}.
HerramientasFicha HerramientasTras(EventoFicha e, const HerramientasFicha& antes, int intModo) {
    using H = Herramienta;
    HerramientasFicha t = antes;
    switch (e) {
    case EventoFicha::Carga: return solo({H::Nuevo, H::Buscar});
    case EventoFicha::Nuevo: return solo({H::Restablecer});
    case EventoFicha::Guardado:
        poner(t, {H::Guardar}, false);
        poner(t, {H::Restablecer}, true);
        return t;
    case EventoFicha::Modificar: return solo({H::Imprimir, H::Constancia, H::Actualizar, H::Restablecer});
    case EventoFicha::Actualizar:
        poner(t, {H::Nuevo, H::Buscar, H::Imprimir, H::Restablecer}, true);
        poner(t, {H::Actualizar}, false);
        return t;
    case EventoFicha::Imprimir: return solo({H::Restablecer, H::Imprimir});
    case EventoFicha::Restablecer: return solo({H::Nuevo, H::Buscar});
    // End of chain offers the save in mode 1 (new student) and the update in any other mode.
    // Restablecer is enabled either way.
    case EventoFicha::FinDeCadena: return solo({intModo == 1 ? H::Guardar : H::Actualizar, H::Restablecer});
    case EventoFicha::ClaveTabulada: poner(t, {H::Imprimir, H::Buscar, H::Modificar}, false); return t;
    case EventoFicha::ClaveNoEncontrada: poner(t, {H::Imprimir, H::Buscar}, false); return t;
    case EventoFicha::ClaveEncontrada:
    // A student found by credential or by names enables the same three tools.
    case EventoFicha::NombreEncontrado: poner(t, {H::Imprimir, H::Constancia, H::Modificar}, true); return t;
    case EventoFicha::PlantelRechazado:
        poner(t, {H::Constancia, H::Imprimir, H::Modificar, H::Actualizar}, false);
        return t;
    case EventoFicha::NombreNoEncontrado: poner(t, {H::Constancia, H::Imprimir, H::Modificar}, false); return t;
    }
    return t;
}

// Guardar, Constancia and Imprimir fall to the default and keep the current mode.
int ModoTrasHerramienta(Herramienta h, int intModo) {
    switch (h) {
    case Herramienta::Nuevo: return 1;
    case Herramienta::Modificar: return 2;
    case Herramienta::Actualizar: return 0;
    case Herramienta::Buscar: return 3;
    case Herramienta::Restablecer: return 4;
    default: return intModo;
    }
}

// 9 is Tab and 13 is Enter. Tab on a filled box and Enter on an empty box both do nothing. The box
// is not trimmed, so blanks count as filled.
AccionClave AccionDeClave(int tecla, const QString& caja) {
    if (tecla == 9 && caja.isEmpty()) return AccionClave::BuscarPorNombres;
    if (tecla == 13 && !caja.isEmpty()) return AccionClave::BuscarClave;
    return AccionClave::Nada;
}

bool SinAsignar(const QString& texto) { return texto == kNoAsignado; }

std::optional<QString> SiguienteEnCadena(const QString& control, const ValoresCadena& v) {
    // What a box asks before Enter moves on.
    enum Pide { Nada, Texto, Recortado, Responsable };
    struct Paso {
        Pide pide;
        const char* siguiente;
    };
    static const QHash<QString, Paso> pasos{
        {QStringLiteral("txtinombre"), {Recortado, "txtipaterno"}},
        {QStringLiteral("txtipaterno"), {Recortado, "txtimaterno"}},
        {QStringLiteral("txtimaterno"), {Nada, "optisexm"}},
        {QStringLiteral("optisexm"), {Nada, "fechanacimiento"}},
        {QStringLiteral("optisexh"), {Nada, "fechanacimiento"}},
        {QStringLiteral("cbiestado"), {Texto, "txtidomicilio"}},
        {QStringLiteral("txtidomicilio"), {Nada, "txticp"}},
        {QStringLiteral("txticp"), {Texto, "cbiedo"}},
        {QStringLiteral("cbiedo"), {Texto, "txtciud"}},
        {QStringLiteral("txtciud"), {Nada, "cbiestudio"}},
        {QStringLiteral("cbiestudio"), {Texto, "txtiTelefono"}},
        {QStringLiteral("txtiTelefono"), {Nada, "txtitutor"}},
        {QStringLiteral("txtitelefonoC"), {Nada, "txtitutor"}},
        {QStringLiteral("txtitutor"), {Nada, "cbimodulo"}},
        {QStringLiteral("cbimodulo"), {Texto, "cbihorario"}},
        {QStringLiteral("cbihorario"), {Texto, "cbicarrera"}},
        {QStringLiteral("cbicarrera"), {Texto, "cbiprofesor"}},
        {QStringLiteral("cbiprofesor"), {Texto, "cbinivelingles"}},
        {QStringLiteral("cbinivelingles"), {Texto, "cbihorarioi"}},
        {QStringLiteral("cbihorarioi"), {Texto, "cbiprofesori"}},
        {QStringLiteral("cbiprofesori"), {Texto, "chkTipoEsc"}},
        {QStringLiteral("chkTipoEsc"), {Nada, "cbirp"}},
        {QStringLiteral("cbirp"), {Responsable, "cbirp2"}},
        {QStringLiteral("cbirp2"), {Responsable, "cbirp3"}},
        {QStringLiteral("cbirp3"), {Responsable, "fechalta"}},
        {QStringLiteral("txticoleg"), {Texto, "txtInscripcion"}},
        {QStringLiteral("txtInscripcion"), {Nada, "txtinombrerfc"}},
        {QStringLiteral("txtinombrerfc"), {Nada, "txtidomiciliorfc"}},
        {QStringLiteral("txtidomiciliorfc"), {Nada, "txticiudadrfc"}},
        {QStringLiteral("txticiudadrfc"), {Nada, "txtirfc"}},
    };
    // A control missing from the table keeps the focus; `txtirfc`, the last box, is among these.
    const auto it = pasos.constFind(control);
    if (it == pasos.constEnd()) return std::nullopt;
    // Texto needs any character, Recortado needs something besides blanks, and Responsable also
    // needs mode 1 or 2. Nada moves on even when the box is empty.
    switch (it->pide) {
    case Texto:
        if (v.texto.isEmpty()) return std::nullopt;
        break;
    case Recortado:
        if (v.texto.trimmed().isEmpty()) return std::nullopt;
        break;
    case Responsable:
        if (v.texto.trimmed().isEmpty() || (v.intModo != 1 && v.intModo != 2)) return std::nullopt;
        break;
    case Nada:
        break;
    }
    // A programme not taken skips its schedule and teacher.
    if (control == QLatin1String("cbimodulo") && SinAsignar(v.texto)) return QStringLiteral("cbicarrera");
    // This depends on the computing module (`v.modulo`), not on the career box itself. With "NO
    // ASIGNADO" shown in cbimodulo, Enter in cbicarrera skips cbiprofesor and goes to
    // cbinivelingles.
    if (control == QLatin1String("cbicarrera") && SinAsignar(v.modulo)) return QStringLiteral("cbinivelingles");
    if (control == QLatin1String("cbinivelingles") && SinAsignar(v.texto)) return QStringLiteral("chkTipoEsc");
    // The dates of a student on file are not entered again.
    if (control == QLatin1String("cbirp3") && v.intModo == 2) return QStringLiteral("txticoleg");
    return QString::fromLatin1(it->siguiente);
}

// 0 is the personal tab and 1 the academic one; any other index, negative included, gives the tax
// tab's first box.
QString PrimeroDePestana(int indice) {
    return indice == 0 ? QStringLiteral("txtinombre") : indice == 1 ? QStringLiteral("cbimodulo") : QStringLiteral("txtinombrerfc");
}

AlSalirMaterno AccionAlSalirMaterno(int intModo, const QString& materno) {
    // The empty check comes first, so an empty box does nothing in every mode. The box is not
    // trimmed.
    if (materno.isEmpty()) return AlSalirMaterno::Nada;
    switch (intModo) {
    case 1: return AlSalirMaterno::ComprobarDuplicado;
    case 2: return AlSalirMaterno::OfrecerSexo;
    case 3: return AlSalirMaterno::BuscarPorNombres;
    default: return AlSalirMaterno::Nada;
    }
}

bool EmpiezaEnNombres(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador, rol::kSupervisor}); }

// Strictly earlier: a birth date equal to the working date is refused.
bool FechaNacimientoValida(const QDate& nacimiento, const QDate& hoy) { return nacimiento < hoy; }

std::optional<QString> FaltaResponsable(const QString& asesor, const QString& gerente, const QString& coordinador) {
    // One blank among the three is enough to refuse, e.g. asesor "ANA", gerente "  ", coordinador
    // "LUIS".
    if (asesor.trimmed().isEmpty() || gerente.trimmed().isEmpty() || coordinador.trimmed().isEmpty())
        return kFaltaResponsable;
    return std::nullopt;
}

DatosCurp DatosCurpDeFicha(const QString& nombre, const QString& paterno, const QString& materno,
                           const QDate& nacimiento, bool mujer, const QString& codigoEstado) {
    DatosCurp d;
    d.paterno = paterno;
    d.materno = materno;
    d.nombre = nombre;
    d.nacimiento = nacimiento;
    d.mujer = mujer;
    d.codigoEstado = codigoEstado;
    return d;
}

// The order of the checks decides the message: a student not on file gets the credential message
// even when the career is also unknown.
std::optional<AvisoFicha> MotivoSinCredencial(bool registrada, std::optional<int> tipoCarrera, const QString& carrera) {
    // The card is printed only for a student on file and a career the
    // catalogue knows; the box alone proves neither.
    if (!registrada) return AvisoFicha{kNoExisteClave, kTituloBusquedaClave};
    if (!tipoCarrera)
        return AvisoFicha{
            QStringLiteral("La carrera \"%1\" no está en el catálogo de carreras; no se puede elegir la credencial.").arg(carrera),
            QStringLiteral("Aviso")};
    return std::nullopt;
}

// Returns the text unchanged, mask characters included, as soon as one letter or digit appears. A
// box holding only separators and blanks gives an empty string.
QString Capturado(const QString& texto) {
    for (const QChar ch : texto)
        if (ch.isLetterOrNumber()) return texto;
    return QString();
}

// Only what stands before the first '.' is scanned, and everything except digits is dropped. "$
// 1,275.50" gives "1275", "$ .00" gives "", and text without a point is scanned whole.
QString PesosDeCaja(const QString& texto) {
    const int punto = texto.indexOf(QLatin1Char('.'));
    QString d;
    for (const QChar ch : punto < 0 ? texto : texto.left(punto))
        if (ch.isDigit()) d += ch;
    return d;
}

}  // namespace kelba::students
