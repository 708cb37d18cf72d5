#pragma once
// Another program of the station in a database test: this test program run
// again as a process of its own (one of its tests, by its name), on the
// test's own database and the station's journal, doing what the test orders
// through its environment. It tells the test what it reached in lines of its
// output, and at a step it stays until the test lets it go on (a file the
// test makes) or kills it (SIGKILL: as a power cut or the task manager
// would, with nothing of it run after).
//
// In the test:
//     test::ProgramaHijo otro(QStringLiteral("SuOtroPrograma.*"), QStringLiteral("cobrar:antes"), settings(), carpeta);
//     ASSERT_TRUE(otro.esperar(QStringLiteral("EN antes")));
//     otro.matar();
// In the other program (a TEST of the same program, skipped when run alone):
//     const QString orden = test::OrdenDelPadre();
//     if (orden.isEmpty()) GTEST_SKIP();
//     ui::ScopedScript ui;
//     test::EntrarComoHijo();            // cnConexion on the test's database, its journal
//     test::EsperarEnPaso(QStringLiteral("antes"));
//     test::DecirAlPadre(QStringLiteral("GRABADA 12"));
#include "platform/db/db.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelba::test {

class ProgramaHijo {
public:
    // Runs the tests `filtro` of this program with `orden`, on the database
    // `base` and the journal of the station as this process has it now;
    // `pasos` is the folder of the files that let it go on.
    ProgramaHijo(const QString& filtro, const QString& orden, const db::ConnectionSettings& base, const QString& pasos);
    // One still running is killed.
    ~ProgramaHijo();
    ProgramaHijo(const ProgramaHijo&) = delete;
    ProgramaHijo& operator=(const ProgramaHijo&) = delete;

    qint64 pid() const { return p_.processId(); }
    // Waits for its line that begins with `prefijo` (false when it ended
    // first, or after two minutes); `resto`: the rest of that line, trimmed.
    bool esperar(const QString& prefijo, QString* resto = nullptr);
    // Lets it go on past its step `paso`.
    void seguir(const QString& paso);
    // Killed at once (SIGKILL), and its end waited for.
    void matar();
    // Its end, waited for: whether it ran to its end (exit 0).
    bool terminar();
    // Everything it said, for a failure's message.
    QString dicho() const { return lineas_.join(QLatin1Char('\n')); }

private:
    QProcess p_;
    QString pasos_;
    QStringList lineas_;
};

// ---- in the other program ----------------------------------------------------

// The order the test gave this program; empty when it runs on its own.
QString OrdenDelPadre();
// The program's connection (cnConexion, and AbrirConexion) on the test's
// database, opened; the station's journal the test's.
void EntrarComoHijo();
// A line to the test.
void DecirAlPadre(const QString& linea);
// Says "EN <paso>" and waits until the test lets it go on; a test that never
// does (gone, or failed) ends this program after two minutes.
void EsperarEnPaso(const QString& paso);

}  // namespace kelba::test
