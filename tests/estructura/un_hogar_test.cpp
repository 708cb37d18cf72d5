// The one-home rules of docs/ARCHITECTURE.md ("The one-home rules are
// tests"), read from the sources: a shared table is written only by its
// store, SQL dialect is asked for only in platform/db, a student's name is
// put together only in students/ (and server/nombre_alumno, the forms it
// gives), a printer's failure is caught only by the cashier kit's send helper,
// a status filter is built only by the home of the statuses. Each rule is a
// function over a set of sources (path from src/, text), run on the tree and
// on planted texts, with its allow-list written here, a reason for each entry.
// The rules read a statement, a check or a name as written on one line.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Fuente {
    QString ruta;   // from src/: "tuition/cobros_tabla.cpp"
    QString texto;
};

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
        if (propias.isEmpty()) continue;
        const auto permiso = std::find_if(permisos.cbegin(), permisos.cend(), [&](const Permiso& p) { return p.ruta == f.ruta; });
        if (permiso != permisos.cend() && (permiso->veces == 0 || propias.size() <= permiso->veces)) continue;
        out += propias;
    }
    return out;
}

// ---- (a) a shared table is written only by its store ----------------------

// The stores of the shared tables, and the other files that may write one.
struct Escritor {
    QString tabla;
    Permiso archivo;
};
const QList<Escritor>& escritoresPermitidos() {
    static const QList<Escritor> l{
        {QStringLiteral("cobros"), {QStringLiteral("tuition/cobros_tabla.cpp"), "the store of the tuition rows"}},
        {QStringLiteral("OtrosIngresos"),
         {QStringLiteral("studio/otros_ingresos_tabla.cpp"), "the store of the other-income rows"}},
        {QStringLiteral("sep"), {QStringLiteral("sep/pagos_sep.cpp"), "the store of the SEP fee payments"}},
        {QStringLiteral("alumnos"), {QStringLiteral("students/alumno.cpp"), "the store of the student row"}},
        {QStringLiteral("academia"), {QStringLiteral("students/academia.cpp"), "the store of the student's academic row"}},
        // The admin tool's demo load writes the demo school once, from the
        // server layer, which sits below students and cannot call its store.
        {QStringLiteral("alumnos"), {QStringLiteral("server/demo_students.cpp"), "the demo school's students, below students"}},
        {QStringLiteral("academia"), {QStringLiteral("server/demo_students.cpp"), "the demo school's students, below students"}},
    };
    return l;
}

QList<Falta> EscriturasFueraDeSuAlmacen(const QList<Fuente>& fuentes, const QList<Escritor>& permitidos) {
    static const QRegularExpression escritura(
        QStringLiteral(R"(\b(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(cobros|OtrosIngresos|sep|alumnos|academia)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return lineasFuera(
        fuentes, escritura,
        [&](const QString& ruta, const QRegularExpressionMatch& m) {
            return std::any_of(permitidos.cbegin(), permitidos.cend(), [&](const Escritor& e) {
                return e.archivo.ruta == ruta && e.tabla.compare(m.captured(1), Qt::CaseInsensitive) == 0;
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

QList<Falta> NombresFueraDeStudents(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    // A surname (the column, or a variable of it) on a line that joins texts
    // with a blank: SQL's || beside a text, COALESCE, TRIM or a column, or
    // C++'s + beside a blank.
    static const QRegularExpression apellido(QStringLiteral(R"(\b(?:bdapat|bdamat)\b|paterno|materno)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression union_(QStringLiteral(
        R"re(\|\|\s*(?:'|COALESCE\b|TRIM\b|NULLIF\b|\w+\.bd)|'\s*\|\||\+\s*(?:QLatin1Char\s*\(\s*' '\s*\)|QString(?:Literal)?\s*\(\s*" "\s*\)|QLatin1String\s*\(\s*" "\s*\)|u?" "|' ')|(?:QLatin1Char\s*\(\s*' '\s*\)|QStringLiteral\s*\(\s*" "\s*\)|u?" ")\s*\+)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ambos(QStringLiteral(R"(^(?=.*(?:%1))(?=.*(?:%2)).*$)").arg(apellido.pattern(), union_.pattern()),
                                          QRegularExpression::CaseInsensitiveOption);
    return lineasFuera(
        fuentes, ambos,
        [](const QString& ruta, const QRegularExpressionMatch&) {
            // The forms live below the views that use them; students gives them.
            return ruta.startsWith(QLatin1String("students/")) || ruta.startsWith(QLatin1String("server/nombre_alumno."));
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

QList<Falta> FiltrosDeEstatusFueraDeSuCasa(const QList<Fuente>& fuentes, const QList<Permiso>& permitidos) {
    // A programme's status column (in SQL, a report formula's field, a C++
    // read of it) compared with a number, either side, a Null's default
    // between them; or the catalogue's name column compared with a text. A 0
    // is no code of the catalogue (a field's "none yet").
    static const QRegularExpression filtro(
        QStringLiteral(R"re(\b(?:bdscom|bdsing|bdStatBeza|bdStatChef)\b(?:\s*,\s*-?\d+\s*\))?["')}\]]*\s*)re"
                       R"re((?:==|!=|<>|<=|>=|=|<|>|\bNOT\s+IN\b|\bIN\b)\s*\(?\s*-?(?!0\b)\d)re"
                       R"re(|(?<![\w.])-?(?!0\b)\d+\s*(?:==|!=|<>|=)\s*\(?\s*(?:\w+\.)?(?:bdscom|bdsing|bdStatBeza|bdStatChef)\b)re"
                       R"re(|\bbdstat\b["')}\]]*\s*(?:==|!=|<>|=|\bNOT\s+IN\b|\bIN\b|\bLIKE\b)\s*\(?\s*')re"),
        QRegularExpression::CaseInsensitiveOption);
    return lineasFuera(
        fuentes, filtro,
        [](const QString& ruta, const QRegularExpressionMatch&) { return ruta.startsWith(QLatin1String("server/estatus_alumno.")); },
        permitidos);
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

TEST(UnHogar, AStatusFilterIsBuiltOnlyByTheHomeOfTheStatuses) {
    const QList<Falta> f = FiltrosDeEstatusFueraDeSuCasa(fuentesDelArbol(), filtrosDeEstatusPermitidos());
    EXPECT_TRUE(f.empty()) << "name the set (students::estatus::kInscritos ...) and build the filter with "
                              "students::sqlEstatusEn / sqlEstatusFueraDe / formulaEstatusEn:"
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
                  {filtrosDeEstatusPermitidos(), FiltrosDeEstatusFueraDeSuCasa}};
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

// A planted text in a file of the tree's name, and whether the rule finds it.
struct Plantado {
    const char* caso;
    const char* ruta;
    const char* texto;
    bool falta;
};

void revisar(const std::function<QList<Falta>(const QList<Fuente>&)>& regla, std::initializer_list<Plantado> casos) {
    for (const Plantado& c : casos) {
        const QList<Falta> f = regla({{QString::fromLatin1(c.ruta), QString::fromUtf8(c.texto)}});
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
            });
    // A shipped step's count is a ceiling: one concatenation more is found.
    const QList<Falta> tres = NombresFueraDeStudents(
        {{QStringLiteral("server/schema_cuts.cpp"),
          QStringLiteral("\"TRIM(COALESCE(al.bdapat, '') || ' ' || al.bdnomb)\"\n"
                         "\"TRIM(COALESCE(al.bdapat, '') || ' ' || al.bdnomb)\"\n"
                         "\"TRIM(COALESCE(al.bdamat, '') || ' ' || al.bdnomb)\"")}},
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
            });
    // A shipped step's count is a ceiling: one filter more is found.
    const QList<Falta> dos = FiltrosDeEstatusFueraDeSuCasa(
        {{QStringLiteral("server/schema_debtors.cpp"),
          QStringLiteral("vista(QStringLiteral(\"a.bdscom IN (1, 2, 5, 6)\"));\n"
                         "vista(QStringLiteral(\"a.bdStatBeza IN (1, 2, 5, 6)\"));")}},
        filtrosDeEstatusPermitidos());
    EXPECT_EQ(dos.size(), 2);
}

}  // namespace
