#pragma once
// The student record's handlers, listed once. The window `frmalumno` and its
// controller `FichaControlador` both declare them from here
// (KELBA_FICHA_MANEJADORES), the window defines each one as the
// controller's handler of the same name run between its two copies and
// routes each box's keys and focus to it, and the controller defines the
// keys of the Enter chain from their row. A handler added here is declared,
// forwarded and routed at once; one the controller does not define fails to
// link.
//
// Each row names the handler, with the system's name, and its control.

// A key that does more than its filter and the chain: X(handler, control).
// The controller writes it out by what it serves (ficha_personal.cpp,
// ficha_academica.cpp).
#define KELBA_FICHA_TECLAS_PROPIAS(X)         \
    X(txticlave_KeyPress, txticlave)          \
    X(txtimaterno_KeyPress, txtimaterno)      \
    X(optisexm_KeyPress, optisexm)            \
    X(optisexh_KeyPress, optisexh)            \
    X(cbiedo_KeyPress, cbiedo)                \
    X(txtitutor_KeyPress, txtitutor)          \
    X(cbimodulo_KeyPress, cbimodulo)          \
    X(cbinivelingles_KeyPress, cbinivelingles) \
    X(cbirp3_KeyPress, cbirp3)                \
    X(txticoleg_KeyPress, txticoleg)          \
    X(txtInscripcion_KeyPress, txtInscripcion)

// A key of the Enter chain alone: the key through its filter (Ninguno, Nombre:
// FiltroNombre, Mayusculas: ConvertirMayusculas), then Enter hands the focus
// on as SiguienteEnCadena says for the value the box gives it (Texto as
// shown; Recortado: trimmed, and kept trimmed in the box; Capturado: a masked
// box without its fixed characters; Ninguno: a control without text).
// X(handler, control, filter, value).
#define KELBA_FICHA_TECLAS_DE_CADENA(X)                                  \
    X(txtinombre_KeyPress, txtinombre, Nombre, Recortado)                \
    X(txtipaterno_KeyPress, txtipaterno, Nombre, Recortado)              \
    X(cbiestado_KeyPress, cbiestado, Ninguno, Texto)                     \
    X(txtidomicilio_KeyPress, txtidomicilio, Mayusculas, Texto)          \
    X(txticp_KeyPress, txticp, Ninguno, Capturado)                       \
    X(txtciud_KeyPress, txtciud, Mayusculas, Texto)                      \
    X(cbiestudio_KeyPress, cbiestudio, Ninguno, Texto)                   \
    X(txtiTelefono_KeyPress, txtiTelefono, Ninguno, Texto)               \
    X(txtitelefonoC_KeyPress, txtitelefonoC, Mayusculas, Texto)          \
    X(cbihorario_KeyPress, cbihorario, Ninguno, Texto)                   \
    X(cbicarrera_KeyPress, cbicarrera, Ninguno, Texto)                   \
    X(cbiprofesor_KeyPress, cbiprofesor, Ninguno, Texto)                 \
    X(cbihorarioi_KeyPress, cbihorarioi, Ninguno, Texto)                 \
    X(cbiprofesori_KeyPress, cbiprofesori, Ninguno, Texto)               \
    X(chkTipoEsc_KeyPress, chkTipoEsc, Ninguno, Ninguno)                 \
    X(cbirp_KeyPress, cbirp, Ninguno, Texto)                             \
    X(cbirp2_KeyPress, cbirp2, Ninguno, Texto)                           \
    X(txtinombrerfc_KeyPress, txtinombrerfc, Ninguno, Texto)             \
    X(txtidomiciliorfc_KeyPress, txtidomiciliorfc, Ninguno, Texto)       \
    X(txticiudadrfc_KeyPress, txticiudadrfc, Ninguno, Texto)             \
    X(txtirfc_KeyPress, txtirfc, Ninguno, Texto)

// A control's focus leaving it, or coming to it: X(handler, control).
#define KELBA_FICHA_AL_SALIR(X)                      \
    X(txtimaterno_LostFocus, txtimaterno)            \
    X(fechanacimiento_LostFocus, fechanacimiento)    \
    X(cbiestado_LostFocus, cbiestado)                \
    X(txtidomicilio_LostFocus, txtidomicilio)        \
    X(cbiedo_LostFocus, cbiedo)                      \
    X(fechalta_LostFocus, fechalta)                  \
    X(fechinscripcion_LostFocus, fechinscripcion)
#define KELBA_FICHA_AL_ENTRAR(X) \
    X(cbirp_GotFocus, cbirp)     \
    X(cbirp2_GotFocus, cbirp2)   \
    X(cbirp3_GotFocus, cbirp3)

// A click on a check box: X(handler, control).
#define KELBA_FICHA_AL_PULSAR(X) X(chkTipoEsc_Click, chkTipoEsc)

#define KELBA_FICHA_DECLARA_TECLA(manejador, ...) void manejador(int& KeyAscii);
#define KELBA_FICHA_DECLARA_EVENTO(manejador, ...) void manejador();

// Every handler of the record, as the window and its controller declare it:
// the window's loading and unloading, the toolbar's tools by key ("ID_btnnuevo"
// ...), the click on a tab of `panel`, then the lists above.
#define KELBA_FICHA_MANEJADORES                                 \
    void Form_Load();                                           \
    void Form_Unload();                                         \
    void herratas_ButtonClick(const QString& clave);            \
    void panel_Click(int indice);                               \
    KELBA_FICHA_TECLAS_PROPIAS(KELBA_FICHA_DECLARA_TECLA)       \
    KELBA_FICHA_TECLAS_DE_CADENA(KELBA_FICHA_DECLARA_TECLA)     \
    KELBA_FICHA_AL_SALIR(KELBA_FICHA_DECLARA_EVENTO)            \
    KELBA_FICHA_AL_ENTRAR(KELBA_FICHA_DECLARA_EVENTO)           \
    KELBA_FICHA_AL_PULSAR(KELBA_FICHA_DECLARA_EVENTO)
