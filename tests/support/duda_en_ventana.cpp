#include "support/duda_en_ventana.h"

#include "platform/db/messages.h"

namespace kelba::test {

namespace {
std::string mostrados(const ui::ScriptedService& ui) { return ui.texts().join(QStringLiteral(" | ")).toStdString(); }

// The layer's words are among what the window showed, and none of the
// window's own says that nothing was recorded: nobody knows that.
void soloLaDuda(const ui::ScriptedService& ui, const QString& duda) {
    EXPECT_EQ(ui.texts().count(duda), 1) << mostrados(ui);
    for (const QString& t : ui.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("no se grab"), Qt::CaseInsensitive)) << t.toStdString();
}
}  // namespace

void GuardarSinSaber(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada) {
    const int antes = g.filas();
    ui.clear();
    c.loseNextCommitAnswer(grabada ? db::Connection::LostAnswer::AfterCommitOutOfReach
                                   : db::Connection::LostAnswer::BeforeCommitOutOfReach);
    g.guardar();
    EXPECT_FALSE(c.losesNextCommitAnswer()) << "the save left nothing to look for";
    c.loseNextCommitAnswer(std::nullopt);
    soloLaDuda(ui, db::unknownAfterLostAnswer(g.que));
    EXPECT_EQ(g.filas(), grabada ? antes + 1 : antes);
}

void GuardarTrasLaDuda(ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada, int filasAntes) {
    ui.clear();
    g.guardar();
    if (grabada) {
        EXPECT_TRUE(ui.texts().contains(db::recordedOnSecondLook(g.que))) << mostrados(ui);
        EXPECT_EQ(g.filas(), filasAntes) << "written twice";
    } else {
        EXPECT_FALSE(ui.texts().contains(db::recordedOnSecondLook(g.que))) << mostrados(ui);
        EXPECT_EQ(g.filas(), filasAntes + 1);
    }
}

void GuardarConLaDudaSinServidor(ui::ScriptedService& ui, const GuardadoDeVentana& g) {
    const int antes = g.filas();
    ui.clear();
    db::settleOutOfReachForTests(1);
    g.guardar();
    db::settleOutOfReachForTests(0);
    soloLaDuda(ui, db::stillUnknownAfterLostAnswer(g.que));
    EXPECT_EQ(g.filas(), antes);
}

void DudaSaldada(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada,
                 const ComprobarVentana& ver) {
    SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
    const int antes = g.filas();
    GuardarSinSaber(c, ui, g, grabada);
    if (ver.enDuda) ver.enDuda(grabada);
    GuardarConLaDudaSinServidor(ui, g);
    if (ver.enDuda) ver.enDuda(grabada);
    GuardarTrasLaDuda(ui, g, grabada, antes + (grabada ? 1 : 0));
    if (ver.saldada) ver.saldada(grabada);
}

void DudaSaldadaAntesDeRepetir(db::Connection& c, ui::ScriptedService& ui, const std::function<void()>& preparar,
                               const GuardadoDeVentana& g) {
    for (bool grabada : {true, false}) {
        preparar();
        DudaSaldada(c, ui, g, grabada);
    }
}

}  // namespace kelba::test
