/*
 * Reads a group for a grade workbook and saves the workbook. The read sends the campus header
 * lines and the group's student query in one batch. The save builds a file name from programme,
 * teacher, schedule, date and time, never overwrites a file, writes the sheet through the caller's
 * writer and rereads it with the import's reader, deleting the file when the credentials do not
 * match row for row. The three group queries are built once at static initialisation and are
 * exposed for statement checks.
 */
#include "grades/generar_libro.h"

#include "platform/workbook/workbook.h"
#include "students/academia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace kelba::grades {

namespace {

// Each text's share of the file name.
constexpr int kLargoParte = 60;

// The campus's three header lines, looked up by campus number; only the first row is used.
const QString kLineasPlantel = QStringLiteral("SELECT ln01, ln02, ln03 FROM razon WHERE bdplan = ?");
// A group's students by their credential, of a programme's schedule and
// teacher (`grupo`), still studying in it (`programa`).
QString sentenciaGrupo(const QString& grupo, students::Programa programa) {
    // grupo holds only placeholders, so its values are bound later; %2 excludes the statuses in
    // kFuera for that programme's status column on alias a.
    return QStringLiteral("SELECT a.bdcred, al.bdapat, al.bdamat, al.bdnomb FROM academia a "
                          "LEFT JOIN alumnos al ON al.bdcred = a.bdcred WHERE %1 AND %2 ORDER BY a.bdcred")
        .arg(grupo, students::sqlEstatusFueraDe(QStringLiteral("a"), programa, students::estatus::kFuera));
}
// Binds in the order schedule, then teacher, as LeerGrupoLibro passes them.
const QString kGrupoComputacion =
    sentenciaGrupo(QStringLiteral("a.bdhcom = ? AND a.bdpcom = ?"), students::Programa::Computacion);
// The beauty status is that of the beauty track; a student without one
// (NULL) is not in the group.
const QString kGrupoBelleza =
    sentenciaGrupo(QStringLiteral("a.bdHBeza = ? AND a.bdProfBeza = ? AND a.bdModBeza = ? AND a.bdplan = ?"),
                   students::Programa::Belleza);
// Binds schedule then teacher like the computing group, on the English columns.
const QString kGrupoIngles = sentenciaGrupo(QStringLiteral("a.bdhing = ? AND a.bdping = ?"), students::Programa::Ingles);

// A text as part of a file name: letters, digits, blanks and a few signs
// stay; ":" (a time) becomes "."; anything else, path separators included,
// becomes "-".
QString parteNombre(const QString& texto) {
    // Example: "LUN-VIE 08:00/10:00" gives "LUN-VIE 08.00-10.00": the colons become dots and the
    // slash a hyphen. The result is cut to 60 characters and then trimmed.
    QString out;
    for (const QChar ch : texto.simplified()) {
        if (ch.isLetterOrNumber() || QStringLiteral(" -_(),'").contains(ch))
            out += ch;
        else if (ch == QLatin1Char(':') || ch == QLatin1Char('.'))
            out += QLatin1Char('.');
        else
            out += QLatin1Char('-');
    }
    return out.left(kLargoParte).trimmed();
}

// Result 0 of the batch is the campus lines and result 1 the students. Without a campus row the
// lines stay empty. Credentials are trimmed, and each name is built by NombreGrado from columns 1
// to 3.
GrupoLibro leerGrupo(db::Connection& c, qint32 plantel, const db::Statement& grupo) {
    const QList<db::StatementResult> r = c.batch({{kLineasPlantel, {plantel}}, grupo});
    GrupoLibro g;
    if (!r[0].rows.empty()) {
        g.linea1 = r[0].rows.value(0, 0).toString();
        g.linea2 = r[0].rows.value(0, 1).toString();
        g.linea3 = r[0].rows.value(0, 2).toString();
    }
    const db::Recordset& alumnos = r[1].rows;
    for (int i = 0; i < alumnos.recordCount(); ++i)
        g.alumnos << AlumnoLibro{alumnos.value(i, 0).toString().trimmed(),
                                 NombreGrado(alumnos.value(i, 1).toString(), alumnos.value(i, 2).toString(),
                                             alumnos.value(i, 3).toString())};
    return g;
}

// A teacher or schedule that cleans down to nothing is left out, so there is no double blank: an
// empty teacher with schedule "LUN" gives "Calificaciones Computacion LUN <date> <time>.xlsx".
QString nombreArchivo(const QString& programa, const QString& profesor, const QString& horario, const QDate& fecha,
                      const QTime& hora) {
    QStringList partes{QStringLiteral("Calificaciones"), programa};
    for (const QString& t : {profesor, horario})
        if (const QString p = parteNombre(t); !p.isEmpty()) partes << p;
    partes << fecha.toString(QStringLiteral("yyyy-MM-dd")) << hora.toString(QStringLiteral("HH.mm.ss"));
    return partes.join(QLatin1Char(' ')) + QStringLiteral(".xlsx");
}

// Writes the workbook under a new name in the folder, reads it back as the
// import will and keeps it only when it holds every student where he was
// written.
QString guardarLibro(const QString& carpeta, const QString& nombre, const QList<AlumnoLibro>& alumnos,
                     const std::function<void(workbook::Sheet&)>& escribir,
                     const std::function<QList<FilaLibro>(const QString&)>& releer) {
    // An empty folder is refused as well, so the workbook never goes into the working directory.
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        throw workbook::Error(QStringLiteral("No se pudo crear la carpeta %1 para el libro de calificaciones.")
                                  .arg(QDir::toNativeSeparators(carpeta)));
    const QDir dir(carpeta);
    QString ruta = dir.filePath(nombre);
    // chopped(5) removes ".xlsx", so a taken "X.xlsx" is tried as "X (2).xlsx", then "X (3).xlsx",
    // until a name is free.
    for (int i = 2; QFileInfo::exists(ruta); ++i)
        ruta = dir.filePath(nombre.chopped(5) + QStringLiteral(" (%1).xlsx").arg(i));

    workbook::Writer libro;
    escribir(libro.addSheet());
    libro.save(ruta);
    const QList<FilaLibro> leidas = releer(ruta);
    // Compares the counts, then each reread credential with the written one, trimmed and
    // upper-cased, position by position. A different count or any mismatch deletes the file and
    // throws.
    bool igual = leidas.size() == alumnos.size();
    for (qsizetype i = 0; igual && i < leidas.size(); ++i)
        igual = leidas[i].credencial().trimmed() == alumnos[i].credencial.trimmed().toUpper();
    if (!igual) {
        QFile::remove(ruta);
        throw workbook::Error(
            QStringLiteral("El libro %1 no se pudo leer como se escribió; no se dejó el archivo.").arg(ruta));
    }
    return ruta;
}

}  // namespace

// Binds schedule, teacher, module and campus in the order of kGrupoBelleza's placeholders; the
// campus number also selects the header lines.
GrupoLibro LeerGrupoLibroBelleza(db::Connection& c, qint32 plantel, qint32 profesor, qint32 horario, qint32 modulo) {
    return leerGrupo(c, plantel, {kGrupoBelleza, {horario, profesor, modulo, plantel}});
}

QString GuardarLibroCalificacionesBelleza(const DatosLibroBelleza& d, const QString& carpeta, const QDate& fecha,
                                          const QTime& hora) {
    return guardarLibro(
        carpeta, nombreArchivo(QStringLiteral("Belleza"), d.nombreProfesor, d.nombreHorario, fecha, hora), d.alumnos,
        [&d](workbook::Sheet& h) { EscribirHojaCalificacionesBelleza(h, d); },
        [](const QString& ruta) { return LeerLibroCalificacionesBelleza(ruta).filas; });
}

// Any programme other than Ingles reads the computing group.
GrupoLibro LeerGrupoLibro(db::Connection& c, Programa programa, qint32 plantel, qint32 profesor, qint32 horario) {
    const QString& grupo = programa == Programa::Ingles ? kGrupoIngles : kGrupoComputacion;
    return leerGrupo(c, plantel, {grupo, {horario, profesor}});
}

QString NombreArchivoLibro(Programa programa, const QString& profesor, const QString& horario, const QDate& fecha,
                           const QTime& hora) {
    return nombreArchivo(programa == Programa::Ingles ? QStringLiteral("Ingles") : QStringLiteral("Computacion"),
                         profesor, horario, fecha, hora);
}

// The file name comes from NombreArchivoLibro, and the check rereads the file with
// LeerLibroCalificaciones.
QString GuardarLibroCalificaciones(const DatosLibro& d, const QString& carpeta, const QDate& fecha, const QTime& hora) {
    return guardarLibro(
        carpeta, NombreArchivoLibro(d.programa, d.profesor, d.horario, fecha, hora), d.alumnos,
        [&d](workbook::Sheet& h) { EscribirHojaCalificaciones(h, d); },
        [](const QString& ruta) { return LeerLibroCalificaciones(ruta).filas; });
}

// In the order computing, beauty, English.
QStringList SentenciasGenerarLibro() { return {kGrupoComputacion, kGrupoBelleza, kGrupoIngles}; }

}  // namespace kelba::grades
