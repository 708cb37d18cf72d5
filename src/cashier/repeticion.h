#pragma once
// A save left in doubt and then said recorded invites the operator to repeat
// it: its words told him that a repeat is looked at first. Once the station
// said that a charge of a person was recorded, its next charge of that kind
// for the same person asks first, naming what was recorded, before any cash
// is taken; the question stays until the station records a charge. What was
// said is kept beside the station's journal (diario::GuardarDicha), so every
// program of the station and a restart ask it alike. A walk-in's sale asks
// nothing here: its work is the sale rung, told by the same-sale question.
#include "cashier/grabar_obra.h"
#include "session/diario.h"

namespace kelba::cashier {

// A save of the station said recorded (`que` and `folio` as the books give
// them): kept for the station's next charge of its kind and subject, where
// its kind asks (TipoObra::alRepetir). `conHora`: the save's own time is
// the recording's (not a work done since by another save).
// `datos`: the work's data as the books keep them, to tell later whether it
// still stands (none: not looked at).
void AnotarDichaGrabada(const TipoObra& tipo, const EntradaDiario& d, const QString& que, const QString& folio,
                        const QJsonObject& datos, bool conHora = true);
// The station recorded a charge of a kind that asks: nothing said before
// asks any more.
void OlvidarDichasGrabadas(const TipoObra& tipo);

enum class AntesDeRepetir {
    Seguir,      // nothing said of this person's charges of the kind
    Preguntado,  // the operator said to charge this one besides (now, or at an earlier step of this work)
    NoCobrar,   // he said no (Enter, Escape): nothing is charged, and it was said
};
// Before `o` asks for any cash: a charge of its kind for the same person said
// recorded at this station makes the operator say whether to charge this one
// besides (Sí), naming each. One undone since (its receipt cancelled, looked
// at through its kind on `c`) asks no more. A yes holds for the window's
// save of that work (o.ventana) until its one call ends (GastarRespuestas).
AntesDeRepetir PreguntarAntesDeRepetir(db::Connection& c, const Obra& o, const Estacion& e);
// The window's one call ended: its yes is spent, and a later press asks again.
void GastarRespuestas(const Obra& o);

}  // namespace kelba::cashier
