// The record's common ground: the saves' rules, what the window shows by
// control name, the focus and the tabs, and the Enter chain's keys that do
// nothing but hand the focus on (KELBA_FICHA_TECLAS_DE_CADENA). The handlers
// that do more are written out by what they serve: ficha_herramientas.cpp (the
// toolbar and the modes), ficha_personal.cpp (the credential box and
// "Datos Personales"), ficha_academica.cpp ("Datos Académicos").
#include "students/ficha_controlador.h"

#include "core/teclas.h"
#include "students/alumno.h"

#include <QHash>

namespace kelba::students {

// ---------------------------------------------------------------- the saves

void ActualizarFicha(db::Connection& c, const CambiosAlumno& d, const Estacion& estacion) {
    // The date check comes first, so a birth date that FechaNacimientoValida refuses against the
    // station's date stops the save with kCambiaLaFecha before ActualizarAlumno is called.
    if (!FechaNacimientoValida(d.fechaNacimiento, estacion.fecha)) throw FichaRechazada(kCambiaLaFecha);
    try {
        ActualizarAlumno(c, d, estacion);
    } catch (const ErrorActualizacion& e) {
        // Only ErrorActualizacion is turned into a refusal. Its message becomes the text, with the
        // default icon and the program title, so callers catch FichaRechazada alone for both
        // kinds. Any other exception passes through unchanged.
        throw FichaRechazada(e.mensaje());
    }
}

void ComprobarAlumnoNuevo(const DatosAlumnoNuevo& d, bool hayGuardado, const QDate& hoy) {
    // The checks run in a fixed order: a missing adviser, manager or coordinator comes first, then
    // a missing save, then the date. When several fail, only the first is thrown and shown.
    if (const auto falta = FaltaResponsable(d.asesor, d.gerente, d.coordinador))
        throw FichaRechazada(*falta, ui::Icon::Critical, QStringLiteral("Aviso"));
    // Without a registered save the new student cannot be handed over. This refusal carries an
    // Information icon, while a missing responsible person carries a Critical one.
    if (!hayGuardado) throw FichaRechazada(kAltaNoDisponible, ui::Icon::Information, QStringLiteral("Aviso"));
    if (!FechaNacimientoValida(d.fechaNacimiento, hoy)) throw FichaRechazada(kCambiaLaFecha);
}

// ---------------------------------------------------------------- what the window shows

namespace {
using Campo = QString PantallaFicha::*;
// This is the one table that pairs control names with PantallaFicha members. The name lookup and
// controlesDeTexto are both built from it, so a new text control is added here once. Members not
// listed, such as the dates or the sex options, have no text by name.
const QList<std::pair<QString, Campo>>& campos() {
    // As a function-local static, it is built on the first call and shared after that.
    static const QList<std::pair<QString, Campo>> c{
        {QStringLiteral("txticlave"), &PantallaFicha::txticlave},
        {QStringLiteral("txtinombre"), &PantallaFicha::txtinombre},
        {QStringLiteral("txtipaterno"), &PantallaFicha::txtipaterno},
        {QStringLiteral("txtimaterno"), &PantallaFicha::txtimaterno},
        {QStringLiteral("txticurp"), &PantallaFicha::txticurp},
        {QStringLiteral("cbiestado"), &PantallaFicha::cbiestado},
        {QStringLiteral("txtidomicilio"), &PantallaFicha::txtidomicilio},
        {QStringLiteral("txticp"), &PantallaFicha::txticp},
        {QStringLiteral("cbiedo"), &PantallaFicha::cbiedo},
        {QStringLiteral("txtciud"), &PantallaFicha::txtciud},
        {QStringLiteral("cbiestudio"), &PantallaFicha::cbiestudio},
        {QStringLiteral("txtiTelefono"), &PantallaFicha::txtiTelefono},
        {QStringLiteral("txtitelefonoC"), &PantallaFicha::txtitelefonoC},
        {QStringLiteral("Email"), &PantallaFicha::Email},
        {QStringLiteral("Redsocial"), &PantallaFicha::Redsocial},
        {QStringLiteral("txtitutor"), &PantallaFicha::txtitutor},
        {QStringLiteral("cbimodulo"), &PantallaFicha::cbimodulo},
        {QStringLiteral("cbihorario"), &PantallaFicha::cbihorario},
        {QStringLiteral("cbiprofesor"), &PantallaFicha::cbiprofesor},
        {QStringLiteral("txtistatus"), &PantallaFicha::txtistatus},
        {QStringLiteral("cbinivelingles"), &PantallaFicha::cbinivelingles},
        {QStringLiteral("cbihorarioi"), &PantallaFicha::cbihorarioi},
        {QStringLiteral("cbiprofesori"), &PantallaFicha::cbiprofesori},
        {QStringLiteral("txtistatusi"), &PantallaFicha::txtistatusi},
        {QStringLiteral("cbimoduloB"), &PantallaFicha::cbimoduloB},
        {QStringLiteral("cbihorarioB"), &PantallaFicha::cbihorarioB},
        {QStringLiteral("cbiprofesorB"), &PantallaFicha::cbiprofesorB},
        {QStringLiteral("txtistatusB"), &PantallaFicha::txtistatusB},
        {QStringLiteral("cbimoduloChef"), &PantallaFicha::cbimoduloChef},
        {QStringLiteral("cbihorarioChef"), &PantallaFicha::cbihorarioChef},
        {QStringLiteral("cbiprofesorChef"), &PantallaFicha::cbiprofesorChef},
        {QStringLiteral("txtistatusChef"), &PantallaFicha::txtistatusChef},
        {QStringLiteral("cbicarrera"), &PantallaFicha::cbicarrera},
        {QStringLiteral("cbirp"), &PantallaFicha::cbirp},
        {QStringLiteral("cbirp2"), &PantallaFicha::cbirp2},
        {QStringLiteral("cbirp3"), &PantallaFicha::cbirp3},
        {QStringLiteral("txtRegistro"), &PantallaFicha::txtRegistro},
        {QStringLiteral("txticoleg"), &PantallaFicha::txticoleg},
        {QStringLiteral("txtInscripcion"), &PantallaFicha::txtInscripcion},
        {QStringLiteral("txtinombrerfc"), &PantallaFicha::txtinombrerfc},
        {QStringLiteral("txtidomiciliorfc"), &PantallaFicha::txtidomiciliorfc},
        {QStringLiteral("txticiudadrfc"), &PantallaFicha::txticiudadrfc},
        {QStringLiteral("txtirfc"), &PantallaFicha::txtirfc},
    };
    return c;
}

const QHash<QString, Campo>& camposPorNombre() {
    // The hash is built once from campos(). If a name appeared twice, QHash::insert would keep the
    // later member.
    static const QHash<QString, Campo> h = [] {
        QHash<QString, Campo> m;
        for (const auto& [nombre, campo] : campos()) m.insert(nombre, campo);
        return m;
    }();
    return h;
}

// The tab of `panel` each first control of a tab lies on.
int pestanaDe(const QString& control) {
    // Only the first control of each of the three tabs maps to a tab, and the result indexes
    // pestanaHabilitada. Any other control gets -1.
    for (int i = 0; i < 3; ++i)
        if (PrimeroDePestana(i) == control) return i;
    return -1;
}

}  // namespace

QString* PantallaFicha::texto(const QString& control) {
    const auto it = camposPorNombre().constFind(control);
    // The pointer-to-member is applied to this object, so the result points into this
    // PantallaFicha. Writing through it changes the record itself. An unknown name gives nullptr,
    // and callers must test for it.
    return it == camposPorNombre().constEnd() ? nullptr : &(this->*(*it));
}

const QString* PantallaFicha::texto(const QString& control) const {
    // This overload reuses the non-const lookup. Casting away const is harmless here because
    // nothing is written.
    return const_cast<PantallaFicha*>(this)->texto(control);
}

const QStringList& PantallaFicha::controlesDeTexto() {
    // The names are built once, in the same order as campos().
    static const QStringList l = [] {
        QStringList n;
        for (const auto& c : campos()) n << c.first;
        return n;
    }();
    return l;
}

// ---------------------------------------------------------------- helpers

FichaControlador::FichaControlador() = default;

// Only the rounded whole pesos are written, for example "275" rather than "$ 275.00".
QString FichaControlador::textoPesos(const Money& m) { return QString::number(m.pesosRedondeados()); }

void FichaControlador::refrescarCara() {
    // The face is optional: without refrescar, nothing is redrawn.
    if (refrescar) refrescar();
}

ui::Answer FichaControlador::aviso(const QString& texto, ui::Buttons botones, ui::Icon icono, const QString& titulo,
                                   ui::DefaultButton porDefecto) {
    // The window is brought up to date from p before the modal box, so the operator sees the
    // current record behind the message.
    refrescarCara();
    return ui::MsgBox(texto, botones, icono, titulo, porDefecto);
}

void FichaControlador::mostrarRechazo(const FichaRechazada& e) { aviso(e.texto(), ui::Buttons::Ok, e.icono(), e.titulo()); }

void FichaControlador::encender(const QString& control, bool si) {
    // apagados is a set, so enabling a control that is not switched off, or disabling one twice,
    // leaves it unchanged.
    if (si) p.apagados.remove(control);
    else p.apagados.insert(control);
}

void FichaControlador::enfocarControl(const QString& control, Enfoque como) {
    // foco is recorded even when no enfocar callback is set, so the controller alone still knows
    // where the focus was sent.
    p.foco = control;
    if (enfocar) enfocar(control, como);
}

void FichaControlador::irA(const QString& control) {
    // The control is enabled and painted white before the focus moves, so the window never
    // receives focus for a switched-off control.
    encender(control, true);
    pintarBlanco(control);
    enfocarControl(control, Enfoque::IrA);
}

bool FichaControlador::puedeTomarFoco(const QString& control) const {
    const int i = pestanaDe(control);
    // Focus is allowed only when the panel is enabled, the control's tab is enabled, and the
    // control is not switched off. For example, pestanaDe giving 1 while pestanaHabilitada[1] is
    // false returns false. A -1 result skips the tab test and also guards the array index.
    return p.panelHabilitado && (i < 0 || p.pestanaHabilitada[i]) && !p.apagados.contains(control);
}

void FichaControlador::elegirPestana(int indice, bool comoClick) {
    // Choosing the tab already shown does nothing, not even the click's focus.
    if (p.pestana == indice) return;
    p.pestana = indice;
    // With comoClick false, only the selected tab is recorded.
    if (comoClick) panel_Click(indice);
}

void FichaControlador::panel_Click(int indice) {
    // The tab is set again here because the window can call panel_Click directly on a real click.
    p.pestana = indice;
    // The programme tabs open on Computación, where the chain goes on.
    if (indice == 1) p.programa = 0;
    const QString primero = PrimeroDePestana(indice);
    // When the tab's first control cannot take focus, foco and the focus stay where they were.
    if (puedeTomarFoco(primero)) enfocarControl(primero, Enfoque::Solo);
}

bool FichaControlador::seguirCadena(const QString& control, const QString& texto) {
    // The next control depends on the box, the value it hands on, the Computación module shown and
    // intModo.
    const std::optional<QString> siguiente = SiguienteEnCadena(control, ValoresCadena{texto, p.cbimodulo, intModo});
    if (!siguiente) return false;
    // irA also re-enables and whitens the next control, even if the chain had switched it off
    // earlier.
    irA(*siguiente);
    return true;
}

void FichaControlador::mostrarAlumno() {
    // The label shows the three name boxes in name-first order.
    p.lblAlumno = NombreCompleto(p.txtipaterno, p.txtimaterno, p.txtinombre, OrdenNombre::NombreApellidos);
    p.lblAlumnoVisible = true;
}

// ---------------------------------------------------------------- the chain

void FichaControlador::teclaDeCadena(const QString& control, FiltroTecla filtro, ValorCadena valor, int& KeyAscii) {
    // The filter may change or cancel KeyAscii in place, and the window then sees the changed key.
    switch (filtro) {
    case FiltroTecla::Ninguno: break;
    case FiltroTecla::Nombre: FiltroNombre(KeyAscii); break;
    // Capitals, accented letters included, as in the name boxes.
    case FiltroTecla::Mayusculas: ConvertirMayusculas(KeyAscii); break;
    }
    // Only Enter (13) moves the chain; every other key stops here, after filtering.
    if (KeyAscii != 13) return;
    // A control without text hands the chain nothing.
    QString* texto = p.texto(control);
    // Recortado trims the stored text itself, so the box shows it trimmed once p is copied back.
    if (texto && valor == ValorCadena::Recortado) *texto = texto->trimmed();
    QString lleva;
    // Ninguno, or a control without text, hands on an empty value. Capturado hands on
    // Capturado(text), and Texto hands on the box as typed.
    if (texto && valor != ValorCadena::Ninguno) lleva = valor == ValorCadena::Capturado ? Capturado(*texto) : *texto;
    // The result is ignored: when the chain says no, the box simply keeps the focus.
    seguirCadena(control, lleva);
}

// Each row becomes a handler; #control turns the control name into its string. For example, a row
// (h, txtciud, Ninguno, Texto) defines h(int&), which calls teclaDeCadena("txtciud",
// FiltroTecla::Ninguno, ValorCadena::Texto, KeyAscii).
#define KELBA_FICHA_TECLA_DE_CADENA(manejador, control, filtro, valor)                                \
    void FichaControlador::manejador(int& KeyAscii) {                                                 \
        teclaDeCadena(QStringLiteral(#control), FiltroTecla::filtro, ValorCadena::valor, KeyAscii);  \
    }
// The list is expanded once here, and the row macro is undefined right after so it does not leak
// into later code.
KELBA_FICHA_TECLAS_DE_CADENA(KELBA_FICHA_TECLA_DE_CADENA)
#undef KELBA_FICHA_TECLA_DE_CADENA

}  // namespace kelba::students
