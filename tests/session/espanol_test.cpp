// Qt's own parts of the program speak Spanish: message box buttons, file
// dialogs and calendars.
#include "session/aplicacion.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace kelba;

// Installing the translator also leaves the default locale Spanish, as the QLocale() checks show,
// so the end of the test takes the translator out, frees it and puts the C locale back for the
// tests that follow.
TEST(EspanolQt, DialogsAndCalendarsSpeakSpanish) {
    QTranslator* t = InstalarEspanolQt(*QCoreApplication::instance());
    // A null translator means Qt's Spanish catalogues were not found, and every check below would
    // fail on English text.
    ASSERT_NE(t, nullptr) << "Qt's Spanish translations (qt6-translations-l10n) are not installed";
    const struct {
        const char* contexto;
        const char* ingles;
        const char* espanol;
    } casos[] = {
        {"QPlatformTheme", "OK", "Aceptar"},
        {"QPlatformTheme", "Cancel", "Cancelar"},
        {"QPlatformTheme", "&Yes", "&Sí"},
        {"QFileDialog", "Look in:", "Ver en:"},
        {"QFileDialog", "&Save", "&Guardar"},
    };
    // Each English text is looked up in Qt's own context, and the text is streamed so a failure
    // names its case.
    for (const auto& c : casos)
        EXPECT_EQ(QCoreApplication::translate(c.contexto, c.ingles).toStdString(), std::string(c.espanol)) << c.ingles;

    // A message box as the program builds it.
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(caja.button(QMessageBox::Cancel)->text().toStdString(), "Cancelar");
    // The calendars of the date pickers.
    EXPECT_EQ(QLocale().monthName(12).toStdString(), "diciembre");
    // Day 1 is Monday; lowering and keeping three letters accepts "lunes" as well as "lun.".
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat).toLower().left(3).toStdString(), "lun");
    QCalendarWidget calendario;
    EXPECT_EQ(calendario.locale().language(), QLocale::Spanish);

    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(QLocale::c());
}
