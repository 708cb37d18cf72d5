// The station's file of saves in doubt is the workstation's, not one
// program's: several programs of the station (real processes here) keep and
// take doubts at once, and none writes over another's nor takes one another
// took; a file that cannot be read is set aside whole, never written over.
#include "session/dudas_guardadas.h"
#include "session/settings.h"
#include "support/ajustes_guardados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelba;

namespace {

const char* const kOrden = "KELBA_DUDAS_HIJO";
const char* const kArchivo = "KELBA_DUDAS_HIJO_ARCHIVO";
const QString kCaja = QStringLiteral("CAJA-01");

DudaGuardada duda(const QString& marca) {
    DudaGuardada d;
    d.estacion = kCaja;
    d.obra = QStringLiteral("cobro-prueba");
    d.sujeto = QStringLiteral("alumno 250101A01");
    d.trabajo = marca;
    d.repetir = QStringLiteral("cóbralo de nuevo");
    d.cuando = QDateTime::currentDateTime();
    d.duda.what = QStringLiteral("el cobro de la marca %1").arg(marca);
    d.duda.mark = marca;
    return d;
}

QStringList marcas(const QString& prefijo, int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("%1-%2").arg(prefijo).arg(i);
    return l;
}

// Another program of the station: this same test program, run as a process
// of its own doing only `orden` on the file.
QProcess* otroPrograma(const QString& archivo, const QString& orden) {
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOrden), orden);
    env.insert(QLatin1String(kArchivo), archivo);
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DudasDeOtroPrograma.*")});
    return p;
}

QStringList esperar(QProcess* p) {
    EXPECT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    QStringList tomadas;
    for (const QString& l : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("TOMADA "))) tomadas << l.mid(7).trimmed();
    delete p;
    return tomadas;
}

QStringList marcasEn(const QList<DudaGuardada>& l) {
    QStringList m;
    for (const DudaGuardada& d : l) m << d.duda.mark;
    return m;
}

}  // namespace

// What another program of the station does, run as a process of its own by
// the tests below: "guardar:<prefix>:<n>" keeps n doubts; "tomar:<m1>,<m2>…"
// takes each and says which it took.
TEST(DudasDeOtroPrograma, Trabaja) {
    const QString orden = qEnvironmentVariable(kOrden);
    if (orden.isEmpty()) GTEST_SKIP() << "run as another program by the tests of the station's file";
    test::AjustesGuardados guardados;
    ajustes().archivoDudas = qEnvironmentVariable(kArchivo);
    const QStringList partes = orden.split(QLatin1Char(':'));
    if (partes.value(0) == QLatin1String("guardar")) {
        for (const QString& m : marcas(partes.value(1), partes.value(2).toInt())) EXPECT_TRUE(dudas::Guardar(duda(m)).isEmpty());
    } else {
        for (const QString& m : partes.value(1).split(QLatin1Char(',')))
            if (dudas::Tomar(m) == dudas::Toma::Tomada) printf("TOMADA %s\n", qPrintable(m));
        fflush(stdout);
    }
}

// Two other programs and this one keep doubts at the same time: every one of
// them is in the file afterwards, once.
TEST(DudasGuardadas, SeveralProgramsNeverWriteOverEachOthersDoubts) {
    test::AjustesGuardados guardados;
    QTemporaryDir tmp;
    ajustes().archivoDudas = tmp.filePath(QStringLiteral("datos/dudas.json"));
    QProcess* a = otroPrograma(ajustes().archivoDudas, QStringLiteral("guardar:a:25"));
    QProcess* b = otroPrograma(ajustes().archivoDudas, QStringLiteral("guardar:b:25"));
    for (const QString& m : marcas(QStringLiteral("c"), 25)) EXPECT_TRUE(dudas::Guardar(duda(m)).isEmpty());
    esperar(a);
    esperar(b);
    const QStringList hay = marcasEn(dudas::DeEstacion(kCaja));
    EXPECT_EQ(hay.size(), 75);
    EXPECT_EQ(QSet<QString>(hay.begin(), hay.end()).size(), 75);
    for (const QString& prefijo : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        for (const QString& m : marcas(prefijo, 25)) EXPECT_TRUE(hay.contains(m)) << m.toStdString();
}

// A doubt is said, and its papers printed, by the one program that takes it
// out of the file: two other programs and this one try to take the same
// doubts at once, and each is taken exactly once.
TEST(DudasGuardadas, ADoubtIsTakenByOneProgramAlone) {
    test::AjustesGuardados guardados;
    QTemporaryDir tmp;
    ajustes().archivoDudas = tmp.filePath(QStringLiteral("dudas.json"));
    const QStringList todas = marcas(QStringLiteral("d"), 30);
    for (const QString& m : todas) ASSERT_TRUE(dudas::Guardar(duda(m)).isEmpty());
    const QString orden = QStringLiteral("tomar:") + todas.join(QLatin1Char(','));
    QProcess* a = otroPrograma(ajustes().archivoDudas, orden);
    QProcess* b = otroPrograma(ajustes().archivoDudas, orden);
    QStringList tomadas;
    for (const QString& m : todas)
        if (dudas::Tomar(m) == dudas::Toma::Tomada) tomadas << m;
    tomadas << esperar(a) << esperar(b);
    EXPECT_EQ(tomadas.size(), todas.size()) << tomadas.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSet<QString>(tomadas.begin(), tomadas.end()), QSet<QString>(todas.begin(), todas.end()));
    EXPECT_TRUE(dudas::DeEstacion(kCaja).isEmpty());
}

// A file that cannot be read is set aside whole (its doubts are never
// written over), said once, and a new file begun; where it cannot even be set
// aside, every save is held back, said each time.
TEST(DudasGuardadas, AFileThatCannotBeReadIsSetAsideNeverWrittenOver) {
    test::AjustesGuardados guardados;
    QTemporaryDir tmp;
    // A pipe nobody writes to: its end never comes.
    const QString tubo = tmp.filePath(QStringLiteral("tubo/dudas.json"));
    QDir().mkpath(QFileInfo(tubo).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
    ajustes().archivoDudas = tubo;
    const dudas::Lectura l = dudas::Leer(kCaja);
    EXPECT_TRUE(l.dudas.isEmpty());
    ASSERT_TRUE(l.apartado);
    EXPECT_FALSE(l.apartado->bloquea);
    EXPECT_TRUE(l.apartado->texto.contains(QStringLiteral("no terminó de leerse"))) << l.apartado->texto.toStdString();
    const QStringList apartados = QDir(QFileInfo(tubo).absolutePath()).entryList({QStringLiteral("dudas.json.ilegible-*")},
                                                                               QDir::System | QDir::Files);
    ASSERT_EQ(apartados.size(), 1);
    EXPECT_FALSE(dudas::Leer(kCaja).apartado) << "said twice";
    EXPECT_TRUE(dudas::Guardar(duda(QStringLiteral("nueva"))).isEmpty());
    EXPECT_EQ(marcasEn(dudas::DeEstacion(kCaja)), QStringList{QStringLiteral("nueva")});

    // Not readable by this user, in a folder where it cannot be set aside
    // either (a superuser reads and moves anything: nothing to show there).
    if (::geteuid() == 0) return;
    const QString cerrado = tmp.filePath(QStringLiteral("cerrado/dudas.json"));
    QDir().mkpath(QFileInfo(cerrado).absolutePath());
    ajustes().archivoDudas = cerrado;
    ASSERT_TRUE(dudas::Guardar(duda(QStringLiteral("guardada"))).isEmpty());
    QFile(cerrado).setPermissions({});
    QFile::setPermissions(QFileInfo(cerrado).absolutePath(), QFile::ReadOwner | QFile::ExeOwner);
    for (int vez = 0; vez < 2; ++vez) {
        const dudas::Lectura r = dudas::Leer(kCaja);
        ASSERT_TRUE(r.apartado);
        EXPECT_TRUE(r.apartado->bloquea);
        EXPECT_TRUE(r.apartado->texto.contains(QStringLiteral("no se graba nada en esta estación")));
    }
    EXPECT_FALSE(dudas::Guardar(duda(QStringLiteral("otra"))).isEmpty());
    QFile::setPermissions(QFileInfo(cerrado).absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile(cerrado).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(marcasEn(dudas::DeEstacion(kCaja)), (QStringList{QStringLiteral("guardada"), QStringLiteral("otra")}));
}
