#pragma once
// The weekly tuition cashier without its screen: the lookup of a student by
// credential with the standing of weeks owed or in advance, the charge of a
// number of weeks (or an instalment) with the cash, the save under one folio,
// the receipt and the commitment pass. The window `Form1` is a face over it;
// other windows (the group cashier console) drive it through the window's
// entry points (buscar, cobrarSemanas), which the keys' handlers call too.
//
// What the window shows lives in `p` (PantallaCajero) under the names of its
// controls; the handlers read the boxes from there and write the labels back.
#include "cashier/efectivo.h"
#include "cashier/guardia_pagos.h"
#include "cashier/totales_recibo.h"
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tuition/cargo_semanas.h"
#include "tuition/datos_cajero.h"
#include "tuition/situacion.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelba::tuition {

struct PantallaCajero {
    // boxes
    QString txtcred;
    QString txtsema;
    bool chkvac = false;  // "Abono a Vacaciones"
    // session strip
    QString Label1, Label2, Label3, Label46;
    bool semanaResaltada = true;  // the week label blue and the month black (else the reverse)
    // the student
    QString Label23;  // name
    QString Label24;  // last week paid
    QString Label25;  // weeks owed or in advance; "N/A"; empty without a student
    QString Label26;  // weekly tuition
    QString Label26b; // vacation-week tuition
    QString Label27;  // schedule
    QString Label28;  // date of the last payment
    QString Label29;  // payments made
    QString Label40;  // status
    bool Label41 = false;  // "Colegiaturas de Adelanto:" shown
    // the charge
    QString Label30;  // detail
    QString Label31;  // amount in words
    QString Label32;  // subtotal
    QString Label33;  // IVA
    QString Label34;  // total
    QString Label42;  // cash
    QString Label35;  // change
    QString lbltmp;   // total charged since the window opened
    QString maraviso;
    QString PVMarquee1;
    bool Frame2 = true;  // "Movimiento" enabled
};

enum class FocoCajero { txtcred, txtsema };

// What the cash dialog answers (the cashier kit's).
using cashier::RespuestaEfectivo;

class CajeroColegiatura {
public:
    CajeroColegiatura();

    PantallaCajero p;

    // ---- the face (all optional) -------------------------------------------
    // Called before a message, a question or a dialog, and after each handler:
    // the window shows `p`.
    std::function<void()> refrescar;
    // The window puts the focus in a box (when it is shown).
    std::function<void(FocoCajero)> enfocar;
    // The cash dialog (the window gives the kit's Form3, shown modally over
    // itself); without one a charge is cancelled.
    std::function<RespuestaEfectivo(Money total)> pedirEfectivo;
    // The student search ("?"); the window gives its dialog, which answers
    // the credential chosen or nothing.
    std::function<std::optional<QString>()> buscarAlumno;
    QWidget* ventana = nullptr;

    // ---- handlers (the window's and the other windows' entry points) --------
    void Form_Load();
    void Form_Unload();
    // Enter looks the box's credential up through buscar; Backspace clears the window.
    void txtcred_KeyPress(int& KeyAscii);
    // Enter charges the weeks in the box through cobrarSemanas.
    void txtsema_KeyPress(int& KeyAscii);
    // The look-up: the credential put in the box and the student looked up.
    void buscar(const QString& credencial);
    // The charge: the weeks put in the box (0 asks for an instalment) and
    // charged; false when the number is out of range (refused as a key is).
    bool cobrarSemanas(int semanas);
    void Command1_Click();  // "?": the student search
    void Command2_Click();  // "Cobrar"
    void Command3_Click();  // weeks up
    void Command4_Click();  // weeks down
    void Check1_Click();    // "Abono a Colegiatura"
    void LimpiarCobro();
    // The instalment dialog (the charge of an instalment); false when it
    // handed nothing back.
    bool PagoAbonoColeg();

    // ---- what the lookup leaves for the charge ------------------------------
    int semvac1 = 0, semvac2 = 0;
    bool vacpag1 = false, vacpag2 = false;
    bool bolPreguntarVac = false;
    int PeriodoPagoId = 0;
    QString PeriodoPago;
    int AbonoColeg = 0;
    int SemAbonoVac = 0;
    int intAnioVigencia = 0;
    int intUltimaSemana = 0;
    QString strUltimoMovimiento;
    QString strDetalleVacaciones;
    int intVacAdeudadas = 0;
    int intAnioVac2 = 0;
    int intAnioAlta = 0;
    bool bolNoEscuela = false;
    QString strCodigoAbono;
    int bytTurno = 0;
    int bytTipoFolio = 0;
    TasaIva intIVA;  // the rate of `iva` as read (the totals take it to the whole percent)
    int intNumSemVac = 0;
    // ---- the charge ---------------------------------------------------------
    int mAbonoColeg = 0;
    QString mCome = QStringLiteral("C");
    Money mABonos, mAdeudoAnterior, mAdeudoDespues;
    bool CancelAbono = false;  // the instalment was not taken: the charge is cancelled
    int VacPagadas = 0;
    qint64 lngFolio = 0;
    Money lngTotalCobrado;  // every charge since the window was loaded
    // The charge as the window shows it (labels 32 to 35 and 31 are written
    // from these) and as the receipt prints it.
    cashier::TotalesRecibo totales;
    Money efectivo;

    // The credential of the student the screen shows (empty: none).
    QString credencialMostrada() const { return credencial_; }

private:
    void Buscar(int vuelta);
    void MostrarNoEncontrado();
    void LimpiarAlumno();
    void inicio();
    bool Cobrar(bool abono, int& KeyAscii);
    void TerminarCobro();
    bool alumnoCobrable() const;
    ui::Answer aviso(const QString& texto, ui::Buttons botones, ui::Icon icono, const QString& titulo,
                     ui::DefaultButton predeterminado = ui::DefaultButton::First);
    void foco(FocoCajero f);
    void refrescarCara();
    void cancelado();

    QString credencial_;
    Money cole_, colevac_;
    Money inscripcion_;
    // The standing of the student shown: the last week paid (the charge's
    // weeks start after it) and the weeks owed or in advance.
    int ultimaPagada_ = 0;
    int semanasSituacion_ = 0;
    // The student's rows as the lookup read them: the save refuses when they changed.
    std::optional<cashier::PagosAlumno> pagosVistos_;
    std::optional<ConfigCajero> config_;
    std::optional<LineasRazon> razon_;  // read with the lookup
    int razonPlantel_ = -1;
    Calendarios calendarios_;
    Money importeAbono_;  // the instalment handed back by the dialog (0: a normal charge)
};

}  // namespace kelba::tuition
