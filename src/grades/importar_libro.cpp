/*
 * Checks a grade workbook read from a sheet against the database and turns its rows into write
 * statements, then writes them in one transaction. PrepararImportacion resolves the module
 * (computing list first, then English levels), schedule and teacher by their text;
 * PrepararImportacionBelleza takes them as catalogue numbers and also checks each student's campus
 * and group. Both send the catalogue and credential reads in one batch and throw
 * ImportacionRechazada at the first bad header or row. GrabarImportacion runs the prepared
 * statements and rolls back when nothing changed or the caller does not confirm. Two role checks
 * decide which operators may import.
 */
#include "grades/importar_libro.h"

#include "platform/workbook/workbook.h"
#include "session/roles.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace kelba::grades {

namespace {

// Credentials checked per statement of the flight.
constexpr int kCredencialesPorConsulta = 500;

// Title for header lookup failures; row and date failures use kTituloErrorGuardar.
const QString kTituloError = QStringLiteral("Error");

// The catalogue rows whose text, without surrounding blanks, is as long as
// the one looked up; the comparison itself, without regard to case also
// beyond ASCII, is made here the same on both backends. The modules are the
// computing list's: a fourth programme's module is no computing group.
const QString kModulos =
    QStringLiteral("SELECT bdno, bdmodu FROM vModulosComputacion WHERE LENGTH(TRIM(bdmodu)) = ? ORDER BY bdno");
// English levels are tried only when the module text is not among the computing modules.
const QString kNiveles = QStringLiteral("SELECT bdno, bdnivi FROM niving WHERE LENGTH(TRIM(bdnivi)) = ? ORDER BY bdno");
const QString kHorarios =
    QStringLiteral("SELECT bdno, bdhora FROM horarios WHERE LENGTH(TRIM(bdhora)) = ? ORDER BY bdno");
// bdplan is read so that a teacher of the operator's campus can be preferred among people with the
// same name.
const QString kPersonal =
    QStringLiteral("SELECT bdno, bdnomb, bdplan FROM personal WHERE LENGTH(TRIM(bdnomb)) = ? ORDER BY bdno");

// Blanks trimmed as the server trims them (spaces only).
QString sinBlancos(const QString& t) {
    // Only spaces are removed, not tabs or other whitespace, so the length sent to the
    // LENGTH(TRIM(...)) filter counts any other padding.
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && t.at(j - 1) == QLatin1Char(' ')) --j;
    return t.mid(i, j - i);
}

bool mismoTexto(const QString& a, const QString& b) {
    // Example: " Lab 1" and "LAB 1 " match, since both trim to texts that compare equal without
    // regard to case.
    return sinBlancos(a).compare(sinBlancos(b), Qt::CaseInsensitive) == 0;
}

// The number of the first row (by number) whose text (column 1) is `texto`.
std::optional<qint32> buscar(const db::Recordset& filas, const QString& texto) {
    // Returns the first match in result order, which the queries sort by ascending bdno.
    for (int i = 0; i < filas.recordCount(); ++i)
        if (mismoTexto(filas.value(i, 1).toString(), texto)) return filas.value(i, 0).toInt();
    return std::nullopt;
}

// Of the staff with that name, the first of the operator's campus, else the
// first of all (the rows come by number).
std::optional<qint32> buscarProfesor(const db::Recordset& filas, const QString& nombre, qint32 plantel) {
    // Example: rows 4 (campus 2) and 7 (campus 1) with the same name give 7 for an operator on
    // campus 1, and 4 for one on campus 3.
    std::optional<qint32> primero;
    for (int i = 0; i < filas.recordCount(); ++i) {
        if (!mismoTexto(filas.value(i, 1).toString(), nombre)) continue;
        const qint32 bdno = filas.value(i, 0).toInt();
        if (filas.value(i, 2).toInt() == plantel) return bdno;
        if (!primero) primero = bdno;
    }
    return primero;
}

// Every comparison and stored credential goes through this cut to kLargoCredencial, trim and
// upper-casing, so the same cell text always gives the same key.
QString credencialDe(const FilaLibro& f) { return f.credencial().left(kLargoCredencial).trimmed().toUpper(); }

// Names the sheet row and its credential; an empty credential shows as "(vacía)".
[[noreturn]] void rechazarFila(const FilaLibro& f, const QString& motivo) {
    const QString cred = credencialDe(f);
    throw ImportacionRechazada(
        MensajeNoSeGrabaron(QStringLiteral("Renglón %1 del libro, credencial %2: %3")
                                .arg(f.filaHoja)
                                .arg(cred.isEmpty() ? QStringLiteral("(vacía)") : cred, motivo)),
        kTituloErrorGuardar);
}

// A date cell that FechaDeTexto cannot read is rejected with which date it is and its cell
// address.
QDate fechaCabecera(const QString& texto, const QString& cual, libro::Celda celda) {
    const std::optional<QDate> d = FechaDeTexto(texto);
    if (!d)
        throw ImportacionRechazada(
            MensajeNoSeGrabaron(QStringLiteral("La fecha de %1 (celda %2) \"%3\" no es una fecha.")
                                    .arg(cual, workbook::cellAddress(celda.fila, celda.columna), texto.trimmed())),
            kTituloErrorGuardar);
    return *d;
}

// The statements that find which of the rows' credentials are students'
// (first column, the credential; `columnas`, over `alumnos al`, may add the
// student's record).
QList<db::Statement> lecturasCredenciales(const QList<FilaLibro>& filas,
                                          const QString& columnas = QStringLiteral("al.bdcred FROM alumnos al")) {
    // Empty and repeated credentials are dropped; the rest go into chunks of
    // kCredencialesPorConsulta, each one IN list with one placeholder per credential. Example:
    // 1,200 distinct credentials give three statements, of 500, 500 and 200.
    QStringList credenciales;
    for (const FilaLibro& f : filas) {
        const QString cred = credencialDe(f);
        if (!cred.isEmpty() && !credenciales.contains(cred)) credenciales << cred;
    }
    QList<db::Statement> lecturas;
    for (qsizetype i = 0; i < credenciales.size(); i += kCredencialesPorConsulta) {
        const QStringList parte = credenciales.mid(i, kCredencialesPorConsulta);
        QStringList marcas(parte.size(), QStringLiteral("?"));
        QVariantList valores;
        for (const QString& cr : parte) valores << cr;
        lecturas << db::Statement{
            QStringLiteral("SELECT %1 WHERE al.bdcred IN (%2)").arg(columnas, marcas.join(QStringLiteral(", "))),
            valores};
    }
    return lecturas;
}

// Reads column 0 of every result from index desde on, normalised as credencialDe does, so the
// membership checks match.
QSet<QString> credencialesHalladas(const QList<db::StatementResult>& r, qsizetype desde) {
    QSet<QString> alumnos;
    for (qsizetype i = desde; i < r.size(); ++i)
        for (int k = 0; k < r[i].rows.recordCount(); ++k)
            alumnos.insert(r[i].rows.value(k, 0).toString().trimmed().toUpper());
    return alumnos;
}

// Checks one row (grade, credential, what `delGrupo` asks of the student,
// exam class) and adds its statement.
void prepararFila(ImportacionPreparada& p, const TablaCalificaciones& tabla, const Estacion& op,
                  const QSet<QString>& alumnos, const FilaLibro& f, const QString& calificacion, const QString& clase,
                  const QString& sinClase, const std::function<void(const FilaLibro&)>& delGrupo = {}) {
    // Checks in a fixed order: empty, not a number, negative or off the scale, unknown credential,
    // the group check, missing class. The first failure throws and rejects the whole import.
    const QString texto = calificacion.trimmed();
    if (texto.isEmpty()) rechazarFila(f, QStringLiteral("falta la calificación."));
    // A negative number is a number too, below the scale.
    const bool negativa = texto.startsWith(QLatin1Char('-'));
    // The sign is removed before parsing, so "-3" parses and is then refused as out of range
    // rather than as not a number.
    const std::optional<Calificacion> cali = CalificacionDeTexto(negativa ? texto.mid(1) : texto);
    if (!cali) rechazarFila(f, QStringLiteral("la calificación \"%1\" no es un número.").arg(texto));
    if (negativa || !cali->enEscala())
        rechazarFila(f, QStringLiteral("la calificación %1 está fuera del rango de 0 a 10.").arg(texto));
    const QString cred = credencialDe(f);
    if (!alumnos.contains(cred)) rechazarFila(f, QStringLiteral("la credencial no es de ningún alumno registrado."));
    if (delGrupo) delGrupo(f);
    // A grade is told ordinary from extraordinary by its class: the store
    // records none without it.
    if (clase.trimmed().isEmpty()) rechazarFila(f, sinClase);

    // Each record takes the header's schedule, teacher, dates and module from p, and the class cut
    // to kLargoClase.
    RegistroCalificacion g;
    g.credencial = cred;
    g.horario = p.horario;
    g.profesor = p.profesor;
    g.inicio = p.inicio;
    g.fin = p.fin;
    g.calificacion = *cali;
    g.clase = clase.left(kLargoClase);
    g.modulo = p.modulo;
    g.estacion = op;
    // A refusal from SentenciaGrabarCalificacion becomes a rejection that names this row.
    try {
        p.sentencias << SentenciaGrabarCalificacion(tabla, g);
    } catch (const CalificacionRechazada& e) {
        rechazarFila(f, e.texto());
    }
}

// A header number of the beauty workbook: there, a whole number.
qint32 numeroCabecera(const QString& texto, const QString& falta, libro::Celda celda) {
    // Only whole, non-negative numbers pass: "12" gives 12, while "12.5" or "-1" is refused with
    // the cell address. An empty cell throws the caller's missing-key text.
    const QString t = sinBlancos(texto);
    if (t.isEmpty()) throw ImportacionRechazada(falta, kTituloError);
    bool ok = false;
    const qint32 n = t.toInt(&ok);
    if (!ok || n < 0)
        throw ImportacionRechazada(
            MensajeNoSeGrabaron(QStringLiteral("La clave \"%1\" de la celda %2 no es un número de catálogo.")
                                    .arg(t, workbook::cellAddress(celda.fila, celda.columna))),
            kTituloErrorGuardar);
    return n;
}

// A beauty student's campus and group as his record keeps them (none
// without a record or a value).
struct FichaBelleza {
    std::optional<qint32> plantel, horario, modulo, profesor;
};

// A null or invalid value gives no number, so a missing field is told apart from 0.
std::optional<qint32> enteroONulo(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toInt();
}

QString textoNumero(const std::optional<qint32>& n) { return n ? QString::number(*n) : QStringLiteral("ninguno"); }

// Throws when the existence query returned no row.
void faltaEnCatalogo(const db::Recordset& filas, const QString& que, qint32 numero, libro::Celda celda) {
    if (!filas.empty()) return;
    throw ImportacionRechazada(
        MensajeNoSeGrabaron(QStringLiteral("%1 %2 de la celda %3 no existe en el catálogo.")
                                .arg(que)
                                .arg(numero)
                                .arg(workbook::cellAddress(celda.fila, celda.columna))),
        kTituloErrorGuardar);
}

}  // namespace

// A user numbered below kPrimerUsuarioConMovimientos may import only as an administrator;
// coordinators, RP assistance and products staff may not import at all.
bool PuedeImportarCalificaciones(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        using namespace rol;
        if (o.usuario < kPrimerUsuarioConMovimientos && o.puesto != kAdministrador) return false;
        for (Rol sin : {kCoordinador, kAsistenciaRP, kProductos})
            if (o.puesto == sin) return false;
        return true;
    });
}

// Beauty imports are closed only to coordinators and RP assistance.
bool PuedeImportarCalificacionesBelleza(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        return o.puesto != rol::kCoordinador && o.puesto != rol::kAsistenciaRP;
    });
}

// The reason, a blank line, then kNoSeGrabaron.
QString MensajeNoSeGrabaron(const QString& motivo) { return motivo + QStringLiteral("\r\n\r\n") + kNoSeGrabaron; }

ImportacionPreparada PrepararImportacion(db::Connection& c, const HojaCalificaciones& h,
                                         const Estacion& op) {
    // The header texts are trimmed as the server trims them so that their lengths match the LENGTH
    // filters. Results 0 to 3 of the batch are the catalogue reads, and those from 4 on are the
    // credential reads.
    const QString modulo = sinBlancos(h.modulo);
    const QString horario = sinBlancos(h.horario);
    const QString profesor = sinBlancos(h.profesor);

    QList<db::Statement> lecturas{{kModulos, {int(modulo.size())}},
                                  {kNiveles, {int(modulo.size())}},
                                  {kHorarios, {int(horario.size())}},
                                  {kPersonal, {int(profesor.size())}}};
    lecturas << lecturasCredenciales(h.filas);
    const QList<db::StatementResult> r = c.batch(lecturas);

    ImportacionPreparada p;
    // A text found in both lists is taken as a computing module.
    if (const std::optional<qint32> m = buscar(r[0].rows, modulo)) {
        p.programa = Programa::Computacion;
        p.modulo = *m;
    } else if (const std::optional<qint32> n = buscar(r[1].rows, modulo)) {
        p.programa = Programa::Ingles;
        p.modulo = *n;
    } else {
        throw ImportacionRechazada(kModuloNoExiste, kTituloError);
    }
    const std::optional<qint32> hor = buscar(r[2].rows, horario);
    if (!hor) throw ImportacionRechazada(kHorarioNoCorrecto, kTituloError);
    p.horario = *hor;
    const std::optional<qint32> prof = buscarProfesor(r[3].rows, profesor, op.plantel);
    if (!prof) throw ImportacionRechazada(kProfesorNoExiste, kTituloError);
    p.profesor = *prof;

    const QSet<QString> alumnos = credencialesHalladas(r, 4);

    // The course's dates go into every row; a workbook without rows records
    // nothing and needs none.
    if (!h.filas.isEmpty()) {
        p.inicio = fechaCabecera(h.fechaInicio, QStringLiteral("inicio"), libro::kFechaInicio);
        p.fin = fechaCabecera(h.fechaFin, QStringLiteral("término"), libro::kFechaFin);
    }

    const TablaCalificaciones& tabla = TablaDe(p.programa);
    // Fewer read columns than libro::kColumnas means the class column was never read, and the
    // message says why.
    const QString sinClase = h.columnas < libro::kColumnas
                                 ? QStringLiteral("falta el tipo de examen: la celda A1 del libro está vacía, así que "
                                                  "la columna N no se leyó.")
                                 : QStringLiteral("falta el tipo de examen (columna N).");
    for (const FilaLibro& f : h.filas) prepararFila(p, tabla, op, alumnos, f, f.calificacion(), f.clase(), sinClase);
    return p;
}

ImportacionPreparada PrepararImportacionBelleza(db::Connection& c, const HojaCalificacionesBelleza& h,
                                                const Estacion& op) {
    namespace b = libro::belleza;
    ImportacionPreparada p;
    // The header numbers are parsed before any query, so a key that is not a number fails without
    // a round trip.
    p.modulo = numeroCabecera(h.modulo, kFaltaClaveModulo, b::kNumeroModulo);
    p.horario = numeroCabecera(h.horario, kFaltaClaveHorario, b::kNumeroHorario);
    p.profesor = numeroCabecera(h.profesor, kFaltaClaveProfesor, b::kNumeroProfesor);

    QList<db::Statement> lecturas{{QStringLiteral("SELECT bdNo FROM Modulos2 WHERE bdNo = ?"), {p.modulo}},
                                  {QStringLiteral("SELECT bdno FROM horarios WHERE bdno = ?"), {p.horario}},
                                  {QStringLiteral("SELECT bdno FROM personal WHERE bdno = ?"), {p.profesor}}};
    // With each student, his campus and beauty group as his record keeps them.
    lecturas << lecturasCredenciales(
        h.filas, QStringLiteral("al.bdcred, a.bdplan, a.bdHBeza, a.bdModBeza, a.bdProfBeza FROM alumnos al "
                                "LEFT JOIN academia a ON a.bdcred = al.bdcred"));
    const QList<db::StatementResult> r = c.batch(lecturas);
    // Results 0 to 2 are existence checks; results from 3 on are the students with their academia
    // fields.
    faltaEnCatalogo(r[0].rows, QStringLiteral("El módulo"), p.modulo, b::kNumeroModulo);
    faltaEnCatalogo(r[1].rows, QStringLiteral("El horario"), p.horario, b::kNumeroHorario);
    faltaEnCatalogo(r[2].rows, QStringLiteral("El profesor"), p.profesor, b::kNumeroProfesor);
    const QSet<QString> alumnos = credencialesHalladas(r, 3);
    QHash<QString, FichaBelleza> fichas;
    // Through the LEFT JOIN, a student without an academia row is stored with all four values
    // empty.
    for (qsizetype i = 3; i < r.size(); ++i)
        for (int k = 0; k < r[i].rows.recordCount(); ++k) {
            const db::Recordset& f = r[i].rows;
            fichas.insert(f.value(k, 0).toString().trimmed().toUpper(),
                          {enteroONulo(f.value(k, 1)), enteroONulo(f.value(k, 2)), enteroONulo(f.value(k, 3)),
                           enteroONulo(f.value(k, 4))});
        }
    // Only this campus's students of the workbook's group get its grades.
    const auto delGrupo = [&](const FilaLibro& f) {
        // prepararFila has already checked the credential, so it is in fichas. An empty campus (no
        // academia row) gets the "no record on this campus" message.
        const FichaBelleza a = fichas.value(credencialDe(f));
        if (a.plantel != op.plantel)
            rechazarFila(f, a.plantel ? QStringLiteral("el alumno es del plantel %1, no de este plantel (%2).")
                                            .arg(*a.plantel)
                                            .arg(op.plantel)
                                      : QStringLiteral("el alumno no tiene registro académico en este plantel (%1).")
                                            .arg(op.plantel));
        // All three must equal the header's numbers; an empty value in the record never matches.
        if (a.horario != p.horario || a.modulo != p.modulo || a.profesor != p.profesor)
            rechazarFila(f, QStringLiteral("el alumno no es del grupo del libro (horario %1, módulo %2, profesor %3 de "
                                           "las celdas S4, F4 y B4); en su registro tiene horario %4, módulo %5, "
                                           "profesor %6.")
                                .arg(p.horario)
                                .arg(p.modulo)
                                .arg(p.profesor)
                                .arg(textoNumero(a.horario), textoNumero(a.modulo), textoNumero(a.profesor)));
    };

    if (!h.filas.isEmpty()) {
        p.inicio = fechaCabecera(h.fechaInicio, QStringLiteral("inicio"), b::kFechaInicio);
        p.fin = fechaCabecera(h.fechaFin, QStringLiteral("término"), b::kFechaFin);
    }
    const QString sinClase = h.columnas < b::kColumnas
                                 ? QStringLiteral("falta el tipo de examen: la celda A1 del libro está vacía, así que "
                                                  "la columna S no se leyó.")
                                 : QStringLiteral("falta el tipo de examen (columna S).");
    for (const FilaLibro& f : h.filas)
        prepararFila(p, TablaCalificaciones::belleza(), op, alumnos, f, HojaCalificacionesBelleza::calificacion(f),
                     HojaCalificacionesBelleza::clase(f), sinClase, delGrupo);
    return p;
}

// Sets *nuevas to 0 first, so the caller sees 0 unless the write commits. With no statements it
// returns YaRegistradas without a transaction. All statements run in one batch inside the
// transaction; if their affected counts add up to zero it rolls back as already recorded. It
// commits and reports the count only after confirmar returns true.
Grabado GrabarImportacion(db::Connection& c, const ImportacionPreparada& p, const std::function<bool()>& confirmar,
                          int* nuevas) {
    if (nuevas) *nuevas = 0;
    if (p.sentencias.isEmpty()) return Grabado::YaRegistradas;
    db::Transaction tx(c);
    int escritas = 0;
    for (const db::StatementResult& r : c.batch(p.sentencias)) escritas += r.affected;
    if (escritas == 0) {
        tx.rollback();
        return Grabado::YaRegistradas;
    }
    if (!confirmar()) {
        tx.rollback();
        return Grabado::NoConfirmadas;
    }
    tx.commit();
    if (nuevas) *nuevas = escritas;
    return Grabado::Grabadas;
}

}  // namespace kelba::grades
