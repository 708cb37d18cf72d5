// The verdict of a save the station's journal kept is read from the books,
// never from the entry's file. A charge left in doubt and recorded, its
// entry then edited by hand before a program started again settles it:
// another student as its subject, another folio, "enviada" false, a paper's
// picture naming a file outside the journal. The books' work, subject and
// folio are said, the disagreement too; a recorded charge is never "cóbralo
// de nuevo", another student's charge is never swallowed by it, and no file
// outside the journal is read for a paper. A verdict said whose entry could
// not be taken out is never said again after a restart: the books keep that
// it was said.
#include "caja_de_prueba.h"
#include "platform/ui/ui.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/dicho.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;

namespace {

// The scripted answers, and a step of the test run as each box is shown.
class UiConPaso : public ui::ScriptedService {
public:
    std::function<void(const QString&)> alMostrar;
    ui::Answer message(const QString& text, const QString& title, ui::Buttons buttons, ui::Icon icon,
                       ui::DefaultButton defaultButton, ui::Escape escape) override {
        if (alMostrar) alMostrar(text);
        return ScriptedService::message(text, title, buttons, icon, defaultButton, escape);
    }
};

// Whether a file was opened while one lives (Linux: inotify).
class VigiaArchivo {
public:
    explicit VigiaArchivo(const QString& ruta) : fd_(::inotify_init1(IN_NONBLOCK)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(ruta).constData(), IN_OPEN | IN_ACCESS);
    }
    ~VigiaArchivo() {
        if (fd_ >= 0) ::close(fd_);
    }
    VigiaArchivo(const VigiaArchivo&) = delete;
    VigiaArchivo& operator=(const VigiaArchivo&) = delete;
    bool vigila() const { return fd_ >= 0; }
    bool abierto() const {
        char buf[4096];
        return ::read(fd_, buf, sizeof buf) > 0;
    }

private:
    int fd_;
};

class VeredictoDeLosLibrosTest : public test::CajaDePruebaBase {
protected:
    // Ana's charge (folio 1) recorded, its answer lost with the server out
    // of reach; then the program starts again: its entry's file alone.
    void anaEnDuda() {
        ASSERT_EQ(cobrar({.cred = kAna, .folio = 1, .como = db::Connection::LostAnswer::AfterCommitOutOfReach}).fin,
                  Fin::EnDuda);
        ASSERT_EQ(filas(kAna), 1);
        dudas::OlvidarProcesoParaPruebas();
        ui.script.clear();
        impresora->clear();
        efectivos = 0;
    }
    // The journal's one entry, as a hand leaves it.
    QString archivoEntrada() const {
        const QStringList l = QDir(diario::Carpeta()).entryList({QStringLiteral("*.json")}, QDir::Files);
        EXPECT_EQ(l.size(), 1) << l.join(QLatin1Char(' ')).toStdString();
        return QDir(diario::Carpeta()).filePath(l.value(0));
    }
    void aMano(const std::function<void(QJsonObject&)>& cambio) const {
        QFile f(archivoEntrada());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        cambio(o);
        f.resize(0);
        f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    void sinCobroDeNuevo() const {
        EXPECT_FALSE(todoDicho().contains(QStringLiteral("óbralo de nuevo"), Qt::CaseInsensitive))
            << "a recorded charge said to be charged again: " << todoDicho().toStdString();
    }

    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
    static inline const QString kRecibo = QStringLiteral("RECIBO 1 250101A01");
};
KELBA_DB_TEST_SUITE(VeredictoDeLosLibrosTest);

}  // namespace

// Edited to name another student: the books' work (Ana's charge, folio 1) is
// said with the disagreement, and Eva's own charge is not taken for it: she
// is charged, once, after that verdict.
TEST_P(VeredictoDeLosLibrosTest, AnEntryNamingAnotherStudentIsToldAsTheBooksHoldIt) {
    anaEnDuda();
    aMano([](QJsonObject& o) {
        o.insert(QStringLiteral("sujeto"), SujetoAlumno(kEva).clave);
        o.insert(QStringLiteral("que"), que(kEva));
        o.insert(QStringLiteral("datos"), QJsonObject{{QStringLiteral("folio"), 1}, {QStringLiteral("credencial"), kEva}});
    });
    const Desenlace<int> d = cobrar({kEva, 2});
    ASSERT_FALSE(dichos().isEmpty());
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))))
        << todoDicho().toStdString();
    EXPECT_TRUE(dichos()[0].contains(test::Dicho(dudas::TextoDesacuerdo(que(kEva), que(kAna))))) << todoDicho().toStdString();
    sinCobroDeNuevo();
    EXPECT_EQ(d.fin, Fin::Grabada) << "Eva's charge taken for Ana's: " << todoDicho().toStdString();
    EXPECT_EQ(efectivos, 1);
    EXPECT_EQ(filas(kEva), 1) << "Eva was not charged";
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(impresos(), (QStringList{kRecibo, QStringLiteral("RECIBO 2 250101A02")}));
}

// Edited to another folio, or to say its COMMIT was never sent: the same
// charge asked again is found recorded, said with the books' folio (and the
// disagreement where the file said another), its receipt printed; nothing is
// written again and no cash is asked.
TEST_P(VeredictoDeLosLibrosTest, AnEntryWithAnotherFolioOrNotSentIsToldRecordedFromTheBooks) {
    const struct {
        const char* nombre;
        std::function<void(QJsonObject&)> cambio;
        QString dicho;
    } casos[] = {
        {"another folio", [](QJsonObject& o) { o.insert(QStringLiteral("folio"), QStringLiteral("99")); },
         dudas::ConAparte(test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba})),
                          test::Dicho(dudas::TextoDesacuerdo(QStringLiteral("folio 99"), QStringLiteral("folio 1"))))},
        {"\"enviada\" false", [](QJsonObject& o) { o.insert(QStringLiteral("enviada"), false); },
         test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        anaEnDuda();
        aMano(caso.cambio);
        const Desenlace<int> d = cobrar({kAna, 1});
        EXPECT_EQ(d.fin, Fin::YaGrabada) << todoDicho().toStdString();
        EXPECT_EQ(dichos(), QStringList{caso.dicho});
        sinCobroDeNuevo();
        EXPECT_EQ(impresos(), QStringList{kRecibo});
        EXPECT_EQ(efectivos, 0);
        EXPECT_EQ(filas(kAna), 1);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// A paper's picture edited to name a file outside the journal's folder: the
// paper is printed from what the entry holds, and that file is never opened.
TEST_P(VeredictoDeLosLibrosTest, APapersPictureOutsideTheJournalIsNeverRead) {
    anaEnDuda();
    const QString fuera = tmp.filePath(QStringLiteral("fuera/logo.png"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(fuera).absolutePath()));
    {
        QFile f(fuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    }
    aMano([&](QJsonObject& o) {
        QJsonArray papeles = o.value(QStringLiteral("papeles")).toArray();
        QJsonObject papel = papeles.at(0).toObject();
        QJsonObject documento = papel.value(QStringLiteral("documento")).toObject();
        QJsonArray paginas = documento.value(QStringLiteral("paginas")).toArray();
        QJsonObject pagina = paginas.at(0).toObject();
        pagina.insert(QStringLiteral("imagenes"),
                      QJsonArray{QJsonObject{{QStringLiteral("datos"), QString()},
                                             {QStringLiteral("archivo"), fuera},
                                             {QStringLiteral("file"), fuera},
                                             {QStringLiteral("ruta"), fuera},
                                             {QStringLiteral("pulgadas"), QJsonArray{0.5, 0.5, 1.0, 1.0}}}});
        paginas.replace(0, pagina);
        documento.insert(QStringLiteral("paginas"), paginas);
        papel.insert(QStringLiteral("documento"), documento);
        papeles.replace(0, papel);
        o.insert(QStringLiteral("papeles"), papeles);
    });
    const VigiaArchivo vigia(fuera);
    ASSERT_TRUE(vigia.vigila());
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::YaGrabada) << todoDicho().toStdString();
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba}))});
    EXPECT_EQ(impresos(), QStringList{kRecibo});
    EXPECT_FALSE(vigia.abierto()) << "a file outside the journal was read for a paper";
    for (const print::Document& doc : impresora->documents)
        for (const print::Page& p : doc.pages)
            for (const print::ImageItem& i : p.images) {
                EXPECT_TRUE(i.file.isEmpty()) << i.file.toStdString();
                EXPECT_TRUE(i.data.isEmpty()) << "the outside file's picture was drawn";
            }
    EXPECT_EQ(filas(kAna), 1);
}

// Its verdict said and its entry not taken out (a name in its place that
// cannot be removed as a file): the removal's failure said; the program
// started again with the entry back in the journal never says it again, the
// books keeping that it was said, and the entry goes.
TEST_P(VeredictoDeLosLibrosTest, AVerdictSaidWhoseEntryStayedIsNeverSaidAgainAfterARestart) {
    anaEnDuda();
    const QString archivo = archivoEntrada();
    QByteArray guardado;
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        guardado = f.readAll();
    }
    UiConPaso conPaso;
    ui::Service* antes = ui::install(&conPaso);
    // As its verdict is shown, its file becomes a folder: it cannot be removed.
    conPaso.alMostrar = [&](const QString& texto) {
        if (!texto.startsWith(test::Dicho(QStringLiteral("Se revisó en el servidor")))) return;
        QFile::remove(archivo);
        QDir().mkdir(archivo);
    };
    SaldarDudasAlEntrar(conn(), test::cajaPrueba());
    ui::install(antes);
    ASSERT_EQ(conPaso.texts().size(), 2) << conPaso.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(conPaso.texts()[0], test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {test::kReciboPrueba})));
    EXPECT_TRUE(conPaso.texts()[1].contains(QStringLiteral("No se pudo quitar la grabación del diario")))
        << conPaso.texts()[1].toStdString();
    EXPECT_EQ(impresos(), QStringList{kRecibo});

    // The entry back as it was, and the program started again.
    ASSERT_TRUE(QDir(archivo).removeRecursively());
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(guardado);
    }
    ASSERT_EQ(dudas::EnElDiario().size(), 1);
    dudas::OlvidarProcesoParaPruebas();
    impresora->clear();
    SaldarDudasAlEntrar(conn(), test::cajaPrueba());
    EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    EXPECT_TRUE(cobrar({kEva, 2}).grabada());
    EXPECT_TRUE(dichos().isEmpty()) << "said again: " << todoDicho().toStdString();
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 2 250101A02")});
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    EXPECT_EQ(filas(kAna), 1);
}
