#pragma once
// A save left in doubt and then said recorded invites the operator to repeat
// it: its words told him that a repeat is looked at first. Once the station
// said that a charge of a person was recorded, its next charge of that kind
// for the same person asks first, naming what was recorded, before any cash
// is taken. The question lasts until that person's charge is decided: a
// charge of that kind for him recorded at the station after the operator
// said to charge it besides, or the work said recorded undone since. No
// other charge ends it (another person's, a walk-in's, the one whose press
// told the verdict). What was said is a note beside the station's journal
// (diario::GuardarDicha) that names the save's mark alone: every program of
// the station and a restart ask it alike, and what the question names (its
// subject, work, folio and time) is read from the books, so that a note
// edited or cut short names nothing the books do not hold. A walk-in's sale
// asks nothing here: its work is the sale rung, told by the same-sale question.
#include "cashier/grabar_obra.h"
#include "session/diario.h"

namespace kelba::cashier {

// What the one call keeps with every save's data, so that the books name
// the work as the operator knew it: its words (Obra::trabajoTexto) and the
// moment it was recorded, by the session's clock.
inline const QString kClaveTrabajoTexto = QStringLiteral("trabajoTexto");
inline const QString kClaveMomento = QStringLiteral("momento");
void AnotarTrabajoYMomento(QJsonObject& datos, const Obra& o, const Estacion& e);

// A save of the station said recorded (its mark; its kind and subject as the
// books keep them): kept for the station's next charge of its kind for that
// subject, where its kind asks (TipoObra::alRepetir). `que`: its words, for
// the note's reader alone.
void AnotarDichaGrabada(const TipoObra& tipo, const QString& marca, const QString& sujeto, const QString& contenido,
                        const QString& que);

enum class AntesDeRepetir {
    Seguir,      // nothing said of this person's charges of the kind
    Preguntado,  // the operator said to charge this one besides (now, or at an earlier step of this press)
    NoCobrar,    // he said no (Enter, Escape), or a note could not be read: nothing is charged, and it was said
};
// Before `o` asks for any cash: a charge of its kind for the same person said
// recorded at this station, still standing in the books, makes the operator
// say whether to charge this one besides (Sí), naming each as the books hold
// it. A yes holds for this press's charge of that work, through every dialog
// of it (PulsacionDeCobro), until its one call ends (GastarRespuestas).
AntesDeRepetir PreguntarAntesDeRepetir(db::Connection& c, const Obra& o, const Estacion& e);
// The charge `o` was recorded: the notes it was charged besides are decided.
void OlvidarDichasRespondidas(const Obra& o);
// The one call of that work ended: its yes is spent, and a later press asks again.
void GastarRespuestas(const Obra& o);
// The notes that name no save, set aside and said (the console's start).
void DecirDichasIlegibles();

// One press of a window that charges, from its handler's start to its end
// (a look-up that asks, its cash dialog, the dialogs of its own that save):
// a yes given to the question before a repeat during it holds through every
// dialog of that charge and no longer; an abandoned dialog spends it. Held
// on the stack by the handler (presses nest: the outermost one spends).
class PulsacionDeCobro {
public:
    PulsacionDeCobro();
    ~PulsacionDeCobro();
    PulsacionDeCobro(const PulsacionDeCobro&) = delete;
    PulsacionDeCobro& operator=(const PulsacionDeCobro&) = delete;
};

}  // namespace kelba::cashier
