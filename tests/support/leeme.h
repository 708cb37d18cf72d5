#pragma once
// The README as the tests that run its commands read it: a section's lines,
// its blocks of commands, and the commands a reader copies from it, so that
// every command the README tells a user to run is run as it stands.
#include "support/personal_datos.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace kelba::test {

// The lines of the README's section `titulo` ("## titulo" up to the next "## ").
inline QStringList seccionLeeme(const QString& titulo) {
    QFile f(rutaFuente(QStringLiteral("README.md")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList out;
    bool dentro = false;
    for (const QString& l : lineas) {
        if (l.startsWith(QLatin1String("## "))) dentro = l.mid(3).trimmed() == titulo;
        else if (dentro) out << l;
    }
    return out;
}

// Its blocks of commands: each run of lines indented by four blanks, in order.
inline QList<QStringList> bloquesDe(const QStringList& seccion) {
    QList<QStringList> out;
    bool enBloque = false;
    for (const QString& l : seccion) {
        const bool comando = l.startsWith(QLatin1String("    ")) && !l.trimmed().isEmpty();
        if (comando && !enBloque) out << QStringList{};
        if (comando) out.last() << l.trimmed();
        enBloque = comando;
    }
    return out;
}

// The commands of the section `titulo` that begin with `inicio`, as a reader
// copies them: the lines of its blocks and the texts it puts in backticks
// within a sentence, in the README's order.
inline QStringList comandosLeeme(const QString& titulo, const QString& inicio) {
    static const QRegularExpression enComillas(QStringLiteral("`([^`]+)`"));
    QStringList out;
    for (const QString& l : seccionLeeme(titulo)) {
        if (l.startsWith(QLatin1String("    "))) {
            if (l.trimmed().startsWith(inicio)) out << l.trimmed();
            continue;
        }
        auto m = enComillas.globalMatch(l);
        while (m.hasNext()) {
            const QString t = m.next().captured(1).trimmed();
            if (t.startsWith(inicio)) out << t;
        }
    }
    return out;
}

}  // namespace kelba::test
