#pragma once
// The fixture of the tests that charge the one call's own charge
// (cobro_prueba.h) as windows of this program and of other programs of the
// station do: its cash dialogs counted, what it said and printed, and the
// rows of a student's charges.
#include "cobro_prueba.h"
#include "platform/print/recorder.h"
#include "session/dataaccess.h"
#include "support/dbtest.h"

#include <QStringList>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace kelba::test {

class CajaDePruebaBase : public DbTest {
protected:
    // This program's charge, the cash asked for counted in `efectivos`.
    cashier::Desenlace<int> cobrar(const CobroDePrueba& k) {
        return cobrarPrueba(conn(), k, [this] {
            ++efectivos;
            return true;
        });
    }
    int filas(const QString& cred) {
        AbrirConexion();
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt();
    }
    QStringList dichos() const { return ui.script.texts(); }
    QString todoDicho() const { return dichos().join(QStringLiteral(" | ")); }
    // The first page's texts of each document printed.
    QStringList impresos() {
        QStringList t;
        for (const auto& d : impresora->documents) t << d.pages.value(0).allTexts();
        return t;
    }
    static QString que(const QString& cred) { return queCobroDePrueba(cred); }

    print::ScopedRecorder impresora;
    int efectivos = 0;
};

// In another program of the station: from now on, the first write of a file
// past a few bytes (its save's entry, the next file it writes) stops it
// there, halfway through that write: the system's signal of a file grown
// past the process's limit says "EN escritura" to the test, and the program
// waits there to be killed (only what is safe in a signal's handler).
inline void EsperarMatadoAlEscribir(int) {
    static const char linea[] = "EN escritura\n";
    (void)!::write(STDOUT_FILENO, linea, sizeof linea - 1);
    for (;;) ::pause();
}
inline void PararAlEscribir() {
    struct sigaction s {};
    s.sa_handler = &EsperarMatadoAlEscribir;
    ::sigaction(SIGXFSZ, &s, nullptr);
    rlimit sinNucleo{0, 0};
    ::setrlimit(RLIMIT_CORE, &sinNucleo);
    rlimit tope{};
    ::getrlimit(RLIMIT_FSIZE, &tope);
    tope.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tope);
}

}  // namespace kelba::test
