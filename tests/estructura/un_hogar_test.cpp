// The one-home rules of docs/ARCHITECTURE.md ("The one-home rules are
// tests"), read from the sources: a shared table is written only by its
// store (here for the statements no test runs; what runs is held to the
// stores by the record of writes, support/registro_escrituras.h), SQL
// dialect is asked for only in platform/db, a student's name is
// put together only in students/ (and server/nombre_alumno, the forms it
// gives), a printer's failure is caught only by the cashier kit's send helper,
// a status filter is built only by the home of the statuses (the code, and
// the queries of the report definitions of reportes/), a teacher's name is
// read by his column only through its home. Each rule is a
// function over a set of sources (path from src/, text), run on the tree and
// on planted texts, with its allow-list written here, a reason for each entry.
// A statement and a name are read as whole texts, as the code builds them
// (estructura/lector_cpp.h): literals side by side or joined over lines, what
// .arg() and join put together, the constants they name. A backend check
// and a printer catch are code, read line by line.
#include "estructura/lector_cpp.h"
#include "server/estatus_alumno.h"
#include "support/registro_escrituras.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

using estructura::Fuente;
using estructura::Huecos;
namespace server = kelba::server;

// One line that breaks a rule.
struct Falta {
    QString ruta;
    int linea = 0;
    QString texto;
};

std::string faltas(const QList<Falta>& f) {
    std::string out;
    for (const Falta& x : f)
        out += "\n  " + x.ruta.toStdString() + ":" + std::to_string(x.linea) + ": " + x.texto.trimmed().toStdString();
    return out;
}

// A file a rule lets hold what it looks for, and why.
struct Permiso {
    QString ruta;
    const char* porque;
    int veces = 0;  // how many lines it may hold; 0 for any number
};

QString carpetaSrc() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/src/"); }

// The report definitions (reportes/, subfolders too), by their path from the
// tree's root: "reportes/asist_c.json".
const QList<Fuente>& definicionesDeReportes() {
    static const QList<Fuente> todas = [] {
        QList<Fuente> out;
        const QString raiz = qEnvironmentVariable("KELBA_SOURCE_DIR") + QLatin1Char('/');
        QDirIterator it(raiz + QStringLiteral("reportes"), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            out.push_back({QDir(raiz).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
        }
        return out;
    }();
    return todas;
}

// Every .h and .cpp under src/.
const QList<Fuente>& fuentesDelArbol() {
    static const QList<Fuente> todas = [] {
        QList<Fuente> out;
        QDirIterator it(carpetaSrc(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            out.push_back({QDir(carpetaSrc()).relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
        }
        return out;
    }();
    return todas;
}

// A file's faults, unless `permisos` allows it that many.
QList<Falta> fueraDePermiso(const QString& ruta, const QList<Falta>& propias, const QList<Permiso>& permisos) {
    const auto permiso = std::find_if(permisos.cbegin(), permisos.cend(), [&](const Permiso& p) { return p.ruta == ruta; });
    if (permiso != permisos.cend() && (permiso->veces == 0 || propias.size() <= permiso->veces)) return {};
    return propias;
}

// The lines of `fuentes` that `patron` finds, but in the files `enSuCasa`
// tells apart (the rule's home) and those of `permisos` (up to their count).
QList<Falta> lineasFuera(const QList<Fuente>& fuentes, const QRegularExpression& patron,
                         const std::function<bool(const QString& ruta, const QRegularExpressionMatch& m)>& enSuCasa,
                         const QList<Permiso>& permisos) {
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        QList<Falta> propias;
        const QStringList lineas = f.texto.split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lineas.size(); ++n) {
            const QRegularExpressionMatch m = patron.match(lineas[n]);
            if (m.hasMatch() && !enSuCasa(f.ruta, m)) propias.push_back({f.ruta, int(n + 1), lineas[n]});
        }
        out += fueraDePermiso(f.ruta, propias, permisos);
    }
    return out;
}

// Where a rule finds a fault in a text written out, and what it shows of it.
struct Hallazgo {
    qsizetype en = 0;
    QString texto;
};

// Each place `patron` finds in `texto` that `cuenta` counts, with the text from there.
QList<Hallazgo> hallazgos(const QRegularExpression& patron, const QString& texto,
                          const std::function<bool(const QRegularExpressionMatch&)>& cuenta) {
    QList<Hallazgo> out;
    auto it = patron.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        if (cuenta(m)) out.push_back({m.capturedStart(), texto.mid(m.capturedStart(), 100).simplified()});
    }
    return out;
}

// The texts each file builds; the tree's read once.
QHash<QString, QList<estructura::Texto>> textosDe(const QList<Fuente>& fuentes) {
    if (&fuentes == &fuentesDelArbol()) {
        static const QHash<QString, QList<estructura::Texto>> arbol = estructura::sentenciasDe(fuentes);
        return arbol;
    }
    return estructura::sentenciasDe(fuentes);
}

// The faults `buscar` finds in the texts each file of `fuentes` builds (its
// holes written as `huecos` says), one a line, but those of `permisos` (up to
// their count).
QList<Falta> textosFuera(const QList<Fuente>& fuentes, Huecos huecos,
                         const std::function<QList<Hallazgo>(const QString& ruta, const QString& texto)>& buscar,
                         const QList<Permiso>& permisos) {
    const QHash<QString, QList<estructura::Texto>> textos = textosDe(fuentes);
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        QMap<int, Falta> propias;
        for (const estructura::Texto& t : textos.value(f.ruta)) {
            QVector<int> lineas;
            const QString texto = estructura::plano(t, huecos, &lineas);
            for (const Hallazgo& h : buscar(f.ruta, texto)) {
                const int linea = lineas.value(h.en);
                if (!propias.contains(linea)) propias.insert(linea, {f.ruta, linea, h.texto});
            }
        }
        out += fueraDePermiso(f.ruta, propias.values(), permisos);
    }
    return out;
}

// ---- (a) a shared table is written only by its store ----------------------

// What runs is held to the stores by the record of writes that every test
// process checks (support/registro_escrituras.h, shown in estructura/escrituras_test.cpp),
// whatever form builds the statement. Here, for a statement no test runs,
// the statements as the sources write them, with their tables' names.

// The stores of the shared tables, and the other files that may write one:
// the record's homes, from src/.
struct Escritor {
    QString tabla;
    Permiso archivo;
};
const QList<Escritor>& escritoresPermitidos() {
    static const QList<Escritor> l = [] {
        QList<Escritor> out;
        for (const kelba::test::CasaDeTabla& c : kelba::test::casasDeTablas())
            out << Escritor{c.tabla, {c.archivo.mid(QLatin1String("src/").size()), c.porque}};
        return out;
    }();
    return l;
}

// The words that write rows (SQLite's INSERT OR REPLACE and REPLACE INTO,
// PostgreSQL's ONLY) before the table's name.
const QString& escribeEn() {
    static const QString p = QStringLiteral(
        R"re(\b(?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM|TRUNCATE(?:\s+TABLE)?)\s+(?:ONLY\s+)?)re");
    return p;
}

QList<Falta> EscriturasFueraDeSuAlmacen(const QList<Fuente>& fuentes, const QList<Escritor>& permitidos) {
    // The table quoted or named with its schema.
    static const QRegularExpression escritura(
        escribeEn() + QStringLiteral(R"re((?:[`"[]?\w+[`"\]]?\s*\.\s*)?[`"[]?(cobros|OtrosIngresos|sep|alumnos|academia)\b)re"),
        QRegularExpression::CaseInsensitiveOption);
    return textosFuera(
        fuentes, Huecos::Opacos,
        [&](const QString& ruta, const QString& texto) {
            return hallazgos(escritura, texto, [&](const QRegularExpressionMatch& m) {
                return std::none_of(permitidos.cbegin(), permitidos.cend(), [&](const Escritor& e) {
                    return e.archivo.ruta == ruta && e.tabla.compare(m.captured(1), Qt::CaseInsensitive) == 0;
                });
            });
        },
        {});
}

// ---- (b) the backend is told apart only in platform/db ------------------------

const QList<Permiso>& comprobacionesDeMotorPermitidas() {
    static const QList<Permiso> l{
        {QStringLiteral("consoles/frmprincipal.cpp"),
         "the kind of the workstation's link (a local file, or a server's host), not a difference of SQL"},
        {QStringLiteral("session/dataaccess.cpp"),
         "whether two links name the same server, and the scratch database, which is a SQLite file by design"},
        {QStringLiteral("tools/admin_main.cpp"), "the admin tool makes the folder of a new SQLite file"},
        {QStringLiteral("platform/report/report.cpp"),
         "a selection formula is checked in one fixed dialect before any connection is open"},
        {QStringLiteral("platform/report/formula.cpp"),
         "a literal of a formula is read in one fixed dialect; the formula's SQL asks platform/db"},
    };
    return l;
}

QList<Falta> ComprobacionesDeMotorFueraDeDb(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    static const QRegularExpression comprobacion(
        QStringLiteral(R"(\bisPg\s*\(|\bBackend::(?:PostgreSQL|SQLite)\b|\bbackend\s*(?:\(\s*\))?\s*[!=]=)"));
    return lineasFuera(
        fuentes, comprobacion,
        [](const QString& ruta, const QRegularExpressionMatch&) { return ruta.startsWith(QLatin1String("platform/db/")); },
        permitidos);
}

// ---- (c) a student's name is put together only in students/ ------------------

// Shipped schema steps are never edited: the views' first forms keep the
// name they were created with, and a later step of each part recreates
// them with the one name expression.
const QList<Permiso>& nombresPermitidos() {
    static const QList<Permiso> l{
        {QStringLiteral("server/schema_lifecycle.cpp"), "v_alumno as step 2 made it; step 7 recreates it", 1},
        {QStringLiteral("server/schema_groups.cpp"), "v_rptgpoInicios_xls_opc2 as step 2 made it; step 3 recreates it", 1},
        {QStringLiteral("server/schema_debtors.cpp"), "vBalanceGeneralVacaciones as step 2 made it; step 3 recreates it", 1},
        {QStringLiteral("server/schema_cuts.cpp"), "the two income views as step 1 made them; step 4 recreates them", 2},
    };
    return l;
}

// The expressions of a text written out: cut at its commas and at the SQL
// words that end one (SELECT, FROM, AS ...), outside brackets, holes and
// quoted SQL texts.
QList<QPair<qsizetype, qsizetype>> expresiones(const QString& t) {
    static const QSet<QString> cortan{
        QStringLiteral("SELECT"), QStringLiteral("FROM"),  QStringLiteral("WHERE"),  QStringLiteral("JOIN"),
        QStringLiteral("ON"),     QStringLiteral("AND"),   QStringLiteral("OR"),     QStringLiteral("AS"),
        QStringLiteral("GROUP"),  QStringLiteral("ORDER"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("SET"),    QStringLiteral("VALUES"), QStringLiteral("WHEN"),  QStringLiteral("THEN"),
        QStringLiteral("ELSE"),   QStringLiteral("END")};
    QList<QPair<qsizetype, qsizetype>> out;
    int nivel = 0;
    bool comillas = false;
    qsizetype desde = 0;
    const auto cortar = [&](qsizetype hasta, qsizetype siguiente) {
        if (hasta > desde) out.push_back({desde, hasta - desde});
        desde = siguiente;
    };
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QChar c = t.at(k);
        if (c == QLatin1Char('\'') && nivel == 0) comillas = !comillas;
        if (comillas) continue;
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QChar(0x27E8)) ++nivel;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QChar(0x27E9)) nivel = qMax(0, nivel - 1);
        else if (nivel == 0 && c == QLatin1Char(',')) cortar(k, k + 1);
        else if (nivel == 0 && c.isLetter() && (k == 0 || !(t.at(k - 1).isLetterOrNumber() || t.at(k - 1) == QLatin1Char('_')))) {
            qsizetype fin = k;
            while (fin < t.size() && (t.at(fin).isLetterOrNumber() || t.at(fin) == QLatin1Char('_'))) ++fin;
            if (cortan.contains(t.mid(k, fin - k).toUpper())) cortar(k, fin);
            k = fin - 1;
        }
    }
    cortar(t.size(), t.size());
    return out;
}

QList<Falta> NombresFueraDeStudents(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    // A surname (the column, or a variable of it) in an expression that joins
    // texts with a blank: SQL's || beside a text, COALESCE, TRIM, a column or
    // a hole, SQL's CONCAT, or two holes with blanks between them (C++'s +,
    // a .arg() of "%1 %2", a list's join(' ')).
    static const QRegularExpression apellido(QStringLiteral(R"(\b(?:bdapat|bdamat)\b|paterno|materno)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression union_(
        QStringLiteral(R"re(\|\|\s*(?:'|COALESCE\b|TRIM\b|NULLIF\b|\w+\.bd|⟨)|(?:'|⟩)\s*\|\||\bCONCAT(?:_WS)?\s*\(|⟩[ \t]+⟨)re"),
        QRegularExpression::CaseInsensitiveOption);
    return textosFuera(
        fuentes, Huecos::ConFuente,
        [](const QString& ruta, const QString& texto) {
            QList<Hallazgo> out;
            // The forms live below the views that use them; students gives them.
            if (ruta.startsWith(QLatin1String("students/")) || ruta.startsWith(QLatin1String("server/nombre_alumno.")))
                return out;
            for (const auto& [desde, largo] : expresiones(texto)) {
                const QString e = texto.mid(desde, largo);
                if (!apellido.match(e).hasMatch() || !union_.match(e).hasMatch()) continue;
                qsizetype blancos = 0;
                while (blancos < e.size() && e.at(blancos).isSpace()) ++blancos;
                out.push_back({desde + blancos, e.simplified().left(120)});
            }
            return out;
        },
        permitidos);
}

// ---- (d) a printer's failure is caught only by the send helper ---------------

const QList<Permiso>& capturasDeImpresoraPermitidas() {
    static const QList<Permiso> l{
        {QStringLiteral("cashier/envio.cpp"), "the send helper: the one message and the offer to send again"},
        {QStringLiteral("platform/report/form2.cpp"), "the report viewer's print button, below the cashier kit"},
        {QStringLiteral("grades/frmimpcali.cpp"), "the report cards word the printer's message themselves"},
        {QStringLiteral("grades/frmimpboletas.cpp"), "the report cards word the printer's message themselves"},
        {QStringLiteral("cardex/frmconscalif.cpp"), "the cardex words the printer's message itself"},
        {QStringLiteral("sep/frmCobrosSEP.cpp"), "the SEP history reprint words the printer's message itself"},
        {QStringLiteral("receipts/frmFacturaRecibos.cpp"),
         "the invoice's mark commits only once the invoice printed: its failure records nothing"},
    };
    return l;
}

QList<Falta> CapturasDeImpresoraFueraDelEnvio(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    static const QRegularExpression captura(
        QStringLiteral(R"(\bcatch\s*\(\s*const\s+(?:print::)?PrinterNotReady\b|dynamic_cast\s*<\s*const\s+(?:print::)?PrinterNotReady\b)"));
    return lineasFuera(fuentes, captura, [](const QString&, const QRegularExpressionMatch&) { return false; }, permitidos);
}

// ---- (e) a status filter is built only by the home of the statuses ----------

// Shipped schema steps are never edited: the views' first forms keep the
// status filter they were created with, and a later step of each part makes
// them again with the builder.
const QList<Permiso>& filtrosDeEstatusPermitidos() {
    static const QList<Permiso> l{
        {QStringLiteral("server/schema_consoles.cpp"), "V_LOADHMP as steps 1 and 2 made it; step 3 makes it again", 2},
        {QStringLiteral("server/schema_debtors.cpp"),
         "vBalanceGeneralVacacionesAcademia as step 2 made it; step 4 makes it again", 1},
    };
    return l;
}

// The text without its comments (and character literals, so that '"' opens
// no text), and with `sinTextos` without the contents of its string literals
// too (raw strings over several lines included), each blanked in place: the
// text keeps its length and its line breaks.
QString sinComentarios(const QString& t, bool sinTextos = false) {
    enum Clase : char { Codigo, Texto, Otro };
    const qsizetype n = t.size();
    const QChar* d = t.constData();
    std::vector<char> clase(size_t(n), Codigo);
    const auto marcar = [&](qsizetype desde, qsizetype hasta, Clase c) {
        for (qsizetype k = std::max<qsizetype>(desde, 0); k < std::min(hasta, n); ++k) clase[size_t(k)] = c;
    };
    const auto es = [&](qsizetype k, char c) { return k >= 0 && k < n && d[k] == QLatin1Char(c); };
    const auto letra = [&](qsizetype k) { return k >= 0 && k < n && (d[k].isLetterOrNumber() || d[k] == QLatin1Char('_')); };
    // Where a literal or a comment that starts at `i` ends, `j` on its last character.
    const auto hasta = [&](qsizetype i, char cierre) {
        qsizetype j = i + 1;
        for (; j < n && d[j] != QLatin1Char(cierre) && d[j] != QLatin1Char('\n'); ++j)
            if (d[j] == QLatin1Char('\\')) ++j;
        return std::min(j, n);
    };
    for (qsizetype i = 0; i < n;) {
        if (es(i, '/') && es(i + 1, '/')) {
            qsizetype j = t.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            marcar(i, j, Otro);
            i = j;
        } else if (es(i, '/') && es(i + 1, '*')) {
            qsizetype j = t.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            marcar(i, j, Otro);
            i = j;
        } else if (es(i, 'R') && es(i + 1, '"') &&
                   (!letra(i - 1) || ((es(i - 1, 'u') || es(i - 1, 'U') || es(i - 1, 'L')) && !letra(i - 2)) ||
                    (es(i - 2, 'u') && es(i - 1, '8') && !letra(i - 3)))) {
            // R"delim( ... )delim"
            const qsizetype abre = t.indexOf(QLatin1Char('('), i + 2);
            if (abre < 0) break;
            const QString cierre = QLatin1Char(')') + t.mid(i + 2, abre - i - 2) + QLatin1Char('"');
            qsizetype j = t.indexOf(cierre, abre);
            if (j < 0) j = n;
            marcar(abre + 1, j, Texto);
            i = j + cierre.size();
        } else if (es(i, '"')) {
            const qsizetype j = hasta(i, '"');
            marcar(i + 1, j, Texto);
            i = j + 1;
        } else if (es(i, '\'') && !(i > 0 && d[i - 1].isDigit())) {  // a character, not 1'000
            const qsizetype j = hasta(i, '\'');
            marcar(i, j + 1, Otro);
            i = j + 1;
        } else {
            ++i;
        }
    }
    QString out = t;
    for (qsizetype k = 0; k < n; ++k)
        if ((clase[size_t(k)] == Otro || (sinTextos && clase[size_t(k)] == Texto)) && d[k] != QLatin1Char('\n'))
            out[k] = QLatin1Char(' ');
    return out;
}

// What the rule reads as a status column: a programme's column by its name,
// or a hole whose source names a status (a column handed through .arg(): a
// field `estado`, the home's columnaEstatus()), a Null's default around it.
const QString& columnaDeEstatus() {
    static const QString c = QStringLiteral(
        R"re((?:\b(?:bdscom|bdsing|bdStatBeza|bdStatChef)\b|⟨[^⟩]*(?:estado|estatus|status)[^⟩]*⟩)(?:\s*,\s*-?\d+\s*\))?)re");
    return c;
}

// A status filter in a statement's whole text (what the code builds, a report
// definition's query): the column compared with a code (either side, a list
// of them, a range) or looked at code by code in a CASE; or the catalogue's
// name column compared with a text. A 0 is no code of the catalogue (a
// field's "none yet").
QList<Hallazgo> filtrosEnTexto(const QString& texto) {
    static const QList<QRegularExpression> patrones = [] {
        const QString col = columnaDeEstatus();
        const QString codigo = QStringLiteral(R"(-?(?!0\b)\d)");
        const auto r = [](const QString& p) { return QRegularExpression(p, QRegularExpression::CaseInsensitiveOption); };
        return QList<QRegularExpression>{
            r(col + QStringLiteral(R"re(["')}\]]*\s*(?:==|!=|<>|<=|>=|=|<|>|\bNOT\s+IN\b|\bIN\b|\bBETWEEN\b)\s*\(?\s*)re") + codigo),
            r(QStringLiteral(R"re((?<![\w.])-?(?!0\b)\d+\s*(?:==|!=|<>|=)\s*\(?\s*(?:\w+\.)?)re") + col),
            r(QStringLiteral(R"re(\bCASE\s+(?:COALESCE\s*\(\s*)?(?:\w+\.)?)re") + col + QStringLiteral(R"re(\s+WHEN\s+)re") + codigo),
            r(QStringLiteral(R"re(\bbdstat\b["')}\]]*\s*(?:==|!=|<>|=|\bNOT\s+IN\b|\bIN\b|\bLIKE\b)\s*\(?\s*')re")),
        };
    }();
    QList<Hallazgo> out;
    for (const QRegularExpression& p : patrones)
        out += hallazgos(p, texto, [](const QRegularExpressionMatch&) { return true; });
    return out;
}

// A status compared in C++, read in `t` (the text without its comments, its
// literals kept so that a column read by its name counts) or in `codigo` (its
// literals blanked too, where their commas and parentheses are SQL's): a
// status column, read or held,
// compared with a code either way round, or handed beside a code to a helper
// (estatus(a.bdscom, 4)); a code made from a number (DeCatalogo(4), a cast);
// a switch on a status with numbered cases; and a set of codes written as
// numbers, inline or held in a constant of the file, in the same statement as
// a status column. Each finding is the position of what it found.
QList<qsizetype> filtrosEnCodigo(const QString& t, const QString& codigo) {
    const QString col = QStringLiteral(R"re(\b(?:bdscom|bdsing|bdStatBeza|bdStatChef)\b)re");
    const QString leida = col + QStringLiteral(R"re((?:\s*(?:\.|->)\s*\w+\s*\(\s*\))*["')}\]]*)re");
    const QString numero = QStringLiteral(R"(-?(?!0\b)\d+)");
    // Read where the column may be named in a literal (a row's field by its name).
    static const QRegularExpression comparada(leida + QStringLiteral(R"(\s*(?:==|!=|<=|>=|<(?!<)|>(?!>))\s*\(?\s*)") + numero);
    // Read in the code alone: a literal's commas and parentheses are SQL's.
    static const QList<QRegularExpression> enCodigo{
        QRegularExpression(QStringLiteral(R"((?<![\w.])-?(?!0\b)\d+\s*(?:==|!=|<=|>=|<|>)\s*(?:\w+(?:\(\))?(?:\.|->))*)") + col),
        QRegularExpression(leida + QStringLiteral(R"(\s*,\s*)") + numero + QStringLiteral(R"(\s*[,)])")),
        QRegularExpression(QStringLiteral(R"([(,]\s*)") + numero + QStringLiteral(R"(\s*,\s*(?:\w+(?:\(\))?(?:\.|->))*)") + col),
        QRegularExpression(QStringLiteral(R"(\bDeCatalogo\s*\(\s*-?\d|\bstatic_cast\s*<\s*(?:[\w:]*::)?Codigo\s*>\s*\(\s*-?\d)")),
    };
    QList<qsizetype> out;
    for (auto it = comparada.globalMatch(t); it.hasNext();) out << it.next().capturedStart();
    for (const QRegularExpression& p : enCodigo)
        for (auto it = p.globalMatch(codigo); it.hasNext();) out << it.next().capturedStart();
    // switch (a.bdscom) { case 4: ... }
    static const QRegularExpression cambia(QStringLiteral(R"(\bswitch\s*\(([^{};]*)\)\s*\{)"));
    static const QRegularExpression esEstatus(col);
    static const QRegularExpression caso(QStringLiteral(R"(\bcase\s+-?\d+\s*:)"));
    for (auto it = cambia.globalMatch(codigo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!esEstatus.match(m.captured(1)).hasMatch()) continue;
        qsizetype fin = m.capturedEnd();
        for (int nivel = 1; fin < codigo.size() && nivel > 0; ++fin) {
            if (codigo[fin] == QLatin1Char('{')) ++nivel;
            if (codigo[fin] == QLatin1Char('}')) --nivel;
        }
        for (auto c = caso.globalMatch(codigo.left(fin), m.capturedEnd()); c.hasNext();) out << c.next().capturedStart();
    }
    // Sets of codes written as numbers: {3, 4, 7}, and the file's names for them.
    static const QRegularExpression lista(QStringLiteral(R"(\{\s*-?\d+(?:\s*,\s*-?\d+)+\s*\})"));
    static const QRegularExpression nombrada(
        QStringLiteral(R"((\w+)\s*(?:\[\s*\d*\s*\])?\s*=?\s*\{\s*-?\d+(?:\s*,\s*-?\d+)+\s*\}\s*;)"));
    QStringList nombres;
    for (auto it = nombrada.globalMatch(t); it.hasNext();) nombres << QRegularExpression::escape(it.next().captured(1));
    const QRegularExpression usaConjunto(
        nombres.isEmpty() ? lista.pattern()
                          : lista.pattern() + QStringLiteral(R"(|\b(?:)") + nombres.join(QLatin1Char('|')) + QStringLiteral(R"()\b)"));
    qsizetype desde = 0;
    while (desde < t.size()) {
        qsizetype fin = t.indexOf(QLatin1Char(';'), desde);
        if (fin < 0) fin = t.size();
        const QString sentencia = t.mid(desde, fin - desde);
        const QRegularExpressionMatch e = esEstatus.match(sentencia);
        // The set's own definition names no status; a statement that holds both does.
        if (e.hasMatch() && !nombrada.match(sentencia + QLatin1Char(';')).hasMatch() && usaConjunto.match(sentencia).hasMatch())
            out << desde + e.capturedStart();
        desde = fin + 1;
    }
    return out;
}

// The queries of a report definition (its own and its subreports'), each
// decoded from its JSON text, with where it starts in the file.
QList<QPair<qsizetype, QString>> consultasDeReporte(const QString& json) {
    static const QRegularExpression fuente(QStringLiteral(R"re("source"\s*:\s*"((?:[^"\\]|\\.)*)")re"));
    QList<QPair<qsizetype, QString>> out;
    for (auto it = fuente.globalMatch(json); it.hasNext();) {
        const auto m = it.next();
        QString sql;
        const QString crudo = m.captured(1);
        for (qsizetype k = 0; k < crudo.size(); ++k) {
            if (crudo[k] == QLatin1Char('\\') && k + 1 < crudo.size()) {
                const QChar e = crudo[++k];
                sql += e == QLatin1Char('n') ? QLatin1Char('\n') : e == QLatin1Char('t') ? QLatin1Char('\t') : e;
            } else {
                sql += crudo[k];
            }
        }
        out << qMakePair(m.capturedStart(1), sql);
    }
    return out;
}

// The faults `buscar` finds in the queries of the report definition `f`, one
// a line, but those of `permisos` (up to their count).
QList<Falta> consultasFuera(const Fuente& f, const std::function<QList<Hallazgo>(const QString& sql)>& buscar,
                            const QList<Permiso>& permisos) {
    QMap<int, Falta> propias;
    for (const auto& [en, sql] : consultasDeReporte(f.texto))
        for (const Hallazgo& h : buscar(sql)) {
            const int linea = int(f.texto.left(en).count(QLatin1Char('\n'))) + 1;
            if (!propias.contains(linea)) propias.insert(linea, {f.ruta, linea, h.texto});
        }
    return fueraDePermiso(f.ruta, propias.values(), permisos);
}

// The status filters of the sources (code and the statements it builds, read
// whole) and of the report definitions (reportes/*.json: their queries name a
// set of the home, which the report engine writes out), but in the home.
QList<Falta> FiltrosDeEstatusFueraDeSuCasa(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    const QHash<QString, QList<estructura::Texto>> textos = textosDe(fuentes);
    const auto linea = [](const QString& t, qsizetype en) { return int(t.left(en).count(QLatin1Char('\n'))) + 1; };
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        if (f.ruta.startsWith(QLatin1String("server/estatus_alumno."))) continue;  // the home
        const QStringList lineas = f.texto.split(QLatin1Char('\n'));
        QMap<int, Falta> propias;  // one a line
        const auto anotar = [&](int n, const QString& que) {
            if (!propias.contains(n)) propias.insert(n, {f.ruta, n, que.isEmpty() ? lineas.value(n - 1) : que});
        };
        if (f.ruta.endsWith(QLatin1String(".json"))) {
            for (const auto& [en, sql] : consultasDeReporte(f.texto))
                for (const Hallazgo& h : filtrosEnTexto(sql)) anotar(linea(f.texto, en), h.texto);
        } else {
            for (const estructura::Texto& t : textos.value(f.ruta)) {
                QVector<int> donde;
                const QString texto = estructura::plano(t, Huecos::ConFuente, &donde);
                for (const Hallazgo& h : filtrosEnTexto(texto)) anotar(donde.value(h.en), h.texto);
            }
            const QString vista = sinComentarios(f.texto);
            for (qsizetype en : filtrosEnCodigo(vista, sinComentarios(f.texto, true))) anotar(linea(vista, en), {});
        }
        out += fueraDePermiso(f.ruta, propias.values(), permitidos);
    }
    return out;
}

// ---- (g) an invoice mark is told only by its home -----------------------------

// What a tuition row is to the invoices (`bdfact`) is told by
// server/marca_factura: a reader that compares the column with numbers of its
// own misses the marks the home adds (a registration invoiced on its own is
// still the registration). A report's query names the home's set
// ({factura.kRegistro}); the code asks its functions. Shipped schema steps are
// never edited: the view's earlier forms keep the condition they were made
// with, and a later step makes it again through the home.
const QList<Permiso>& marcasDeFacturaPermitidas() {
    static const QList<Permiso> l{
        {QStringLiteral("server/schema_studio.cpp"), "v_rptcortediarioCPCI as steps 2 and 3 made it; step 4 makes it again", 2},
    };
    return l;
}

// The mark compared with a number in a statement's whole text (what the code
// builds, a report definition's query): either side, a list, a range, a CASE
// over it.
QList<Hallazgo> marcasEnTexto(const QString& texto) {
    static const QList<QRegularExpression> patrones = [] {
        const auto r = [](const QString& p) { return QRegularExpression(p, QRegularExpression::CaseInsensitiveOption); };
        return QList<QRegularExpression>{
            r(QStringLiteral(R"re(\bbdfact\b["')}\]]*\s*(?:==|!=|<>|<=|>=|=|<|>|\bNOT\s+IN\b|\bIN\b|\bBETWEEN\b)\s*\(?\s*-?\d)re")),
            r(QStringLiteral(R"re((?<![\w.])-?\d+\s*(?:==|!=|<>|=)\s*\(?\s*(?:\w+\.)?bdfact\b)re")),
            r(QStringLiteral(R"re(\bCASE\s+(?:COALESCE\s*\(\s*)?(?:\w+\.)?bdfact\b(?:\s*,\s*-?\d+\s*\))?\s+WHEN\s+-?\d)re")),
        };
    }();
    QList<Hallazgo> out;
    for (const QRegularExpression& p : patrones)
        out += hallazgos(p, texto, [](const QRegularExpressionMatch&) { return true; });
    return out;
}

// The invoice marks compared with numbers outside their home: in the
// statements the code builds, in C++ (a row's mark held and compared), and in
// the queries of the report definitions.
QList<Falta> MarcasDeFacturaFueraDeSuCasa(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    QList<Fuente> codigo, sinNotas;
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        if (f.ruta.startsWith(QLatin1String("server/marca_factura."))) continue;  // the home
        if (!f.ruta.endsWith(QLatin1String(".json"))) {
            codigo << f;
            sinNotas.push_back({f.ruta, sinComentarios(f.texto)});
            continue;
        }
        out += consultasFuera(f, marcasEnTexto, permitidos);
    }
    out += textosFuera(
        codigo, Huecos::ConFuente, [](const QString&, const QString& texto) { return marcasEnTexto(texto); }, permitidos);
    static const QRegularExpression comparada(QStringLiteral(
        R"re(\bbdfact\b(?:\s*(?:\.|->)\s*\w+\s*\(\s*\))*\s*(?:==|!=|<=|>=|<(?!<)|>(?!>))\s*\(?\s*-?\d)re"));
    out += lineasFuera(
        sinNotas, comparada, [](const QString&, const QRegularExpressionMatch&) { return false; }, permitidos);
    return out;
}

// ---- (f) a save's failure is worded only through the one wording -------------

// Whether a save's commit may be recorded is the db layer's to say, and what
// the operator is told after a failed save is one function's: a window that
// tells doubt from failure itself can say "nothing was recorded" untruly.
const QList<Permiso>& redaccionesDeFallaPermitidas() {
    static const QList<Permiso> l{
        {QStringLiteral("session/dataaccess.h"), "the one wording's declaration"},
        {QStringLiteral("session/dataaccess.cpp"), "the one wording itself"},
        {QStringLiteral("cashier/grabar_obra.cpp"), "the one call of a money save, which tells a doubt and words a failure"},
    };
    return l;
}

QList<Falta> RedaccionesDeFallaFueraDeSuCasa(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    static const QRegularExpression redaccion(QStringLiteral(R"(\bcommitInDoubt\s*\(|\bTextoFallaGrabacion\s*\()"));
    QList<Fuente> codigo;
    for (const Fuente& f : fuentes) codigo.push_back({f.ruta, sinComentarios(f.texto)});
    return lineasFuera(
        codigo, redaccion,
        [](const QString& ruta, const QRegularExpressionMatch&) { return ruta.startsWith(QLatin1String("platform/db/")); },
        permitidos);
}

// ---- (g) no window words a failed save in words of its own ---------------------

// After a failed save only the one call (cashier::GrabarObra) and its one
// wording know whether anything was recorded: a window that writes "no se
// grabó" (or "no se guardó") itself where the failure is caught, or where a
// save's outcome is asked (an if on it and its else, a switch on its end, a
// ternary), may say it of a save that is recorded. Found in any spelling: any
// case, with or without the accent, blanks between the words; and through a
// constant that holds such words, used there.
const QList<Permiso>& palabrasPropiasPermitidas() {
    static const QList<Permiso> l{
        {QStringLiteral("lifecycle/mantenimiento.cpp"),
         "the pass's start failed before any campus's transaction: nothing of it is committed there", 1},
        {QStringLiteral("lifecycle/mantenimiento_anterior.cpp"), "the same start, of the earlier pass", 1},
    };
    return l;
}

namespace {
// A save's outcome asked of its value.
const QString kDesenlace = QStringLiteral(R"(\bgrabada\s*\(|\byaGrabada\s*\(|\breleer\s*\(|\bFin::|\.fin\s*[!=]=)");

// The end of the block or statement that starts at `abre` (the first
// character after the blanks that follow a condition or an else).
qsizetype finDeBloque(const QString& vacio, qsizetype abre) {
    if (abre >= vacio.size()) return vacio.size();
    if (vacio[abre] != QLatin1Char('{')) {
        const qsizetype fin = vacio.indexOf(QLatin1Char(';'), abre);
        return fin < 0 ? vacio.size() : fin;
    }
    qsizetype fin = abre;
    for (int nivel = 0; fin < vacio.size(); ++fin) {
        if (vacio[fin] == QLatin1Char('{')) ++nivel;
        if (vacio[fin] == QLatin1Char('}') && --nivel == 0) break;
    }
    return fin;
}

qsizetype saltarBlancos(const QString& t, qsizetype i) {
    while (i < t.size() && t[i].isSpace()) ++i;
    return i;
}

// The end of the parenthesis that opens at or after `desde`.
qsizetype cierreDeParentesis(const QString& vacio, qsizetype desde) {
    qsizetype i = vacio.indexOf(QLatin1Char('('), desde);
    if (i < 0) return -1;
    for (int nivel = 0; i < vacio.size(); ++i) {
        if (vacio[i] == QLatin1Char('(')) ++nivel;
        if (vacio[i] == QLatin1Char(')') && --nivel == 0) return i;
    }
    return -1;
}
}  // namespace

// Where each block that opens after `inicio` (at the parenthesis that follows
// it) begins and ends, in the text without comments; with `conElse`, an if's
// else branches (and else ifs) belong to its block.
QList<std::pair<qsizetype, qsizetype>> bloquesTras(const QString& codigo, const QRegularExpression& inicio,
                                                   bool conElse = false) {
    QList<std::pair<qsizetype, qsizetype>> out;
    const QString vacio = sinComentarios(codigo, true);
    auto it = inicio.globalMatch(vacio);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype cierra = cierreDeParentesis(vacio, m.capturedEnd() - 1);
        if (cierra < 0) continue;
        qsizetype fin = finDeBloque(vacio, saltarBlancos(vacio, cierra + 1));
        while (conElse && fin < vacio.size()) {
            const qsizetype tras = saltarBlancos(vacio, fin + 1);
            if (vacio.mid(tras, 4) != QLatin1String("else") || (tras + 4 < vacio.size() && vacio[tras + 4].isLetterOrNumber()))
                break;
            qsizetype abre = saltarBlancos(vacio, tras + 4);
            if (vacio.mid(abre, 2) == QLatin1String("if")) {
                const qsizetype c = cierreDeParentesis(vacio, abre);
                if (c < 0) break;
                abre = saltarBlancos(vacio, c + 1);
            }
            fin = finDeBloque(vacio, abre);
        }
        out.push_back({m.capturedStart(), fin});
    }
    return out;
}

// The statements that choose between words by a save's outcome (a ternary).
QList<std::pair<qsizetype, qsizetype>> ternariosDelDesenlace(const QString& codigo) {
    static const QRegularExpression desenlace(kDesenlace);
    QList<std::pair<qsizetype, qsizetype>> out;
    const QString vacio = sinComentarios(codigo, true);
    auto it = desenlace.globalMatch(vacio);
    while (it.hasNext()) {
        const auto m = it.next();
        qsizetype desde = m.capturedStart();
        while (desde > 0 && !QStringLiteral(";{}").contains(vacio[desde - 1])) --desde;
        qsizetype hasta = vacio.indexOf(QLatin1Char(';'), m.capturedEnd());
        if (hasta < 0) hasta = vacio.size();
        const QString sentencia = vacio.mid(desde, hasta - desde);
        if (sentencia.contains(QLatin1Char('?')) && sentencia.contains(QLatin1Char(':'))) out.push_back({desde, hasta});
    }
    return out;
}

QList<Falta> PalabrasPropiasTrasFalla(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    // A catch, or a condition on what became of a save (an if and its else, a switch).
    static const QRegularExpression captura(QStringLiteral(R"(\bcatch\s*\()"));
    static const QRegularExpression condicion(
        QStringLiteral(R"(\bif\s*\((?=[^;{]*(%1))|\bswitch\s*\((?=[^;{)]*\.fin\s*\)))").arg(kDesenlace));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression noSeGrabo(QStringLiteral(R"(\bno\s+se\s+(grab|guard))"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constante(
        QStringLiteral(R"re((?<![.\w])([A-Za-z_]\w*)\s*(?:=|\{)\s*(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?"((?:[^"\\\n]|\\.)*)")re"));
    // Folded as a person reads it: "grabó", "GRABO", "Grabó", "guardó".
    const auto dice = [](const QString& t) {
        QString texto = t.normalized(QString::NormalizationForm_D);
        texto.remove(QRegularExpression(QStringLiteral("[\\x{0300}-\\x{036f}]")));
        return noSeGrabo.match(texto).hasMatch();
    };
    // The constants, anywhere in the tree, that hold such words.
    QSet<QString> constantes;
    for (const Fuente& f : fuentes) {
        if (f.ruta.startsWith(QLatin1String("platform/db/"))) continue;
        auto c = constante.globalMatch(sinComentarios(f.texto));
        while (c.hasNext()) {
            const auto m = c.next();
            if (dice(m.captured(2))) constantes.insert(m.captured(1));
        }
    }
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        if (f.ruta.startsWith(QLatin1String("platform/db/"))) continue;
        const QString codigo = sinComentarios(f.texto);
        QList<Falta> propias;
        QSet<qsizetype> vistas;
        const auto anotar = [&](qsizetype en, const QString& que) {
            if (vistas.contains(en)) return;
            vistas.insert(en);
            propias.push_back({f.ruta, int(codigo.left(en).count(QLatin1Char('\n')) + 1), que});
        };
        QList<std::pair<qsizetype, qsizetype>> regiones = bloquesTras(f.texto, captura);
        regiones += bloquesTras(f.texto, condicion, true);
        regiones += ternariosDelDesenlace(f.texto);
        static const QRegularExpression lanzar(QStringLiteral(R"(\bthrow\b[^;]*;)"));
        for (const auto& [desde, hasta] : regiones) {
            const QString bloque = codigo.mid(desde, hasta - desde);
            const QString sinTextos = sinComentarios(bloque, true);
            // A refusal thrown there is a rule's, said as it stands.
            QList<std::pair<qsizetype, qsizetype>> lanzadas;
            auto t = lanzar.globalMatch(sinTextos);
            while (t.hasNext()) {
                const auto m = t.next();
                lanzadas.push_back({m.capturedStart(), m.capturedEnd()});
            }
            const auto lanzada = [&](qsizetype en) {
                for (const auto& [a, b] : lanzadas)
                    if (en >= a && en < b) return true;
                return false;
            };
            auto l = literal.globalMatch(bloque);
            while (l.hasNext()) {
                const auto m = l.next();
                if (dice(m.captured(1)) && !lanzada(m.capturedStart())) anotar(desde + m.capturedStart(), m.captured(0));
            }
            // A constant's words, used there (not where it is only defined).
            for (const QString& k : constantes) {
                const QRegularExpression uso(QStringLiteral(R"(\b%1\b(?!\s*(=[^=]|\{)))").arg(k));
                auto u = uso.globalMatch(sinTextos);
                while (u.hasNext()) {
                    const auto m = u.next();
                    if (!lanzada(m.capturedStart())) anotar(desde + m.capturedStart(), k);
                }
            }
        }
        out += fueraDePermiso(f.ruta, propias, permitidos);
    }
    return out;
}

// ---- (h) a teacher's name is read only through its home -----------------------

// A teacher column (a student's, a group's, a grade's) holds 1 for no
// teacher, whoever the staff's row numbered 1 is (the demo's administrator):
// a statement that reads the staff's row by the column's number prints that
// employee's name for nobody. server::sqlNombreProfesor (and
// sqlTituloProfesor) read it with the teacher of none named "NO ASIGNADO";
// a report definition's query writes the same text, which passes here
// (tests/reportes/reglas_sql_test.cpp holds each to it). Shipped schema
// steps are never edited: the views' earlier forms keep their join, and a
// later step of each part makes them again through the home.
const QList<Permiso>& nombresDeProfesorPermitidos() {
    static const QList<Permiso> l{
        {QStringLiteral("server/schema_consoles.cpp"), "V_LOADHMP as steps 1 to 3 made it; step 4 makes it again", 2},
        {QStringLiteral("server/schema_groups.cpp"), "v_rptgpoInicios_det as step 2 made it; step 4 makes it again", 1},
        {QStringLiteral("server/schema_grades.cpp"),
         "vPresupuestoBellezaHistorico as step 2 made it; step 3 makes it again", 1},
        {QStringLiteral("server/schema_cuts.cpp"), "the two income views as step 1 made them; step 5 makes them again", 2},
        {QStringLiteral("students/ficha_alumno.cpp"),
         "the student record shows each stored teacher by his staff name in the window's teacher lists, and its save "
         "finds the number again by that name: a window's list, never a paper",
         4},
    };
    return l;
}

// The columns that name a teacher by his staff number.
const QString kColumnasDeProfesor = QStringLiteral("bdpcom|bdping|bdProfBeza|bdProfChef|ProfesorId|PersonalId");

// The home's forms over any column (and campus), as patterns: the text a
// report definition writes in its query, whose read of the staff is the home's.
const QList<QRegularExpression>& formasDeLaCasa() {
    static const QList<QRegularExpression> formas = [] {
        const QString col = QStringLiteral("COLUMNAXYZ"), plantel = QStringLiteral("PLANTELXYZ");
        QList<QRegularExpression> out;
        for (const QString& forma : {server::sqlNombreProfesor(col), server::sqlNombreProfesor(col, plantel),
                                     server::sqlTituloProfesor(col)}) {
            QString patron = QRegularExpression::escape(forma);
            patron.replace(patron.indexOf(col), col.size(), QStringLiteral(R"(([\w.]+))"));
            patron.replace(col, QStringLiteral(R"(\1)"));
            patron.replace(plantel, QStringLiteral(R"([\w.]+)"));
            out << QRegularExpression(patron, QRegularExpression::CaseInsensitiveOption);
        }
        return out;
    }();
    return formas;
}

// The staff's row read by a teacher column in a statement's whole text: the
// staff table (or its views) under a name, and that name's bdno (or a bare
// bdno) compared with a teacher column, either way round, a Null's default
// around it; the home's forms left out.
QList<Hallazgo> nombresDeProfesorEnTexto(QString texto) {
    for (const QRegularExpression& forma : formasDeLaCasa()) {
        for (auto it = forma.globalMatch(texto); it.hasNext();) {
            const auto m = it.next();
            texto.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), QLatin1Char(' ')));
        }
    }
    static const QRegularExpression tabla(
        QStringLiteral(R"(\b(?:FROM|JOIN)\s+((?:v_?)?personal)\b(?:\s+(?:AS\s+)?(\w+))?)"), QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> palabras{QStringLiteral("on"),    QStringLiteral("where"), QStringLiteral("left"),
                                        QStringLiteral("inner"), QStringLiteral("join"),  QStringLiteral("group"),
                                        QStringLiteral("order"), QStringLiteral("union"), QStringLiteral("limit")};
    QStringList nombres;
    for (auto it = tabla.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        nombres << QRegularExpression::escape(m.captured(1));
        if (!m.captured(2).isEmpty() && !palabras.contains(m.captured(2).toLower()))
            nombres << QRegularExpression::escape(m.captured(2));
    }
    if (nombres.isEmpty()) return {};
    const QString bdno = QStringLiteral(R"((?<![\w.])(?:(?:%1)\.)?bdno\b)").arg(nombres.join(QLatin1Char('|')));
    const QString columna = QStringLiteral(R"((?<![\w])(?:\w+\.)?(?:%1)\b)").arg(kColumnasDeProfesor);
    const QRegularExpression lectura(
        QStringLiteral(R"(%1\s*=\s*(?:COALESCE\s*\(\s*)?%2|%2\s*=\s*%1)").arg(bdno, columna),
        QRegularExpression::CaseInsensitiveOption);
    return hallazgos(lectura, texto, [](const QRegularExpressionMatch&) { return true; });
}

// The staff's rows read by a teacher column outside the home: in the
// statements the code builds and in the queries of the report definitions.
QList<Falta> NombresDeProfesorFueraDeSuCasa(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    QList<Fuente> codigo;
    QList<Falta> out;
    for (const Fuente& f : fuentes) {
        if (f.ruta.startsWith(QLatin1String("server/estatus_alumno."))) continue;  // the home
        if (!f.ruta.endsWith(QLatin1String(".json"))) {
            codigo << f;
            continue;
        }
        out += consultasFuera(f, nombresDeProfesorEnTexto, permitidos);
    }
    out += textosFuera(
        codigo, Huecos::ConFuente, [](const QString&, const QString& texto) { return nombresDeProfesorEnTexto(texto); },
        permitidos);
    return out;
}

// ---- the rules on the tree ----------------------------------------------------

TEST(UnHogar, TheTreeIsRead) {
    const QList<Fuente>& f = fuentesDelArbol();
    ASSERT_GT(f.size(), 200);
    for (const char* ruta : {"tuition/cobros_tabla.cpp", "students/academia.cpp", "cashier/envio.cpp", "tools/admin_main.cpp"})
        EXPECT_TRUE(std::any_of(f.cbegin(), f.cend(), [&](const Fuente& x) { return x.ruta == QLatin1String(ruta); }))
            << ruta;
}

TEST(UnHogar, ASharedTableIsWrittenOnlyByItsStore) {
    const QList<Falta> f = EscriturasFueraDeSuAlmacen(fuentesDelArbol(), escritoresPermitidos());
    EXPECT_TRUE(f.empty()) << "written outside the table's store (docs/ARCHITECTURE.md, \"One store per shared table\"):"
                           << faltas(f);
}

TEST(UnHogar, TheBackendIsToldApartOnlyInTheDatabaseLayer) {
    const QList<Falta> f = ComprobacionesDeMotorFueraDeDb(fuentesDelArbol(), comprobacionesDeMotorPermitidas());
    EXPECT_TRUE(f.empty()) << "ask platform/db for the fragment or the capability instead:" << faltas(f);
}

TEST(UnHogar, AStudentsNameIsPutTogetherOnlyInStudents) {
    const QList<Falta> f = NombresFueraDeStudents(fuentesDelArbol(), nombresPermitidos());
    EXPECT_TRUE(f.empty()) << "use students::NombreCompleto or students::sqlNombreCompleto with a named form:" << faltas(f);
}

TEST(UnHogar, APrintersFailureIsCaughtOnlyByTheSendHelper) {
    const QList<Falta> f = CapturasDeImpresoraFueraDelEnvio(fuentesDelArbol(), capturasDeImpresoraPermitidas());
    EXPECT_TRUE(f.empty()) << "send through cashier::EnviarTrasGrabar / EnviarSinGrabar:" << faltas(f);
}

TEST(UnHogar, ASavesFailureIsWordedOnlyThroughTheOneWording) {
    const QList<Falta> f = RedaccionesDeFallaFueraDeSuCasa(fuentesDelArbol(), redaccionesDeFallaPermitidas());
    EXPECT_TRUE(f.empty()) << "save through cashier::GrabarObra, which tells a doubt and words the failure "
                              "(cashier/grabar_obra.h):"
                           << faltas(f);
}

TEST(UnHogar, NoWindowWordsAFailedSaveItself) {
    const QList<Falta> f = PalabrasPropiasTrasFalla(fuentesDelArbol(), palabrasPropiasPermitidas());
    EXPECT_TRUE(f.empty()) << "give the window's words to cashier::GrabarObra (Obra::noSeGrabo) and show the outcome "
                              "with cashier::MostrarDesenlace:"
                           << faltas(f);
}

TEST(UnHogar, AStatusFilterIsBuiltOnlyByTheHomeOfTheStatuses) {
    ASSERT_GT(definicionesDeReportes().size(), 50);
    QList<Falta> f = FiltrosDeEstatusFueraDeSuCasa(fuentesDelArbol(), filtrosDeEstatusPermitidos());
    f += FiltrosDeEstatusFueraDeSuCasa(definicionesDeReportes(), {});
    EXPECT_TRUE(f.empty()) << "name the set (students::estatus::kInscritos ...) and build the filter with "
                              "students::sqlEstatusEn / sqlEstatusFueraDe / formulaEstatusEn; a report definition's "
                              "query names the set: NOT IN ({estatus.kFuera}):"
                           << faltas(f);
}

TEST(UnHogar, AnInvoiceMarkIsToldOnlyByItsHome) {
    QList<Falta> f = MarcasDeFacturaFueraDeSuCasa(fuentesDelArbol(), marcasDeFacturaPermitidas());
    f += MarcasDeFacturaFueraDeSuCasa(definicionesDeReportes(), {});
    EXPECT_TRUE(f.empty()) << "ask server::factura (esRegistro, facturada, sqlEsRegistro ...); a report definition's "
                              "query names the set: c.bdfact IN ({factura.kRegistro}):"
                           << faltas(f);
}

TEST(UnHogar, ATeachersNameIsReadOnlyThroughItsHome) {
    QList<Falta> f = NombresDeProfesorFueraDeSuCasa(fuentesDelArbol(), nombresDeProfesorPermitidos());
    f += NombresDeProfesorFueraDeSuCasa(definicionesDeReportes(), {});
    EXPECT_TRUE(f.empty()) << "read the name with server::sqlNombreProfesor (students::sqlNombreProfesor), "
                              "\"NO ASIGNADO\" for the teacher of none; a report definition's query writes its text:"
                           << faltas(f);
}

// Every file an allow-list names exists and still holds what it is allowed,
// so that a list does not outlive its reasons.
TEST(UnHogar, EveryAllowedFileStillNeedsItsPermission) {
    const QList<Fuente>& arbol = fuentesDelArbol();
    const auto sinPermiso = [](const QList<Permiso>& l, const QString& ruta) {
        QList<Permiso> resto;
        for (const Permiso& p : l)
            if (p.ruta != ruta) resto << p;
        return resto;
    };
    const auto fuente = [&](const QString& ruta) {
        for (const Fuente& f : arbol)
            if (f.ruta == ruta) return f;
        return Fuente{};
    };
    for (const Escritor& e : escritoresPermitidos()) {
        QList<Escritor> otros;
        for (const Escritor& x : escritoresPermitidos())
            if (!(x.archivo.ruta == e.archivo.ruta && x.tabla == e.tabla)) otros << x;
        EXPECT_FALSE(EscriturasFueraDeSuAlmacen({fuente(e.archivo.ruta)}, otros).empty())
            << e.archivo.ruta.toStdString() << " no longer writes " << e.tabla.toStdString();
    }
    const struct {
        const QList<Permiso>& lista;
        std::function<QList<Falta>(const QList<Fuente>&, const QList<Permiso>&)> regla;
    } reglas[] = {{comprobacionesDeMotorPermitidas(), ComprobacionesDeMotorFueraDeDb},
                  {nombresPermitidos(), NombresFueraDeStudents},
                  {capturasDeImpresoraPermitidas(), CapturasDeImpresoraFueraDelEnvio},
                  {filtrosDeEstatusPermitidos(), FiltrosDeEstatusFueraDeSuCasa},
                  {redaccionesDeFallaPermitidas(), RedaccionesDeFallaFueraDeSuCasa},
                  {palabrasPropiasPermitidas(), PalabrasPropiasTrasFalla},
                  {marcasDeFacturaPermitidas(), MarcasDeFacturaFueraDeSuCasa},
                  {nombresDeProfesorPermitidos(), NombresDeProfesorFueraDeSuCasa}};
    for (const auto& r : reglas)
        for (const Permiso& p : r.lista) {
            const QList<Falta> f = r.regla({fuente(p.ruta)}, sinPermiso(r.lista, p.ruta));
            EXPECT_FALSE(f.empty()) << p.ruta.toStdString() << " is allowed (" << p.porque << ") but holds nothing of the rule";
            if (p.veces > 0) {
                EXPECT_EQ(f.size(), p.veces) << p.ruta.toStdString() << ": " << p.porque;
            }
        }
}

// ---- each rule on planted texts -------------------------------------------------

// A planted text in a file of the tree's name, and whether the rule finds it;
// with a header read beside it where the case needs one.
struct Plantado {
    const char* caso;
    const char* ruta;
    const char* texto;
    bool falta;
    const char* rutaCabecera = nullptr;
    const char* cabecera = nullptr;
};

void revisar(const std::function<QList<Falta>(const QList<Fuente>&)>& regla, std::initializer_list<Plantado> casos) {
    for (const Plantado& c : casos) {
        QList<Fuente> fuentes{{QString::fromLatin1(c.ruta), QString::fromUtf8(c.texto)}};
        if (c.cabecera) fuentes.push_back({QString::fromLatin1(c.rutaCabecera), QString::fromUtf8(c.cabecera)});
        const QList<Falta> f = regla(fuentes);
        EXPECT_EQ(!f.empty(), c.falta) << c.caso << faltas(f);
    }
}

TEST(UnHogar, PlantedWritesOutsideTheirStoreAreFound) {
    revisar([](const QList<Fuente>& f) { return EscriturasFueraDeSuAlmacen(f, escritoresPermitidos()); },
            {
                {"a status written by the life cycle", "lifecycle/egreso.cpp",
                 R"p(c.exec(QStringLiteral("UPDATE academia SET bdscom = 7 WHERE bdcred = ?"), {cred});)p", true},
                {"a student inserted by tuition", "tuition/alta.cpp", R"p("INSERT INTO alumnos (bdcred) VALUES (?)")p", true},
                {"tuition rows deleted by receipts, in lower case", "receipts/x.cpp",
                 R"p(c.exec(QStringLiteral("delete from cobros where id = ?"), {id});)p", true},
                {"an other-income row updated by the SEP cashier", "sep/x.cpp",
                 R"p("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Folio = ?")p", true},
                {"a SEP payment inserted by the earlier SEP cashier", "sep_earlier/x.cpp",
                 R"p("INSERT INTO sep (bdcred) VALUES (?)")p", true},
                {"the academic row written by its store", "students/academia.cpp",
                 R"p("UPDATE academia SET bdhvac = ? WHERE bdcred = ?")p", false},
                {"the student row written by the academic row's store", "students/academia.cpp",
                 R"p("UPDATE alumnos SET bdnomb = ? WHERE bdcred = ?")p", true},
                {"the demo's students", "server/demo_students.cpp", R"p("INSERT INTO academia (bdcred) VALUES (?)")p", false},
                {"the demo's payments are tuition's", "server/demo_students.cpp", R"p("INSERT INTO cobros (bdcred) VALUES (?)")p",
                 true},
                {"a read of the table", "lifecycle/x.cpp", R"p("SELECT bdscom FROM academia WHERE bdcred = ?")p", false},
                {"another table of the same first letters", "sep/x.cpp", R"p("UPDATE sepgrupos SET a = 1")p", false},
                {"a table of its own", "lifecycle/x.cpp", R"p("INSERT INTO bajas (bdcred, bddesc) VALUES (?, ?)")p", false},
                // A statement as the code builds it, not as it is laid out.
                {"the verb and the table on two lines", "receipts/x.cpp",
                 "c.exec(QStringLiteral(\"UPDATE \"\n"
                 "                      \"cobros SET bdfact = 1 WHERE id = ?\"), {id});",
                 true},
                {"the verb and the table joined over lines", "lifecycle/x.cpp",
                 "const QString sql = QStringLiteral(\"DELETE FROM\") +\n"
                 "    QStringLiteral(\" academia WHERE bdcred = ?\");",
                 true},
                {"a statement grown with +=", "groups/x.cpp",
                 "QString sql = QStringLiteral(\"UPDATE \");\n"
                 "sql += QStringLiteral(\"academia SET bdhcom = ?\");\n"
                 "c.exec(sql, {h});",
                 true},
                {"the table through .arg() of a literal", "receipts/x.cpp",
                 R"p(c.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QStringLiteral("cobros")), {id});)p", true},
                {"the table through .arg() of the file's constant", "lifecycle/x.cpp",
                 "const QString kTabla = QStringLiteral(\"academia\");\n"
                 "void f(db::Connection& c) {\n"
                 "    c.exec(QStringLiteral(\"UPDATE %1 SET bdscom = ? WHERE bdcred = ?\").arg(kTabla), {s, cred});\n"
                 "}",
                 true},
                {"the statement a constant, its table through .arg()", "sep_earlier/x.cpp",
                 "const QString kBorrar = QStringLiteral(\"DELETE FROM %1 WHERE id = ?\");\n"
                 "void f(db::Connection& c) { c.exec(kBorrar.arg(QLatin1String(\"sep\")), {id}); }",
                 true},
                {"verb and table both through .arg()", "studio/x.cpp",
                 R"p(c.exec(QStringLiteral("%1 %2 SET Estatus = ?").arg(QStringLiteral("UPDATE"), QStringLiteral("OtrosIngresos")));)p",
                 true},
                {"the table a constant of a header", "receipts/x.cpp",
                 R"p(c.exec(QStringLiteral("UPDATE %1 SET bdfact = 1 WHERE id = ?").arg(tuition::kTablaCobros), {id});)p", true,
                 "tuition/x.h", R"p(namespace kelba::tuition { inline const QString kTablaCobros = QStringLiteral("cobros"); })p"},
                {"a list of words joined", "cuts/x.cpp",
                 R"p(const QString s = QStringList{QStringLiteral("DELETE FROM"), QStringLiteral("cobros")}.join(QLatin1Char(' '));)p",
                 true},
                {"SQLite's INSERT OR REPLACE", "tuition/alta.cpp",
                 R"p("INSERT OR REPLACE INTO alumnos (bdcred, bdnomb) VALUES (?, ?)")p", true},
                {"SQLite's REPLACE INTO", "sep_earlier/x.cpp", R"p("REPLACE INTO sep (bdcred) VALUES (?)")p", true},
                {"the table with its schema", "receipts/x.cpp", R"p("DELETE FROM public.cobros WHERE id = ?")p", true},
                {"the table quoted", "lifecycle/x.cpp", R"p("UPDATE \"academia\" SET bdscom = ?")p", true},
                {"quoted, with its schema", "studio/x.cpp", R"p("UPDATE \"public\".\"OtrosIngresos\" SET Estatus = ?")p", true},
                {"PostgreSQL's ONLY", "lifecycle/x.cpp", R"p("DELETE FROM ONLY alumnos WHERE bdcred = ?")p", true},
                {"a read through a constant", "lifecycle/x.cpp",
                 "const QString kTabla = QStringLiteral(\"academia\");\n"
                 "c.query(QStringLiteral(\"SELECT bdscom FROM %1 WHERE bdcred = ?\").arg(kTabla), {cred});",
                 false},
                {"a write of its own that updates on conflict", "lifecycle/x.cpp",
                 R"p("INSERT INTO bajas (bdcred, bddesc) VALUES (?, ?) ON CONFLICT (bdcred) DO UPDATE SET bddesc = excluded.bddesc")p",
                 false},
                {"a per-campus table by its number", "server/x.cpp",
                 R"p(c.exec(QStringLiteral("UPDATE valida%1 SET vali = 1").arg(plantel));)p", false},
                {"words in a comment", "receipts/x.cpp", "// the old code ran UPDATE cobros SET bdfact here", false},
                {"the store through its own constant", "students/academia.cpp",
                 "const QString kTabla = QStringLiteral(\"academia\");\n"
                 "return QStringLiteral(\"UPDATE %1 SET bdhvac = ?\").arg(kTabla);",
                 false},
            });
}

TEST(UnHogar, PlantedBackendChecksAreFound) {
    revisar([](const QList<Fuente>& f) { return ComprobacionesDeMotorFueraDeDb(f, comprobacionesDeMotorPermitidas()); },
            {
                {"isPg() in a rule", "tuition/x.cpp", "const QString s = c.isPg() ? a : b;", true},
                {"the backend compared", "cuts/x.cpp", "if (cnConexion.backend() == db::Backend::PostgreSQL) {}", true},
                {"the backend of settings compared", "groups/x.cpp", "if (s.backend != b.backend) return;", true},
                {"in the database layer", "platform/db/db.cpp", "return isPg() ? x : y;", false},
                {"an allowed link check", "session/dataaccess.cpp", "if (a.backend == db::Backend::SQLite) {", false},
                {"a capability asked for", "lifecycle/x.cpp", "if (c.writesHoldWholeDatabase()) leer();", false},
            });
}

TEST(UnHogar, PlantedNamesPutTogetherOutsideStudentsAreFound) {
    revisar([](const QList<Fuente>& f) { return NombresFueraDeStudents(f, nombresPermitidos()); },
            {
                {"a cashier joining the names", "sep/cobro_sep.cpp",
                 R"p(a.nombre = r.text(QStringLiteral("bdnomb")) + QLatin1Char(' ') + r.text(QStringLiteral("bdapat"));)p", true},
                {"surnames of a struct joined", "receipts/x.cpp", R"p(return a.paterno + QStringLiteral(" ") + a.nombre;)p", true},
                {"a blank, then the surname", "cardex/x.cpp", R"p(t = nombre + " " + apPaterno;)p", true},
                {"a statement joining the names", "tuition/x.cpp",
                 R"p("COALESCE(al.bdnomb, '') || ' ' || COALESCE(al.bdapat, '') AS Nombre, ")p", true},
                {"a view joining them trimmed", "server/schema_x.cpp",
                 R"p("TRIM(COALESCE(al.bdapat, '')) || ' ' || TRIM(COALESCE(al.bdamat, '')) AS Nombre")p", true},
                {"in students", "students/frmalumno.cpp", R"p(x = txtipaterno->text() + QLatin1Char(' ') + y;)p", false},
                {"a shipped step within its count", "server/schema_cuts.cpp",
                 R"p("TRIM(COALESCE(al.bdapat, '') || ' ' || COALESCE(al.bdamat, '')) AS Alumno")p", false},
                {"the names read, not joined", "grades/x.cpp",
                 R"p(if (!r.isNull(QStringLiteral("bdapat")) || !r.isNull(QStringLiteral("bdnomb"))) x();)p", false},
                {"the one name function", "sep/x.cpp",
                 "a.nombre = students::NombreCompleto(students::AlumnoDeFila(r));", false},
                {"the surnames selected", "lifecycle/x.cpp", R"p("SELECT a.bdcred, n.bdapat, n.bdamat, n.bdnomb FROM academia a ")p",
                 false},
                // A name as the code builds it, not as it is laid out.
                {"joined over lines", "receipts/x.cpp",
                 "return a.paterno +\n"
                 "       QLatin1Char(' ') +\n"
                 "       a.nombre;",
                 true},
                {"joined in SQL over two literals", "tuition/x.cpp",
                 "c.query(QStringLiteral(\"SELECT al.bdapat || \"\n"
                 "                       \"' ' || al.bdnomb FROM alumnos al WHERE al.bdcred = ?\"), {cred});",
                 true},
                {"through .arg()", "sep/x.cpp", R"p(t = QStringLiteral("%1 %2 %3").arg(a.nombre, a.paterno, a.materno);)p", true},
                {"through .arg() one by one", "cardex/x.cpp",
                 R"p(t = QStringLiteral("%1 %2").arg(r.text(QStringLiteral("bdapat"))).arg(r.text(QStringLiteral("bdnomb")));)p",
                 true},
                {"a list joined", "grades/x.cpp",
                 R"p(t = QStringList{a.paterno, a.materno, a.nombre}.join(QLatin1Char(' '));)p", true},
                {"a list grown, then joined", "groups/x.cpp",
                 "QStringList partes;\n"
                 "partes << a.paterno << a.nombre;\n"
                 "return partes.join(QStringLiteral(\" \"));",
                 true},
                {"the blank a constant", "debtors/x.cpp",
                 "const QString kBlanco = QStringLiteral(\" \");\n"
                 "QString f(const Alumno& a) { return a.paterno + kBlanco + a.nombre; }",
                 true},
                {"SQL's CONCAT", "tuition/x.cpp", R"p("SELECT CONCAT(al.bdnomb, ' ', al.bdapat) AS Nombre FROM alumnos al")p", true},
                {"SQL's CONCAT_WS", "debtors/x.cpp", R"p("CONCAT_WS(' ', al.bdapat, al.bdamat, al.bdnomb) AS Alumno")p", true},
                {"a surname labelled, not joined", "sep/x.cpp", R"p(t = QStringLiteral("Paterno: %1").arg(a.paterno);)p", false},
                {"a list of columns", "grades/x.cpp",
                 R"p(cols = QStringList{QStringLiteral("bdapat"), QStringLiteral("bdamat")}.join(QStringLiteral(", "));)p", false},
                {"a surname selected beside another CONCAT", "groups/x.cpp",
                 R"p("SELECT al.bdapat, CONCAT(g.grupo, ' ', g.turno) AS Grupo FROM alumnos al")p", false},
            });
    // A shipped step's count is a ceiling: one concatenation more is found.
    const QList<Falta> tres = NombresFueraDeStudents(
        {{QStringLiteral("server/schema_cuts.cpp"),
          QStringLiteral("\"SELECT TRIM(COALESCE(al.bdapat, '') || ' ' || al.bdnomb) AS a, \"\n"
                         "\"TRIM(COALESCE(al.bdapat, '') || ' ' || al.bdnomb) AS b, \"\n"
                         "\"TRIM(COALESCE(al.bdamat, '') || ' ' || al.bdnomb) AS c FROM alumnos al\"")}},
        nombresPermitidos());
    EXPECT_EQ(tres.size(), 3);
}

TEST(UnHogar, PlantedPrinterCatchesAreFound) {
    revisar([](const QList<Fuente>& f) { return CapturasDeImpresoraFueraDelEnvio(f, capturasDeImpresoraPermitidas()); },
            {
                {"a cashier's own printer message", "tuition/Form1.cpp",
                 "} catch (const print::PrinterNotReady& e) {", true},
                {"told apart by its type", "products/x.cpp", "if (dynamic_cast<const print::PrinterNotReady*>(&e)) {", true},
                {"inside the print namespace", "studio/x.cpp", "catch (const PrinterNotReady&) {", true},
                {"the send helper", "cashier/envio.cpp", "} catch (const print::PrinterNotReady& e) {", false},
                {"a documented exception", "cardex/frmconscalif.cpp", "} catch (const print::PrinterNotReady&) {", false},
                {"thrown, not caught", "cashier/x.cpp", "if (!d) throw print::PrinterNotReady();", false},
            });
}

TEST(UnHogar, PlantedWordingsOfASavesFailureAreFound) {
    revisar([](const QList<Fuente>& f) { return RedaccionesDeFallaFueraDeSuCasa(f, redaccionesDeFallaPermitidas()); },
            {
                {"a window that tells a doubt itself", "tuition/Form9.cpp",
                 "        if (!db::commitInDoubt(e)) ui::MsgBox(kNoSeGrabo);", true},
                {"the error's own question", "products/frmProductVenta.cpp", "if (d && d->commitInDoubt()) {", true},
                {"the wording called past the kept doubt", "sep/frmjustisep.cpp",
                 "ui::MsgBox(TextoFallaGrabacion(QStringLiteral(\"No se grabó: %1\"), e));", true},
                {"only said in a comment", "studio/x.cpp", "// never a commitInDoubt() of its own", false},
                {"the one call's outcome shown", "studio/frmCobrosOtrosIngresos.cpp", "cashier::MostrarDesenlace(d, ui::Icon::Critical, kAviso);",
                 false},
                {"the db layer", "platform/db/retry.h", "if (e.commitInDoubt()) throw;", false},
                {"the one call of a money save", "cashier/grabar_obra.cpp", "f.palabras = TextoFallaGrabacion(o.noSeGrabo, ex);",
                 false},
            });
}

TEST(UnHogar, PlantedOwnWordsAfterAFailedSaveAreFound) {
    revisar([](const QList<Fuente>& f) { return PalabrasPropiasTrasFalla(f, palabrasPropiasPermitidas()); },
            {
                {"a catch that says it", "tuition/Form9.cpp",
                 "    } catch (const std::exception& e) {\n        ui::MsgBox(QStringLiteral(\"No se grabó la justificación\"));\n    }",
                 true},
                {"without the accent, in capitals", "studio/x.cpp",
                 "catch (...) { MostrarError(QStringLiteral(\"NO SE GRABO EL MOVIMIENTO\")); }", true},
                {"a one-line catch without braces", "products/x.cpp",
                 "try { f(); } catch (const db::DbError&) \n { aviso(\"no  se   grabó\"); }", true},
                {"after the outcome is asked", "sep/x.cpp",
                 "if (!d.grabada()) {\n    ui::MsgBox(QStringLiteral(\"No se grabó el pago\"));\n}", true},
                {"after the outcome's end is compared", "lifecycle/x.cpp",
                 "if (d.fin == cashier::Fin::EnDuda) ui::MsgBox(\"No se grabó el reingreso\");", true},
                {"the window's words given to the one call", "sep/x.cpp",
                 "const auto d = cobrar(c, {.noSeGrabo = QStringLiteral(\"No se grabó el movimiento: %1\")});", false},
                {"a question before any save", "sep/x.cpp",
                 "if (ui::MsgBox(q) != ui::Answer::Ok) {\n    ui::MsgBox(\"Operacion cancelada, no se grabará ningún registro\");\n}",
                 false},
                {"a refusal thrown by a rule", "tuition/x.cpp",
                 "if (x) throw Rechazo(QStringLiteral(\"El adeudo cambió. No se grabó nada.\"));", false},
                {"only said in a comment", "studio/x.cpp", "catch (...) {\n  // no se grabó: the one call said so\n}", false},
                {"in the else of an outcome", "sep/x.cpp",
                 "if (d.grabada()) {\n    enviar();\n} else {\n    ui::MsgBox(QStringLiteral(\"No se grabó el pago\"));\n}", true},
                {"in an else if of an outcome", "tuition/x.cpp",
                 "if (d.yaGrabada()) {\n    fin();\n} else if (x) {\n    y();\n} else aviso(\"no se grabó\");", true},
                {"in a switch on the outcome's end", "lifecycle/x.cpp",
                 "switch (d.fin) {\ncase cashier::Fin::NoGrabada:\n    ui::MsgBox(\"No se grabó el reingreso\");\n    break;\n}",
                 true},
                {"through a constant", "receipts/x.cpp",
                 "const QString kNoSeGrabo = QStringLiteral(\"No se grabó la factura\");\n"
                 "void f() {\n  if (!d.grabada()) ui::MsgBox(kNoSeGrabo);\n}",
                 true},
                {"in a ternary on the outcome", "products/x.cpp",
                 "ui::MsgBox(d.grabada() ? QStringLiteral(\"Grabado\") : QStringLiteral(\"No se grabó la venta\"));", true},
                {"not saved, said otherwise", "students/x.cpp",
                 "} catch (const std::exception&) {\n    ui::MsgBox(QStringLiteral(\"No se guardó el alumno\"));\n}", true},
                {"a refusal rethrown with its words before any save", "tuition/x.cpp",
                 "const QString kNoGuardado = QStringLiteral(\"No se guardó el alumno\");\n"
                 "} catch (const ErrorCredencial& e) {\n    throw AltaRechazada(e.texto() + kNoGuardado);\n}",
                 false},
                {"a constant given to the one call", "sep/x.cpp",
                 "const QString kNo = QStringLiteral(\"No se grabó: %1\");\nconst auto d = cobrar(c, {.noSeGrabo = kNo});",
                 false},
                {"the else of another condition", "studio/x.cpp",
                 "if (total > efectivo) {\n    a();\n} else {\n    ui::MsgBox(\"Operacion cancelada, no se grabará ningún registro\");\n}",
                 false},
                {"the db layer", "platform/db/retry.h", "catch (const DbError& e) { p.description = \"No se grabó nada\"; }",
                 false},
            });
}

TEST(UnHogar, PlantedStatusFiltersOutsideTheirHomeAreFound) {
    revisar([](const QList<Fuente>& f) { return FiltrosDeEstatusFueraDeSuCasa(f, filtrosDeEstatusPermitidos()); },
            {
                {"a group list leaving out who left", "grades/generar_libro.cpp",
                 R"p("WHERE a.bdhcom = ? AND a.bdpcom = ? AND a.bdscom NOT IN (3, 4, 7) ORDER BY a.bdcred");)p", true},
                {"the same, comparison by comparison", "groups/x.cpp",
                 R"p("AND (a.bdscom <> 7 AND a.bdscom <> 4 AND a.bdscom <> 3) ORDER BY a.bdcred");)p", true},
                {"the students on the books", "debtors/x.cpp", R"p(QStringLiteral("a.bdplan = ? AND a.bdStatBeza IN (1, 2, 5, 6)"))p",
                 true},
                {"one status", "tuition/x.cpp", R"p("WHERE g.bdcarr IN (SELECT bdno FROM belleza) AND g.bdStatBeza = 2 ")p", true},
                {"in lower case, without blanks", "lifecycle/x.cpp", R"p("where a.bdsing not in (4,7) and a.bdstatchef=4")p", true},
                {"a Null's default first", "groups/x.cpp", R"p("AND COALESCE(a.bdscom, 0) NOT IN (3, 4, 7)")p", true},
                {"the number first", "cardex/x.cpp", R"p("WHERE 4 = a.bdsing")p", true},
                {"a report's selection formula", "consoles/x.cpp",
                 R"p(QStringLiteral("{academia.bdplan}=%1 and {academia.bdStatBeza}=2").arg(plantel))p", true},
                {"a status read and compared in C++", "tuition/x.cpp",
                 R"p(a.activo = r.toInt(QStringLiteral("bdscom")) == 2;)p", true},
                {"the catalogue's name compared", "lifecycle/frmestatus.cpp",
                 R"p("SELECT bdno, bdstat FROM estatus WHERE bdstat <> 'INICIO' ORDER BY bdno")p", true},
                {"the catalogue's other name", "lifecycle/correcciones.cpp",
                 R"p("SELECT COUNT(*) FROM estatus WHERE bdno = ? AND bdstat = 'ALTA'")p", true},
                {"a shipped step within its count", "server/schema_consoles.cpp", R"p(WHERE a.bdStatBeza = 2 AND a.bdHBeza IS NOT NULL)p",
                 false},
                {"in the home", "server/estatus_alumno.cpp", R"p(QStringLiteral("bdstat = '%1'").arg(x))p", false},
                {"the builder", "lifecycle/x.cpp",
                 "students::sqlEstatusFueraDe(QStringLiteral(\"a\"), students::Programa::Computacion, students::estatus::kFuera)",
                 false},
                {"a status named", "tuition/x.cpp", R"p(a.activo = r.toInt(QStringLiteral("bdscom")) == students::estatus::Alta;)p",
                 false},
                {"the statuses read", "students/x.cpp", R"p("SELECT a.bdscom, a.bdsing, a.bdStatBeza FROM academia a ")p", false},
                {"a status's name looked up", "receipts/x.cpp", R"p("LEFT JOIN estatus e ON e.bdno = ac.bdscom ")p", false},
                {"a status written from a bound value", "students/x.cpp",
                 R"p("UPDATE academia SET bdscom = ?, bdStatChef = ? WHERE bdcred = ?")p", false},
                {"a Null beauty status read as 1", "students/x.cpp", R"p("COALESCE(a.bdStatBeza, 1) AS statBeza, ")p", false},
                {"a field with no status yet", "lifecycle/egreso.h", "    int bdscom = 0;", false},
                {"a staff member's status", "staff/x.cpp", R"p("WHERE personal.bdplan = ? AND personal.bdstat = 1 ")p", false},
                // Read as the code builds the statement, not line by line.
                {"a filter split over two literals", "grades/x.cpp",
                 "const QString sql = QStringLiteral(\"WHERE a.bdhcom = ? AND a.bdscom \"\n    \"IN (1, 2, 5, 6)\");", true},
                {"a filter joined with + over lines", "groups/x.cpp",
                 "return QStringLiteral(\"SELECT a.bdcred FROM academia a WHERE a.bdsing\") +\n"
                 "       QStringLiteral(\" NOT IN (3, 4, 7)\");",
                 true},
                {"the column through .arg(), from a field named for the status", "debtors/x.cpp",
                 "struct Columnas { const char* horario; const char* estado; };\n"
                 "QString grupo(const Columnas& k) {\n"
                 "    return QStringLiteral(\"FROM academia a WHERE a.%1 = ? AND a.%2 IN (1, 2, 5, 6)\")\n"
                 "        .arg(QLatin1String(k.horario), QLatin1String(k.estado));\n}",
                 true},
                {"the home's column through .arg(), one code", "tuition/x.cpp",
                 R"p(QStringLiteral("a.%1 = 2").arg(server::columnaEstatus(p)))p", true},
                {"the code pasted through .arg()", "lifecycle/x.cpp",
                 R"p(QStringLiteral("WHERE a.bdscom <> %1").arg(4))p", true},
                {"a code made from a number", "lifecycle/x.cpp", "const auto baja = estatus::DeCatalogo(4);", true},
                {"a code cast from a number", "lifecycle/x.cpp", "const auto c = static_cast<estatus::Codigo>(7);", true},
                {"a range of codes", "cardex/x.cpp", R"p("WHERE a.bdStatChef BETWEEN 3 AND 4")p", true},
                {"a CASE over the codes", "debtors/x.cpp", R"p("CASE a.bdscom WHEN 4 THEN 'BAJA' ELSE '' END AS situacion")p",
                 true},
                {"a set held in a text constant of the file", "groups/x.cpp",
                 "const QString kFuera = QStringLiteral(\"(3, 4, 7)\");\n"
                 "QString f() { return QStringLiteral(\"WHERE a.bdscom NOT IN \") + kFuera; }",
                 true},
                {"a set held in a header's constant", "groups/y.cpp",
                 R"p(QString f() { return QStringLiteral("WHERE a.bdsing IN ") + kBajas; })p", true, "groups/y.h",
                 R"p(inline const QString kBajas = QStringLiteral("(3, 4)");)p"},
                {"a set held in a C++ constant", "groups/x.cpp",
                 "constexpr int kFuera[] = {3, 4, 7};\n"
                 "bool fuera(const Alumno& a) {\n"
                 "    return std::find(std::begin(kFuera), std::end(kFuera), a.bdscom.toInt()) != std::end(kFuera);\n}",
                 true},
                {"a set written in place", "grades/x.cpp", "return QSet<int>{3, 4, 7}.contains(a.bdsing.toInt());", true},
                {"a code beside the status handed to a helper", "groups/presentados.cpp",
                 "return (estatus(a.bdscom, 4) && estatus(a.bdsing, 4)) ||\n       (estatus(a.bdscom, 7) && estatus(a.bdsing, 7));",
                 true},
                {"a held status compared in C++", "groups/x.cpp", "if (a.bdscom.toInt() == 7) return;", true},
                {"a switch over a status", "lifecycle/x.cpp",
                 "switch (a.bdscom.toInt()) {\ncase 4:\n    return true;\ndefault:\n    return false;\n}", true},
                {"a report definition's query", "reportes/asist_c.json",
                 R"p({"title": "X", "source": "SELECT a.bdcred FROM academia a WHERE COALESCE(a.bdscom, 0) NOT IN (3, 4, 7)"})p", true},
                {"a subreport's query", "reportes/sep/3/x.json",
                 R"p({"source": "SELECT 1", "subreports": [{"name": "d.rpt", "source": "SELECT 2 FROM academia a WHERE a.bdStatBeza = 2"}]})p",
                 true},
                // What stays allowed.
                {"a report definition naming the home's set", "reportes/asist_c.json",
                 R"p({"source": "SELECT a.bdcred FROM academia a WHERE COALESCE(a.bdscom, 0) NOT IN ({estatus.kFuera})"})p", false},
                {"a column through .arg() compared with a bound value", "debtors/x.cpp",
                 R"p(QStringLiteral("WHERE a.%1 = ?").arg(QLatin1String(k.estado)))p", false},
                {"a state, not a status", "staff/x.cpp", R"p(QStringLiteral("WHERE bdesta = %1").arg(estado))p", false},
                {"a code read from its column", "students/x.cpp",
                 R"p(const auto c = estatus::DeCatalogo(r.toInt(QStringLiteral("bdscom")));)p", false},
                {"a named code beside the status", "groups/x.cpp",
                 "return estatus(a.bdscom, estatus::BajaDefinitiva) && estatus(a.bdsing, estatus::BajaDefinitiva);", false},
                {"numbers that are not statuses", "grades/x.cpp", "const QSet<int> kSemanas{1, 2, 3};\nreturn kSemanas.contains(s);",
                 false},
                {"a status column and a list apart", "students/x.cpp",
                 "const QList<int> kModulos = {1, 2};\nalumno.bdscom = r.field(QStringLiteral(\"bdscom\"));", false},
                {"a switch over something else", "grades/x.cpp", "switch (area) {\ncase 2:\n    return x;\n}", false},
            });
    // A shipped step's count is a ceiling: one filter more is found.
    const QList<Falta> dos = FiltrosDeEstatusFueraDeSuCasa(
        {{QStringLiteral("server/schema_debtors.cpp"),
          QStringLiteral("vista(QStringLiteral(\"a.bdscom IN (1, 2, 5, 6)\"));\n"
                         "vista(QStringLiteral(\"a.bdStatBeza IN (1, 2, 5, 6)\"));")}},
        filtrosDeEstatusPermitidos());
    EXPECT_EQ(dos.size(), 2);
}

TEST(UnHogar, PlantedInvoiceMarksOutsideTheirHomeAreFound) {
    revisar([](const QList<Fuente>& f) { return MarcasDeFacturaFueraDeSuCasa(f, marcasDeFacturaPermitidas()); },
            {
                {"a cut's concept by the registration's number", "reportes/rptCorteDiario_QTA.json",
                 R"p({"source": "SELECT CASE WHEN c.bdcome = 'CPCI' AND c.bdfact = 2 THEN 'Reporte Efectivo Alta.' END FROM cobros c"})p",
                 true},
                {"the registration's marks listed", "reportes/x.json",
                 R"p({"source": "SELECT 1", "subreports": [{"name": "d.rpt", "source": "SELECT 2 FROM cobros c WHERE c.bdfact IN (2, 102)"}]})p",
                 true},
                {"a CASE over the marks", "reportes/x.json",
                 R"p({"source": "SELECT CASE c.bdfact WHEN 100 THEN 'FACTURADO' END FROM cobros c"})p", true},
                {"the invoiced rows in a statement", "receipts/x.cpp",
                 R"p(QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdfolio = ? AND bdfact <> 100"))p", true},
                {"the number first, through .arg()", "cuts/x.cpp",
                 R"p(QStringLiteral("WHERE %1 = c.bdfact").arg(2))p", true},
                {"a row's mark compared in C++", "receipts/x.cpp", "if (*fila.bdfact == 102) return true;", true},
                {"a selection formula", "consoles/x.cpp", R"p(QStringLiteral("{cobros.bdfact} = 2"))p", true},
                // What stays allowed.
                {"a report naming the home's set", "reportes/x.json",
                 R"p({"source": "SELECT CASE WHEN c.bdfact IN ({factura.kRegistro}) THEN 'A' END FROM cobros c"})p", false},
                {"the home's SQL", "receipts/x.cpp",
                 "const QString sql = QStringLiteral(\"WHERE \") + server::factura::sqlFacturada(QStringLiteral(\"bdfact\"));",
                 false},
                {"the home's function over a row", "receipts/x.cpp",
                 "if (x.bdfact && server::factura::facturada(*x.bdfact)) f.yaFacturado = true;", false},
                {"the mark read", "receipts/x.cpp", R"p(QStringLiteral("SELECT a.bdfoli, a.bdcome, a.bdfact FROM cobros a"))p",
                 false},
                {"in the home", "server/marca_factura.cpp", R"p(QStringLiteral("%1 IN (2, 102)"))p", false},
                {"a shipped step within its count", "server/schema_studio.cpp", R"p(vista(QStringLiteral("c.bdfact = 2"));)p", false},
            });
}

TEST(UnHogar, PlantedTeacherNamesReadOutsideTheirHomeAreFound) {
    revisar([](const QList<Fuente>& f) { return NombresDeProfesorFueraDeSuCasa(f, nombresDeProfesorPermitidos()); },
            {
                {"a report joining the staff on a student's teacher", "reportes/x.json",
                 R"p({"source": "SELECT p.bdnomb FROM academia a LEFT JOIN personal p ON p.bdno = a.bdProfBeza"})p", true},
                {"the column first, the staff's view", "reportes/x.json",
                 R"p({"source": "SELECT v.bdnomb FROM califica g INNER JOIN vPersonal v ON g.bdpcom = v.bdno"})p", true},
                {"a subreport's query, a grade's teacher", "reportes/x.json",
                 R"p({"source": "SELECT 1", "subreports": [{"name": "d.rpt", "source": "SELECT p.bdnomb FROM tmpSelectoraCalif s LEFT JOIN personal p ON p.bdno = s.ProfesorId"}]})p",
                 true},
                {"a subquery of the code", "cardex/x.cpp",
                 R"p(QStringLiteral("SELECT (SELECT p.bdnomb FROM personal p WHERE p.bdno = a.bdping) FROM academia a"))p", true},
                {"without a name, a Null's default around the column", "students/x.cpp",
                 R"p(QStringLiteral("(SELECT bdnomb FROM personal WHERE bdno = COALESCE(a.bdProfChef, 1)) AS nombre"))p", true},
                {"a join split over two literals", "debtors/x.cpp",
                 "const QString sql = QStringLiteral(\"SELECT p.bdnomb FROM academia a LEFT JOIN personal p \"\n"
                 "    \"ON p.bdno = a.bdpcom WHERE a.bdcred = ?\");",
                 true},
                // A shipped step's count is a ceiling: a new step's join is one more.
                {"a view's new step", "server/schema_consoles.cpp",
                 "ddl(c, QStringLiteral(\"CREATE VIEW V AS SELECT p.bdnomb FROM academia a LEFT JOIN personal p ON p.bdno = a.bdProfBeza\"));\n"
                 "ddl(c, QStringLiteral(\"CREATE VIEW W AS SELECT p.bdnomb FROM academia a LEFT JOIN personal p ON p.bdno = a.bdProfBeza\"));\n"
                 "ddl(c, QStringLiteral(\"CREATE VIEW X AS SELECT p.bdnomb FROM academia a LEFT JOIN personal p ON p.bdno = a.bdProfBeza\"));",
                 true},
                // What stays allowed.
                {"the home's form written in a report", "reportes/x.json",
                 R"p({"source": "SELECT CASE WHEN g.bdProfBeza = 1 THEN 'NO ASIGNADO' ELSE (SELECT pp.bdnomb FROM personal pp WHERE pp.bdno = g.bdProfBeza) END FROM CalifBeza g"})p",
                 false},
                {"the home's form of a campus's teacher", "reportes/x.json",
                 R"p({"source": "SELECT 1 FROM academia a WHERE CASE WHEN a.bdpcom = 1 THEN 'NO ASIGNADO' ELSE (SELECT pp.bdnomb FROM personal pp WHERE pp.bdno = a.bdpcom AND pp.bdplan = a.bdplan) END = :prof"})p",
                 false},
                {"the home's form over another column than its own", "reportes/x.json",
                 R"p({"source": "SELECT CASE WHEN a.bdping = 1 THEN 'NO ASIGNADO' ELSE (SELECT pp.bdnomb FROM personal pp WHERE pp.bdno = a.bdpcom) END FROM academia a"})p",
                 true},
                {"the home's function", "cardex/x.cpp",
                 R"p(QStringLiteral("SELECT %1 FROM academia ac").arg(students::sqlNombreProfesor(QStringLiteral("ac.bdpcom"))))p", false},
                {"an operator's name", "receipts/x.cpp",
                 R"p(QStringLiteral("SELECT p.bdnomb FROM cancelaciones c LEFT JOIN personal p ON p.bdno = c.bdusua"))p", false},
                {"a teacher's list by role", "grades/x.cpp",
                 R"p(QStringLiteral("SELECT bdno, bdnomb FROM vPersonal WHERE bdplan = ? AND bdpues = ?"))p", false},
                {"a teacher's number checked", "grades/x.cpp",
                 R"p(QStringLiteral("SELECT COUNT(*) FROM personal WHERE bdno = ?"))p", false},
                {"a shipped step within its count", "server/schema_cuts.cpp",
                 R"p(QStringLiteral("CREATE VIEW v AS SELECT p.bdnomb FROM academia a LEFT JOIN personal p ON p.bdno = a.bdpcom"))p", false},
            });
}

}  // namespace
