/*
 * Reads the program's settings once into a cached record: each value comes from an environment
 * variable when set, else from an INI file, else a default, with default paths beside the program.
 */
#include "session/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace kelba {

QString carpetaPrograma() {
    // Before an application object exists there is no application folder, so the working directory
    // stands in.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

static QString pick(QSettings& s, const char* key, const char* env, const QString& def) {
    const QByteArray e = qgetenv(env);
    // A variable set to an empty value counts as unset and falls through to the file.
    if (!e.isEmpty()) return QString::fromUtf8(e);
    return s.value(QString::fromLatin1(key), def).toString();
}

// Whole seconds from 0 to a day; anything else keeps the default.
static int segundos(const QString& texto, int porOmision) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // "30" gives 30; "-5", "90000" or "abc" give the default.
    return ok && n >= 0 && n <= 86400 ? n : porOmision;
}

Ajustes leerAjustes() {
    // KELBA_INI names another file; otherwise kelba.ini is looked for in the program's folder.
    QString ini = QString::fromUtf8(qgetenv("KELBA_INI"));
    if (ini.isEmpty()) ini = QDir(carpetaPrograma()).filePath(QStringLiteral("kelba.ini"));
    QSettings s(ini, QSettings::IniFormat);
    const QString dir = carpetaPrograma();
    Ajustes a;
    a.enlace1 = pick(s, "Enlace1", "KELBA_ENLACE1", QStringLiteral("sqlite:") + QDir(dir).filePath(QStringLiteral("datos/kelba.db")));
    a.enlace2 = pick(s, "Enlace2", "KELBA_ENLACE2", QStringLiteral("localhost"));
    // A list in the file ("a, b") or the variable ("a,b" or "a b").
    const QByteArray servidoresEnv = qgetenv("KELBA_SERVIDORES");
    const QVariant servidores = servidoresEnv.isEmpty() ? s.value(QStringLiteral("Servidores")) : QVariant(QString::fromUtf8(servidoresEnv));
    // QSettings may read a comma-separated INI value as a list, so it is joined back before
    // splitting.
    const QString listaServidores =
        servidores.metaType().id() == QMetaType::QStringList ? servidores.toStringList().join(QLatin1Char(',')) : servidores.toString();
    // Commas, semicolons and whitespace all separate, and empty pieces are dropped: "a, b;;c"
    // gives a, b and c.
    a.servidores = listaServidores.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    a.baseDatos = pick(s, "BaseDatos", "KELBA_BASEDATOS", QStringLiteral("kelba"));
    a.usuarioBD = pick(s, "UsuarioBD", "KELBA_USUARIOBD", QStringLiteral("zrv0_users"));
    a.passwordBD = pick(s, "PasswordBD", "KELBA_PASSWORDBD", QStringLiteral("kelba-zrv0-2013"));
    a.carpetaReportes = pick(s, "Reportes", "KELBA_REPORTES", QDir(dir).filePath(QStringLiteral("reportes")));
    a.impresora = pick(s, "Impresora", "KELBA_IMPRESORA", QString());
    a.carpetaPdf = pick(s, "CarpetaPdf", "KELBA_PDF_DIR", QString());
    // The default sits inside the reports folder chosen above, so moving Reportes moves this file
    // too.
    a.bdLocal = pick(s, "BDLocal", "KELBA_BDLOCAL", QDir(a.carpetaReportes).filePath(QStringLiteral("bdtmp.db")));
    a.bdLocalPassword = pick(s, "BDLocalPassword", "KELBA_BDLOCAL_PASSWORD", QStringLiteral("kelbatmp9"));
    a.consola = pick(s, "Consola", "KELBA_CONSOLA", QStringLiteral("estudio"));
    a.archivoDudas = pick(s, "ArchivoDudas", "KELBA_ARCHIVO_DUDAS",
                          QDir(dir).filePath(QStringLiteral("datos/grabaciones_en_duda.json")));
    a.diarioGrabaciones = pick(s, "DiarioGrabaciones", "KELBA_DIARIO_GRABACIONES",
                               QDir(dir).filePath(QStringLiteral("datos/diario_grabaciones")));
    a.sslMode = pick(s, "SslMode", "KELBA_SSLMODE", QString()).trimmed();
    a.sslRootCert = pick(s, "SslRootCert", "KELBA_SSLROOTCERT", QString()).trimmed();
    // A valid count of seconds becomes milliseconds: the default 10 gives 10000.
    a.esperaBloqueoMs = segundos(pick(s, "EsperaBloqueo", "KELBA_ESPERA_BLOQUEO", QStringLiteral("10")), 10) * 1000;
    a.limiteReporteMs = segundos(pick(s, "LimiteReporte", "KELBA_LIMITE_REPORTE", QStringLiteral("120")), 120) * 1000;
    return a;
}

Ajustes& ajustes() {
    // Read at the first call and kept for the process; later changes to the file or the
    // environment are not seen.
    static Ajustes a = leerAjustes();
    return a;
}

}  // namespace kelba
