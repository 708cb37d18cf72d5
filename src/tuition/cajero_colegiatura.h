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
#include "cashier/grabar_obra.h"
#include "cashier/guardia_pagos.h"
#include "cashier/totales_recibo.h"
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros.h"
#include "tuition/cobros_tabla.h"
#include "tuition/datos_cajero.h"
#include "tuition/decisiones_cajero.h"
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
    // The look-up: the credential put in the box and the student looked up,
    // once what a lost answer left on the station is settled.
    void buscar(const QString& credencial);
    // Whether that settling said something of this student or stopped the
    // look-up: a charge driven in the same click (the group console's) then
    // waits for the operator, who sees what is shown now.
    bool dudasAlBuscar() const { return dudasAlBuscar_; }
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

    // The credential of the student the screen shows (empty: none).
    QString credencialMostrada() const { return credencial_; }
    // The folio of the last charge recorded (0 before any).
    qint64 folio() const { return folio_; }
    // The charge as the window shows it (labels 32 to 35 and 31 are written
    // from these) and as the receipt prints it.
    const cashier::TotalesRecibo& totales() const { return totales_; }
    Money efectivo() const { return efectivo_; }

private:
    // What the cashier says, and the number a weeks box holds (-1: none).
    static inline const QString kAviso = QStringLiteral("Aviso");
    static inline const QString kCero = QStringLiteral("0.00");
    static inline const QString kCifra = QStringLiteral("0.00");  // how the cashier writes an amount
    static inline const QString kCancelada = QStringLiteral("Operacion cancelada, no se grabará ningún registro");
    static inline const QString kSinCredencial =
        QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO, CON ESTATUS DE ALTA");
    static inline const QString kFueraDeRango = QStringLiteral("Debes capturar una cantidad mayor a 1 y menor a 55");
    static int numeroCaja(const QString& texto);

    // ---- the look-up, step by step ---------------------------------------------
    void Buscar(int vuelta);
    // The configuration of the working week: its vacation weeks and the question.
    void TomarConfiguracion(const ConfigCajero& config, int semana);
    // The header's name, period, status and amounts.
    void MostrarCabecera(const db::Recordset& rs);
    // What the standing is computed from, out of the header.
    EntradaSituacion EntradaDeCabecera(db::Recordset& rs, int anio, int semana);
    // Shows the standing and keeps what the charge starts from; false when it
    // could not be computed (the reason was shown).
    bool MostrarSituacion(const SituacionColegiatura& st, const EntradaSituacion& e);
    // The notices of vacations owed; false when a 2012 vacation stops the look-up.
    bool AvisarVacaciones(const QList<CuotaVacaciones>& cuotas, bool conVacaciones, bool noSeCuenta,
                          const QDate& fechaAlta);
    // A settled first payment: the open instalments (closed, through the one
    // call that runs a save, when they reach the tuition), and the
    // instalment's charge.
    void RevisarAbonosAlBuscar(const LecturasCajero& lecturas, const QString& credencial, const QString& codigoLeido,
                               int vuelta);
    // The first payment owed: the first-payment dialog collects it.
    void PedirPrimerPago(db::Recordset& rs, const QString& credencial, int semana);
    void MostrarNoEncontrado();
    void LimpiarAlumno();
    void inicio();

    // ---- the charge, step by step ------------------------------------------------
    bool Cobrar(bool abono, int& KeyAscii);
    // What the weeks of a charge of `semanas` are worked out from: the
    // standing the look-up read, and the questions of owed vacation weeks.
    EntradaSemanas EntradaDelCobro(int semanas);
    // The charge's rows, in memory until the save writes them, and their total.
    QList<FilaCobro> FilasDelCobro(const SemanasCargo& sc, const QString& credencial, Money& total) const;
    // The totals shown and the cash taken; false when the charge was cancelled.
    bool RecibirEfectivo(const SemanasCargo& sc, Money total);
    // The cash dialog and the question after it; false: cancelled, said, the window cleared.
    bool RecibirYConfirmar(const SemanasCargo& sc, Money total);
    // The save through the one call that settles what a lost answer left on
    // the station first (cashier::GrabarObra), the receipt and the pass sent
    // after the commit; false when nothing was charged now (refused, failed,
    // in doubt, or found recorded by the charge in doubt).
    bool Grabar(const QList<FilaCobro>& filas, const SemanasCargo& sc, Money total, int semanas);
    // What a charge recorded leaves on the window: its folio and the total charged.
    void AnotarCobro(const CobroGrabado& g);
    // This window's own charges left in doubt and found recorded by a
    // settling (cashier::Desenlace::halladas): each counted once, as when a
    // charge is recorded; results of other kinds are not charges of this window.
    void AnotarHalladas(const QList<std::any>& halladas);
    // What a lost answer left on this station settled before a dialog that
    // takes cash (cashier::SaldarAntesDeCobrar), this window's charges found
    // recorded counted. `repetir`: a charge of his of that kind said recorded
    // is asked about now, before that dialog; false, settled only, before
    // the window's own rules and questions, which come before that question
    // (cashier/reglas_antes_de_repetir.h).
    cashier::TrasLasDudas SaldarDudasAntesDelDialogo(const cashier::Obra& obra, bool repetir);
    void TerminarCobro();
    bool alumnoCobrable() const;
    ui::Answer aviso(const QString& texto, ui::Buttons botones, ui::Icon icono, const QString& titulo,
                     ui::DefaultButton predeterminado = ui::DefaultButton::First);
    void foco(FocoCajero f);
    void refrescarCara();
    void cancelado();

    // ---- what the look-up leaves for the charge ---------------------------------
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
    int semvac1_ = 0, semvac2_ = 0;      // the vacation weeks of the standing
    bool vacpag1_ = false, vacpag2_ = false;  // each owed
    bool preguntarVacaciones_ = false;   // the charge asks before a vacation week
    int semanasVacaciones_ = 0;          // vacation weeks the working week counts
    int periodoPagoId_ = 0;              // 2: a monthly payer
    EstadoAbono estadoAbono_ = EstadoAbono::Vacaciones;
    int semanaAbonoVacaciones_ = 0;      // the week of an open vacation instalment
    int anioVigencia_ = 0;               // the year of the last week paid
    int ultimaSemana_ = 0;               // the bound week of the charge's year
    QString detalleVacaciones_;          // the notice of vacations owed
    int turno_ = 0;
    int tipoFolio_ = 0;
    TasaIva iva_;  // the rate of `iva` as read (the totals take it to the whole percent)

    // ---- the charge ---------------------------------------------------------------
    bool abono_ = false;                 // the charge is an instalment
    QString codigoFilas_ = QStringLiteral("C");  // the code its rows are written with
    Money abonos_, adeudoAnterior_, adeudoDespues_;  // what the instalment dialog handed back
    Money importeAbono_;  // the instalment handed back by the dialog (0: a normal charge)
    qint64 folio_ = 0;
    Money totalCobrado_;  // every charge since the window was loaded
    cashier::TotalesRecibo totales_;
    Money efectivo_;
    // The cashier's own, which tells and counts its saves left in doubt.
    cashier::IdentidadVentana identidad_;
    bool dudasAlBuscar_ = false;
    // The credential whose look-up the settling stopped (said why: nobody can
    // tell yet): a valid student not shown yet, never called invalid.
    QString detenida_;
};

}  // namespace kelba::tuition
