#pragma once
// A window's save whose commit's answer is lost with the server out of
// reach, and the window's next saves: the window says the doubt once in the
// words of the one call that runs a money save (never its own "no se
// grabó"), the station keeps it, and its next save looks again before it
// writes anything: the same work of the same subject found recorded is said
// so and not written again (its documents printed then); not recorded, it is
// saved; the server still out of reach, nothing is written. Another
// subject's save first hears the earlier work's verdict in its own words,
// then is recorded.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace kelba::test {

// How a window's save is driven in these scenarios.
struct GuardadoDeVentana {
    std::function<void()> guardar;  // the save, through the window's controls or entry points
    std::function<int()> filas;     // how many rows of the work the database holds (the student's, the folio's …)
    QString que;                    // what the save names (its trace's `what`)
    QStringList papeles = {};       // the documents it draws before its commit ("el recibo"), kept with a doubt
    QString folio = {};             // the folio it takes, named only as the one it has once recorded
    bool folioConElCommit = false;  // its folio comes with its commit: the doubt cannot name it
    // What the refusal names as not done while the server is away, where the
    // save goes through a look-up that settles first ("nada del alumno …");
    // empty: the save itself, "No se volvió a grabar".
    QString otra = {};
};

// The save with its answer lost and the server out of reach: recorded on the
// server (`grabada`) or not. The window shows the doubt once, and no word of
// its own that nothing was recorded; the rows are as the server left them.
void GuardarSinSaber(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada);

// What a program closed (killed, its power cut) after its save's COMMIT was
// sent and before it knew the answer leaves at the station instead: the
// save's entry in the journal whole, never said lost (its papers perhaps
// printed), and nothing of that program in this one. After GuardarSinSaber.
void ComoCerradoAlConfirmar();

// The next save after that doubt, whose look finds the server: recorded, the
// operator is told so and nothing more is written (the rows stay at
// `filasAntes`); not recorded, the save writes its rows once.
void GuardarTrasLaDuda(ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada, int filasAntes);

// The next save while the server is still out of reach of the look: it is
// refused, saying so (and nothing of its own that nothing was recorded), and
// nothing is written.
void GuardarConLaDudaSinServidor(ui::ScriptedService& ui, const GuardadoDeVentana& g);

// What a test checks of the window itself besides its rows and words, told
// whether the round's save was recorded: while the save is in doubt (after
// it, and again after the refused try) and once the doubt is settled.
struct ComprobarVentana {
    std::function<void(bool grabada)> enDuda;
    std::function<void(bool grabada)> saldada;
};

// One round: the save in doubt, recorded or not, a refused try while the
// server is still away and a try once it is back, the window checked between.
void DudaSaldada(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada,
                 const ComprobarVentana& ver = {});

// The whole of it, both ways: recorded and not, each a round of DudaSaldada.
// `preparar` puts the window and the data where a save starts (the same work
// each time).
void DudaSaldadaAntesDeRepetir(db::Connection& c, ui::ScriptedService& ui, const std::function<void()>& preparar,
                               const GuardadoDeVentana& g);

// A save of another subject (`otro`, `otroNombre`: the work as the refusal
// names it, "el pago de arancel del alumno 250301A02") after `primero`'s
// doubt: while the server is away it is refused, naming both, and nothing is
// written; once it answers the earlier work's verdict is said in its own
// words (recorded: its documents printed; not: what the operator does,
// `repetir`), and then the other is recorded, once. `cambiar` puts the
// window on the other subject before each of its tries.
struct OtroSujeto {
    GuardadoDeVentana guardado;
    QString nombre;   // "el pago de arancel del alumno 250301A02"
    QString repetir;  // the earlier work's TipoObra::repetir
    std::function<void()> cambiar;
    // Said after the verdict where the other is the next walk-in's sale
    // (dudas::TextoAhoraSeGrabaLaDeOtroCliente); empty for a person's work.
    QString ahora = {};
};
void OtroSujetoTrasLaDuda(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& primero,
                          const OtroSujeto& otro, bool grabada);

}  // namespace kelba::test
