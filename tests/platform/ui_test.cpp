// The scriptable stand-in of the platform's dialogs: a script installed
// inside another hands the dialogs back to the outer one when it ends, and
// answers and records a message's default button; the real message box's
// default button and keys; the buttons the control maker makes; and the real
// file chooser's dates.
#include "platform/ui/caja_mensaje.h"
#include "platform/ui/control.h"
#include "platform/ui/dialogo_archivos.h"
#include "platform/ui/ui.h"
#include "support/teclas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kelba;

TEST(ScopedScriptTest, AnInnerScriptGivesTheDialogsBackToTheOuterOne) {
    ui::ScopedScript fuera;
    {
        ui::ScopedScript dentro;
        ui::MsgBox(QStringLiteral("dentro"));
        EXPECT_EQ(dentro.script.texts(), QStringList{QStringLiteral("dentro")});
    }
    // Never the real message box: nothing may block a headless run.
    ui::MsgBox(QStringLiteral("fuera"));
    EXPECT_EQ(fuera.script.texts(), QStringList{QStringLiteral("fuera")});
}

namespace {
const struct CasoPredeterminado {
    const char* caso;
    ui::Buttons botones;
    ui::DefaultButton predeterminado;
    ui::Answer respuesta;  // what Enter answers
} kPredeterminados[] = {
    {"an OK box", ui::Buttons::Ok, ui::DefaultButton::First, ui::Answer::Ok},
    {"a question, Yes by default", ui::Buttons::YesNo, ui::DefaultButton::First, ui::Answer::Yes},
    {"a question, No by default", ui::Buttons::YesNo, ui::DefaultButton::Second, ui::Answer::No},
    {"OK or Cancel, Cancel by default", ui::Buttons::OkCancel, ui::DefaultButton::Second, ui::Answer::Cancel},
    {"Yes, No or Cancel, Cancel by default", ui::Buttons::YesNoCancel, ui::DefaultButton::Third, ui::Answer::Cancel},
    {"abort, retry or ignore, retry by default", ui::Buttons::AbortRetryIgnore, ui::DefaultButton::Second,
     ui::Answer::Retry},
    {"a default the set lacks falls back to the first", ui::Buttons::RetryCancel, ui::DefaultButton::Third,
     ui::Answer::Retry},
};
}  // namespace

// The script records the default button a message names, and a message it
// has no answer queued for gets the default's answer, as Enter would give.
TEST(ScopedScriptTest, AMessageWithoutAQueuedAnswerGetsItsDefaultButtonsAnswer) {
    for (const auto& c : kPredeterminados) {
        ui::ScopedScript guion;
        EXPECT_EQ(ui::MsgBox(QStringLiteral("¿Seguro?"), c.botones, ui::Icon::Question, QStringLiteral("KELBA"),
                             c.predeterminado),
                  c.respuesta)
            << c.caso;
        ASSERT_EQ(guion.script.messages.size(), 1) << c.caso;
        EXPECT_EQ(guion.script.messages[0].defaultButton, c.predeterminado) << c.caso;
        // A queued answer still comes first.
        guion.script.queueAnswer(ui::Answer::Ignore);
        EXPECT_EQ(ui::MsgBox(QStringLiteral("¿Seguro?"), c.botones, ui::Icon::None, QStringLiteral("KELBA"),
                             c.predeterminado),
                  ui::Answer::Ignore)
            << c.caso;
    }
    // Without one named, the first button.
    ui::ScopedScript guion;
    EXPECT_EQ(ui::MsgBox(QStringLiteral("¿Seguro?"), ui::Buttons::YesNo), ui::Answer::Yes);
    EXPECT_EQ(guion.script.messages[0].defaultButton, ui::DefaultButton::First);
}

// The real box: Enter answers the default button the caller named; a text
// key typed at the box (a letter that was meant for a box of the window, the
// underlined letter of a button among them, a blank) answers nothing.
TEST(CajaMensajeTest, EnterAnswersTheNamedDefaultAndATypedKeyAnswersNothing) {
    for (const auto& c : kPredeterminados) {
        QMessageBox caja;
        ui::PrepararCajaMensaje(caja, QStringLiteral("¿Deseas pagar la segunda semana de vacaciones?"),
                                QString(), c.botones, ui::Icon::None, c.predeterminado);
        EXPECT_EQ(caja.windowTitle(), ui::kProgramTitle) << c.caso;
        EXPECT_EQ(caja.buttons().size(), ui::answersOf(c.botones).size()) << c.caso;
        QPushButton* predeterminado = caja.defaultButton();
        ASSERT_NE(predeterminado, nullptr) << c.caso;
        caja.show();
        QString teclas = QStringLiteral("x ");
        for (QAbstractButton* b : caja.buttons()) {
            const qsizetype i = b->text().indexOf(QLatin1Char('&'));
            if (i >= 0 && i + 1 < b->text().size()) teclas += b->text().at(i + 1).toLower();
        }
        for (const QChar t : teclas) {
            test::tecla(predeterminado, t == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key(t.toUpper().unicode()), QString(t));
            for (QAbstractButton* b : caja.buttons()) EXPECT_FALSE(b->isDown()) << c.caso << " '" << QString(t).toStdString() << "'";
            EXPECT_EQ(caja.clickedButton(), nullptr) << c.caso << " '" << QString(t).toStdString() << "'";
        }
        EXPECT_TRUE(caja.isVisible()) << c.caso;
        test::tecla(predeterminado, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(caja.isVisible()) << c.caso;
        EXPECT_EQ(ui::RespuestaCaja(caja.result()), c.respuesta) << c.caso;
    }
}

// Escape in a question of "Yes" and "No" answers "No", whichever button Enter
// answers: a question whose "No" records nothing records nothing on Escape.
TEST(CajaMensajeTest, EscapeInAYesNoQuestionAnswersNo) {
    for (const ui::DefaultButton d : {ui::DefaultButton::First, ui::DefaultButton::Second}) {
        QMessageBox caja;
        ui::PrepararCajaMensaje(caja, QStringLiteral("¿Deseas cobrarle el arancel de «est» de todos modos?"), QString(),
                                ui::Buttons::YesNo, ui::Icon::Question, d);
        caja.show();
        test::tecla(caja.defaultButton(), Qt::Key_Escape, QString(QChar(27)));
        EXPECT_FALSE(caja.isVisible());
        EXPECT_EQ(ui::RespuestaCaja(caja.result()), ui::Answer::No);
    }
}

// Enter in a text box of a dialog belongs to the box: no button the control
// maker made is pressed by it, unless the window names it as its default; a
// button with the focus is pressed by Enter, as by Space.
TEST(ControlTest, EnterInABoxPressesNoButtonUnlessTheWindowNamesItsDefault) {
    QDialog d;
    auto* semana = control<QLineEdit>(&d, "txtisemana");
    auto* reingreso = control<QPushButton>(&d, "btnreingreso", QStringLiteral("&Reingreso"));
    auto* h = new QHBoxLayout(&d);
    h->addWidget(semana);
    h->addWidget(reingreso);
    int pulsado = 0;
    QObject::connect(reingreso, &QPushButton::clicked, [&] { ++pulsado; });
    d.show();
    EXPECT_FALSE(reingreso->autoDefault());
    EXPECT_FALSE(reingreso->isDefault());
    semana->setFocus();
    test::tecla(semana, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(pulsado, 0);
    EXPECT_TRUE(d.isVisible());
    test::tecla(reingreso, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(pulsado, 1);
    reingreso->setEnabled(false);
    test::tecla(reingreso, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(pulsado, 1);
    reingreso->setEnabled(true);
    // A window that names its default button keeps Enter for it.
    reingreso->setDefault(true);
    test::tecla(semana, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(pulsado, 2);
}

// The file chooser writes a file's date in the program's locale, whatever
// the system's: "13/12/26" on a workstation set up in English, never "13 Dec";
// and a folder's kind in Spanish.
TEST(DialogoArchivosTest, DatesInTheProgramsLocale) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString archivo = tmp.filePath(QStringLiteral("calificaciones.xlsx"));
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("libros")));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // Written out first, or closing the file would stamp it again.
        ASSERT_TRUE(f.flush());
        const QDateTime momento(QDate(2026, 12, 13), QTime(9, 30));
        ASSERT_TRUE(f.setFileTime(momento, QFileDevice::FileModificationTime));
    }
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QFileDialog d(nullptr, QStringLiteral("Abrir"), tmp.path());
    ui::PrepararDialogoArchivos(d, false);
    auto* fechas = dynamic_cast<ui::ArchivosEnEspanol*>(d.proxyModel());
    ASSERT_NE(fechas, nullptr);
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    auto* fs = qobject_cast<QFileSystemModel*>(fechas->sourceModel());
    ASSERT_NE(fs, nullptr);
    // The directory is read in the background.
    for (int n = 0; n < 100 && fs->rowCount(fs->index(tmp.path())) < 2; ++n) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(20);
    }
    const QModelIndex i = fs->index(archivo, 3);
    ASSERT_TRUE(i.isValid());
    const QString fecha = fechas->data(fechas->mapFromSource(i)).toString();
    EXPECT_EQ(fecha, QLocale().toString(fs->lastModified(i), QLocale::ShortFormat));
    EXPECT_TRUE(fecha.startsWith(QStringLiteral("13/12/26"))) << fecha.toStdString();
    // A folder's kind in Spanish; a name as it is.
    EXPECT_EQ(fechas->data(fechas->mapFromSource(fs->index(tmp.filePath(QStringLiteral("libros")), 2))).toString(),
              QStringLiteral("Carpeta"));
    EXPECT_EQ(fechas->data(fechas->mapFromSource(fs->index(archivo, 0))).toString(), QStringLiteral("calificaciones.xlsx"));
    QLocale::setDefault(antes);
    // A chooser to save asks for a name to write.
    QFileDialog g;
    ui::PrepararDialogoArchivos(g, true);
    EXPECT_EQ(g.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(g.fileMode(), QFileDialog::AnyFile);
}

TEST(CajaDeClaveTest, APasswordShowsOneAsteriskPerCharacterAndKeepsItsText) {
    QLineEdit caja;
    CajaDeClave(&caja);
    caja.setText(QStringLiteral("señor 1"));
    EXPECT_EQ(caja.displayText(), QStringLiteral("*******"));
    EXPECT_EQ(caja.text(), QStringLiteral("señor 1"));
    EXPECT_EQ(caja.echoMode(), QLineEdit::Password);
}
