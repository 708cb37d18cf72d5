// The shape of the source tree, read from the files themselves: every library
// links what its files include (and nothing it does not), the rules of a
// subsystem know no window, and every subsystem registers itself once from
// `main`. docs/ARCHITECTURE.md ("How to add a subsystem") says how to keep it.
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

QString fuente() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/src/"); }

QString leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

struct Biblioteca {
    QString nombre;   // kelba_studio
    QString carpeta;  // studio
    QStringList enlaza;
    bool subsistema = false;
};

// The libraries of src/CMakeLists.txt, in their order.
QList<Biblioteca> bibliotecas() {
    static const QRegularExpression linea(
        QStringLiteral(R"(^\s*kelba_(core_library|library|subsystem)\(\s*(kelba_\w+)\s+(\w+)([^)]*)\))"),
        QRegularExpression::MultilineOption);
    QList<Biblioteca> out;
    auto it = linea.globalMatch(leer(fuente() + QStringLiteral("CMakeLists.txt")));
    while (it.hasNext()) {
        const auto m = it.next();
        Biblioteca b{m.captured(2), m.captured(3), {}, m.captured(1) == QLatin1String("subsystem")};
        for (const QString& d : m.captured(4).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (d.startsWith(QLatin1String("kelba_"))) b.enlaza << d;
        out << b;
    }
    return out;
}

// Every source file of a folder (path from src/) with what it includes.
QHash<QString, QStringList> archivos(const QString& carpeta) {
    static const QRegularExpression incluye(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    QHash<QString, QStringList> out;
    QDirIterator it(fuente() + carpeta, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QStringList lista;
        auto m = incluye.globalMatch(leer(ruta));
        while (m.hasNext()) lista << m.next().captured(1);
        out.insert(QDir(fuente()).relativeFilePath(ruta), lista);
    }
    return out;
}

// A window, or a piece of one, is known by its file name: the system's
// windows (frm…, Form1…), our own windows and their pieces (ventana_…), the
// window registrations (ventanas_…) and the subsystem's registration (registro).
bool esVentana(const QString& ruta) {
    static const QRegularExpression nombre(QStringLiteral("^(frm|form\\d|ventana|registro\\.)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return nombre.match(QFileInfo(ruta).fileName()).hasMatch();
}

// The headers of Qt Widgets (<QLabel>, <QtWidgets/QDialog>, <QtWidgets>).
bool esDeQtWidgets(const QString& incluido) {
    static const QString carpeta = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/");
    if (incluido == QLatin1String("QtWidgets") || incluido.startsWith(QLatin1String("QtWidgets/"))) return true;
    return !incluido.contains(QLatin1Char('/')) && QFileInfo::exists(carpeta + incluido);
}

class Arbol {
public:
    Arbol() {
        for (const Biblioteca& b : bibliotecas()) {
            libs_ << b;
            porCarpeta_.insert(b.carpeta, b);
            porNombre_.insert(b.nombre, b);
            const auto a = archivos(b.carpeta);
            for (auto it = a.cbegin(); it != a.cend(); ++it) incluye_.insert(it.key(), it.value());
        }
    }
    const QList<Biblioteca>& libs() const { return libs_; }
    const QHash<QString, QStringList>& incluye() const { return incluye_; }
    std::optional<Biblioteca> deCarpeta(const QString& c) const {
        if (!porCarpeta_.contains(c)) return std::nullopt;
        return porCarpeta_.value(c);
    }
    QString carpetaDe(const QString& nombre) const { return porNombre_.value(nombre).carpeta; }
    // What `nombre` links, directly or through what it links.
    QSet<QString> alcanza(const QString& nombre) const {
        QSet<QString> vistas;
        QStringList pendientes = porNombre_.value(nombre).enlaza;
        while (!pendientes.isEmpty()) {
            const QString n = pendientes.takeFirst();
            if (vistas.contains(n)) continue;
            vistas.insert(n);
            pendientes << porNombre_.value(n).enlaza;
        }
        return vistas;
    }
    // How a project file reaches a window: "" when it does not, otherwise
    // the chain of includes ("a.h -> <QLabel>").
    QString caminoAVentana(const QString& archivo) const {
        QSet<QString> vistos;
        return camino(archivo, vistos);
    }

private:
    QString camino(const QString& archivo, QSet<QString>& vistos) const {
        if (vistos.contains(archivo)) return {};
        vistos.insert(archivo);
        for (const QString& i : incluye_.value(archivo)) {
            if (esDeQtWidgets(i)) return QStringLiteral("<%1>").arg(i);
            if (!incluye_.contains(i)) continue;
            if (esVentana(i)) return i;
            const QString resto = camino(i, vistos);
            if (!resto.isEmpty()) return i + QStringLiteral(" -> ") + resto;
        }
        return {};
    }

    QList<Biblioteca> libs_;
    QHash<QString, Biblioteca> porCarpeta_, porNombre_;
    QHash<QString, QStringList> incluye_;
};

const Arbol& arbol() {
    static const Arbol a;
    return a;
}

TEST(Estructura, TheTreeIsRead) {
    ASSERT_TRUE(QFileInfo::exists(fuente() + QStringLiteral("CMakeLists.txt"))) << fuente().toStdString();
    ASSERT_TRUE(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/QLabel")));
    EXPECT_GE(arbol().libs().size(), 10);
    EXPECT_TRUE(esDeQtWidgets(QStringLiteral("QLineEdit")));
    EXPECT_FALSE(esDeQtWidgets(QStringLiteral("QDate")));
    EXPECT_FALSE(esDeQtWidgets(QStringLiteral("QKeyEvent")));  // Qt Gui
    for (const char* v : {"frmalumno.h", "Form1.cpp", "ventana_rango_fechas.h", "ventanas_cortes.cpp", "registro.cpp"})
        EXPECT_TRUE(esVentana(QString::fromLatin1(v))) << v;
    for (const char* r : {"formato.h", "reingreso.cpp", "registro_pagos.h", "cortes.cpp"})
        EXPECT_FALSE(esVentana(QString::fromLatin1(r))) << r;
}

// A library links the libraries whose headers its files include (directly or
// through one it links), and none it does not include.
TEST(Estructura, EveryLibraryLinksWhatItIncludesAndNothingElse) {
    for (const Biblioteca& b : arbol().libs()) {
        QSet<QString> carpetas;
        const QSet<QString> alcanza = arbol().alcanza(b.nombre);
        for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
            if (!it.key().startsWith(b.carpeta + QLatin1Char('/'))) continue;
            for (const QString& i : it.value()) {
                const QString carpeta = i.section(QLatin1Char('/'), 0, 0);
                if (!i.contains(QLatin1Char('/')) || carpeta == b.carpeta) continue;
                const auto otra = arbol().deCarpeta(carpeta);
                if (!otra) continue;
                carpetas.insert(carpeta);
                EXPECT_TRUE(alcanza.contains(otra->nombre))
                    << it.key().toStdString() << " includes " << i.toStdString() << ", but " << b.nombre.toStdString()
                    << " does not link " << otra->nombre.toStdString() << " (src/CMakeLists.txt)";
            }
        }
        for (const QString& d : b.enlaza)
            EXPECT_TRUE(carpetas.contains(arbol().carpetaDe(d)))
                << b.nombre.toStdString() << " links " << d.toStdString() << " but no file of src/"
                << b.carpeta.toStdString() << "/ includes it";
    }
}

// The rules of a subsystem (every file that is not a window) include no Qt
// Widgets header and no window, not even through another header.
TEST(Estructura, TheRulesOfASubsystemKnowNoWindow) {
    int reglas = 0;
    for (const Biblioteca& b : arbol().libs()) {
        if (!b.subsistema) continue;
        for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
            if (!it.key().startsWith(b.carpeta + QLatin1Char('/')) || esVentana(it.key())) continue;
            ++reglas;
            const QString camino = arbol().caminoAVentana(it.key());
            EXPECT_TRUE(camino.isEmpty()) << it.key().toStdString() << " is no window (docs/ARCHITECTURE.md) but reaches one: "
                                          << it.key().toStdString() << " -> " << camino.toStdString();
        }
    }
    EXPECT_GT(reglas, 50);
}

// The program's registration calls each subsystem's once and names nothing
// else (the tests run the same function).
TEST(Estructura, EverySubsystemRegistersItselfOnceFromMain) {
    const QString main = leer(fuente() + QStringLiteral("app/registro_programa.h"));
    ASSERT_FALSE(main.isEmpty());
    QStringList permitidos;
    int subsistemas = 0;
    for (const Biblioteca& b : arbol().libs()) {
        if (!b.subsistema) continue;
        ++subsistemas;
        const QString cabecera = b.carpeta + QStringLiteral("/registro.h");
        const QString texto = leer(fuente() + cabecera);
        ASSERT_FALSE(texto.isEmpty()) << "the subsystem " << b.carpeta.toStdString() << " has no " << cabecera.toStdString();
        const auto ns = QRegularExpression(QStringLiteral(R"(namespace\s+(kelba::\w+)\s*\{[^}]*\bvoid\s+Registrar\(\);)"))
                            .match(texto);
        ASSERT_TRUE(ns.hasMatch()) << cabecera.toStdString() << " declares no void Registrar(); in its namespace";
        permitidos << cabecera;
        EXPECT_EQ(main.count(ns.captured(1) + QStringLiteral("::Registrar();")), 1)
            << "app/registro_programa.h calls " << ns.captured(1).toStdString() << "::Registrar() once";
    }
    EXPECT_GE(subsistemas, 8);
    static const QRegularExpression incluye(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    auto it = incluye.globalMatch(main);
    while (it.hasNext()) {
        const QString i = it.next().captured(1);
        EXPECT_TRUE(permitidos.contains(i)) << "app/registro_programa.h includes " << i.toStdString()
                                            << ": a subsystem registers from its registro.h";
    }
}


// The window classes that spell their name (kNombreVentana), by class name.
QSet<QString> ventanasConNombre() {
    static const QRegularExpression constante(
        QStringLiteral(R"(^class\s+(\w+)\b[^;\n]*\n(?:(?!^\};)[\s\S])*?\bstatic\s+inline\s+const\s+QString\s+kNombreVentana\b)"),
        QRegularExpression::MultilineOption);
    QSet<QString> conNombre;
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".h"))) continue;
        auto c = constante.globalMatch(leer(fuente() + it.key()));
        while (c.hasNext()) conNombre.insert(c.next().captured(1));
    }
    return conNombre;
}

// A window opened by name is registered under the name its class spells once
// (kNombreVentana): the registration names the constant of a window class, the
// one it registers where it names one, never a text of its own, so the two
// cannot drift apart.
TEST(Estructura, EveryWindowIsRegisteredUnderItsClassName) {
    static const QRegularExpression registro(
        QStringLiteral(R"re(\b(RegistrarVentana\w*)(?:<([\w:]+)>)?\(\s*((?:\w+::)*(\w+)::kNombreVentana|(?:QStringLiteral|QLatin1String|QString::fromLatin1|QString::fromUtf8)?\(?"(\w+)"\)?))re"));
    const QSet<QString> conNombre = ventanasConNombre();
    EXPECT_TRUE(conNombre.contains(QStringLiteral("frmCobrosSEP")));
    int registros = 0;
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".cpp"))) continue;
        auto r = registro.globalMatch(leer(fuente() + it.key()));
        while (r.hasNext()) {
            const auto m = r.next();
            ++registros;
            // A driven window's template argument is its request, not its class.
            const QString clase = m.captured(1) == QLatin1String("RegistrarVentanaConducida")
                                      ? QString()
                                      : m.captured(2).section(QStringLiteral("::"), -1);
            const std::string donde = it.key().toStdString() + ": " + m.captured(0).left(120).toStdString();
            if (!m.captured(4).isEmpty()) {
                // The class registered owns the name it is registered by.
                if (!clase.isEmpty()) {
                    EXPECT_EQ(m.captured(4), clase) << donde;
                }
                EXPECT_TRUE(conNombre.contains(m.captured(4))) << donde;
            } else if (!clase.isEmpty()) {
                EXPECT_FALSE(conNombre.contains(clase)) << donde << ": registered by a name of its own, not "
                                                        << clase.toStdString() << "::kNombreVentana";
            } else {
                EXPECT_FALSE(conNombre.contains(m.captured(5)))
                    << donde << ": registered by a text, not " << m.captured(5).toStdString() << "::kNombreVentana";
            }
        }
    }
    EXPECT_GE(registros, 80);
}

// A window that shares its base class with others (the computing and English
// lists, the three presented-students windows, ...) hands the base its own
// constant, so its name is spelt nowhere else either: not in a call to the
// base, nor in a choice between the family's names. Only the consoles and
// their menu keep names as text, since they open the windows by name so as
// not to link the subsystems that own them.
TEST(Estructura, AWindowsNameIsSpeltOnlyInItsClass) {
    static const QRegularExpression texto(QStringLiteral(R"re("(\w+)")re"));
    static const QRegularExpression consola(QStringLiteral(R"(^(consoles/|.*/frmprincipal\w*\.(h|cpp)$))"));
    const QSet<QString> conNombre = ventanasConNombre();
    // A window named through its base class is among those that hold their name.
    EXPECT_TRUE(conNombre.contains(QStringLiteral("frmdeudoresing")));
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        if (consola.match(it.key()).hasMatch()) continue;
        const QStringList lineas = leer(fuente() + it.key()).split(QLatin1Char('\n'));
        for (qsizetype n = 0; n < lineas.size(); ++n) {
            if (lineas.at(n).contains(QLatin1String("kNombreVentana ="))) continue;
            auto t = texto.globalMatch(lineas.at(n));
            while (t.hasNext()) {
                const QString nombre = t.next().captured(1);
                EXPECT_FALSE(conNombre.contains(nombre))
                    << it.key().toStdString() << ":" << n + 1 << ": spells \"" << nombre.toStdString()
                    << "\", not " << nombre.toStdString() << "::kNombreVentana";
            }
        }
    }
}

// Every receipt's totals block comes from the cashier kit
// (`cashier::totalesRecibo`), which the cashiers and the reprint both call, so
// a reprint never asks a cashier subsystem how it printed: no other file
// splits the IVA out of an amount, but the invoice on its own stationery.
TEST(Estructura, OnlyTheCashierKitSplitsAReceiptsTax) {
    static const QRegularExpression llamada(QStringLiteral(R"(\bDesglosarIva\s*\()"));
    const QSet<QString> permitidos{QStringLiteral("core/iva.h"), QStringLiteral("core/iva.cpp"),
                                   QStringLiteral("cashier/totales_recibo.cpp"), QStringLiteral("receipts/factura.cpp")};
    int vistos = 0;
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        if (!llamada.match(leer(fuente() + it.key())).hasMatch()) continue;
        ++vistos;
        EXPECT_TRUE(permitidos.contains(it.key()))
            << it.key().toStdString() << " splits IVA itself: a receipt's block is cashier::totalesRecibo's kind";
    }
    EXPECT_GE(vistos, 2);  // the kit and the invoice are read
}

// The reprint prints any cashier's receipt again from the rows alone: the
// marks and kinds it reads are the cashier kit's, so it reaches no cashier
// subsystem, not even through another header.
TEST(Estructura, TheReprintReachesNoCashierSubsystem) {
    const QStringList cajeros{QStringLiteral("studio/"),  QStringLiteral("tuition/"), QStringLiteral("lifecycle/"),
                              QStringLiteral("sep/"),     QStringLiteral("products/"), QStringLiteral("sep_earlier/")};
    const auto deCajero = [&](const QString& archivo) {
        return std::any_of(cajeros.cbegin(), cajeros.cend(), [&](const QString& c) { return archivo.startsWith(c); });
    };
    int vistos = 0;
    for (const QString& inicio : {QStringLiteral("receipts/reimpresion.cpp"), QStringLiteral("receipts/frmReimprimeRecibo.cpp")}) {
        ASSERT_TRUE(arbol().incluye().contains(inicio)) << inicio.toStdString();
        QStringList pendientes{inicio};
        QSet<QString> vistas;
        while (!pendientes.isEmpty()) {
            const QString a = pendientes.takeFirst();
            if (vistas.contains(a)) continue;
            vistas.insert(a);
            ++vistos;
            for (const QString& i : arbol().incluye().value(a)) {
                EXPECT_FALSE(deCajero(i)) << a.toStdString() << " includes " << i.toStdString()
                                          << ": the reprint takes what it reads of a receipt from the cashier kit";
                if (arbol().incluye().contains(i)) pendientes << i;
            }
        }
    }
    EXPECT_GT(vistos, 4);
}

// Who records and from which workstation reach a save's request as one
// Estacion (session/estacion.h), made by estacionActual(): no file outside
// the session copies the operator's number or the workstation's name or
// address out of the session into a value of its own.
TEST(Estructura, OnlyTheStationCopiesTheOperatorOutOfTheSession) {
    static const QRegularExpression copia(
        QStringLiteral(R"(([^=!<>]=|\{)\s*(\bs|\bsesion\(\))\.(lngUsuario|strPCLocal|strIPLocal)\b)"));
    int vistos = 0;
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        const auto m = copia.match(leer(fuente() + it.key()));
        if (!m.hasMatch()) continue;
        ++vistos;
        EXPECT_TRUE(it.key().startsWith(QLatin1String("session/")))
            << it.key().toStdString() << " copies " << m.captured(0).trimmed().toStdString()
            << ": a request carries the station (session/estacion.h, estacionActual())";
    }
    EXPECT_GE(vistos, 1);  // the station itself is read
}

// A role is a type of its own (session/roles.h): a bare number does not
// compile where a role is meant, and a window asks a Puede… of the station.
// What the compiler cannot see is read here: outside session/, no file reads
// the session's role (it reaches the checks through the station), makes a
// role from a number (a static_cast, Rol{900}, rol::DeColumna(900)) but
// session/roles.cpp, where the column's numbers become roles, or puts a number
// or a pasted %n beside the role column in a statement (a role is bound).
// Comments are left out; the place is the file and its line.
QStringList rolesFueraDeSuCasa(const QHash<QString, QString>& textos) {
    static const QRegularExpression comentario(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sesion(QStringLiteral(R"(\bintPuesto\b)"));
    static const QRegularExpression deNumero(QStringLiteral(
        R"(\bstatic_cast\s*<\s*(?:kelba::)?Rol\s*>|\bRol\s*[({]\s*-?\d|\bDeColumna\s*\(\s*(?:QVariant\s*[({]\s*)?-?\d)"));
    static const QRegularExpression enSentencia(
        QStringLiteral(R"(\bbdpues\b[\s"'+)]*(?:=|==|<>|!=|<=|>=|<|>|\bIN\s*\(|\bBETWEEN\b)[\s"'+(]*(?:-?\d|%\d))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
        QString texto = it.value();
        // Blanked, not removed, so that each place keeps its line.
        for (auto c = comentario.globalMatch(it.value()); c.hasNext();) {
            const auto m = c.next();
            for (qsizetype k = m.capturedStart(); k < m.capturedEnd(); ++k)
                if (texto[k] != QLatin1Char('\n')) texto[k] = QLatin1Char(' ');
        }
        const auto falta = [&](const QRegularExpression& r, const char* que) {
            for (auto m = r.globalMatch(texto); m.hasNext();) {
                const auto h = m.next();
                out << QStringLiteral("%1:%2: %3").arg(it.key()).arg(texto.left(h.capturedStart()).count(QLatin1Char('\n')) + 1)
                           .arg(QString::fromLatin1(que));
            }
        };
        if (!it.key().startsWith(QLatin1String("session/"))) falta(sesion, "the session's role read outside session/");
        if (it.key() != QLatin1String("session/roles.cpp")) falta(deNumero, "a role made from a number");
        falta(enSentencia, "the role column beside a number in a statement");
    }
    out.sort();
    return out;
}

TEST(Estructura, PlantedRolesOutOfTheirHomeAreFound) {
    const QHash<QString, QString> textos{
        {QStringLiteral("staff/frmx.cpp"), QStringLiteral("void f() {\n  if (sesion().intPuesto == rol::kAdministrador) g();\n}")},
        {QStringLiteral("grades/x.cpp"), QStringLiteral("const Rol r = static_cast<Rol>(900);")},
        {QStringLiteral("groups/x.cpp"), QStringLiteral("if (e.puesto == Rol{800}) return;")},
        {QStringLiteral("cuts/x.cpp"), QStringLiteral("return rol::DeColumna(700).value_or(Rol{});")},
        {QStringLiteral("cardex/x.cpp"),
         QStringLiteral("QStringLiteral(\"SELECT bdnomb FROM personal\"\n  \" WHERE bdplan = ? AND bdpues = 6\")")},
        {QStringLiteral("debtors/x.cpp"), QStringLiteral("QStringLiteral(\"WHERE BDPUES IN (6, 7)\")")},
        {QStringLiteral("widgets/x.cpp"), QStringLiteral("QStringLiteral(\"where bdpues=%1\").arg(n)")},
        {QStringLiteral("grades/z.cpp"), QStringLiteral("QStringLiteral(\"SELECT bdnomb FROM personal WHERE bdpues \"\n  \"= \" \"15\")")},
        // What stays allowed.
        {QStringLiteral("session/estacion.cpp"), QStringLiteral("e.puesto = s.intPuesto;")},
        {QStringLiteral("session/roles.cpp"), QStringLiteral("return static_cast<Rol>(v.toInt());")},
        {QStringLiteral("lifecycle/x.cpp"),
         QStringLiteral("// intPuesto was 900\nconst Estacion e{.puesto = Rol{}};\nreturn PuedeX(estacionActual());")},
        {QStringLiteral("grades/y.cpp"),
         QStringLiteral("{QStringLiteral(\"SELECT bdnomb FROM personal WHERE bdpues = ?\"), {rol::ValorColumna(rol::kDirector)}}")},
        {QStringLiteral("staff/y.cpp"), QStringLiteral("\"bdpues = COALESCE(?, bdpues) WHERE bdno = ?\"")},
    };
    EXPECT_EQ(rolesFueraDeSuCasa(textos),
              (QStringList{QStringLiteral("cardex/x.cpp:2: the role column beside a number in a statement"),
                           QStringLiteral("cuts/x.cpp:1: a role made from a number"),
                           QStringLiteral("debtors/x.cpp:1: the role column beside a number in a statement"),
                           QStringLiteral("grades/x.cpp:1: a role made from a number"),
                           QStringLiteral("grades/z.cpp:1: the role column beside a number in a statement"),
                           QStringLiteral("groups/x.cpp:1: a role made from a number"),
                           QStringLiteral("staff/frmx.cpp:2: the session's role read outside session/"),
                           QStringLiteral("widgets/x.cpp:1: the role column beside a number in a statement")}));
}

TEST(Estructura, ARoleIsMadeAndReadOnlyInItsHome) {
    QHash<QString, QString> textos;
    QDirIterator it(fuente(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        textos.insert(QDir(fuente()).relativeFilePath(ruta), leer(ruta));
    }
    ASSERT_TRUE(textos.contains(QStringLiteral("session/roles.cpp")));
    ASSERT_TRUE(textos.contains(QStringLiteral("tools/admin_main.cpp")));
    const QStringList f = rolesFueraDeSuCasa(textos);
    EXPECT_TRUE(f.isEmpty()) << "ask a Puede… of session/roles.h with the station, and bind a role with "
                                "rol::ValorColumna:\n  "
                             << f.join(QStringLiteral("\n  ")).toStdString();
}

// A parameter of a save named like one of the operator's own details.
struct DatoDelOperador {
    QString funcion;
    QString parametro;
};

// The saves (and the checks right before them) over a connection that
// `texto` declares or defines, with each parameter named like the operator's
// number (usuario, operador) or role (puesto) as an integer, the
// workstation's name or address (pc, ip) as text, or like a field of the
// session itself. A campus or a date stays allowed: a save may name another
// campus or day on purpose (a transfer's destination, a deposit's day).
QList<DatoDelOperador> datosDelOperador(const QString& texto) {
    static const QRegularExpression guardado(
        QStringLiteral("^(Grabar|Guardar|Cancelar|Transferir|Cambiar|Borrar|Revisar|Registrar|Importar|Actualizar|"
                       "Escribir|Marcar|Mover|Agregar|Limpiar|Aplicar|Reconstruir|Copiar|Procesar|Crear|Insertar|"
                       "Eliminar|Dar)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression conexion(QStringLiteral(R"(\bdb::Connection\s*&)"));
    static const QRegularExpression entero(QStringLiteral(R"(\b(int|qint16|qint32|qint64|long|short)\b)"));
    static const QRegularExpression cadena(QStringLiteral(R"(\bQString\b)"));
    static const QRegularExpression ultimo(QStringLiteral(R"((\w+)\s*$)"));
    static const QSet<QString> deSesion{
        QStringLiteral("lngUsuario"),    QStringLiteral("intPuesto"),      QStringLiteral("intPlantel"),
        QStringLiteral("intPlantelLibre"), QStringLiteral("strPCLocal"),   QStringLiteral("strIPLocal"),
        QStringLiteral("datFechaActual"), QStringLiteral("datHoraActual"), QStringLiteral("intSemanaActual")};
    QList<DatoDelOperador> out;
    auto it = conexion.globalMatch(texto);
    while (it.hasNext()) {
        // The parameter list around the connection: back to its '(' ...
        int abre = int(it.next().capturedStart());
        for (int nivel = 0; --abre >= 0;) {
            const QChar ch = texto.at(abre);
            if (ch == QLatin1Char(')')) ++nivel;
            else if (ch == QLatin1Char('(') && nivel-- == 0) break;
        }
        if (abre < 0) continue;
        const auto nombre = ultimo.match(texto.left(abre));
        if (!nombre.hasMatch() || !guardado.match(nombre.captured(1)).hasMatch()) continue;
        // ... and on to its ')', parameter by parameter.
        QStringList parametros{QString()};
        for (int i = abre + 1, nivel = 0; i < texto.size(); ++i) {
            const QChar ch = texto.at(i);
            if (nivel == 0 && ch == QLatin1Char(')')) break;
            if (QStringLiteral("(<{[").contains(ch)) ++nivel;
            if (QStringLiteral(")>}]").contains(ch)) --nivel;
            if (nivel == 0 && ch == QLatin1Char(','))
                parametros << QString();
            else
                parametros.last() += ch;
        }
        for (QString p : parametros) {
            p = p.section(QLatin1Char('='), 0, 0).trimmed();
            const auto n = ultimo.match(p);
            if (!n.hasMatch()) continue;
            const QString parametro = n.captured(1), tipo = p.left(n.capturedStart(1));
            const bool delOperador =
                deSesion.contains(parametro) ||
                (QStringList{QStringLiteral("usuario"), QStringLiteral("operador"), QStringLiteral("puesto")}.contains(
                     parametro) &&
                 entero.match(tipo).hasMatch()) ||
                (QStringList{QStringLiteral("pc"), QStringLiteral("ip")}.contains(parametro) &&
                 cadena.match(tipo).hasMatch());
            if (delOperador) out << DatoDelOperador{nombre.captured(1), p.simplified()};
        }
    }
    return out;
}

// The reader above finds what it is meant to find, and only that.
TEST(Estructura, PlantedOperatorsDetailsInASavesParametersAreFound) {
    const struct {
        const char* que;
        const char* texto;
        QStringList hallados;
    } casos[] = {
        {"number and role", "void GrabarDeposito(db::Connection& c, const Deposito& d, int plantel, qint32 usuario, int puesto);",
         {QStringLiteral("qint32 usuario"), QStringLiteral("int puesto")}},
        {"workstation, over lines",
         "int importarChecadas(db::Connection& c,\n    const QStringList& lineas, const QString& pc,\n"
         "    const std::function<void(const Linea&, int)>& f = {});",
         {QStringLiteral("const QString& pc")}},
        {"a session field", "bool CambiarAlgo(db::Connection& c, QDate datFechaActual) {", {QStringLiteral("QDate datFechaActual")}},
        {"the station", "void CancelarLinea(db::Connection& c, const Linea& l, const Estacion& estacion);", {}},
        {"a campus and a day", "std::optional<int> TransferirAlumno(db::Connection& c, int destino, const QDate& fecha);", {}},
        {"a job title", "void GuardarPuesto(db::Connection& c, const QString& puesto);", {}},
        {"a read", "ListasGrupo LeerListas(db::Connection& c, int plantel, qint32 usuario);", {}},
        {"a rule without a connection", "bool PuedeCambiarGrupos(int puesto, qint32 usuario);", {}},
    };
    for (const auto& k : casos) {
        QStringList hallados;
        for (const DatoDelOperador& d : datosDelOperador(QString::fromUtf8(k.texto))) hallados << d.parametro;
        EXPECT_EQ(hallados, k.hallados) << k.que;
    }
}

// Who records, his role and his workstation reach a save as the station
// (session/estacion.h, made by estacionActual() where the request is made),
// never as loose arguments copied from the session one by one: no save over
// a connection in src/ takes a parameter named like them.
TEST(Estructura, NoSaveTakesTheOperatorsDetailsOneByOne) {
    int leidos = 0;
    for (auto it = arbol().incluye().cbegin(); it != arbol().incluye().cend(); ++it) {
        if (it.key().startsWith(QLatin1String("session/"))) continue;
        ++leidos;
        for (const DatoDelOperador& d : datosDelOperador(leer(fuente() + it.key()))) {
            ADD_FAILURE() << it.key().toStdString() << ": " << d.funcion.toStdString() << " takes "
                          << d.parametro.toStdString()
                          << ": the operator's details travel in the station (session/estacion.h, estacionActual())";
        }
    }
    EXPECT_GE(leidos, 100);
}

QString raiz() { return qEnvironmentVariable("KELBA_SOURCE_DIR") + QLatin1Char('/'); }

// The files of a folder of the tree (from the root), by name.
QStringList archivosDe(const QString& carpeta, const QString& filtro) {
    return QDir(raiz() + carpeta).entryList({filtro}, QDir::Files, QDir::Name);
}

// A bench file that builds operations registers them once, under the folder
// of src/ it is named after; one file per folder. The report's order comes
// from the build, so no central list names them.
TEST(Estructura, EveryBenchFileRegistersTheOperationsOfItsFolder) {
    static const QRegularExpression registro(
        QStringLiteral(R"re(\bRegistroOperaciones\s+\w+\s*[({]\s*QStringLiteral\("(\w+)"\))re"));
    static const QRegularExpression construye(QStringLiteral(R"(\bOperacion(\s+\w+)?\s*\{)"));
    int registrados = 0;
    for (const QString& nombre : archivosDe(QStringLiteral("bench"), QStringLiteral("*.cpp"))) {
        const QString texto = leer(raiz() + QStringLiteral("bench/") + nombre);
        QStringList carpetas;
        auto it = registro.globalMatch(texto);
        while (it.hasNext()) carpetas << it.next().captured(1);
        if (!construye.match(texto).hasMatch()) {
            EXPECT_TRUE(carpetas.isEmpty()) << "bench/" << nombre.toStdString() << " registers operations it does not build";
            continue;
        }
        ++registrados;
        EXPECT_EQ(carpetas.size(), 1) << "bench/" << nombre.toStdString()
                                      << " builds operations: it registers them once (RegistroOperaciones)";
        if (carpetas.size() != 1) continue;
        EXPECT_EQ(carpetas.first() + QStringLiteral(".cpp"), nombre)
            << "bench/" << nombre.toStdString() << " registers the operations of src/" << carpetas.first().toStdString()
            << "/: the file is named after its folder";
        EXPECT_TRUE(arbol().deCarpeta(carpetas.first()))
            << "bench/" << nombre.toStdString() << " registers src/" << carpetas.first().toStdString()
            << "/, no library of src/CMakeLists.txt";
    }
    EXPECT_GE(registrados, 8);
    const QString cmake = leer(raiz() + QStringLiteral("bench/CMakeLists.txt"));
    for (const Biblioteca& b : arbol().libs()) {
        if (!b.subsistema) continue;
        EXPECT_FALSE(cmake.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(b.nombre))))
            << "bench/CMakeLists.txt names " << b.nombre.toStdString() << ": it links every subsystem from the build";
    }
}

// The bench's operations and results name their fields: an operation is
// built with designated initializers, and no tuple or pair stands for a
// result read back by position.
TEST(Estructura, TheBenchNamesTheFieldsOfItsOperationsAndResults) {
    static const QRegularExpression posicional(QStringLiteral(R"((?<!struct )\bOperacion(\s+\w+)?\s*\{(?!\s*\.|\s*\})|std::(get|tuple|pair)\b)"));
    QStringList archivos;
    for (const QString& filtro : {QStringLiteral("*.cpp"), QStringLiteral("*.h")})
        archivos << archivosDe(QStringLiteral("bench"), filtro);
    ASSERT_FALSE(archivos.isEmpty());
    for (const QString& nombre : archivos) {
        const QString texto = leer(raiz() + QStringLiteral("bench/") + nombre);
        auto it = posicional.globalMatch(texto);
        while (it.hasNext()) {
            const auto m = it.next();
            EXPECT_TRUE(false) << "bench/" << nombre.toStdString() << " line "
                               << texto.left(m.capturedStart()).count(QLatin1Char('\n')) + 1 << ": "
                               << m.captured().toStdString() << " by position; name the fields";
        }
    }
}

// A subsystem's test program is declared in its own folder of tests/, and
// tests/CMakeLists.txt names none: adding a subsystem adds no line there.
TEST(Estructura, EverySubsystemDeclaresItsTestProgramInItsFolder) {
    static const QRegularExpression programa(QStringLiteral(R"(^\s*kelba_tests\(\s*(\w+)\s+(\w+)\s+([^)]*)\))"),
                                             QRegularExpression::MultilineOption);
    const QString central = leer(raiz() + QStringLiteral("tests/CMakeLists.txt"));
    ASSERT_FALSE(central.isEmpty());
    int declarados = 0;
    for (const Biblioteca& b : arbol().libs()) {
        if (!b.subsistema) continue;
        auto it = programa.globalMatch(central);
        while (it.hasNext())
            EXPECT_NE(it.next().captured(2).toStdString(), b.carpeta.toStdString())
                << "tests/CMakeLists.txt declares the tests of the subsystem " << b.carpeta.toStdString()
                << ": they go in tests/" << b.carpeta.toStdString() << "/pruebas.cmake";
        if (!QFileInfo::exists(raiz() + QStringLiteral("tests/") + b.carpeta)) continue;
        const QString propio = leer(raiz() + QStringLiteral("tests/%1/pruebas.cmake").arg(b.carpeta));
        const auto m = programa.match(propio);
        EXPECT_TRUE(m.hasMatch()) << "tests/" << b.carpeta.toStdString()
                                  << "/pruebas.cmake is missing or declares no kelba_tests(...)";
        if (!m.hasMatch()) continue;
        ++declarados;
        EXPECT_EQ(m.captured(1).toStdString(), "test_" + b.carpeta.toStdString());
        EXPECT_EQ(m.captured(2).toStdString(), b.carpeta.toStdString());
        EXPECT_TRUE(m.captured(3).split(QRegularExpression(QStringLiteral("\\s+"))).contains(b.nombre))
            << "tests/" << b.carpeta.toStdString() << "/pruebas.cmake does not link " << b.nombre.toStdString();
    }
    EXPECT_GE(declarados, 8);
}


// Every schema part defined in src/server/ has its one line in the parts'
// list, and every line names a part defined there: a part left off the list
// would compile and never be created.
TEST(Estructura, EverySchemaPartIsListedOnce) {
    static const QRegularExpression define(QStringLiteral(R"(^SchemaPart\s+(\w+)\s*\(\s*\)\s*\{)"),
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression linea(QStringLiteral(R"(^\s*KELBA_PARTE_ESQUEMA\((\w+)\))"),
                                          QRegularExpression::MultilineOption);
    QStringList definidas;
    for (const QString& nombre : archivosDe(QStringLiteral("src/server"), QStringLiteral("schema*.cpp"))) {
        auto it = define.globalMatch(leer(fuente() + QStringLiteral("server/") + nombre));
        while (it.hasNext()) definidas << it.next().captured(1);
    }
    QStringList listadas;
    auto it = linea.globalMatch(leer(fuente() + QStringLiteral("server/schema_parts.inc")));
    while (it.hasNext()) listadas << it.next().captured(1);
    EXPECT_GE(definidas.size(), 10);
    for (const QString& p : definidas)
        EXPECT_EQ(listadas.count(p), 1) << p.toStdString() << " is listed " << listadas.count(p)
                                        << " times in server/schema_parts.inc";
    for (const QString& p : listadas)
        EXPECT_TRUE(definidas.contains(p)) << "server/schema_parts.inc lists " << p.toStdString()
                                           << ", which no server/schema_*.cpp defines";
}

// The most lines a file of src/ holds: past it a file serves more than one
// thing, and is split along a seam it already has (what its parts serve, a
// class of its own, a backend) rather than read in one sitting.
constexpr int kLineasPorArchivo = 800;

// A text's lines, as `wc -l` counts them, and a last line without its newline too.
int lineasDe(const QString& texto) {
    const int saltos = int(texto.count(QLatin1Char('\n')));
    return texto.isEmpty() || texto.endsWith(QLatin1Char('\n')) ? saltos : saltos + 1;
}

// The files, by path, that pass kLineasPorArchivo lines, each with its count.
QStringList archivosLargos(const QHash<QString, QString>& textos) {
    QStringList out;
    for (auto it = textos.cbegin(); it != textos.cend(); ++it)
        if (const int n = lineasDe(it.value()); n > kLineasPorArchivo)
            out << QStringLiteral("%1: %2 lines").arg(it.key()).arg(n);
    out.sort();
    return out;
}

// A file one line past the bound is found, however its last line ends; one
// at the bound is not.
TEST(Estructura, APlantedLongFileIsFound) {
    const auto lineas = [](int n) { return QString(QStringLiteral("x;\n")).repeated(n); };
    const QHash<QString, QString> textos{
        {QStringLiteral("caja/largo.cpp"), lineas(kLineasPorArchivo + 1)},
        {QStringLiteral("caja/sin_salto.h"), lineas(kLineasPorArchivo) + QStringLiteral("x;")},
        {QStringLiteral("caja/justo.cpp"), lineas(kLineasPorArchivo)},
        {QStringLiteral("caja/corto.h"), lineas(3)},
        {QStringLiteral("caja/vacio.h"), QString()},
    };
    EXPECT_EQ(archivosLargos(textos),
              (QStringList{QStringLiteral("caja/largo.cpp: 801 lines"), QStringLiteral("caja/sin_salto.h: 801 lines")}));
    EXPECT_EQ(lineasDe(QStringLiteral("a\nb")), 2);
    EXPECT_EQ(lineasDe(QStringLiteral("a\nb\n")), 2);
}

// No file of src/ passes the bound.
TEST(Estructura, NoFileOfSrcPassesEightHundredLines) {
    QHash<QString, QString> textos;
    QDirIterator it(fuente(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        textos.insert(QDir(fuente()).relativeFilePath(ruta), leer(ruta));
    }
    EXPECT_GE(textos.size(), 200);
    const QStringList largos = archivosLargos(textos);
    EXPECT_TRUE(largos.isEmpty()) << "at most " << kLineasPorArchivo << " lines a file of src/; split along a seam:\n  "
                                  << largos.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
