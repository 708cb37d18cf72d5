#pragma once
// The question a person's charge said recorded makes the station's next
// charge of that kind for him ask (cashier/repeticion.h), told by its whole
// words: the work recorded, its folio, the time it was recorded (the server's
// clock: "a las 10:42", or with its date on another day) and what would be
// charged besides.
#include "platform/ui/ui.h"
#include "session/textos_duda.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kelba::test {

inline bool EsPreguntaDeRepetir(const QString& texto, const QString& grabada, const QString& folio, const QString& ahora) {
    const QString hora = QStringLiteral("HORADELAGRABACION");
    const QString patron = QRegularExpression::escape(
                               dudas::TextoCobrarAdemas({dudas::TextoGrabadaAntes(grabada, folio, hora)}, ahora))
                               .replace(hora, QStringLiteral("(el \\d\\d/\\d\\d/\\d{4} )?a las \\d\\d:\\d\\d"));
    return QRegularExpression(QLatin1Char('^') + patron + QLatin1Char('$')).match(texto).hasMatch();
}

// What a press said where that question was answered no (Enter, or "No"):
// the window's own boxes `antes` first, then the question, its default
// answer no, and that nothing was charged; nothing else.
inline void NoSeCobroAlRepetir(const ui::ScriptedService& ui, const QString& grabada, const QString& folio,
                               const QString& ahora, const QStringList& antes = {}) {
    const QStringList t = ui.texts();
    const qsizetype n = antes.size();
    ASSERT_EQ(t.size(), n + 2) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.mid(0, n), antes);
    EXPECT_TRUE(EsPreguntaDeRepetir(t[n], grabada, folio, ahora)) << t[n].toStdString();
    EXPECT_EQ(ui.messages[n].defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(t[n + 1], dudas::TextoNoSeCobroAdemas(ahora));
}

// What a press said where that question was answered yes: the window's own
// boxes `antes` first, then the question, once, then `despues`, all the
// window said after it.
inline void SiSeCobraAlRepetir(const ui::ScriptedService& ui, const QString& grabada, const QString& folio,
                               const QString& ahora, const QStringList& despues, const QStringList& antes = {}) {
    const QStringList t = ui.texts();
    const qsizetype n = antes.size();
    ASSERT_EQ(t.size(), n + 1 + despues.size()) << t.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.mid(0, n), antes);
    EXPECT_TRUE(EsPreguntaDeRepetir(t[n], grabada, folio, ahora)) << t[n].toStdString();
    EXPECT_EQ(t.mid(n + 1), despues);
}

}  // namespace kelba::test
