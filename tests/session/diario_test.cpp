// The station's journal within one program: an entry written whole, read
// back as it was, taken and taken out once; a file that cannot be read set
// aside whole and named; a folder that is no folder said; the earlier
// version's file of doubts taken in once, as data alone.
#include "diario_prueba.h"
#include "platform/file/write.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelba;
using namespace kelba::prueba_diario;

namespace {

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

void escribirBytes(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a thing in the folder is, whole: a file's bytes, a folder's names and
// their bytes, a pipe as a pipe.
QByteArray huellaDe(const QString& ruta) {
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return "(no está)";
    if (S_ISFIFO(st.st_mode)) return "(tubo)";
    if (S_ISDIR(st.st_mode)) {
        QByteArray h = "(carpeta)";
        for (const QString& n : QDir(ruta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            h += n.toUtf8() + ':' + bytesDe(QDir(ruta).filePath(n)) + ';';
        return h;
    }
    return bytesDe(ruta);
}

}  // namespace

// The main path: kept before anything is sent, completed, left as a doubt
// by its program, read back as it was, taken by one, taken out once.
TEST_F(DiarioTest, AnEntryIsKeptWholeReadBackAsItWasAndTakenOutOnce) {
    const EntradaDiario nueva = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"));
    const EntradaDiario completa = completada(nueva);
    {
        diario::Asiento a = abierta(nueva);
        EXPECT_TRUE(QFileInfo(diario::ArchivoDe(nueva.marca)).isFile());
        EXPECT_TRUE(QFileInfo::exists(candadoDe(nueva.marca)));
        EXPECT_EQ(camposDe(a.entrada()), camposDe(nueva));
        EXPECT_EQ(a.Escribir(completa), QString());
        EXPECT_EQ(camposDe(a.entrada()), camposDe(completa));
    }
    // Gone with its program: the lock freed, the entry left as it was.
    EXPECT_EQ(nombres(), QStringList{nueva.marca + QStringLiteral(".json")});

    const diario::Lectura l = diario::Leer();
    EXPECT_FALSE(l.fallaCarpeta);
    EXPECT_TRUE(l.apartadas.isEmpty());
    ASSERT_EQ(l.entradas.size(), 1);
    EXPECT_EQ(camposDe(l.entradas.at(0)), camposDe(completa));

    diario::Toma toma = diario::Tomar(nueva.marca);
    ASSERT_TRUE(std::holds_alternative<diario::Asiento>(toma));
    diario::Asiento& tomada = std::get<diario::Asiento>(toma);
    EXPECT_EQ(camposDe(tomada.entrada()), camposDe(completa));
    // Held: not taken again, not even by its own program.
    const diario::Toma otra = diario::Tomar(nueva.marca);
    ASSERT_TRUE(std::holds_alternative<diario::Ocupada>(otra));
    EXPECT_TRUE(std::get<diario::Ocupada>(otra).quien.startsWith(QStringLiteral("este mismo programa, desde ")))
        << std::get<diario::Ocupada>(otra).quien.toStdString();

    EXPECT_EQ(tomada.Quitar(), QString());
    EXPECT_EQ(nombres(), QStringList{});
    EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(diario::Tomar(nueva.marca)));
    EXPECT_TRUE(diario::Leer().entradas.isEmpty());
    // A name that is no save's key names no file of the journal.
    for (const QString& ajena : {QStringLiteral("../grabaciones_en_duda"), QStringLiteral("x"), QString()})
        EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(diario::Tomar(ajena))) << ajena.toStdString();
    EXPECT_EQ(nombres(), QStringList{});
}

// The station's saves are settled oldest first; another station's stay for it.
// Every entry of the station's folder is its own, also one kept under
// another name of the workstation (renamed since): read oldest first.
TEST_F(DiarioTest, EntriesAreReadOldestFirstWhateverNameTheStationHadThen) {
    QStringList enOrden;
    for (int minuto : {40, 10, 25}) {
        EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro de las %1").arg(minuto));
        e.equipo = QDateTime(QDate(2025, 10, 1), QTime(10, minuto));
        abierta(e);
        enOrden << e.que;
    }
    EntradaDiario renombrada = entradaDeCobro(QStringLiteral("el cobro de cuando la caja se llamaba otro"));
    renombrada.estacion = QStringLiteral("CAJA-02");
    renombrada.equipo = QDateTime(QDate(2025, 10, 1), QTime(10, 30));
    abierta(renombrada);

    QStringList leidas;
    for (const EntradaDiario& e : diario::Leer().entradas) leidas << e.que;
    EXPECT_EQ(leidas, (QStringList{QStringLiteral("el cobro de las 10"), QStringLiteral("el cobro de las 25"),
                                   renombrada.que, QStringLiteral("el cobro de las 40")}));
}

// A new save's entry costs the save one synced write, before its COMMIT: its
// file made ahead with its lock (nothing synced, the lock held as any
// program's, and no entry to a reading meanwhile), then written, synced and
// put in place whole, its folder synced (two syncs: its content, its name);
// taken out with no sync. One refused before its COMMIT (never written)
// leaves nothing.
TEST_F(DiarioTest, ANewSavesEntryIsMadeAheadAndCostsOneSyncedWrite) {
    const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro de $640.00 del alumno 250101A01"));
    const QRegularExpression adelantado(QStringLiteral("^\\.~%1\\.json\\.\\d+\\.\\d+\\.tmp$").arg(e.marca));
    const qint64 antes = file::syncsSoFar();
    std::variant<diario::Asiento, QString> v = diario::Abrir(e);
    ASSERT_TRUE(std::holds_alternative<diario::Asiento>(v)) << std::get<QString>(v).toStdString();
    diario::Asiento& a = std::get<diario::Asiento>(v);
    EXPECT_EQ(file::syncsSoFar(), antes) << "the save's lock synced something";
    // Its lock, not synced, is read as any program's: held by this one, never taken over.
    const diario::Toma otra = diario::Tomar(e.marca);
    ASSERT_TRUE(std::holds_alternative<diario::Ocupada>(otra));
    EXPECT_TRUE(std::get<diario::Ocupada>(otra).propia);
    EXPECT_TRUE(std::get<diario::Ocupada>(otra).quien.startsWith(QStringLiteral("este mismo programa, desde ")))
        << std::get<diario::Ocupada>(otra).quien.toStdString();
    const QStringList hechos = nombres();
    EXPECT_EQ(hechos.filter(adelantado).size(), 1) << hechos.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(diario::ArchivoDe(e.marca)));
    const diario::Lectura l = diario::Leer();
    EXPECT_TRUE(l.entradas.isEmpty());
    EXPECT_TRUE(l.apartadas.isEmpty());
    EXPECT_EQ(nombres(), hechos) << "a reading took what a live program made ahead";

    const EntradaDiario completa = completada(e);
    EXPECT_EQ(a.Escribir(completa), QString());
    EXPECT_EQ(file::syncsSoFar() - antes, 2) << "its content and its folder, and nothing else";
    EXPECT_TRUE(nombres().filter(adelantado).isEmpty());
    ASSERT_EQ(diario::Leer().entradas.size(), 1);
    EXPECT_EQ(camposDe(diario::Leer().entradas.at(0)), camposDe(completa));

    EXPECT_EQ(a.Quitar(), QString());
    EXPECT_EQ(file::syncsSoFar() - antes, 2) << "its removal synced";
    EXPECT_EQ(nombres(), QStringList{});
    EXPECT_TRUE(diario::Leer().entradas.isEmpty());

    // Refused before its COMMIT: its lock and its file made ahead go with it.
    {
        std::variant<diario::Asiento, QString> w = diario::Abrir(entradaDeCobro(QStringLiteral("el cobro que no se grabó")));
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(w));
        EXPECT_FALSE(nombres().isEmpty());
    }
    EXPECT_EQ(nombres(), QStringList{});
    EXPECT_EQ(file::syncsSoFar() - antes, 2);
}

// An entry this journal could not read back is never written: the save is
// refused before anything is sent, and nothing of it is left.
TEST_F(DiarioTest, AnEntryLargerThanTheJournalReadsIsRefusedAndNothingLeft) {
    EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro enorme"));
    e.datos.insert(QStringLiteral("nota"), QString(9 * 1024 * 1024, QLatin1Char('x')));
    std::variant<diario::Asiento, QString> v = diario::Guardar(e);
    ASSERT_TRUE(std::holds_alternative<QString>(v));
    EXPECT_EQ(std::get<QString>(v),
              QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): es más grande que "
                             "cualquier grabación que el diario pueda leer de vuelta.")
                  .arg(nativa(carpeta())));
    EXPECT_EQ(nombres(), QStringList{});

    // Nor a rewrite of one kept: the entry stays as it was.
    const EntradaDiario chica = entradaDeCobro(QStringLiteral("el cobro chico"));
    diario::Asiento a = abierta(chica);
    EntradaDiario grande = completada(chica);
    grande.datos = e.datos;
    EXPECT_FALSE(a.Escribir(grande).isEmpty());
    EXPECT_EQ(camposDe(a.entrada()), camposDe(chica));
    ASSERT_EQ(diario::Leer().entradas.size(), 1);
    EXPECT_EQ(camposDe(diario::Leer().entradas.at(0)), camposDe(chica));
}

// An entry this program holds set aside for a reason of its caller (a kind
// of work it does not know): whole, named with its words, its lock freed.
TEST_F(DiarioTest, AnEntryHeldIsSetAsideWholeForItsCallersReason) {
    const EntradaDiario e = completada(entradaDeCobro(QStringLiteral("el cobro de un tipo desconocido")));
    diario::Asiento a = abierta(e);
    const QByteArray antes = bytesDe(diario::ArchivoDe(e.marca));
    const diario::Apartada ap = diario::Apartar(std::move(a), QStringLiteral("es de un tipo de grabación que este programa no conoce"));
    EXPECT_EQ(ap.archivo, diario::ArchivoDe(e.marca));
    EXPECT_EQ(bytesDe(ap.destino), antes);
    EXPECT_EQ(ap.obras, QStringList{e.que});
    EXPECT_EQ(nombres(), QStringList{QFileInfo(ap.destino).fileName()}) << "its lock freed";
    EXPECT_TRUE(diario::TextoApartada(ap).contains(
        QStringLiteral("no se pudo leer: es de un tipo de grabación que este programa no conoce. Lo que se alcanza a leer de "
                       "ella: el cobro de un tipo desconocido.")));
    EXPECT_TRUE(diario::Leer().entradas.isEmpty());
    EXPECT_TRUE(std::holds_alternative<diario::YaNoEsta>(diario::Tomar(e.marca)));
}

// An entry is never written in place: a pipe found where the entry was is
// refused, not waited on, and left as it was.
TEST_F(DiarioTest, AnEntryIsNeverWrittenIntoAPipeInItsPlace) {
    const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro"));
    diario::Asiento a = abierta(e);
    ASSERT_TRUE(QFile::remove(diario::ArchivoDe(e.marca)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(diario::ArchivoDe(e.marca)).constData(), 0600), 0);
    EXPECT_EQ(a.Escribir(completada(e)), QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): en "
                                                        "su lugar hay algo que no es un archivo común.")
                                             .arg(nativa(carpeta())));
    EXPECT_EQ(huellaDe(diario::ArchivoDe(e.marca)), QByteArray("(tubo)"));
    EXPECT_EQ(camposDe(a.entrada()), camposDe(e));
}

namespace {

// A thing found in the journal's folder that is no entry of it.
struct Ilegible {
    const char* nombre;
    // Makes it in the folder and returns its path.
    std::function<QString(const QString& carpeta)> hacer;
    QString razon;
    QStringList obras;  // what can still be read of it
};

const QString kQueCortada = QStringLiteral("el cobro de $640.00 del alumno 250101A01");

// The bytes of a whole entry, as the journal writes it, under another name.
QByteArray bytesDeEntrada(const QString& carpeta, const EntradaDiario& e) {
    abierta(e);
    const QString ruta = diario::ArchivoDe(e.marca);
    const QByteArray b = bytesDe(ruta);
    QFile::remove(ruta);
    EXPECT_TRUE(nombresEn(carpeta).isEmpty());
    return b;
}

QString enCarpeta(const QString& carpeta, const QString& nombre) {
    QDir().mkpath(carpeta);
    return QDir(carpeta).filePath(nombre);
}

QString deMarca(const QString& carpeta) { return enCarpeta(carpeta, db::newSaveMark() + QStringLiteral(".json")); }

const QString kDanada = QStringLiteral("no es una grabación del diario de este programa: está dañada, cortada o la escribió otro programa");
const QString kAjena = QStringLiteral("no es una grabación del diario de este programa: está dañada o la escribió otro programa");
const QString kOtraMarca = QStringLiteral("su marca no es la de una grabación de este programa o no es la de su nombre");

const QList<Ilegible>& ilegibles() {
    static const QList<Ilegible> casos{
        {"damaged bytes",
         [](const QString& c) {
             const QString r = deMarca(c);
             escribirBytes(r, QByteArray("\x00\xff\xfe{\"marca\":", 12));
             return r;
         },
         kDanada,
         {}},
        {"a JSON array",
         [](const QString& c) {
             const QString r = deMarca(c);
             escribirBytes(r, "[1, 2, 3]");
             return r;
         },
         kDanada,
         {}},
        {"another program's JSON object",
         [](const QString& c) {
             const QString r = deMarca(c);
             escribirBytes(r, "{\"dudas\": [], \"que\": \"el inventario de la bodega\"}");
             return r;
         },
         kAjena,
         {QStringLiteral("el inventario de la bodega")}},
        {"a folder named like an entry",
         [](const QString& c) {
             const QString r = deMarca(c);
             QDir().mkpath(r);
             escribirBytes(QDir(r).filePath(QStringLiteral("dentro.txt")), "lo que guardó alguien");
             return r;
         },
         QStringLiteral("es una carpeta, no un archivo"),
         {}},
        {"over the size bound",
         [](const QString& c) {
             const QString r = deMarca(c);
             escribirBytes(r, "{\"que\": \"" + QByteArray(8 * 1024 * 1024, 'x') + "\"}");
             return r;
         },
         QStringLiteral("es más grande que cualquier grabación del diario"),
         {}},
        {"cut after its words",
         [](const QString& c) {
             const EntradaDiario e = completada(entradaDeCobro(kQueCortada));
             const QByteArray b = bytesDeEntrada(c, e);
             const qsizetype corte = b.indexOf("\"repetir\"");
             EXPECT_GT(corte, b.indexOf(kQueCortada.toUtf8()));
             const QString r = diario::ArchivoDe(e.marca);
             escribirBytes(r, b.left(corte));
             return r;
         },
         kDanada,
         {kQueCortada}},
        {"a pipe nobody writes to",
         [](const QString& c) {
             const QString r = deMarca(c);
             EXPECT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0600), 0);
             return r;
         },
         QStringLiteral("no terminó de leerse (no es un archivo común)"),
         {}},
        {"a mark that is no save's key",
         [](const QString& c) {
             const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro copiado a mano"));
             QByteArray b = bytesDeEntrada(c, e);
             b.replace(e.marca.toUtf8(), "copia-de-un-cobro");
             const QString r = enCarpeta(c, QStringLiteral("copia-de-un-cobro.json"));
             escribirBytes(r, b);
             return r;
         },
         kOtraMarca,
         {QStringLiteral("el cobro copiado a mano")}},
        {"another entry's mark",
         [](const QString& c) {
             const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro de otra marca"));
             const QString r = deMarca(c);
             escribirBytes(r, bytesDeEntrada(c, e));
             return r;
         },
         kOtraMarca,
         {QStringLiteral("el cobro de otra marca")}},
    };
    return casos;
}

}  // namespace

// Whatever the journal's folder holds that is no entry of it is set aside
// whole, beside it, as it was (never read as a save, never written over),
// and named once with what can still be read of it; found by a reading of
// the journal or by the program that takes its mark.
TEST_F(DiarioTest, WhatCannotBeReadIsSetAsideWholeAndNamedOnce) {
    for (const bool alTomar : {false, true}) {
        for (const Ilegible& caso : ilegibles()) {
            SCOPED_TRACE(std::string(caso.nombre) + (alTomar ? ", on taking its mark" : ", on reading the journal"));
            const QString ruta = caso.hacer(carpeta());
            const QString marca = QFileInfo(ruta).completeBaseName();
            if (alTomar && !db::isSaveMark(marca)) {
                QDir(ruta).removeRecursively();
                QFile::remove(ruta);
                continue;  // no program takes a name that is no save's key
            }
            const QByteArray antes = huellaDe(ruta);
            diario::Apartada a;
            if (alTomar) {
                const diario::Toma t = diario::Tomar(marca);
                ASSERT_TRUE(std::holds_alternative<diario::Apartada>(t));
                a = std::get<diario::Apartada>(t);
            } else {
                const diario::Lectura l = diario::Leer();
                EXPECT_TRUE(l.entradas.isEmpty());
                ASSERT_EQ(l.apartadas.size(), 1);
                a = l.apartadas.at(0);
            }
            EXPECT_EQ(a.archivo, ruta);
            EXPECT_TRUE(a.destino.startsWith(ruta + QStringLiteral(".ilegible-"))) << a.destino.toStdString();
            EXPECT_EQ(a.razon, caso.razon);
            EXPECT_EQ(a.obras, caso.obras);
            EXPECT_FALSE(QFileInfo::exists(ruta));
            EXPECT_TRUE(huellaDe(a.destino) == antes) << "not set aside as it was";
            const QString texto = diario::TextoApartada(a);
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Una grabación del diario de esta estación (%1) no se pudo leer: %2.")
                                             .arg(nativa(ruta), caso.razon)))
                << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("Se apartó tal como estaba, como %1,").arg(nativa(a.destino))));
            EXPECT_TRUE(texto.contains(caso.obras.isEmpty()
                                           ? QStringLiteral("No se alcanza a leer qué grabación era.")
                                           : QStringLiteral("Lo que se alcanza a leer de ella: %1.").arg(caso.obras.join(QStringLiteral("; ")))))
                << texto.toStdString();
            // Said once: what was set aside is no longer read.
            const diario::Lectura despues = diario::Leer();
            EXPECT_TRUE(despues.apartadas.isEmpty());
            EXPECT_TRUE(despues.entradas.isEmpty());
            EXPECT_TRUE(huellaDe(a.destino) == antes);
            QDir(a.destino).removeRecursively();
            QFile::remove(a.destino);
        }
    }
}

// An entry held by a live program that cannot be read now is its holder's
// to say: a reading leaves it where it is.
TEST_F(DiarioTest, AnUnreadableEntryItsHolderStillHoldsIsLeftToIt) {
    const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro que se está escribiendo"));
    diario::Asiento a = abierta(e);
    escribirBytes(diario::ArchivoDe(e.marca), "{\"marca\":");
    const diario::Lectura l = diario::Leer();
    EXPECT_TRUE(l.apartadas.isEmpty());
    EXPECT_TRUE(l.entradas.isEmpty());
    EXPECT_EQ(bytesDe(diario::ArchivoDe(e.marca)), QByteArray("{\"marca\":"));
}

// The journal's path taken by a file: said by a reading, and every save
// refused with the path and why, before anything is sent; nothing written.
TEST_F(DiarioTest, AJournalThatIsNoFolderIsSaidAndNothingIsKept) {
    escribirBytes(carpeta(), "un archivo donde va la carpeta");
    const diario::Lectura l = diario::Leer();
    ASSERT_TRUE(l.fallaCarpeta);
    EXPECT_EQ(*l.fallaCarpeta,
              QStringLiteral("El diario de las grabaciones de esta estación (%1) no es una carpeta.").arg(nativa(carpeta())));
    const std::variant<diario::Asiento, QString> v = diario::Guardar(entradaDeCobro(QStringLiteral("el cobro")));
    ASSERT_TRUE(std::holds_alternative<QString>(v));
    EXPECT_EQ(std::get<QString>(v), QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): "
                                                   "no es una carpeta.")
                                         .arg(nativa(carpeta())));
    EXPECT_EQ(bytesDe(carpeta()), QByteArray("un archivo donde va la carpeta"));

    // A file where a folder of its path should be: it cannot be made.
    ajustes().diarioGrabaciones = QDir(carpeta()).filePath(QStringLiteral("diario"));
    const std::variant<diario::Asiento, QString> w = diario::Guardar(entradaDeCobro(QStringLiteral("el cobro")));
    ASSERT_TRUE(std::holds_alternative<QString>(w));
    EXPECT_EQ(std::get<QString>(w), QStringLiteral("No se pudo guardar la grabación en el diario de esta estación (%1): "
                                                   "la ruta no es una carpeta.")
                                         .arg(nativa(ajustes().diarioGrabaciones)));
}

// A lock file that names no holder (its program stopped between making it
// and writing its name, or the machine did) is freed once no live program
// holds it, and not while one may be just making it or holds it.
TEST_F(DiarioTest, ALockThatNamesNoHolderIsFreedOnlyWhenNobodyHoldsIt) {
    const EntradaDiario e = entradaDeCobro(QStringLiteral("el cobro de candado vacío"));
    abierta(e);
    const QString candado = candadoDe(e.marca);
    escribirBytes(candado, QByteArray());
    const auto envejecer = [&] {
        QFile f(candado);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    };

    // Just made: its holder may be writing its name.
    ASSERT_TRUE(std::holds_alternative<diario::Ocupada>(diario::Tomar(e.marca)));
    // Old, but held by a live program (the system's lock on it).
    envejecer();
    {
        const int fd = ::open(QFile::encodeName(candado).constData(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const diario::Toma t = diario::Tomar(e.marca);
        ::close(fd);
        ASSERT_TRUE(std::holds_alternative<diario::Ocupada>(t));
        EXPECT_TRUE(std::get<diario::Ocupada>(t).quien.startsWith(QStringLiteral("otro programa de esta estación")))
            << std::get<diario::Ocupada>(t).quien.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(candado));
    // Old and held by nobody: its holder is gone, the entry is the next one's.
    envejecer();
    diario::Toma t = diario::Tomar(e.marca);
    ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
    EXPECT_EQ(camposDe(std::get<diario::Asiento>(t).entrada()), camposDe(e));
    EXPECT_EQ(std::get<diario::Asiento>(t).Quitar(), QString());
    EXPECT_EQ(nombres(), QStringList{});
}

namespace {

// A doubt as the earlier version kept it in its file: what to look for
// (SQL), the database and login it went to, beside its words and papers.
QJsonObject dudaAnterior(const QString& estacion, const QString& marca, const QString& que) {
    print::Document recibo;
    recibo.name = QStringLiteral("recibo de colegiatura folio 12 250101A01");
    recibo.pages << print::Page{};
    return QJsonObject{
        {QStringLiteral("estacion"), estacion},
        {QStringLiteral("obra"), QStringLiteral("cobro-colegiatura")},
        {QStringLiteral("sujeto"), QStringLiteral("alumno 250101A01")},
        {QStringLiteral("trabajo"), QStringLiteral("2025-10 por 320.00")},
        {QStringLiteral("repetir"), QStringLiteral("cóbralo de nuevo")},
        {QStringLiteral("sinPapel"), QStringLiteral("reimprime el recibo con folio %1")},
        {QStringLiteral("cuando"), QStringLiteral("2025-09-30T18:02:11")},
        {QStringLiteral("duda"),
         QJsonObject{{QStringLiteral("base"),
                      QJsonObject{{QStringLiteral("motor"), QStringLiteral("pg")},
                                  {QStringLiteral("servidor"), QStringLiteral("10.9.8.7")},
                                  {QStringLiteral("usuario"), QStringLiteral("zrv0_users")},
                                  {QStringLiteral("catalogo"), QStringLiteral("kelba")}}},
                     {QStringLiteral("que"), que},
                     {QStringLiteral("folio"), QStringLiteral("12")},
                     {QStringLiteral("marca"), marca},
                     {QStringLiteral("lecturas"),
                      QJsonArray{QJsonObject{{QStringLiteral("sql"), QStringLiteral("DELETE FROM cobros WHERE folio = 12")},
                                             {QStringLiteral("valores"), QString()}}}},
                     {QStringLiteral("vigente"),
                      QJsonObject{{QStringLiteral("sql"), QStringLiteral("UPDATE cobros SET importe = 0")},
                                  {QStringLiteral("valores"), QString()}}},
                     {QStringLiteral("pid"), 4711},
                     {QStringLiteral("sesion"), QStringLiteral("kelba-sesion-perdida")}}},
        {QStringLiteral("papeles"),
         QJsonArray{QJsonObject{{QStringLiteral("nombre"), QStringLiteral("el recibo")},
                                {QStringLiteral("documento"), print::documentToJson(recibo)}}}}};
}

QByteArray archivoAnterior(const QJsonArray& dudas) {
    return QJsonDocument(QJsonObject{{QStringLiteral("dudas"), dudas}}).toJson();
}

QStringList conPrefijo(const QString& carpeta, const QString& prefijo) {
    QStringList l;
    for (const QString& n : nombresEn(carpeta))
        if (n.startsWith(prefijo)) l << n;
    return l;
}

}  // namespace

// The earlier version's saves in doubt become entries of the journal the
// first time it is read (also before its folder is made): their words, kind,
// subject, mark, folio and papers, never what that file held to run (its SQL)
// nor where it went (server, login); the file then put aside as taken, so
// that no save is taken in twice, not even once it is settled.
TEST_F(DiarioTest, TheEarlierFileIsTakenInOnceAsDataAlone) {
    const QString m1 = db::newSaveMark();
    const QString m2 = db::newSaveMark();
    const QByteArray bytes = archivoAnterior({dudaAnterior(kCajaDiario, m1, QStringLiteral("el cobro de $320.00 del alumno 250101A01")),
                                              dudaAnterior(QStringLiteral("CAJA-02"), m2, QStringLiteral("el cobro de otra caja"))});
    escribirBytes(anterior(), bytes);
    ASSERT_FALSE(QFileInfo::exists(carpeta()));

    const diario::Lectura l = diario::Leer();
    EXPECT_FALSE(l.fallaCarpeta) << l.fallaCarpeta.value_or(QString()).toStdString();
    EXPECT_TRUE(l.apartadas.isEmpty());
    // Both, the one kept under another name of the station too.
    ASSERT_EQ(l.entradas.size(), 2);
    const EntradaDiario& e = l.entradas.at(l.entradas.at(0).marca == m1 ? 0 : 1);
    EXPECT_EQ(e.marca, m1);
    EXPECT_EQ(e.estacion, kCajaDiario);
    EXPECT_EQ(e.obra, QStringLiteral("cobro-colegiatura"));
    EXPECT_EQ(e.sujeto, QStringLiteral("alumno 250101A01"));
    EXPECT_EQ(e.trabajo, QStringLiteral("2025-10 por 320.00"));
    EXPECT_EQ(e.que, QStringLiteral("el cobro de $320.00 del alumno 250101A01"));
    EXPECT_EQ(e.repetir, QStringLiteral("cóbralo de nuevo"));
    EXPECT_EQ(e.sinPapel, QStringLiteral("reimprime el recibo con folio %1"));
    EXPECT_EQ(e.folio, QStringLiteral("12"));
    EXPECT_TRUE(e.enviada) << "its answer was lost: it may be recorded";
    EXPECT_EQ(e.equipo, QDateTime(QDate(2025, 9, 30), QTime(18, 2, 11)));
    ASSERT_EQ(e.papeles.size(), 1);
    EXPECT_EQ(e.papeles.at(0).nombre, QStringLiteral("el recibo"));
    EXPECT_EQ(e.papeles.at(0).documento.name, QStringLiteral("recibo de colegiatura folio 12 250101A01"));
    EXPECT_TRUE(e.datos.isEmpty());
    EXPECT_TRUE(e.base.isEmpty());

    // Data alone in the journal.
    const QStringList hechas = nombres();
    EXPECT_EQ(QSet<QString>(hechas.begin(), hechas.end()),
              (QSet<QString>{m1 + QStringLiteral(".json"), m2 + QStringLiteral(".json")}));
    for (const QString& n : nombres()) {
        const QByteArray b = bytesDe(QDir(carpeta()).filePath(n));
        for (const char* nunca : {"DELETE", "UPDATE", "sql", "lecturas", "vigente", "zrv0_users", "10.9.8.7", "sesion", "4711"})
            EXPECT_FALSE(b.contains(nunca)) << n.toStdString() << " keeps " << nunca;
    }
    // Put aside as it was, under a name that says it was taken.
    EXPECT_FALSE(QFileInfo::exists(anterior()));
    const QStringList pasados =
        conPrefijo(QFileInfo(anterior()).absolutePath(), QStringLiteral("grabaciones_en_duda.json.pasado-al-diario-"));
    ASSERT_EQ(pasados.size(), 1);
    EXPECT_EQ(bytesDe(QDir(QFileInfo(anterior()).absolutePath()).filePath(pasados.at(0))), bytes);

    // Settled, it does not come back.
    diario::Toma t = diario::Tomar(m1);
    ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
    EXPECT_EQ(std::get<diario::Asiento>(t).Quitar(), QString());
    EXPECT_EQ(marcasDe(diario::Leer().entradas), QStringList{m2});
    EXPECT_EQ(nombres(), QStringList{m2 + QStringLiteral(".json")});
}

// A doubt of the earlier file that has no save's key is not taken in: the
// file is set aside whole and the doubt named; the rest are taken in.
TEST_F(DiarioTest, AnEarlierDoubtWithoutASaveKeyStaysInTheFileSetAsideAndNamed) {
    const QString buena = db::newSaveMark();
    const QByteArray bytes = archivoAnterior({dudaAnterior(kCajaDiario, QStringLiteral("4711"), QStringLiteral("el cobro sin marca")),
                                              dudaAnterior(kCajaDiario, buena, QStringLiteral("el cobro con marca"))});
    escribirBytes(anterior(), bytes);
    const diario::Lectura l = diario::Leer();
    EXPECT_EQ(marcasDe(l.entradas), QStringList{buena});
    ASSERT_EQ(l.apartadas.size(), 1);
    const diario::Apartada& a = l.apartadas.at(0);
    EXPECT_EQ(a.archivo, anterior());
    EXPECT_EQ(a.obras, QStringList{QStringLiteral("el cobro sin marca")});
    EXPECT_EQ(bytesDe(a.destino), bytes);
    EXPECT_FALSE(QFileInfo::exists(anterior()));
    const QString texto = diario::TextoApartada(a);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("El archivo de las grabaciones en duda de la versión anterior del programa "
                                                "(%1) no pasó entero al diario de esta estación: ")
                                     .arg(nativa(anterior()))))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("el cobro sin marca")));
    EXPECT_TRUE(texto.contains(nativa(a.destino)));
    EXPECT_TRUE(diario::Leer().apartadas.isEmpty()) << "said twice";
}

// A damaged earlier file is set aside whole and named with what can still
// be read of it, once; nothing of it becomes an entry.
TEST_F(DiarioTest, ADamagedEarlierFileIsSetAsideAndNamedOnce) {
    const QByteArray entero = archivoAnterior({dudaAnterior(kCajaDiario, db::newSaveMark(), QStringLiteral("el cobro de la versión anterior"))});
    const QByteArray cortado = entero.left(entero.indexOf("\"sesion\""));
    escribirBytes(anterior(), cortado);
    const diario::Lectura l = diario::Leer();
    EXPECT_TRUE(l.entradas.isEmpty());
    ASSERT_EQ(l.apartadas.size(), 1);
    const diario::Apartada& a = l.apartadas.at(0);
    EXPECT_EQ(a.archivo, anterior());
    EXPECT_EQ(a.razon, QStringLiteral("está dañado"));
    EXPECT_EQ(a.obras, QStringList{QStringLiteral("el cobro de la versión anterior")});
    EXPECT_TRUE(a.destino.startsWith(anterior() + QStringLiteral(".ilegible-")));
    EXPECT_EQ(bytesDe(a.destino), cortado);
    EXPECT_FALSE(QFileInfo::exists(anterior()));
    const QString texto = diario::TextoApartada(a);
    EXPECT_EQ(texto, QStringLiteral("El archivo de las grabaciones en duda de la versión anterior del programa (%1) no pasó "
                                    "entero al diario de esta estación: está dañado. Lo que se alcanza a leer de él: el "
                                    "cobro de la versión anterior. Se apartó tal como estaba, como %2, y ya no se revisa "
                                    "desde el programa: revisa a mano en el servidor (en el corte del día en que se "
                                    "hicieron) las grabaciones que tenía antes de volver a grabarlas.")
                         .arg(nativa(anterior()), nativa(a.destino)));
    const diario::Lectura otra = diario::Leer();
    EXPECT_TRUE(otra.apartadas.isEmpty());
    EXPECT_TRUE(otra.entradas.isEmpty());
    EXPECT_EQ(nombres(), QStringList{});
}

// An earlier file that cannot be put aside as taken (here its name would
// grow too long for the disk) gives nothing: its saves would be taken in
// again at every reading, those settled since among them. It is said at
// every reading, and no save is written meanwhile.
TEST_F(DiarioTest, AnEarlierFileThatCannotBePutAsideGivesNothing) {
    ajustes().archivoDudas = QDir(QFileInfo(anterior()).absolutePath()).filePath(QString(230, QLatin1Char('d')));
    const QString marca = db::newSaveMark();
    const QByteArray bytes = archivoAnterior({dudaAnterior(kCajaDiario, marca, QStringLiteral("el cobro de nombre largo"))});
    escribirBytes(ajustes().archivoDudas, bytes);
    for (int vez = 0; vez < 2; ++vez) {
        const diario::Lectura l = diario::Leer();
        EXPECT_TRUE(l.entradas.isEmpty());
        ASSERT_EQ(l.apartadas.size(), 1);
        const diario::Apartada& a = l.apartadas.at(0);
        EXPECT_TRUE(a.destino.isEmpty());
        EXPECT_EQ(a.razonApartar, QStringLiteral("el nombre del archivo es demasiado largo"));
        EXPECT_EQ(diario::TextoApartada(a),
                  QStringLiteral("El archivo de las grabaciones en duda de la versión anterior del programa (%1) no pasó "
                                 "entero al diario de esta estación: no se le pudo cambiar el nombre para dejarlo como ya "
                                 "pasado. Lo que se alcanza a leer de él: el cobro de nombre largo. Tampoco se pudo apartar "
                                 "(el nombre del archivo es demasiado largo): hasta que se corrija no se graba nada en esta "
                                 "estación. Avisa al administrador del sistema.")
                      .arg(nativa(ajustes().archivoDudas)));
        EXPECT_EQ(nombres(), QStringList{});
        EXPECT_EQ(bytesDe(ajustes().archivoDudas), bytes);
    }
}
