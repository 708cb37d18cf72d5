#include "platform/db/marks.h"
#include "support/duda_en_ventana.h"

#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelba::test {

namespace {
std::string mostrados(const ui::ScriptedService& ui) { return ui.texts().join(QStringLiteral(" | ")).toStdString(); }

// The words are among what the window showed, once, and none of the
// window's own says that nothing was recorded: nobody knows that.
void soloLaDuda(const ui::ScriptedService& ui, const QStringList& dudas) {
    int veces = 0;
    for (const QString& d : dudas) veces += int(ui.texts().count(d));
    EXPECT_EQ(veces, 1) << mostrados(ui);
    for (const QString& t : ui.texts())
        if (!dudas.contains(t)) EXPECT_FALSE(t.contains(QStringLiteral("no se grab"), Qt::CaseInsensitive)) << t.toStdString();
}
// A charge whose repeat asks first says so in its doubt's words; which words
// a kind says is the call's own tests' to pin.
void soloLaDuda(const ui::ScriptedService& ui, const QString& que, const QString& folio, const QStringList& papeles) {
    soloLaDuda(ui, {Dicho(dudas::TextoEnDuda(que, folio, papeles)), Dicho(dudas::TextoEnDuda(que, folio, papeles, true))});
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
    soloLaDuda(ui, g.que, g.folioConElCommit ? QStringLiteral("%1") : g.folio, g.papeles);
    EXPECT_EQ(g.filas(), grabada ? antes + 1 : antes);
    // Said once: nothing of it stays in the connection's error list for a later window to show.
    for (const db::ProviderError& e : c.errors()) EXPECT_NE(e.sqlState, QStringLiteral("08007")) << e.description.toStdString();
}

void ComoCerradoAlConfirmar() {
    const QDir carpeta(diario::Carpeta());
    const QStringList entradas = carpeta.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(entradas.isEmpty()) << "no save kept in the journal";
    for (const QString& nombre : entradas) {
        QFile f(carpeta.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << nombre.toStdString();
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        ASSERT_TRUE(o.value(QStringLiteral("enviada")).toBool()) << nombre.toStdString();
        o.insert(QStringLiteral("perdida"), false);
        f.resize(0);
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    dudas::OlvidarProcesoParaPruebas();
}

void GuardarTrasLaDuda(ui::ScriptedService& ui, const GuardadoDeVentana& g, bool grabada, int filasAntes) {
    ui.clear();
    g.guardar();
    const QString hallada = Dicho(dudas::TextoGrabada(g.que, g.folio, g.papeles));
    if (grabada) {
        EXPECT_EQ(ui.texts().count(hallada), 1) << mostrados(ui);
        EXPECT_EQ(g.filas(), filasAntes) << "written twice";
    } else {
        EXPECT_FALSE(ui.texts().contains(hallada)) << mostrados(ui);
        EXPECT_EQ(g.filas(), filasAntes + 1);
    }
}

void GuardarConLaDudaSinServidor(ui::ScriptedService& ui, const GuardadoDeVentana& g) {
    const int antes = g.filas();
    ui.clear();
    db::lookOutOfReachForTests(1);
    g.guardar();
    db::lookOutOfReachForTests(0);
    soloLaDuda(ui, QStringList{Dicho(dudas::TextoSinServidor(g.que, g.otra))});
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

void OtroSujetoTrasLaDuda(db::Connection& c, ui::ScriptedService& ui, const GuardadoDeVentana& primero,
                          const OtroSujeto& otro, bool grabada) {
    SCOPED_TRACE(grabada ? "the first recorded before its answer was lost" : "the first lost before the server");
    const int antesPrimero = primero.filas();
    GuardarSinSaber(c, ui, primero, grabada);
    const int filasPrimero = antesPrimero + (grabada ? 1 : 0);

    // While the server is away nothing else is written, and the refusal names both works.
    const int antesOtro = otro.guardado.filas();
    ui.clear();
    if (otro.cambiar) otro.cambiar();
    db::lookOutOfReachForTests(1);
    otro.guardado.guardar();
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(ui.texts().count(Dicho(dudas::TextoSinServidor(primero.que, otro.nombre))), 1) << mostrados(ui);
    EXPECT_EQ(otro.guardado.filas(), antesOtro);
    EXPECT_EQ(primero.filas(), filasPrimero);

    // Once it answers: the first's verdict in its own words, then the other recorded once.
    ui.clear();
    if (otro.cambiar) otro.cambiar();
    otro.guardado.guardar();
    const QString veredicto = Dicho(dudas::ConAparte(grabada ? dudas::TextoGrabada(primero.que, primero.folio, primero.papeles)
                                                             : dudas::TextoNoGrabada(primero.que, otro.repetir),
                                                     otro.ahora));
    EXPECT_EQ(ui.texts().count(veredicto), 1) << mostrados(ui);
    EXPECT_EQ(otro.guardado.filas(), antesOtro + 1) << "the other subject's work was not recorded";
    EXPECT_EQ(primero.filas(), filasPrimero) << "the first work was written again";
    for (const QString& t : ui.texts())
        EXPECT_FALSE(t.contains(primero.que) && t != veredicto) << "the first work spoken of twice: " << t.toStdString();

    // The window moved on to the other subject: nobody is at the first's work
    // any more, which a window that comes back to it would be told from the
    // books (tests/cashier/grabar_obra_test.cpp); the next round starts afresh.
    dudas::OlvidarProcesoParaPruebas();
}

}  // namespace kelba::test
