// The README's `kelba-admin report` commands, read from the README and run by
// the shell as it writes them (only the tool's path and the settings that
// reach the test's database are the test's), on the demo school of each
// backend: the studio daily cut writes the cut the studio counter's "Corte
// del Día" shows that day, given the values that console gives it; the SEP
// documents' check reads the group of a campus whose files were copied as
// the README says.
#include "demo_fixture.h"
#include "platform/print/recorder.h"
#include "session/settings.h"
#include "studio/frmprincipalQTAStudio.h"
#include "support/ajustes_guardados.h"
#include "support/herramientas_escuela.h"
#include "support/kelba_admin.h"
#include "support/leeme.h"
#include "support/visor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace kelba;

namespace {

// A `--param` of a command line: "--param k=v", or "--param "k=v"" as the
// shell takes a value with blanks or parentheses.
const QRegularExpression& parametro() {
    static const QRegularExpression p(QStringLiteral(R"re(--param\s+(?:"([^"]*)"|(\S+))\s*)re"));
    return p;
}

// The `--param` values of a command line, as the shell hands them over.
QMap<QString, QString> parametrosDe(const QString& comando) {
    QMap<QString, QString> out;
    auto m = parametro().globalMatch(comando);
    while (m.hasNext()) {
        const auto hallado = m.next();
        const QString par = hallado.captured(hallado.hasCaptured(1) ? 1 : 2);
        out.insert(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
    }
    return out;
}

// The command line without its parameter `nombre`.
QString sinParametro(QString comando, const QString& nombre) {
    for (auto m = parametro().globalMatch(comando); m.hasNext();) {
        const auto hallado = m.next();
        if (hallado.captured(hallado.hasCaptured(1) ? 1 : 2).startsWith(nombre + QLatin1Char('=')))
            return comando.remove(hallado.capturedStart(), hallado.capturedLength());
    }
    return comando;
}

// The file a command line writes (`--out`).
QString salidaDe(const QString& comando) {
    static const QRegularExpression out(QStringLiteral(R"(--out\s+(\S+))"));
    return out.match(comando).captured(1);
}

// A parameter's value as it is typed on a command line.
QString tecleado(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString().trimmed();
}

QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

class LeemeReportesTest : public test::DemoAdministrador {
protected:
    void SetUp() override {
        DemoAdministrador::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_FALSE(test::programaAdmin().isEmpty()) << "build kelba-admin first";
        // The program and the tool read the same folder of reports.
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        trabajo_ = tmp.filePath(QStringLiteral("trabajo"));
        ASSERT_TRUE(QDir().mkpath(trabajo_));
    }

    // A README command run by the shell in the work folder, the admin tool's
    // settings (no kelba.ini, the first link) naming the test's database and
    // the reports folder `reportes`.
    test::SalidaHerramienta correr(QString comando, const QString& reportes) {
        const QString programa = QStringLiteral("build/kelba-admin ");
        EXPECT_TRUE(comando.startsWith(programa)) << comando.toStdString();
        comando.replace(0, programa.size(), QStringLiteral("'%1' ").arg(test::programaAdmin()));
        const db::ConnectionSettings s = settings();
        QProcessEnvironment ajustes;
        if (isPg()) {
            ajustes.insert(QStringLiteral("KELBA_ENLACE1"), QStringLiteral("pg:%1:%2").arg(s.host).arg(s.port));
            ajustes.insert(QStringLiteral("KELBA_BASEDATOS"), s.database);
            ajustes.insert(QStringLiteral("KELBA_USUARIOBD"), s.user);
            ajustes.insert(QStringLiteral("KELBA_PASSWORDBD"), s.password);
        } else {
            ajustes.insert(QStringLiteral("KELBA_ENLACE1"), QStringLiteral("sqlite:") + s.sqliteFile);
        }
        ajustes.insert(QStringLiteral("KELBA_REPORTES"), reportes);
        return test::correrLinea(comando, trabajo_, test::entornoAdmin(tmp.path(), ajustes));
    }

    test::AjustesGuardados ajustesAntes_;
    QString trabajo_;
};
KELBA_DB_TEST_SUITE(LeemeReportesTest);

// The demo cashier sells at the studio counter on the day of the load and
// takes the counter's "Corte del Día"; the README's command, with every
// parameter the cut needs and the values that console gives it, writes that
// same cut: the day's totals by shift and origin, the sale's line, and the
// registration the student whose first payment is open paid that day.
TEST_P(LeemeReportesTest, TheDailyCutOfTheReadmeIsTheStudioCountersCutOfThatDay) {
    const QStringList comandos =
        test::comandosLeeme(QStringLiteral("Admin tool"), QStringLiteral("build/kelba-admin report rptCorteDiario_QTAStudio"));
    ASSERT_EQ(comandos.size(), 1);
    const QString comando = comandos.first();

    // The demo cashier (employee 2) logged in at the counter of his campus.
    Sesion& s = sesion();
    const db::Recordset cajero = conn().query(QStringLiteral("SELECT bdnomb, bdplan FROM personal WHERE bdno = 2"));
    ASSERT_FALSE(cajero.empty());
    ASSERT_EQ(cajero.toInt(QStringLiteral("bdplan")), s.intPlantel);
    s.lngUsuario = 2;
    s.intPuesto = rol::kCajero;
    s.strNombreUsuario = cajero.text(QStringLiteral("bdnomb")).trimmed();

    print::ScopedRecorder impresora;
    studio::frmprincipalQTAStudio consola;
    consola.ActualizarCarrito();
    consola.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();  // Pestañas Mink Clásicas, 800
    consola.txtefec->setText(QStringLiteral("1000"));
    int enter = 13;
    consola.txtefec_KeyPress(enter);
    ASSERT_EQ(impresora->count(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const auto enConsola = test::VerReporte(ui.script);
    consola.SSCommand6->click();
    ASSERT_TRUE(enConsola->abierto) << ui.script.texts().join(QLatin1Char('|')).toStdString();

    // Every parameter the console gives, with its value.
    const QMap<QString, QString> dados = parametrosDe(comando);
    EXPECT_EQ(dados.keys(), enConsola->parametros.keys());
    for (auto it = enConsola->parametros.cbegin(); it != enConsola->parametros.cend(); ++it)
        EXPECT_EQ(dados.value(it.key()), tecleado(it.value())) << it.key().toStdString();

    // The week left out, as the README once gave the command: it stops,
    // names it, and writes no file.
    const QString salida = salidaDe(comando);
    const QString sinSemana = sinParametro(comando, QStringLiteral("sem"));
    ASSERT_NE(sinSemana, comando);
    const test::SalidaHerramienta incompleto = correr(sinSemana, ajustes().carpetaReportes);
    EXPECT_EQ(incompleto.codigo, 1);
    EXPECT_EQ(incompleto.err,
              QStringLiteral("Error: Falta el valor del parámetro 'sem' del reporte 'rptCorteDiario_QTAStudio'.\n"));
    EXPECT_FALSE(QFileInfo::exists(QDir(trabajo_).filePath(salida)));

    const test::SalidaHerramienta hecho = correr(comando, ajustes().carpetaReportes);
    ASSERT_EQ(hecho.codigo, 0) << hecho.todo().toStdString();
    EXPECT_TRUE(hecho.out.startsWith(QStringLiteral("Reporte escrito en %1 (").arg(salida))) << hecho.todo().toStdString();
    const QString corte = leer(QDir(trabajo_).filePath(salida));
    EXPECT_EQ(corte, enConsola->csv);
    QString registro;
    for (const server::AlumnoDemo& a : server::alumnosDemo(kHoy))
        if (a.plantel == s.intPlantel && a.situacion == server::SituacionDemo::PrimerPagoAbierto) registro = a.credencial;
    ASSERT_FALSE(registro.isEmpty());
    for (const QString& fila : {QStringLiteral("\nMATUTINO,ESTUDIO,1,800.00\n"),
                                QStringLiteral(",Pestañas Mink Clásicas,Mostrador,N/A,800.00,C\n"),
                                QStringLiteral(",%1,Reporte Efectivo Alta.,300.00\n").arg(registro)})
        EXPECT_TRUE(corte.contains(fila)) << fila.toStdString() << " in:\n" << corte.toStdString();
}

// A campus's SEP documents added as the README says (campus 1's files copied
// under its number): the README's check writes the document of the campus's
// group, its 25 lines and none of a group of the same name at another campus.
TEST_P(LeemeReportesTest, TheSepDocumentsCheckReadsTheGroupOfTheCampusWhoseFilesWereCopied) {
    const QStringList comandos =
        test::comandosLeeme(QStringLiteral("SEP group documents"), QStringLiteral("build/kelba-admin report sep/"));
    ASSERT_EQ(comandos.size(), 1);
    const QString comando = comandos.first();

    const QString reportes = tmp.filePath(QStringLiteral("reportes"));
    ASSERT_TRUE(QDir().mkpath(reportes + QStringLiteral("/sep")));
    for (const char* area : {"com", "ing", "est"})
        ASSERT_TRUE(QFile::copy(test::rutaFuente(QStringLiteral("reportes/sep/1%1.json").arg(QLatin1String(area))),
                                reportes + QStringLiteral("/sep/5%1.json").arg(QLatin1String(area))));

    // Computing group 2025-01 of campus 5 as "Crear Reportes para la SEP"
    // records it: 25 lines, two with their students; and one of the same
    // name at campus 1.
    QList<db::Statement> grupos;
    for (int plantel : {5, 1})
        for (int linea = 1; linea <= 25; ++linea) {
            const bool alumno = linea <= 2;
            const QVariant ninguno(QMetaType::fromType<QString>());
            grupos << db::Statement{
                QStringLiteral("INSERT INTO tmpgensep (idsep, bdcred, bdplan, bdcont, bdgrup, bdfini, bdffin, bdfela, bdhora, "
                               "bdespe) VALUES (?, ?, ?, ?, '2025-01', ?, ?, ?, '8 A 10 HRS', 1)"),
                {linea, alumno ? QVariant(QStringLiteral("25010%1A0%2").arg(plantel).arg(linea)) : ninguno,
                 plantel, alumno ? QVariant(QStringLiteral("1334567800%1%2").arg(plantel).arg(linea)) : ninguno,
                 QDate(2025, 1, 6), QDate(2026, 1, 5), QDate(2025, 1, 20)}};
        }
    fixture().batch(grupos);

    const test::SalidaHerramienta hecho = correr(comando, reportes);
    ASSERT_EQ(hecho.codigo, 0) << hecho.todo().toStdString();
    const QString salida = salidaDe(comando);
    EXPECT_EQ(hecho.out, QStringLiteral("Reporte escrito en %1 (25 registros).\n").arg(salida));
    EXPECT_TRUE(leer(QDir(trabajo_).filePath(salida)).startsWith(QStringLiteral("%PDF-")));
}
