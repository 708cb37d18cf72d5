// `kelba-admin report` says "Reporte escrito" and exits 0 only when the file
// was written whole; a full disk or a missing folder is an error and exit 1.
#include "support/disco_lleno.h"
#include "support/kelba_admin.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kelba::test::SalidaAdmin;

// Each test gets its own temporary folder and a fresh database in it that kelba-admin has
// initialised. Every run gets that database and the folder path.
class AdminReport : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty program path means kelba-admin is not built, so the test stops here rather than
        // failing on each run.
        ASSERT_FALSE(kelba::test::programaAdmin().isEmpty()) << "build kelba-admin first";
        base_ = QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("kelba.db"));
        const SalidaAdmin init = correr({QStringLiteral("init")});
        // Reports need the initialised database, so a failed init ends the test before any report
        // runs.
        ASSERT_EQ(init.codigo, 0) << init.err.toStdString();
    }
    SalidaAdmin correr(const QStringList& args) const { return kelba::test::correrAdmin(base_, dir_.path(), args); }
    SalidaAdmin reporte(const QString& salida) const {
        return correr({QStringLiteral("report"), QStringLiteral("rpt_MOV_TRANSFERXPERSONAL.rpt"), QStringLiteral("--out"), salida});
    }
    QTemporaryDir dir_;
    QString base_;
};

}  // namespace

TEST_F(AdminReport, AFileNotWrittenIsAnErrorNeverReporteEscrito) {
    const QString faltante = dir_.filePath(QStringLiteral("no/existe/r.csv"));
    QList<QPair<QString, QString>> casos{
        {faltante, QStringLiteral("Error: No se pudo escribir el archivo '%1': la carpeta no existe.").arg(faltante)}};
    // With no full device, only the missing-folder case runs. With one, each of csv, pdf and xlsx
    // adds a link named with that extension.
    if (kelba::test::hayDispositivoLleno())
        for (const char* ext : {"csv", "pdf", "xlsx"}) {
            // The type comes from the name: a link to the full device gives it one.
            const QString enlace = dir_.filePath(QStringLiteral("lleno.%1").arg(QString::fromLatin1(ext)));
            ASSERT_TRUE(QFile::link(QString::fromLatin1(kelba::test::kDispositivoLleno), enlace));
            // Only the message's prefix is checked; the reason after it may vary.
            casos.append({enlace, QStringLiteral("Error: No se pudo escribir el archivo '%1': ").arg(enlace)});
        }
    for (const auto& [ruta, dice] : casos) {
        SCOPED_TRACE(ruta.toStdString());
        const SalidaAdmin s = reporte(ruta);
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.err.contains(dice)) << s.err.toStdString();
        EXPECT_FALSE(s.out.contains(QStringLiteral("Reporte escrito"))) << s.out.toStdString();
    }
    const QString bien = dir_.filePath(QStringLiteral("r.csv"));
    const SalidaAdmin s = reporte(bien);
    EXPECT_EQ(s.codigo, 0) << s.err.toStdString();
    // On the database just initialised the report finds no rows, hence "0 registros".
    EXPECT_EQ(s.out, QStringLiteral("Reporte escrito en %1 (0 registros).\n").arg(bien));
    QFile f(bien);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The written file must be the CSV itself, its header starting with the report's first two
    // columns.
    EXPECT_TRUE(f.readAll().startsWith("Mov.,Empleado,"));
}
