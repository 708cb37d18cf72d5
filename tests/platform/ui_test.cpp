// The scriptable stand-in of the platform's dialogs: a script installed
// inside another hands the dialogs back to the outer one when it ends; and
// the real file chooser's dates.
#include "platform/ui/ui.h"
#include "platform/ui/control.h"
#include "platform/ui/dialogo_archivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QLocale>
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
