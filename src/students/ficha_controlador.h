#pragma once
// The student record without its window: what "Alumnos" shows kept as plain
// values (PantallaFicha, under the names of its controls), the handlers of
// its tools, its Enter chain and its focus events run on them, and the
// record's saves as rules whose refusal the window shows as it is. The window
// `frmalumno` is a face over it: each event copies the controls into `p`,
// runs the handler and copies `p` back. Both declare the handlers from their
// one list (manejadores_ficha.h); the controller defines them by what they
// serve: ficha_herramientas.cpp (the tools and the modes), ficha_personal.cpp
// (the credential box and "Datos Personales"), ficha_academica.cpp ("Datos
// Académicos"), and ficha_controlador.cpp the keys that only go on along the
// Enter chain, from their rows.
#include "cashier/grabar_obra.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "students/alta_alumno.h"
#include "students/credencial_alumno.h"
#include "students/decisiones_ficha.h"
#include "students/ficha_alumno.h"
#include "students/listas_alumno.h"
#include "students/manejadores_ficha.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace kelba::students {

// ---- the saves -------------------------------------------------------------------

// A save of the record refused or failed: nothing was written; the window
// shows its text as it is, with its icon and title.
class FichaRechazada : public Negativa {
public:
    explicit FichaRechazada(const QString& texto, ui::Icon icono = ui::Icon::None,
                            const QString& titulo = ui::kProgramTitle)
        : Negativa(texto), icono_(icono), titulo_(titulo) {}
    ui::Icon icono() const { return icono_; }
    const QString& titulo() const { return titulo_; }

private:
    ui::Icon icono_;
    QString titulo_;
};

// The update of the student shown, on `c`, by `estacion`'s role at its
// campus: a birth date not before the station's working date is
// refused ("Cambia la fecha"), then ActualizarAlumno writes the three rows in
// one transaction (one look-up and the writes); its refusal comes back as
// FichaRechazada with the text the window has always shown for it.
void ActualizarFicha(db::Connection& c, const CambiosAlumno& d, const Estacion& estacion);

// What the new student's save asks before it hands him over, in the window's
// order: adviser, manager and coordinator; a save registered
// (setGuardarAlumnoNuevo); a birth date before `hoy`. Throws FichaRechazada.
void ComprobarAlumnoNuevo(const DatosAlumnoNuevo& d, bool hayGuardado, const QDate& hoy);

// ---- what the window shows -------------------------------------------------------

struct PantallaFicha {
    // above the tabs
    QString txticlave;
    QString lblAlumno;
    bool lblAlumnoVisible = true;
    // the tab control `panel`
    bool panelHabilitado = true;
    int pestana = 0;  // its selected tab
    std::array<bool, 3> pestanaHabilitada{true, true, true};
    QString tituloPersonal = QStringLiteral("Datos Personales");
    int programa = 0;      // the selected tab of `SSActiveTabs1`
    QString tituloCuarto;  // its fourth tab, the campus's fourth programme
    // "Datos Personales"
    QString txtinombre, txtipaterno, txtimaterno, txticurp;
    bool optisexm = false, optisexh = false;
    QDate fechanacimiento;
    QString cbiestado, txtidomicilio, txticp, cbiedo, txtciud, cbiestudio, txtiTelefono, txtitelefonoC, Email,
        Redsocial, txtitutor;
    // "Datos Académicos"
    QString cbimodulo, cbihorario, cbiprofesor, txtistatus;
    QString cbinivelingles, cbihorarioi, cbiprofesori, txtistatusi;
    QString cbimoduloB, cbihorarioB, cbiprofesorB, txtistatusB;
    QString cbimoduloChef, cbihorarioChef, cbiprofesorChef, txtistatusChef;
    QString cbicarrera, cbirp, cbirp2, cbirp3;
    bool chkTipoEsc = false;
    QDate fechalta, fechinscripcion;
    // The money boxes: their text as shown ("$ 275.00"), or the whole pesos
    // the record puts there ("275").
    QString txtRegistro, txticoleg, txtInscripcion;
    // "R. F. C."
    QString txtinombrerfc, txtidomiciliorfc, txticiudadrfc, txtirfc;
    // The covers over the three dates, shown until a date is entered or loaded.
    bool cbifechanacimiento = true, cbifechalta = true, cbifechinscripcion = true;
    // The controls switched off, and those painted white, by name.
    QSet<QString> apagados;
    QSet<QString> blancos;
    HerramientasFicha herramientas;
    // The pick lists last read, and how many reads there were: the window
    // fills its lists again when the count moves.
    QList<ListaAlumno> listas;
    int lecturasListas = 0;
    // The control the record last sent the focus to.
    QString foco;

    // The text field of a box or list, by its control name; nullptr for any other name.
    QString* texto(const QString& control);
    const QString* texto(const QString& control) const;
    // Every box and list whose text the record keeps, by control name.
    static const QStringList& controlesDeTexto();
};

// How the focus goes to a control: as the chain hands it on (enabled,
// painted white, its tabs shown, a masked box typed from its start); with its
// tabs shown; or alone.
enum class Enfoque { IrA, ConPestanas, Solo };

class FichaControlador {
public:
    FichaControlador();

    PantallaFicha p;
    int intModo = 0;

    // ---- the face (all optional) -------------------------------------------
    // Called before a message or a dialog: the window shows `p`.
    std::function<void()> refrescar;
    // The window shows `p`, puts the focus in the control and reads itself back.
    std::function<void(const QString& control, Enfoque)> enfocar;
    // The student search; the window gives its dialog, which answers the
    // credential chosen or nothing.
    std::function<std::optional<QString>()> buscarAlumno;
    // The ID card's validity dates; the window gives its date-range dialog.
    // Without one no card is printed.
    std::function<VigenciaCredencial()> pedirVigencia;
    QWidget* ventana = nullptr;  // the owner of the dialogs, reports and the save

    // ---- the window's handlers, from their list (manejadores_ficha.h) ------------
    KELBA_FICHA_MANEJADORES

    // ---- the window's procedures ------------------------------------------------
    void herraedo(bool habilitado);
    void limpiar();
    void activapanel();
    void desactivapanel();
    void modificar();
    void restablecer();
    void actualizar();
    void llenar();
    void llena();
    void buskarclave();
    void buskarnombre();
    void nombre();
    void nombre1();
    // The names typed pass the record's checks before the duplicate look-up;
    // false (after saying why, the focus back on the name) when not.
    bool nombresQueSePuedenBuscar();
    // At "Guardar" of a new student, asked by the save once the station's
    // doubts are settled (DatosAlumnoNuevo::preguntarNombre): whether his
    // names are saved, asking the operator when another student already
    // holds all three (a namesake may be saved; the same student twice,
    // never without being told).
    bool nombreNuevoSeGuarda();
    // The new-student save; false when nothing was recorded.
    bool guardar();
    void credencial2();
    void constancia();

    // What the record shows, as the update and the new-student save take it.
    CambiosAlumno leerCambios() const;
    DatosAlumnoNuevo leerAlumnoNuevo() const;

private:
    void tras(EventoFicha e) { p.herramientas = HerramientasTras(e, p.herramientas, intModo); }
    void habilitar(Herramienta h, bool si) { p.herramientas.habilitar(h, si); }
    void encender(const QString& control, bool si);
    void pintarBlanco(const QString& control) { p.blancos.insert(control); }
    void irA(const QString& control);
    void enfocarControl(const QString& control, Enfoque como);
    bool puedeTomarFoco(const QString& control) const;
    // The tab chosen: as a click on it (its first control focused) or not.
    void elegirPestana(int indice, bool comoClick);
    // Enter in `control` hands the focus on as the chain says; false when the box keeps it.
    bool seguirCadena(const QString& control, const QString& texto);
    // A key of the Enter chain alone (KELBA_FICHA_TECLAS_DE_CADENA): its
    // filter, then Enter hands on the value the box gives the chain.
    enum class FiltroTecla { Ninguno, Nombre, Mayusculas };
    enum class ValorCadena { Texto, Recortado, Capturado, Ninguno };
    void teclaDeCadena(const QString& control, FiltroTecla filtro, ValorCadena valor, int& KeyAscii);
    // Enter in an adviser box as the focus comes to it, when the school's own enrolment is ticked.
    void enterSiEscuela(void (FichaControlador::*tecla)(int&));
    ui::Answer aviso(const QString& texto, ui::Buttons botones = ui::Buttons::Ok, ui::Icon icono = ui::Icon::None,
                     const QString& titulo = ui::kProgramTitle,
                     ui::DefaultButton porDefecto = ui::DefaultButton::First);
    void mostrarRechazo(const FichaRechazada& e);
    void llenarListas(ModoListas modo);
    void mostrarFicha(const FichaAlumno& f);
    void limpiarFicha(bool conNombres);
    void mostrarAlumno();
    void refrescarCara();
    // Whole pesos as a money box takes them.
    static QString textoPesos(const Money& m);

    bool descargada_ = false;
    bool candadoPendiente_ = false;  // a campus lock the save took and could not free
    // The record window's own, for its new student's save (DatosAlumnoNuevo::ventana).
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::students
