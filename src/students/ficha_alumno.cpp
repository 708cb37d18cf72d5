/*
 * Loads one student's full record and writes back the changes made in the record window. A load
 * builds one statement that joins the personal view with the enrolment and tax rows and resolves
 * every catalogue name, and `leerFicha` maps the single row into a `FichaAlumno`. An update runs
 * in a fixed order: `CambiosDeFicha` gives the editable values, `DefectoDatosAlumno` checks
 * lengths, and `SentenciaBusquedasCatalogo` with `kSqlBusquedas` turns the shown names back into
 * ids in one query. `IdsDeCatalogo` then rejects any name not found, `AlumnoDeCambios` and
 * `AcademiaDeCambios` build the rows, and `ActualizarAlumno` writes alumnos, academia and rfc
 * inside one transaction. The tax-data rules (RFC format, all four fields or none) are kept here
 * too.
 */
#include "students/ficha_alumno.h"

#include "cashier/efectivo.h"
#include "core/limites.h"
#include "session/general.h"
#include "session/roles.h"

#include <QRegularExpression>

namespace kelba::students {

namespace {

// Removes trailing whitespace only; leading blanks stay part of the name compared.
QString sinBlancosFinalesFicha(const QString& s) {
    static const QRegularExpression blancos(QStringLiteral("\\s+$"));
    return QString(s).remove(blancos);
}

// The form in which credentials are compared and stored: " ab12 " gives "AB12".
QString claveDe(const QString& credencial) { return credencial.trimmed().toUpper(); }

// ---------------------------------------------------------------- limits

// Longer than any catalogue name: a name is looked up, never written, so only
// a NUL is refused.
constexpr int kSinLargo = 1 << 20;

// ---------------------------------------------------------------- load

// One statement reads the personal row, the enrolment, the tax row and every
// catalogue name the window shows. Each name is the catalogue row of its id
// (the state of birth by its CURP code, the first by number when several
// share it); the beauty and fourth-programme ids read as 1 when empty.
QString sqlCarga(const QString& condicion) {
    // Both optional tables are LEFT JOINed, so a student with no enrolment or tax row still loads.
    // The `hayAcademia` and `hayRfc` columns tell `leerFicha` whether those columns mean anything.
    // The caller's condition is appended after the joins, so it must start with WHERE.
    return QStringLiteral(
               "SELECT d.bdcred, d.bdnomb, d.bdapat, d.bdamat, d.bdsexo, d.bdfnac, d.bdesta, d.bdcurp, d.bddomi, "
               "d.bdciudtxt, d.bdedo, d.bdcpos, d.bdtele, d.bdtelC, d.email, d.redsocial, d.bdtuto, d.bdestu, "
               "(SELECT e.bdesta FROM estados e WHERE e.bdcurp = d.bdesta ORDER BY e.bdno LIMIT 1) AS nomEstadoNac, "
               "(SELECT e.bdesta FROM estados e WHERE e.bdno = d.bdedo) AS nomEstadoDom, "
               "(SELECT s.bdestu FROM estudios s WHERE s.bdno = d.bdestu) AS nomEstudios, "
               "CASE WHEN a.bdcred IS NULL THEN 0 ELSE 1 END AS hayAcademia, "
               "a.bdplan, a.bdcarr, a.bdfalt, a.bdfins, a.bdcole, a.bdInscrip, a.bdRegistro, a.bdases, a.bdgere, "
               "a.coordinador, a.bdmodu, a.bdhcom, a.bdpcom, a.bdscom, a.bdnivi, a.bdhing, a.bdping, a.bdsing, "
               "COALESCE(a.bdModBeza, 1) AS modBeza, COALESCE(a.bdHBeza, 1) AS horBeza, "
               "COALESCE(a.bdProfBeza, 1) AS profBeza, COALESCE(a.bdStatBeza, 1) AS statBeza, "
               "COALESCE(a.bdModChef, 1) AS modChef, COALESCE(a.bdHChef, 1) AS horChef, "
               "COALESCE(a.bdProfChef, 1) AS profChef, COALESCE(a.bdStatChef, 1) AS statChef, "
               "(SELECT k.bdcarr FROM carreras k WHERE k.bdno = a.bdcarr) AS nomCarrera, "
               "(SELECT m.bdmodu FROM modulos m WHERE m.bdno = a.bdmodu) AS nomModCom, "
               "(SELECT h.bdhora FROM horarios h WHERE h.bdno = a.bdhcom) AS nomHorCom, "
               "(SELECT p.bdnomb FROM personal p WHERE p.bdno = a.bdpcom) AS nomProfCom, "
               "(SELECT t.bdstat FROM estatus t WHERE t.bdno = a.bdscom) AS nomStatCom, "
               "(SELECT n.bdnivi FROM niving n WHERE n.bdno = a.bdnivi) AS nomNivIng, "
               "(SELECT h.bdhora FROM horarios h WHERE h.bdno = a.bdhing) AS nomHorIng, "
               "(SELECT p.bdnomb FROM personal p WHERE p.bdno = a.bdping) AS nomProfIng, "
               "(SELECT t.bdstat FROM estatus t WHERE t.bdno = a.bdsing) AS nomStatIng, "
               "(SELECT m.bdModulo FROM Modulos2 m WHERE m.bdNo = COALESCE(a.bdModBeza, 1)) AS nomModBeza, "
               "(SELECT h.bdhora FROM horarios h WHERE h.bdno = COALESCE(a.bdHBeza, 1)) AS nomHorBeza, "
               "(SELECT p.bdnomb FROM personal p WHERE p.bdno = COALESCE(a.bdProfBeza, 1)) AS nomProfBeza, "
               "(SELECT t.bdstat FROM estatus t WHERE t.bdno = COALESCE(a.bdStatBeza, 1)) AS nomStatBeza, "
               "(SELECT m.bdmodu FROM modulos m WHERE m.bdno = COALESCE(a.bdModChef, 1)) AS nomModChef, "
               "(SELECT h.bdhora FROM horarios h WHERE h.bdno = COALESCE(a.bdHChef, 1)) AS nomHorChef, "
               "(SELECT p.bdnomb FROM personal p WHERE p.bdno = COALESCE(a.bdProfChef, 1)) AS nomProfChef, "
               "(SELECT t.bdstat FROM estatus t WHERE t.bdno = COALESCE(a.bdStatChef, 1)) AS nomStatChef, "
               "CASE WHEN r.bdcred IS NULL THEN 0 ELSE 1 END AS hayRfc, r.bdnomb AS rfcNombre, "
               "r.bddomi AS rfcDomicilio, r.bdciud AS rfcCiudad, r.bdrfc AS rfcRfc "
               "FROM V_DatosAlumno d LEFT JOIN academia a ON a.bdcred = d.bdcred "
               "LEFT JOIN rfc r ON r.bdcred = d.bdcred ")
        + condicion;
}

// Single placeholder, bound to the trimmed upper-case credential.
const QString kCondicionCredencial = QStringLiteral("WHERE d.bdcred = ?");
// With or without accents; of several, the one spelt as typed, then the latest.
QString condicionNombre(const db::Connection& c) {
    // The WHERE placeholders come first, then those of the ORDER BY, which is the order
    // `CargarAlumnoPorNombre` binds them in. LIMIT 1 keeps the record to one row.
    return QStringLiteral("WHERE ") + sqlMismosNombres(c, QStringLiteral("d.")) + QStringLiteral(" ORDER BY ") +
           sqlNombresExactosPrimero(QStringLiteral("d.")) + QStringLiteral(", d.bdcred DESC LIMIT 1");
}

// Reads one programme's four ids and its four catalogue names by the column names given. The
// caller must pass them in the same order as the SELECT aliases.
GrupoPrograma grupo(const db::Recordset& r, const char* mod, const char* hor, const char* prof, const char* stat,
                    const char* nMod, const char* nHor, const char* nProf, const char* nStat) {
    GrupoPrograma g;
    g.modulo = r.toInt(QLatin1String(mod));
    g.horario = r.toInt(QLatin1String(hor));
    g.profesor = r.toInt(QLatin1String(prof));
    g.estatus = r.toInt(QLatin1String(stat));
    g.textoModulo = r.text(QLatin1String(nMod));
    g.textoHorario = r.text(QLatin1String(nHor));
    g.textoProfesor = r.text(QLatin1String(nProf));
    g.textoEstatus = r.text(QLatin1String(nStat));
    return g;
}

std::optional<FichaAlumno> leerFicha(const db::Recordset& r) {
    // An empty result (no such credential or names) gives nullopt rather than an empty record.
    if (r.empty()) return std::nullopt;
    FichaAlumno f;
    const auto t = [&r](const char* col) { return r.text(QLatin1String(col)); };
    // Only the credential is trimmed; the other texts keep whatever padding the database returns.
    f.bdcred = t("bdcred").trimmed();
    f.bdnomb = t("bdnomb");
    f.bdapat = t("bdapat");
    f.bdamat = t("bdamat");
    f.bdsexo = t("bdsexo");
    f.bdfnac = r.date(QStringLiteral("bdfnac"));
    f.bdesta = t("bdesta");
    f.estadoNacimiento = t("nomEstadoNac");
    f.bdcurp = t("bdcurp");
    f.bddomi = t("bddomi");
    f.bdcpos = t("bdcpos");
    f.bdciudtxt = t("bdciudtxt");
    f.bdedo = r.toInt(QStringLiteral("bdedo"));
    f.estadoDomicilio = t("nomEstadoDom");
    f.bdtele = t("bdtele");
    f.bdtelC = t("bdtelC");
    f.email = t("email");
    f.redsocial = t("redsocial");
    f.bdtuto = t("bdtuto");
    f.bdestu = r.toInt(QStringLiteral("bdestu"));
    f.estudios = t("nomEstudios");

    f.tieneAcademia = r.toInt(QStringLiteral("hayAcademia")) == 1;
    // Without an enrolment row the academic fields keep their defaults, because the joined columns
    // are all NULL.
    if (f.tieneAcademia) {
        f.bdplan = static_cast<qint32>(r.toInt(QStringLiteral("bdplan")));
        f.bdcarr = r.toInt(QStringLiteral("bdcarr"));
        f.carrera = t("nomCarrera");
        f.bdfalt = r.date(QStringLiteral("bdfalt"));
        f.bdfins = r.date(QStringLiteral("bdfins"));
        f.bdcole = r.money(QStringLiteral("bdcole"));
        // Optional amounts stay unset when NULL, so an absent enrolment fee is not read as zero.
        if (!r.isNull(QStringLiteral("bdInscrip"))) f.bdInscrip = r.money(QStringLiteral("bdInscrip"));
        if (!r.isNull(QStringLiteral("bdRegistro")))
            f.bdRegistro = r.money(QStringLiteral("bdRegistro"));
        f.bdases = t("bdases");
        f.bdgere = t("bdgere");
        f.coordinador = t("coordinador");
        f.computacion = grupo(r, "bdmodu", "bdhcom", "bdpcom", "bdscom", "nomModCom", "nomHorCom", "nomProfCom",
                              "nomStatCom");
        f.ingles = grupo(r, "bdnivi", "bdhing", "bdping", "bdsing", "nomNivIng", "nomHorIng", "nomProfIng", "nomStatIng");
        f.belleza = grupo(r, "modBeza", "horBeza", "profBeza", "statBeza", "nomModBeza", "nomHorBeza", "nomProfBeza",
                          "nomStatBeza");
        f.cuarto = grupo(r, "modChef", "horChef", "profChef", "statChef", "nomModChef", "nomHorChef", "nomProfChef",
                         "nomStatChef");
    }
    // `rfc` stays unset when the student has no tax row.
    if (r.toInt(QStringLiteral("hayRfc")) == 1)
        f.rfc = DatosFiscales{t("rfcNombre"), t("rfcDomicilio"), t("rfcCiudad"), t("rfcRfc")};
    return f;
}

// ---------------------------------------------------------------- update

// The look-ups of the update in the record window's order, in one statement:
// each gives the id of the first catalogue row with the shown name, or Null.
// A name is found with or without accents; of rows alike but for them, the
// one spelt as shown comes first. The state of birth gives its CURP code (''
// when the row has none, so that a found row is never Null). The teachers are
// those of the campus with the programme's role, or placeholders of no
// teacher from any campus.
QString catalogoPorNombre(const char* valor, const char* tabla, const char* columna, const char* alias,
                  const QString& condicion = {}, const char* clave = "bdno") {
    // The condition is placed right before the name match, so a non-empty `condicion` must end
    // with "AND ". For example, `catalogoPorNombre("bdno", "estudios", "bdestu", "estudios")`
    // gives "(SELECT bdno FROM estudios WHERE <match on bdestu>) AS estudios".
    return QStringLiteral("(SELECT %1 FROM %2 WHERE %3%4) AS %5")
        .arg(QLatin1String(valor), QLatin1String(tabla), condicion,
             db::pickedByName(QLatin1String(columna), QLatin1String(clave)), QLatin1String(alias));
}

QString profesorPorNombre(const char* alias) {
    // Adds three placeholders before the name's own: campus, the programme's role and the
    // no-teacher role. `SentenciaBusquedasCatalogo` binds them in that order.
    return catalogoPorNombre("bdno", "personal", "bdnomb", alias, QStringLiteral("((bdplan = ? AND bdpues = ?) OR bdpues = ?) AND "));
}

// The six credential placeholders come first, then each look-up's parameters in this list's order.
// `SentenciaBusquedasCatalogo` must bind in exactly the same sequence, or names land in the wrong
// sub-select. The career name is bound twice, once for its id and once for its type.
const QString kSqlBusquedas =
    QStringLiteral("SELECT "
                   "(SELECT COUNT(*) FROM alumnos WHERE bdcred = ?) AS hayAlumno, "
                   "(SELECT COUNT(*) FROM academia WHERE bdcred = ?) AS hayAcademia, "
                   "(SELECT COUNT(*) FROM rfc WHERE bdcred = ?) AS hayRfc, "
                   "(SELECT bdnomb FROM alumnos WHERE bdcred = ?) AS bdnomb, "
                   "(SELECT bdapat FROM alumnos WHERE bdcred = ?) AS bdapat, "
                   "(SELECT bdamat FROM alumnos WHERE bdcred = ?) AS bdamat, ") +
    QStringList{catalogoPorNombre("COALESCE(bdcurp, '')", "estados", "bdesta", "estadoNac"),
                catalogoPorNombre("bdno", "estados", "bdesta", "estadoDom"),
                catalogoPorNombre("bdno", "estudios", "bdestu", "estudios"),
                catalogoPorNombre("bdno", "modulos", "bdmodu", "modCom"),
                catalogoPorNombre("bdno", "horarios", "bdhora", "horCom"),
                catalogoPorNombre("bdno", "carreras", "bdcarr", "carrera"),
                catalogoPorNombre("bdtipo", "carreras", "bdcarr", "tipoCarrera"),
                profesorPorNombre("profCom"),
                catalogoPorNombre("bdno", "niving", "bdnivi", "nivIng"),
                catalogoPorNombre("bdno", "horarios", "bdhora", "horIng"),
                profesorPorNombre("profIng"),
                catalogoPorNombre("bdNo", "Modulos2", "bdModulo", "modBeza", {}, "bdNo"),
                catalogoPorNombre("bdno", "horarios", "bdhora", "horBeza"),
                profesorPorNombre("profBeza"),
                catalogoPorNombre("bdno", "modulos", "bdmodu", "modChef"),
                catalogoPorNombre("bdno", "horarios", "bdhora", "horChef"),
                profesorPorNombre("profChef")}
        .join(QStringLiteral(", "));

// The credential is the first parameter in the insert but the last in the update.
const QString kSqlRfcInsertar =
    QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) VALUES (?, ?, ?, ?, ?)");
const QString kSqlRfcActualizar =
    QStringLiteral("UPDATE rfc SET bdnomb = ?, bddomi = ?, bdciud = ?, bdrfc = ? WHERE bdcred = ?");

// `texto` points into the `CambiosAlumno` given to `IdsDeCatalogo` and is read only while that
// call runs.
struct Busqueda {
    const char* columna;
    const char* que;         // the catalogue, for the message
    const QString* texto;
    bool unoSiFalta;         // the beauty look-ups fall back to 1
};

}  // namespace

DatosFiscales DatosFiscales::recortados() const {
    return {bdnomb.trimmed(), bddomi.trimmed(), bdciud.trimmed(), bdrfc.trimmed()};
}

// Counts the fields that are non-empty after trimming; each bool adds 0 or 1. A name and an RFC
// only give 2.
int DatosFiscales::llenos() const {
    const DatosFiscales r = recortados();
    return !r.bdnomb.isEmpty() + !r.bddomi.isEmpty() + !r.bdciud.isEmpty() + !r.bdrfc.isEmpty();
}

bool RfcCompleto(const QString& rfc) {
    // Three or four letters (Ñ and & allowed), six digits, then three letters or digits.
    static const QRegularExpression completo(QStringLiteral("^[A-ZÑ&]{3,4}[0-9]{6}[A-Z0-9]{3}$"));
    QString compacto;
    // Spaces and hyphens are removed and letters raised, so "abc-123456 xyz" becomes
    // "ABC123456XYZ" and matches.
    for (const QChar ch : rfc)
        if (!ch.isSpace() && ch != QLatin1Char('-')) compacto += ch.toUpper();
    return completo.match(compacto).hasMatch();
}

std::optional<QString> DefectoRfc(const DatosFiscales& f) {
    const QString rfc = f.bdrfc.trimmed();
    // An empty RFC is no defect; only a typed but malformed one is.
    if (rfc.isEmpty() || RfcCompleto(rfc)) return std::nullopt;
    return kRfcIncompleto.arg(rfc);
}

std::optional<QString> DefectoPrimerosDatosFiscales(const DatosFiscales& f) {
    // The RFC format is checked first. After that, one to three filled fields are refused, while
    // none or all four pass.
    if (auto defecto = DefectoRfc(f)) return defecto;
    const int n = f.llenos();
    if (n > 0 && n < 4) return kLlenaDatosFiscales;
    return std::nullopt;
}

std::optional<db::Statement> SentenciaInsertarRfc(const QString& credencial, const DatosFiscales& f) {
    // Writes nothing when all four fields are blank. Otherwise the trimmed values are inserted;
    // the all-or-nothing rule is checked by the caller beforehand.
    if (f.llenos() == 0) return std::nullopt;
    const DatosFiscales r = f.recortados();
    return db::Statement{kSqlRfcInsertar, {credencial, r.bdnomb, r.bddomi, r.bdciud, r.bdrfc}};
}

QString ErrorActualizacion::mensaje() const {
    return kErrorAlActualizar + QStringLiteral("\n\n") + texto() + QStringLiteral("\n\nNo se guardó ningún cambio.");
}

std::optional<FichaAlumno> CargarAlumnoPorCredencial(db::Connection& c, const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    // The credential is normalised by `claveDe` before binding, so " ab12" finds "AB12".
    return leerFicha(c.query(sqlCarga(kCondicionCredencial), {claveDe(credencial)}));
}

std::optional<FichaAlumno> CargarAlumnoPorNombre(db::Connection& c, const QString& nombre, const QString& paterno,
                                                  const QString& materno) {
    RevisarNombresTecleados(nombre, paterno, materno);
    // Only trailing blanks are dropped. The folded forms feed the accent-insensitive WHERE, and
    // the typed forms rank the exact spelling first.
    const QString n = sinBlancosFinalesFicha(nombre), p = sinBlancosFinalesFicha(paterno),
                  m = sinBlancosFinalesFicha(materno);
    // Kept prepared: the index's long text costs SQLite more to prepare than to run.
    return leerFicha(
        c.batch({{sqlCarga(condicionNombre(c)), NombresPlegados(n, p, m) + QVariantList{n, p, m}, true}}).value(0).rows);
}

bool EsAltaEscuela(const QString& asesor) {
    // Trimmed and case-blind: " escuela " counts.
    return asesor.trimmed().compare(QLatin1String("ESCUELA"), Qt::CaseInsensitive) == 0;
}

CambiosAlumno CambiosDeFicha(const FichaAlumno& f) {
    CambiosAlumno d;
    d.credencial = f.bdcred;
    d.nombre = f.bdnomb;
    d.paterno = f.bdapat;
    d.materno = f.bdamat;
    // Any sex value other than "M" or "H" leaves both options unset.
    d.mujer = f.bdsexo == QLatin1String("M");
    d.hombre = f.bdsexo == QLatin1String("H");
    d.fechaNacimiento = f.bdfnac;
    d.estadoNacimiento = f.estadoNacimiento;
    d.estadoDomicilio = f.estadoDomicilio;
    d.estudios = f.estudios;
    d.domicilio = f.bddomi;
    d.tutor = f.bdtuto;
    d.telefono = f.bdtele;
    d.celular = f.bdtelC;
    d.email = f.email;
    d.redsocial = f.redsocial;
    d.ciudad = f.bdciudtxt;
    d.curp = f.bdcurp;
    d.codigoPostal = f.bdcpos;
    d.carrera = f.carrera;
    d.moduloComputacion = f.computacion.textoModulo;
    d.horarioComputacion = f.computacion.textoHorario;
    d.profesorComputacion = f.computacion.textoProfesor;
    d.nivelIngles = f.ingles.textoModulo;
    d.horarioIngles = f.ingles.textoHorario;
    d.profesorIngles = f.ingles.textoProfesor;
    d.moduloBelleza = f.belleza.textoModulo;
    d.horarioBelleza = f.belleza.textoHorario;
    d.profesorBelleza = f.belleza.textoProfesor;
    d.moduloCuarto = f.cuarto.textoModulo;
    d.horarioCuarto = f.cuarto.textoHorario;
    d.profesorCuarto = f.cuarto.textoProfesor;
    d.colegiatura = f.bdcole.decimal();
    // A NULL enrolment fee becomes an empty text, which `ActualizarAlumno` treats as no fee to
    // write.
    d.inscripcion = f.bdInscrip ? f.bdInscrip->decimal() : QString();
    d.asesor = f.bdases;
    d.gerente = f.bdgere;
    d.coordinador = f.coordinador;
    // Without a tax row `rfc` keeps its default, all-empty value.
    if (f.rfc) d.rfc = *f.rfc;
    return d;
}

// Only the administrator; the supervisor may start at the names but cannot save them.
bool PuedeEditarNombres(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

IdsCatalogoAlumno IdsDeCatalogo(const db::Recordset& r, const CambiosAlumno& d) {
    const Busqueda busquedas[] = {
        {"estadoNac", "estados (estado de nacimiento)", &d.estadoNacimiento, false},
        {"estadoDom", "estados (estado del domicilio)", &d.estadoDomicilio, false},
        {"estudios", "estudios", &d.estudios, false},
        {"modCom", "módulos de Computación", &d.moduloComputacion, false},
        {"horCom", "horarios (Computación)", &d.horarioComputacion, false},
        {"carrera", "carreras", &d.carrera, false},
        {"profCom", "profesores de Computación del plantel", &d.profesorComputacion, false},
        {"nivIng", "niveles de Inglés", &d.nivelIngles, false},
        {"horIng", "horarios (Inglés)", &d.horarioIngles, false},
        {"profIng", "profesores de Inglés del plantel", &d.profesorIngles, false},
        {"modBeza", "módulos de Belleza", &d.moduloBelleza, true},
        {"horBeza", "horarios (Belleza)", &d.horarioBelleza, true},
        {"profBeza", "instructores de Belleza del plantel", &d.profesorBelleza, true},
        {"modChef", "módulos del cuarto programa", &d.moduloCuarto, false},
        {"horChef", "horarios (cuarto programa)", &d.horarioCuarto, false},
        {"profChef", "profesores del cuarto programa del plantel", &d.profesorCuarto, false},
    };
    IdsCatalogoAlumno ids;
    QHash<QString, QVariant>& id = ids.id;
    // The look-ups are checked in table order, so the first missing name is the one reported. Only
    // the three beauty entries replace a NULL id with 1 instead of failing.
    for (const Busqueda& b : busquedas) {
        const QString col = QLatin1String(b.columna);
        QVariant v = r.field(col);
        if (v.isNull()) {
            if (!b.unoSiFalta)
                throw ErrorActualizacion(QStringLiteral("No se encontró \"%1\" en el catálogo de %2.")
                                             .arg(*b.texto, QString::fromUtf8(b.que)));
            v = 1;
        }
        id.insert(col, v);
    }
    ids.carrera = id.value(QStringLiteral("carrera")).toLongLong();
    ids.tipoCarrera = r.toInt(QStringLiteral("tipoCarrera"));
    const qint64 tipo = ids.tipoCarrera;
    // Only types 0, 1 and 2 are accepted. A career of type 3 throws before anything is written,
    // since `AcademiaDeCambios` decides the beauty or fourth-programme career from this type.
    if (tipo < 0 || tipo > 2)
        throw ErrorActualizacion(QStringLiteral("La carrera \"%1\" tiene el tipo %2 en el catálogo de carreras; solo se "
                                                "conocen los tipos 0, 1 (Belleza) y 2 (%3).")
                                     .arg(d.carrera)
                                     .arg(tipo)
                                     .arg(QStringLiteral("cuarto programa")));

    return ids;
}

std::optional<qint64> IdsCatalogoAlumno::de(const char* clave) const {
    const QVariant v = id.value(QLatin1String(clave));
    // Nullopt both for a key never inserted and for a stored NULL.
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

Alumno AlumnoDeCambios(const CambiosAlumno& d, const IdsCatalogoAlumno& ids, const QString& cred) {
    Alumno a;
    a.credencial = cred;
    a.nombre = d.nombre.trimmed();
    a.paterno = d.paterno.trimmed();
    a.materno = d.materno.trimmed();
    a.sexo = d.mujer ? QStringLiteral("M") : d.hombre ? QStringLiteral("H") : QString();
    a.fechaNacimiento = d.fechaNacimiento;
    // The state of birth is stored as the CURP code the look-up returned, not as a row id.
    a.estadoNacimiento = ids.id.value(QStringLiteral("estadoNac")).toString().trimmed();
    a.domicilio = d.domicilio.trimmed();
    a.ciudadTexto = d.ciudad.trimmed();
    // The 0 fallback is not reached through `ActualizarAlumno`, because `IdsDeCatalogo` has
    // already thrown on a missing state or studies.
    a.estado = ids.de("estadoDom").value_or(0);
    a.codigoPostal = d.codigoPostal.trimmed();
    a.telefono = d.telefono.trimmed();
    a.celular = d.celular.trimmed();
    a.email = d.email.trimmed();
    a.redSocial = d.redsocial.trimmed();
    a.tutor = d.tutor.trimmed();
    a.estudios = ids.de("estudios").value_or(0);
    a.curp = d.curp.trimmed();
    return a;
}

FilaAcademia AcademiaDeCambios(const CambiosAlumno& d, const IdsCatalogoAlumno& ids, const QString& cred) {
    FilaAcademia f;
    f.credencial = cred;
    f.carrera = ids.carrera;
    // Type 1 also fills the beauty career and type 2 the fourth programme's; type 0 fills only
    // `carrera`.
    if (ids.tipoCarrera == 1) f.carreraBelleza = ids.carrera;
    if (ids.tipoCarrera == 2) f.carreraCuarto = ids.carrera;
    // The status of each programme is left unset here.
    f.computacion = {ids.de("modCom"), ids.de("horCom"), ids.de("profCom"), std::nullopt};
    f.ingles = {ids.de("nivIng"), ids.de("horIng"), ids.de("profIng"), std::nullopt};
    f.belleza = {ids.de("modBeza"), ids.de("horBeza"), ids.de("profBeza"), std::nullopt};
    f.cuarto = {ids.de("modChef"), ids.de("horChef"), ids.de("profChef"), std::nullopt};
    // Derived from the schedule names shown for computing and English, not from their ids.
    f.horarioVacaciones = CodigoHorarioVacaciones(d.horarioComputacion, d.horarioIngles);
    f.asesor = d.asesor.trimmed();
    f.gerente = d.gerente.trimmed();
    f.coordinador = d.coordinador.trimmed();
    return f;
}

db::Statement SentenciaBusquedasCatalogo(const CambiosAlumno& d, const QString& cred, int plantel) {
    const auto nombre = [](const QString& t) { return db::typedName(t); };
    const auto profesor = [&](Rol puesto, const QString& t) {
        // Campus and role values come before the name's parameters, matching the placeholder order
        // in `profesorPorNombre`.
        return QVariantList{plantel, rol::ValorColumna(puesto), rol::ValorColumna(rol::kSinProfesor)} + nombre(t);
    };
    // One credential for each of the six existence and name sub-selects at the head of
    // `kSqlBusquedas`.
    QVariantList v{cred, cred, cred, cred, cred, cred};
    v << nombre(d.estadoNacimiento) << nombre(d.estadoDomicilio) << nombre(d.estudios)
      << nombre(d.moduloComputacion) << nombre(d.horarioComputacion) << nombre(d.carrera) << nombre(d.carrera)
      << profesor(rol::kMaestroComputacion, d.profesorComputacion) << nombre(d.nivelIngles) << nombre(d.horarioIngles)
      << profesor(rol::kMaestroIngles, d.profesorIngles) << nombre(d.moduloBelleza) << nombre(d.horarioBelleza)
      << profesor(rol::kMaestroBelleza, d.profesorBelleza) << nombre(d.moduloCuarto) << nombre(d.horarioCuarto)
      << profesor(rol::kMaestroCarreraVar, d.profesorCuarto);
    return {kSqlBusquedas, v};
}

std::optional<QString> DefectoDatosAlumno(const CambiosAlumno& d, bool conNombres) {
    const struct {
        const char* campo;
        QString texto;
        int largo;
    } nombres[] = {
        {"Nombre", d.nombre.trimmed(), 60},
        {"Apellido paterno", d.paterno.trimmed(), 60},
        {"Apellido materno", d.materno.trimmed(), 60},
    };
    // The names are checked only when the caller may write them; a non-administrator's names are
    // compared against the stored ones instead.
    if (conNombres)
        for (const auto& t : nombres)
            if (auto defecto = DefectoTexto(QString::fromUtf8(t.campo), t.texto, t.largo)) return defecto;
    const struct {
        const char* campo;
        QString texto;
        int largo;
    } textos[] = {
        {"Domicilio", d.domicilio.trimmed(), 150},
        {"Tutor", d.tutor.trimmed(), 100},
        {"Teléfono", d.telefono.trimmed(), 30},
        {"Celular", d.celular.trimmed(), 30},
        {"Correo electrónico", d.email.trimmed(), 100},
        {"Red social", d.redsocial.trimmed(), 100},
        {"Ciudad", d.ciudad.trimmed(), 80},
        {"CURP", d.curp.trimmed(), 20},
        {"Código postal", d.codigoPostal.trimmed(), 10},
        {"Asesor", d.asesor.trimmed(), 100},
        {"Gerente", d.gerente.trimmed(), 100},
        {"Coordinador", d.coordinador.trimmed(), 100},
        {"Nombre fiscal", d.rfc.bdnomb.trimmed(), 150},
        {"Domicilio fiscal", d.rfc.bddomi.trimmed(), 150},
        {"Ciudad y estado fiscal", d.rfc.bdciud.trimmed(), 100},
        {"R. F. C.", d.rfc.bdrfc.trimmed(), 20},
        {"Colegiatura", d.colegiatura, kSinLargo},
        {"Inscripción", d.inscripcion, kSinLargo},
        {"Estado de nacimiento", d.estadoNacimiento, kSinLargo},
        {"Estado del domicilio", d.estadoDomicilio, kSinLargo},
        {"Estudios", d.estudios, kSinLargo},
        {"Carrera", d.carrera, kSinLargo},
        {"Módulo de computación", d.moduloComputacion, kSinLargo},
        {"Horario de computación", d.horarioComputacion, kSinLargo},
        {"Profesor de computación", d.profesorComputacion, kSinLargo},
        {"Nivel de inglés", d.nivelIngles, kSinLargo},
        {"Horario de inglés", d.horarioIngles, kSinLargo},
        {"Profesor de inglés", d.profesorIngles, kSinLargo},
        {"Módulo de belleza", d.moduloBelleza, kSinLargo},
        {"Horario de belleza", d.horarioBelleza, kSinLargo},
        {"Profesor de belleza", d.profesorBelleza, kSinLargo},
        {"Módulo", d.moduloCuarto, kSinLargo},
        {"Horario", d.horarioCuarto, kSinLargo},
        {"Profesor", d.profesorCuarto, kSinLargo},
    };
    // The first defect found is returned. Catalogue names and amounts use `kSinLargo` and are
    // checked untrimmed.
    for (const auto& t : textos)
        if (auto defecto = DefectoTexto(QString::fromUtf8(t.campo), t.texto, t.largo)) return defecto;
    return std::nullopt;
}

void ActualizarAlumno(db::Connection& c, const CambiosAlumno& d, const Estacion& estacion,
                      const std::function<void(const QString& tabla)>& trasEscribir) {
    const QString cred = claveDe(d.credencial);
    if (cred.isEmpty()) throw ErrorActualizacion(QStringLiteral("No hay un alumno cargado (falta la credencial)."));
    // A credential longer than nine characters is refused before any query.
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), cred, 9)) throw ErrorActualizacion(*defecto);
    // Another role's save writes no name: the names shown are not its to check.
    const bool administrador = PuedeEditarNombres(estacion);
    if (const auto defecto = DefectoDatosAlumno(d, administrador)) throw ErrorActualizacion(*defecto);

    // 1. Every look-up before anything is written.
    const db::Statement busquedas = SentenciaBusquedasCatalogo(d, cred, estacion.plantel);
    // Every look-up runs before anything is written, so an unknown name stops the update with the
    // tables untouched.
    const db::Recordset r = c.query(busquedas.sql, busquedas.params);
    // The student must have both a personal and an enrolment row; the update never creates either.
    if (r.toInt(QStringLiteral("hayAlumno")) == 0 || r.toInt(QStringLiteral("hayAcademia")) == 0)
        throw ErrorActualizacion(QStringLiteral("No existe el alumno con la credencial %1.").arg(cred));

    const IdsCatalogoAlumno ids = IdsDeCatalogo(r, d);

    std::optional<Money> colegiatura, inscripcion;
    // Only the administrator's update carries the amounts. The tuition must parse, while an empty
    // enrolment fee is left unset and is not rejected.
    if (administrador) {
        colegiatura = cashier::ImporteTecleado(d.colegiatura, cashier::Captura::Importe);
        if (!colegiatura)
            throw ErrorActualizacion(QStringLiteral("La colegiatura \"%1\" no es un importe.").arg(d.colegiatura));
        if (!d.inscripcion.trimmed().isEmpty()) {
            inscripcion = cashier::ImporteTecleado(d.inscripcion, cashier::Captura::Importe);
            if (!inscripcion)
                throw ErrorActualizacion(QStringLiteral("La inscripción \"%1\" no es un importe.").arg(d.inscripcion));
        }
    } else {
        // The names go only into the administrator's update: another role's
        // changed name would be dropped under the success message.
        const auto igual = [](const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); };
        // Compared trimmed against the row read by the look-up query, so padding alone is not a
        // change.
        if (!igual(d.nombre, r.text(QStringLiteral("bdnomb"))) || !igual(d.paterno, r.text(QStringLiteral("bdapat"))) ||
            !igual(d.materno, r.text(QStringLiteral("bdamat"))))
            throw ErrorActualizacion(QStringLiteral("Solo el administrador puede cambiar el nombre del alumno."));
    }

    const DatosFiscales fiscal = d.rfc.recortados();
    const bool hayRfc = r.toInt(QStringLiteral("hayRfc")) > 0;
    // An existing tax row only has its RFC format checked. A first tax row must also be filled in
    // all four fields or none.
    if (const auto defecto = hayRfc ? DefectoRfc(fiscal) : DefectoPrimerosDatosFiscales(fiscal))
        throw ErrorActualizacion(*defecto);

    const Alumno alumno = AlumnoDeCambios(d, ids, cred);
    FilaAcademia academia = AcademiaDeCambios(d, ids, cred);
    academia.colegiatura = colegiatura;
    academia.inscripcion = inscripcion;
    // The callback runs after each table's statement executes, before the commit, so it can fire
    // for alumnos even when a later statement fails.
    const auto aviso = [&trasEscribir](const QString& tabla) {
        if (trasEscribir) trasEscribir(tabla);
    };

    // 2. One transaction: an error leaves nothing written.
    try {
        db::Transaction tx(c);
        const db::Statement personales = SentenciaActualizarAlumno(alumno, administrador);
        c.exec(personales);
        aviso(QStringLiteral("alumnos"));

        const db::Statement academicos = SentenciaActualizarAcademiaDeFicha(academia, administrador);
        c.exec(academicos);
        aviso(QStringLiteral("academia"));

        if (hayRfc) {
            c.exec(kSqlRfcActualizar, {fiscal.bdnomb, fiscal.bddomi, fiscal.bdciud, fiscal.bdrfc, cred});
            aviso(QStringLiteral("rfc"));
        } else if (const std::optional<db::Statement> primeros = SentenciaInsertarRfc(cred, fiscal)) {
            c.exec(*primeros);
            aviso(QStringLiteral("rfc"));
        }
        tx.commit();
    } catch (const db::DbError& e) {
        // Database errors become `ErrorActualizacion`. Errors thrown before the transaction lie
        // outside this try and pass through unchanged.
        throw ErrorActualizacion(e.text());
    }
}

// Lists every statement text this file runs. The name condition is built from the connection, so
// the list depends on `c`.
QStringList SentenciasFichaAlumno(const db::Connection& c) {
    return {sqlCarga(kCondicionCredencial),
            sqlCarga(condicionNombre(c)),
            kSqlBusquedas,
            kSqlRfcInsertar,
            kSqlRfcActualizar};
}

}  // namespace kelba::students
