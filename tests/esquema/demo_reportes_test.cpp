// Every report of the reportes folder printed on the demo school whose
// students, campus, careers, staff, groups and other-income concepts carry
// long but real names: each value a report read and each heading it prints
// reaches the paper whole, joined across the lines it wraps to. The cuts go
// through the windows that write their selector rows; the other reports are
// launched as their windows launch them, with the values they give.
#include "cuts/cortes.h"
#include "cuts/frmrptCorteDiarioOtrosIng.h"
#include "cuts/frmrptCorteSemOtrosIng.h"
#include "cuts/frmrptsem.h"
#include "demo_fixture.h"
#include "lifecycle/mantenimiento.h"
#include "platform/print/fonts.h"
#include "platform/print/recorder.h"
#include "platform/report/form2.h"
#include "server/demo.h"
#include "session/settings.h"
#include "studio/Form4.h"
#include "studio/otros_ingresos_tabla.h"
#include "support/ajustes_guardados.h"
#include "support/grabar.h"
#include "support/personal_datos.h"
#include "widgets/lanzador.h"
#include "widgets/selector_semana.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using namespace kelba;

namespace {

// Long but real: a student named in 75 characters, a campus in 41, a career
// in 31, a concept in 63, as a school has them.
const QString kNombre = QStringLiteral("MARIA DE LOS ANGELES GUADALUPE");
// Joined with kNombre and kMaterno by spaces, this forms the full name valor gives the "nomb" and
// "nombre" parameters.
const QString kPaterno = QStringLiteral("HERNANDEZ DE LA CONCEPCION");
const QString kMaterno = QStringLiteral("DEL CASTILLO RUIZ");
// Written into every razon row's ln02 and given to the ln02 parameter, so the campus name reaches
// the paper both ways.
const QString kPlantel = QStringLiteral("PLANTEL CENTRO HISTORICO DE CIUDAD JUAREZ");
const QString kCarrera = QStringLiteral("TECNICO EN COMPUTACION AVANZADA");
// The description of both other-income rows that otrosIngresos writes.
const QString kConcepto = QStringLiteral("REPOSICION DE CREDENCIAL CON FOTOGRAFIA Y HOLOGRAMA DE SEGURIDAD");
// Used for the staff, the students' guardians, the session's user name and the responsible,
// teacher, authoriser and tutor parameters.
const QString kPersona = QStringLiteral("ROBERTO JUAREZ PINEDA DE LA FUENTE");
const QString kHorario = QStringLiteral("LUNES A VIERNES DE 16:00 A 18:00 HORAS");
const QString kModulo = QStringLiteral("MANTENIMIENTO Y REPARACION DE EQUIPO DE COMPUTO");
const QString kDomicilio = QStringLiteral("AVENIDA INSURGENTES SUR 1234 INTERIOR 5, COLONIA DEL VALLE CENTRO");
const QString kCiudad = QStringLiteral("SAN MIGUEL DE ALLENDE, GUANAJUATO");
const QString kProducto = QStringLiteral("KIT PROFESIONAL DE TIJERAS Y NAVAJAS PARA CORTE DE CABELLO");

// What one launch showed and printed.
struct Impreso {
    // mostrado is set once a report viewer reaches showModal; impreso holds what imprimir
    // returned; papel stays empty when nothing was recorded.
    bool mostrado = false;
    bool impreso = false;
    report::Result datos;
    print::Document papel;
};

// The scripted dialogs; every report viewer shown is printed, as its
// "Imprimir" does, into a recorder.
class Visor : public ui::ScriptedService {
public:
    // The record the next viewer fills; mirar sets it before each launch and resets it afterwards.
    std::shared_ptr<Impreso> siguiente;
    // Every dialog's object name is logged. A dialog that is not a viewer, or any dialog shown
    // while no record is set, is rejected without printing. The result is Rejected in every case.
    int showModal(QDialog* d) override {
        modalShown.push_back(d->objectName());
        auto* f = qobject_cast<report::Form2*>(d);
        if (!f || !siguiente) return QDialog::Rejected;
        // The recorder exists before imprimir runs, so the printing goes into it; its last
        // document is kept.
        print::ScopedRecorder rec;
        siguiente->mostrado = true;
        siguiente->datos = f->data();
        siguiente->impreso = f->imprimir();
        if (rec->count() > 0) siguiente->papel = rec->last();
        return QDialog::Rejected;
    }
};

// b continues a when both have the same size and boldness, b lies exactly one report line lower
// and the horizontal spans overlap. At size 10 the line is 10 × 1.35 / 72 = 0.1875 in, so b.y −
// a.y must be 0.1875 within 1e-6.
bool sigue(const print::TextItem& a, const print::TextItem& b) {
    if (a.size != b.size || a.bold != b.bold) return false;
    const double renglon = a.size * 1.35 / 72.0;  // the report's line, inches
    if (std::abs(b.inches.y() - a.inches.y() - renglon) > 1e-6) return false;
    const double anchoA = print::textWidthInches({a.fontName, a.size, a.bold}, a.text);
    const double anchoB = print::textWidthInches({b.fontName, b.size, b.bold}, b.text);
    // Compares the intervals [x, x + width] of the two texts; the 1e-6 margin lets spans that
    // merely touch count as overlapping.
    return b.inches.x() < a.inches.x() + anchoA + 1e-6 && a.inches.x() < b.inches.x() + anchoB + 1e-6;
}

// Removes every whitespace character, so "SAN MIGUEL DE" followed by "ALLENDE" and the whole name
// both become "SANMIGUELDEALLENDE", wherever the wrap fell.
QString sinBlancos(QString t) {
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// What the paper says: each text, and each run of texts that go on in the
// line below one another (a wrapped value), joined.
struct Papel {
    QStringList textos;
    QStringList corridas;  // without blanks
    explicit Papel(const print::Document& d) {
        for (const print::Page& p : d.pages) {
            // j advances while each next text continues the one before; i then jumps past the run.
            // Runs never cross pages, and a text with no follower forms a run by itself.
            for (int i = 0; i < p.texts.size();) {
                textos << p.texts[i].text;
                QString corrida = p.texts[i].text;
                int j = i;
                while (j + 1 < p.texts.size() && sigue(p.texts[j], p.texts[j + 1])) corrida += p.texts[++j].text;
                // The run's later texts go into textos too, so textos holds every drawn text once,
                // in page order.
                for (int k = i + 1; k <= j; ++k) textos << p.texts[k].text;
                corridas << sinBlancos(corrida);
                i = j + 1;
            }
        }
    }
    // A value is whole when, with blanks removed, it lies inside one run.
    bool entero(const QString& v) const {
        const QString s = sinBlancos(v);
        for (const QString& c : corridas)
            if (c.contains(s)) return true;
        return false;
    }
    // Here the value must lie inside a single drawn text; pieces on different lines are not
    // joined.
    bool enUnRenglon(const QString& v) const {
        for (const QString& t : textos)
            if (t.contains(v)) return true;
        return false;
    }
};

// Dates become dd/MM/yyyy, so kHoy gives "10/03/2025"; any other value is its trimmed text.
QString textoParametro(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString().trimmed();
}

}  // namespace

class DemoReportesTest : public test::DemoAdministrador {
protected:
    void SetUp() override {
        DemoAdministrador::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Dialogs go to visor_ from here on; TearDown reinstalls the test's script before the base
        // teardown runs.
        ui::install(&visor_);
        ajustes().carpetaReportes = test::rutaFuente(QStringLiteral("reportes"));
        ajustes().bdLocal = tmp.filePath(QStringLiteral("bdtmp.db"));
        // The names are lengthened and the other income is written before the maintenance runs and
        // before the credential is taken, so both read the changed rows.
        alargarNombres();
        otrosIngresos();
        // The week's pass, as a school runs it: the balances the debtor and
        // balance reports read, and the drops of the students far behind.
        const lifecycle::ResumenMantenimiento pase = lifecycle::CorrerMantenimiento(conn(), kHoy);
        ASSERT_TRUE(pase.completo()) << pase.textoFallas().toStdString();
        Sesion& s = sesion();
        // With this name on the session, the logged user's name prints in its long form.
        s.strNombreUsuario = kPersona;
        const QList<server::AlumnoDemo> alumnos = server::alumnosDemo(kHoy);
        // The first demo student's credential, given to every "cred" or "credencial" parameter.
        credencial_ = alumnos.first().credencial;
    }
    void TearDown() override {
        ui::install(&ui.script);
        DemoAdministrador::TearDown();
    }

    // The demo's rows given long but real names.
    void alargarNombres() {
        auto& c = conn();
        // No WHERE clause: every student gets the same long name, address, city and tutor.
        c.exec(QStringLiteral("UPDATE alumnos SET bdnomb = ?, bdapat = ?, bdamat = ?, bddomi = ?, bdciudtxt = ?, bdtuto = ?"),
               {kNombre, kPaterno, kMaterno, kDomicilio, kCiudad, kPersona});
        c.exec(QStringLiteral("UPDATE razon SET ln02 = ?, bdciud = ?"), {kPlantel, kCiudad});
        c.exec(QStringLiteral("UPDATE carreras SET bdcarr = ?"), {kCarrera});
        // Every staff member is renamed except the "NO ASIGNADO" placeholder.
        c.exec(QStringLiteral("UPDATE personal SET bdnomb = ? WHERE UPPER(bdnomb) <> 'NO ASIGNADO'"), {kPersona});
        c.exec(QStringLiteral("UPDATE horarios SET bdhora = ?"), {kHorario});
        // All four module tables get the same long module name.
        for (const char* t : {"UPDATE modulos SET bdmodu = ?", "UPDATE Modulos2 SET bdModulo = ?", "UPDATE niving SET bdnivi = ?",
                              "UPDATE manuales SET modulo = ?"})
            c.exec(QString::fromLatin1(t), {kModulo});
        c.exec(QStringLiteral("UPDATE Producto SET strDescripcion = ?"), {kProducto});
    }

    // Other income of the day at the first campus, in both shifts, as the
    // other-income cashier writes it.
    void otrosIngresos() {
        // Writes two rows at campus 1, 150 pesos each: folio 900 for shift 0 at 10:00 and folio
        // 901 for shift 1 at 17:00. The daily other-income cut and Form4's subreport later expect
        // exactly these two.
        for (int turno : {0, 1}) {
            studio::FilaOtroIngreso f;
            f.folio = 900 + turno;
            f.fecha = kHoy;
            f.hora = QTime(turno ? 17 : 10, 0);
            f.semana = 11;
            f.credencial = QStringLiteral("0");
            f.importe = Money::pesos(150);
            f.usuario = 1;
            f.pc = QStringLiteral("CAJA-1");
            f.descripcionTexto = kConcepto;
            f.turno = turno;
            f.plantel = 1;
            f.nombre = kPersona;
            // Each row is committed in a save of its own through test::grabar.
            test::grabar(conn(), [&](db::SaveTx& t) {
                return db::Commit<std::monostate>::known(QStringLiteral("el cobro de ejemplo"), {},
                                                         {studio::SentenciaInsertarOtroIngreso(t.connection(), f)});
            });
        }
    }

    // The value a window gives a parameter of this name, typed as the report asks.
    QVariant valor(const report::ParameterDef& p) const {
        // Keyed by lowercase name; the lookup below lowercases the parameter's name first.
        static const QMap<QString, QVariant> porNombre{
            {QStringLiteral("plan"), 1},          {QStringLiteral("plantel"), 1},
            {QStringLiteral("sem"), 11},          {QStringLiteral("semana"), 11},
            {QStringLiteral("avig"), 2025},       {QStringLiteral("aniovigencia"), 2025},
            {QStringLiteral("turno"), QStringLiteral("TODOS")},
            {QStringLiteral("dia"), QStringLiteral("diez")}, {QStringLiteral("mes"), QStringLiteral("marzo")},
            {QStringLiteral("anyo"), QStringLiteral("dos mil veinticinco")},
            {QStringLiteral("details"), 1},       {QStringLiteral("rptsinalum"), 0},
            {QStringLiteral("tipo"), 1},          {QStringLiteral("coleg"), 250},
            {QStringLiteral("alu"), 0},           {QStringLiteral("si"), 10},
            {QStringLiteral("usr"), 10},          {QStringLiteral("sp"), 9},
            {QStringLiteral("sj"), 1},            {QStringLiteral("totalumnos"), 1},
        };
        const QString n = p.name.toLower();
        QVariant v = porNombre.value(n);
        // These names override the map with long texts; names matched by no entry and no branch
        // stay invalid until the fallback.
        if (n == QLatin1String("responsable") || n.startsWith(QLatin1String("prof")) || n == QLatin1String("autoriza"))
            v = kPersona;
        else if (n == QLatin1String("cred") || n == QLatin1String("credencial"))
            v = credencial_;
        else if (n == QLatin1String("nomb") || n == QLatin1String("nombre"))
            v = QStringLiteral("%1 %2 %3").arg(kNombre, kPaterno, kMaterno);
        else if (n == QLatin1String("carr") || n == QLatin1String("carrera"))
            v = kCarrera;
        else if (n == QLatin1String("direc") || n == QLatin1String("dom"))
            v = kDomicilio;
        else if (n == QLatin1String("ciud") || n == QLatin1String("ciu"))
            v = kCiudad;
        else if (n == QLatin1String("hora"))
            v = kHorario;
        else if (n == QLatin1String("modu"))
            v = kModulo;
        else if (n == QLatin1String("ln02"))
            v = kPlantel;
        else if (n == QLatin1String("tut"))
            v = kPersona;
        else if (n.startsWith(QLatin1String("tel")))
            v = QStringLiteral("449 123 4567");
        else if (n == QLatin1String("sta"))
            v = QStringLiteral("ALTA");
        // Date parameters ignore the value found by name. "fecha" and "sem" get kHoy; names ending
        // in "2" or "fin", or named "al", get kHoy + 6 (16 March 2025); any other gets 1 January
        // 2024.
        if (p.type == report::ParamType::Date) {
            if (n == QLatin1String("fecha") || n == QLatin1String("sem")) return kHoy;
            const bool fin = n.endsWith(QLatin1Char('2')) || n.endsWith(QLatin1String("fin")) || n == QLatin1String("al");
            return fin ? kHoy.addDays(6) : QDate(2024, 1, 1);
        }
        // Unknown names fall back to "X", then converted to the parameter's type: "X" gives 0 as
        // Int16 and 0 pesos as Money.
        if (!v.isValid()) v = QStringLiteral("X");
        switch (p.type) {
        case report::ParamType::Int16: return QVariant::fromValue<qint16>(qint16(v.toInt()));
        case report::ParamType::Number: return v.toDouble();
        case report::ParamType::Money: return QVariant::fromValue(Money::pesos(v.toInt()));
        default: return v.toString();
        }
    }

    // Launched as a report window launches it, with every parameter given.
    std::shared_ptr<Impreso> lanzar(const QString& archivo) {
        // The launch runs inside mirar, so the viewer it shows is printed and recorded.
        return mirar([&] {
            LanzadorReporte l;
            l.AbrirReporte(archivo);
            const report::Definition& d = l.reporte().definition();
            // Definitions that name the local database connect to it (bdLocal, set in SetUp);
            // every other definition takes the server connection.
            if (d.database == report::Database::Local) l.ConectarReporteLocal();
            else l.ConectarReporte(true);
            // Every top-level parameter is set; subreport parameters are set only when their
            // "from" is empty, and the linked ones are left to the report.
            for (const auto& p : d.parameters) l.AsignarParametro(p.name, valor(p));
            for (const auto& sub : d.subreports)
                for (const auto& p : sub->parameters)
                    if (p.from.isEmpty()) l.Subreporte(sub->name).setParameter(p.name, valor(p));
            l.MostrarReporte(d.title);
        });
    }

    // A new record is pointed at, the script's log cleared and abrir run under Proteger, which
    // must succeed. The record is returned even if no viewer was shown; revisar then fails on
    // mostrado.
    std::shared_ptr<Impreso> mirar(const std::function<void()>& abrir) {
        auto v = std::make_shared<Impreso>();
        visor_.siguiente = v;
        visor_.clear();
        EXPECT_TRUE(Proteger(abrir)) << visor_.texts().join(QLatin1Char('|')).toStdString();
        // Reset, so a viewer shown after this launch is rejected instead of filling this record.
        visor_.siguiente.reset();
        return v;
    }

    // Each value read and each heading, whole on the paper; dates, amounts
    // and numbers on one line.
    void revisar(const QString& nombre, const Impreso& v) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(v.mostrado);
        ASSERT_TRUE(v.impreso);
        const Papel papel(v.papel);
        // The main result and each subreport are checked the same way.
        QList<const report::Result*> partes{&v.datos};
        for (const auto& s : v.datos.subreports) partes << &s;
        for (const report::Result* r : partes) {
            for (const auto& c : r->def->columns) {
                // Every heading must reach the paper whole, even for a column with no rows.
                EXPECT_TRUE(papel.entero(c.heading)) << "heading " << c.heading.toStdString();
                // Finds the result column of the field, whose values are formatted as the report
                // formats them.
                const int k = report::resultColumn(*r, c.field);
                for (const auto& fila : r->rows) {
                    const QString t = report::formatValue(fila.value(k), c);
                    // Empty values are skipped and not counted; valores_ counts each value
                    // checked.
                    if (t.isEmpty()) continue;
                    ++valores_;
                    // Text columns may wrap and are joined across lines; every other format must
                    // fit on one line.
                    if (c.format == report::Format::Text)
                        EXPECT_TRUE(papel.entero(t)) << c.field.toStdString() << ": " << t.toStdString();
                    else
                        EXPECT_TRUE(papel.enUnRenglon(t)) << c.field.toStdString() << " broken: " << t.toStdString();
                }
            }
        }
        // The values the page header and footer lines print.
        static const QRegularExpression marca(QStringLiteral("\\{\\?([^}]+)\\}"));
        // Each {?name} marker in the page header and footer is matched case-insensitively to the
        // result's parameters, and each non-empty value must be whole on the paper: {?ln02} must
        // show kPlantel.
        for (const auto& lineas : {v.datos.def->pageHeader, v.datos.def->pageFooter})
            for (const auto& l : lineas) {
                auto m = marca.globalMatch(l.text);
                while (m.hasNext()) {
                    const QString p = m.next().captured(1);
                    for (auto it = v.datos.parameters.cbegin(); it != v.datos.parameters.cend(); ++it)
                        if (it.key().compare(p, Qt::CaseInsensitive) == 0 && !textoParametro(it.value()).isEmpty()) {
                            EXPECT_TRUE(papel.entero(textoParametro(it.value())))
                                << "{?" << p.toStdString() << "}: " << textoParametro(it.value()).toStdString();
                        }
                }
            }
    }

    Visor visor_;
    test::AjustesGuardados ajustesAntes_;
    QString credencial_;
    // Counts the values checked during one test; it starts at 0 for each test.
    int valores_ = 0;
};
KELBA_DB_TEST_SUITE(DemoReportesTest);

// The cuts, through the windows that write their selector rows.
TEST_P(DemoReportesTest, TheCutsPrintEveryConceptAndNameWhole) {
    {
        // The weekly cut of week 11 of 2025, launched by its own button.
        cuts::frmrptsem f;
        f.Text2->setText(QStringLiteral("2025"));
        f.Text1->setText(QStringLiteral("11"));
        revisar(QStringLiteral("corte semanal"), *mirar([&] { f.Command1->click(); }));
    }
    {
        cuts::frmrptCorteDiarioOtrosIng f;
        // The daily other-income cut of kHoy must list exactly the two shifts' rows written in
        // SetUp.
        f.DTPicker1->setDate(kHoy);
        const auto v = mirar([&] { f.Command1->click(); });
        revisar(QStringLiteral("corte diario de otros ingresos"), *v);
        // Both shifts' charges, their long concept and client among them.
        EXPECT_EQ(v->datos.rows.size(), 2);
    }
    {
        cuts::frmrptCorteSemOtrosIng f;
        f.selector->Text2->setText(QStringLiteral("2025"));
        f.selector->Text1->setText(QStringLiteral("11"));
        // Command2 is clicked before Command1, the order the week selector needs.
        f.selector->Command2->click();
        revisar(QStringLiteral("corte semanal de otros ingresos"), *mirar([&] { f.selector->Command1->click(); }));
    }
    {
        studio::Form4 f;
        f.DTPicker1->setDate(kHoy);
        const auto v = mirar([&] { f.Command1->click(); });
        revisar(QStringLiteral("corte del estudio"), *v);
        // Form4's first subreport must hold the two other-income rows.
        ASSERT_FALSE(v->datos.subreports.isEmpty());
        EXPECT_EQ(v->datos.subreports[0].rows.size(), 2);
    }
    // The standard daily cut is launched with a null parent for kHoy.
    revisar(QStringLiteral("corte diario"), *mirar([&] { cuts::CorteDiarioEstandar(nullptr, kHoy); }));
    // Ensures at least one value was actually compared across the five cuts.
    EXPECT_GT(valores_, 0);
}

// Every other definition of the folder, as its window launches it.
TEST_P(DemoReportesTest, EveryReportPrintsEveryValueAndHeadingWhole) {
    // Definitions the folder walk leaves out; the ones launched through their own windows are
    // covered by the test of the cuts.
    static const QStringList porSusVentanas{
        QStringLiteral("CorteDiarioOtrosIngresos"), QStringLiteral("CorteSemanalOtrosIngresos"),
        QStringLiteral("rptCorteDiario_QTA"), QStringLiteral("rptCorteDiario_QTAStudio"),
        QStringLiteral("rptCorteSem_QTAStudio")};
    const QDir carpeta(ajustes().carpetaReportes);
    QStringList archivos;
    // Reads the folder's own .json files and those one subfolder down, the latter as
    // "folder/file.json".
    for (const QString& f : carpeta.entryList({QStringLiteral("*.json")}, QDir::Files)) archivos << f;
    for (const QString& d : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& f : QDir(carpeta.filePath(d)).entryList({QStringLiteral("*.json")}, QDir::Files))
            archivos << d + QLatin1Char('/') + f;
    int conFilas = 0;
    for (const QString& archivo : archivos) {
        // Drops ".json", so "x.json" is launched as "x.rpt" and the skip list is matched against
        // "x".
        const QString base = archivo.chopped(5);
        if (porSusVentanas.contains(base)) continue;
        const auto v = lanzar(base + QStringLiteral(".rpt"));
        revisar(base, *v);
        // Counts reports whose main result has rows; at least one must have them, so the walk does
        // not pass on empty data alone.
        if (!v->datos.rows.isEmpty()) ++conFilas;
    }
    EXPECT_GT(conFilas, 0);
}
