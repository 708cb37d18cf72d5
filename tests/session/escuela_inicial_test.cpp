// A school's start file: the example read whole, every refusal naming its
// line (made by changing one line of the example), and the load writing the
// school in one transaction, or nothing, on both backends.
#include "session/escuela_inicial.h"
#include "support/dbtest.h"
#include "support/personal_datos.h"

#include <QFile>

using namespace kelba;
using namespace kelba::session;

namespace {

// Reads the example from the source tree again on every call, so each helper below works on the
// same text. If the file cannot be opened, it returns an empty string, and every case that looks
// up a line then fails at its own assertion.
QString ejemplo() {
    QFile f(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The example with its first line equal to `antes` (trimmed) replaced.
QString cambiado(const QString& antes, const QString& despues) {
    // Splits on '\n' only, and compares trimmed lines, so blanks or a trailing '\r' around the
    // searched line do not stop a match. Only the first matching line is replaced. The text is
    // rejoined with the same number of lines, so a line number found by lineaDe on the unchanged
    // example still points at the changed line.
    QStringList l = ejemplo().split(QLatin1Char('\n'));
    for (QString& x : l)
        if (x.trimmed() == antes) {
            x = despues;
            return l.join(QLatin1Char('\n'));
        }
    // The failure is recorded without stopping the test. The empty text returned then makes the
    // caller's own expectation fail too, instead of the search going on silently.
    ADD_FAILURE() << "el ejemplo no tiene la línea " << antes.toStdString();
    return {};
}

// The number of the example's line equal to `texto` (trimmed).
int lineaDe(const QString& texto) {
    // Line numbers count from 1; 0 means no line matched, and callers assert against that. The
    // first match wins and a line must match whole once trimmed. So "1 | NO ASIGNADO" finds the
    // schedule row, never the teacher row "1 | NO ASIGNADO | 0 | 0".
    const QStringList l = ejemplo().split(QLatin1Char('\n'));
    for (int i = 0; i < l.size(); ++i)
        if (l[i].trimmed() == texto) return i + 1;
    return 0;
}

// Turns a refusal into its text, so one string comparison checks both the line number and the
// wording. Any other exception is not caught here and fails the test. A file that is read without
// complaint gives the marker "(aceptado)", which the cases use for a change that must be taken.
QString refusal(const QString& archivo) {
    try {
        LeerArchivoEscuela(archivo);
    } catch (const EscuelaRechazada& e) {
        return e.texto();
    }
    return QStringLiteral("(aceptado)");
}

}  // namespace

// Pins what the reader keeps from each kind of line: plain and quoted values, keys left out,
// catalogue rows and their fields.
TEST(ArchivoEscuela, TheExampleReadsWhole) {
    const EscuelaInicial e = LeerArchivoEscuela(ejemplo());
    EXPECT_EQ(e.colegiatura, Money::pesos(250));
    EXPECT_EQ(e.iva, Money::pesos(16));
    EXPECT_TRUE(e.anios.isEmpty());
    EXPECT_EQ(e.vacaciones.semana1, 29);
    EXPECT_EQ(e.vacaciones.enVigor, 2);
    ASSERT_EQ(e.planteles.size(), 1);
    const PlantelInicial& p = e.planteles[0];
    EXPECT_EQ(p.numero, 1);
    EXPECT_EQ(p.lineas[2], QStringLiteral("AV. JUAREZ #120, COL. CENTRO"));  // a # inside a value is the value's
    EXPECT_EQ(p.lineas[16], QStringLiteral("LE ATENDIÓ: "));                 // quoted: its blank kept
    // The vector is indexed from 0, so lineas[2], lineas[6] and lineas[16] are the file's third,
    // seventh and seventeenth lines. The load below stores them as ln03, ln07 and ln17. An absent
    // line reads as an empty string.
    EXPECT_EQ(p.lineas[6], QString());
    EXPECT_EQ(p.cuartaCarrera, QStringLiteral("Chef"));
    EXPECT_FALSE(p.libre);
    EXPECT_TRUE(p.activo);
    EXPECT_EQ(p.primerPagoMinimo, Money::pesos(300));
    EXPECT_EQ(p.sep1Modo1, Money::pesos(500));
    EXPECT_EQ(p.folioVespertino, (std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}));
    // One first folio is kept per folio series, however many the example happens to give values
    // for.
    EXPECT_EQ(p.primerFolio.size(), seriesFolio().size());
    EXPECT_EQ(e.administrador, 2);
    EXPECT_EQ(e.plantelAdministrador, 1);
    EXPECT_EQ(e.catalogos.value(QStringLiteral("estados")).size(), 32);
    // Whose list offers each module, as the list views name the programme.
    QStringList programas;
    // A row's campos hold the fields after its number, so campos[1] is a module's programme. The
    // expected list shows the programme as the list views name it. The last module, the one of
    // none, keeps an empty programme, which the load counts in every list.
    for (const RenglonCatalogo& m : e.catalogos.value(QStringLiteral("modulos"))) programas << m.campos[1];
    EXPECT_EQ(programas, (QStringList{QStringLiteral("Computacion"), QStringLiteral("Computacion"), QStringLiteral("Computacion"),
                                      QStringLiteral("Chef"), QStringLiteral("Chef"), QString()}));
    const RenglonCatalogo& belleza = e.catalogos.value(QStringLiteral("modulos_belleza")).at(0);
    // The second field left blank in the file comes back as an empty string, not dropped, so the
    // third field keeps its place.
    EXPECT_EQ(belleza.campos, (QStringList{QStringLiteral("NO ASIGNADO"), QString(), QStringLiteral("si")}));
}

// Each case changes one line of the example; the refusal names the line.
TEST(ArchivoEscuela, ABadLineIsRefusedByItsNumber) {
    // que labels the case in the failure trace. antes must be a line of the example, and its
    // number is where the refusal must point. mensaje may hold %1 or %2, which are filled with
    // line numbers found in the example.
    struct Caso {
        const char* que;
        const char* antes;
        const char* despues;
        const char* mensaje;  // after "Línea N: "
    };
    // The column case builds its value from two adjoining literals: four "GUADALAJARA " of 12
    // characters make 48, and three more words with their two blanks make 35. That gives 83, three
    // over the 80 the message names.
    const Caso casos[] = {
        {"a campus the file lacks", "plantel = 1", "plantel = 3",
         "el plantel 3 no está en el archivo (falta su [plantel]). No se grabó nada."},
        {"a teacher of a campus the file lacks", "11 | ROBERTO DIAZ PEÑA | 7 | 1", "11 | ROBERTO DIAZ PEÑA | 7 | 4",
         "el plantel 4 no está en el archivo (falta su [plantel]). No se grabó nada."},
        {"a teacher of an unknown role", "12 | LAURA MEDINA CRUZ | 6 | 1", "12 | LAURA MEDINA CRUZ | 5 | 1",
         "el puesto 5 no está en [puestos]. No se grabó nada."},
        {"a city of an unknown state", "3 | TLAQUEPAQUE | 14", "3 | TLAQUEPAQUE | 40",
         "el estado 40 no está en [estados]. No se grabó nada."},
        {"a number twice", "3 | BASICO 2", "2 | BASICO 2",
         "el número 2 ya está en [niveles_ingles], en la línea %1. No se grabó nada."},
        {"a field missing", "3 | TLAQUEPAQUE | 14", "3 | TLAQUEPAQUE",
         "[ciudades] lleva 3 campos separados por «|» (número | nombre | estado); tiene 2. No se grabó nada."},
        {"a key of no section", "libre = no", "gratis = no", "«gratis» no es una clave de [plantel]. No se grabó nada."},
        {"a key twice", "activo = si", "libre = si", "«libre» ya se dio en la línea %2. No se grabó nada."},
        {"no equals sign", "letra = A", "letra A", "en [plantel] se escribe «clave = valor». No se grabó nada."},
        {"an unknown section", "[niveles]", "[niveles de ingles]",
         "[niveles de ingles] no es una sección del archivo. No se grabó nada."},
        {"the password in the file", "nombre = ADMINISTRADOR DE LA ESCUELA", "contraseña = secreta",
         "la contraseña no va en el archivo: se da con kelba-admin passwd. No se grabó nada."},
        {"a number that is none", "semanas_para_baja = 3", "semanas_para_baja = tres",
         "semanas_para_baja: «tres» no es un número entero. No se grabó nada."},
        {"an amount of three decimals", "colegiatura = 250", "colegiatura = 250.125",
         "colegiatura: admite a lo más dos decimales. No se grabó nada."},
        {"a minimum in centavos", "primer_pago_minimo = 300", "primer_pago_minimo = 300.50",
         "primer_pago_minimo: va en pesos enteros, a lo más 32767. No se grabó nada."},
        {"yes or no", "libre = no", "libre = tal vez", "libre: «tal vez» no es si ni no. No se grabó nada."},
        {"a text beyond its column", "ciudad = GUADALAJARA", "ciudad = " "GUADALAJARA GUADALAJARA GUADALAJARA GUADALAJARA "
                                                            "GUADALAJARA GUADALAJARA GUADALAJARA",
         "ciudad: admite a lo más 80 caracteres y tiene 83. No se grabó nada."},
        {"a programme name no list can carry", "cuarta_carrera = Chef", "cuarta_carrera = Chef 2",
         "cuarta_carrera: «Chef 2» debe ser una palabra de sólo letras. No se grabó nada."},
        {"a module of a programme no campus has", "20 | COCINA BASICA | Chef", "20 | COCINA BASICA | Barberia",
         "programa: «Barberia» no es computacion ni la cuarta_carrera de un plantel (computacion, Chef; o vacío: en las "
         "listas de todos). No se grabó nada."},
        {"a module of four fields", "21 | PANADERIA | Chef", "21 | PANADERIA | Chef | si",
         "[modulos] lleva 3 campos separados por «|» (número | nombre | programa); tiene 4. No se grabó nada."},
        {"the schema's programme spelt otherwise", "cuarta_carrera = Chef", "cuarta_carrera = CHEF",
         "cuarta_carrera: «CHEF» nombra las listas de «Chef» (vModulosChef); escríbalo igual: Chef. No se grabó nada."},
        {"the schema's programme with an accent", "cuarta_carrera = Chef", "cuarta_carrera = Chéf",
         "cuarta_carrera: «Chéf» nombra las listas de «Chef» (vModulosChef); escríbalo igual: Chef. No se grabó nada."},
        {"computing as a campus's fourth programme", "cuarta_carrera = Chef", "cuarta_carrera = Computacion",
         "cuarta_carrera: «Computacion» es el programa de computación, que todo plantel tiene (vModulosComputacion); el "
         "cuarto programa lleva otro nombre. No se grabó nada."},
        {"computing in another spelling", "cuarta_carrera = Chef", "cuarta_carrera = COMPUTACIÓN",
         "cuarta_carrera: «COMPUTACIÓN» es el programa de computación, que todo plantel tiene (vModulosComputacion); el "
         "cuarto programa lleva otro nombre. No se grabó nada."},
        {"seven folio types", "tipo_folio_matutino = 0 0 0 0 0 0 0", "tipo_folio_matutino = 0 0 0",
         "tipo_folio_matutino lleva 7 números separados por blancos; tiene 3. No se grabó nada."},
        {"a first folio of 0", "primer_folio_tipo0 = 1", "primer_folio_tipo0 = 0",
         "primer_folio_tipo0: 0 no está entre 1 y 2147483647. No se grabó nada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString antes = QString::fromUtf8(c.antes);
        // Because cambiado keeps the line count, this number is also the changed line's number in
        // the text that is read.
        const int n = lineaDe(antes);
        ASSERT_GT(n, 0);
        // The first line of the section the repeated number or key came from.
        const QString esperado = QStringLiteral("Línea %1: ").arg(n) +
                                 QString::fromUtf8(c.mensaje)
                                     .replace(QStringLiteral("%1"), QString::number(lineaDe(QStringLiteral("2 | BASICO 1"))))
                                     .replace(QStringLiteral("%2"), QString::number(lineaDe(QStringLiteral("libre = no"))));
        // For example, "a key twice" turns "activo = si" into a second "libre = si". The refusal
        // names the activo line as N and fills %2 with the line of the first "libre = no". "a
        // number twice" fills %1 with the line of "2 | BASICO 1". Messages without placeholders
        // pass through both replace calls unchanged.
        EXPECT_EQ(refusal(cambiado(antes, QString::fromUtf8(c.despues))), esperado);
    }
}

// A second campus whose programme is the first's but in its spelling (a
// capital beyond ASCII, an accent) would share its module lists: it is
// refused at its line, and the same name written alike is taken.
TEST(ArchivoEscuela, TwoCampusesOfOneProgrammeWriteItAlike) {
    // An empty mensaje means the second campus must be taken; otherwise the full refusal is built
    // around it.
    const struct {
        const char* primero;
        const char* segundo;
        const char* mensaje;  // empty: taken
    } casos[] = {
        {"Diseño", "DISEÑO", "cuarta_carrera: «DISEÑO» nombra las listas de «Diseño» (vModulosDiseño); escríbalo igual: Diseño."},
        {"Quimica", "Química", "cuarta_carrera: «Química» nombra las listas de «Quimica» (vModulosQuimica); escríbalo igual: Quimica."},
        {"Diseño", "Diseño", ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.segundo);
        // The first campus's programme becomes primero. Every module written "| Chef" is renamed
        // with it, so no module is left pointing at a programme no campus has, which would be
        // refused first.
        QString texto = cambiado(QStringLiteral("cuarta_carrera = Chef"), QStringLiteral("cuarta_carrera = ") + QString::fromUtf8(k.primero));
        texto.replace(QStringLiteral("| Chef"), QStringLiteral("| ") + QString::fromUtf8(k.primero));
        const QString segundo = QStringLiteral("cuarta_carrera = ") + QString::fromUtf8(k.segundo);
        // A minimal second campus is spliced in just before [administrador], with segundo as its
        // fourth programme. The searched text must appear exactly once with a newline on each
        // side, or nothing is inserted.
        texto.replace(QStringLiteral("\n[administrador]\n"),
                      QStringLiteral("\n[plantel]\nnumero = 2\nlinea01 = INSTITUTO DE EJEMPLO\nlinea02 = PLANTEL NORTE\n"
                                     "ciudad = ZAPOPAN\n%1\nprimer_pago_minimo = 250\n\n[administrador]\n")
                          .arg(segundo));
        // The refused line is found by counting the newlines before the first occurrence of
        // segundo's line. In the last case both campuses write the same line, so this finds the
        // first campus, but that case expects acceptance and ignores the number.
        const int linea = int(texto.left(texto.indexOf(segundo)).count(QLatin1Char('\n'))) + 1;
        // The stored messages end in their own period; the line prefix and the closing " No se
        // grabó nada." are added here.
        EXPECT_EQ(refusal(texto), *k.mensaje ? QStringLiteral("Línea %1: %2 No se grabó nada.").arg(linea).arg(QString::fromUtf8(k.mensaje))
                                             : QStringLiteral("(aceptado)"));
    }
}

// Which careers are English is named once, by their numbers in [carreras]
// and of the computing type; the schedule "NO ASIGNADO" goes with the number
// that every student's group reads as none. Either written otherwise is
// refused by its line, saying what it must be.
TEST(ArchivoEscuela, TheEnglishCareersAndTheScheduleOfNoGroupAreRefusedByTheirLine) {
    const struct {
        const char* que;
        const char* antes;
        const char* despues;
        const char* mensaje;  // after "Línea N: "; empty: taken
    } casos[] = {
        {"a career the file lacks", "carrera_ingles = 2", "carrera_ingles = 2 7",
         "carrera_ingles: la carrera 7 no está en [carreras]."},
        {"a beauty career", "carrera_ingles = 2", "carrera_ingles = 30",
         "carrera_ingles: la carrera 30 no es de tipo 0, el de computación e inglés."},
        {"no number", "carrera_ingles = 2", "carrera_ingles =", "carrera_ingles no tiene ningún número."},
        {"a word", "carrera_ingles = 2", "carrera_ingles = INGLES", "carrera_ingles: «INGLES» no es un número entero."},
        {"two English careers", "carrera_ingles = 2", "carrera_ingles = 1 2", ""},
        {"no group numbered 9", "1 | NO ASIGNADO", "9 | NO ASIGNADO",
         "el horario «NO ASIGNADO» lleva el número 1, el que el sistema lee como sin grupo; tiene 9: escriba «1 | NO "
         "ASIGNADO»."},
        {"in other capitals and with an accent", "5 | 09:00 A 14:00 DOS", "5 | No  asignádo",
         "el horario «No  asignádo», número 5, sobra: el único de [horarios] es el renglón «1 | NO ASIGNADO», el que el "
         "sistema lee como sin grupo; bórrelo, o dele otro nombre si es un horario de verdad."},
        {"a schedule that only starts so", "5 | 09:00 A 14:00 DOS", "5 | NO ASIGNADO DOS", ""},
    };
    // Same scheme as above: an empty mensaje means the changed line is taken, and otherwise the
    // refusal names the changed line.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString antes = QString::fromUtf8(c.antes);
        ASSERT_GT(lineaDe(antes), 0);
        EXPECT_EQ(refusal(cambiado(antes, QString::fromUtf8(c.despues))),
                  *c.mensaje ? QStringLiteral("Línea %1: %2 No se grabó nada.").arg(lineaDe(antes)).arg(QString::fromUtf8(c.mensaje))
                             : QStringLiteral("(aceptado)"));
    }
    EXPECT_EQ(LeerArchivoEscuela(ejemplo()).carrerasIngles, QList<int>{2});
    // "carrera_ingles =" with no number is refused, so the key left out altogether is the one way
    // to name no English career. It reads as nullopt, not an empty list, and the load then leaves
    // every career unmarked.
    EXPECT_EQ(LeerArchivoEscuela(cambiado(QStringLiteral("carrera_ingles = 2"), QStringLiteral("# ninguna"))).carrerasIngles,
              std::nullopt);
}

// The rows every student's group reads as none (schedule, beauty module and
// teacher 1, computing module 1000) are the file's "NO ASIGNADO", and no
// other: a real group or teacher in their place, one of them left out, a
// "NO ASIGNADO" numbered otherwise, the teacher of none of one programme's
// role, or the administrator given number 1 are each refused, by their line
// where they have one.
TEST(ArchivoEscuela, TheRowsReadAsNoneAreTheFilesNoAsignado) {
    // conLinea is false for a row that is missing. Such a refusal has no line to name, so its text
    // has no "Línea N: " prefix.
    const struct {
        const char* que;
        const char* antes;
        const char* despues;
        bool conLinea;
        const char* mensaje;  // after "Línea N: " when conLinea; empty: taken
    } casos[] = {
        {"a real schedule numbered 1", "1 | NO ASIGNADO", "1 | 07:00 A 09:00 LV", true,
         "el número 1 de [horarios] es el que el sistema lee como sin grupo, y su nombre es «NO ASIGNADO»: escriba «1 | NO "
         "ASIGNADO» y dé otro número a «07:00 A 09:00 LV»."},
        {"schedule 1 in other capitals", "1 | NO ASIGNADO", "1 | No asignado", true,
         "el número 1 de [horarios] es el que el sistema lee como sin grupo, y su nombre es «NO ASIGNADO», escrito así; "
         "tiene «No asignado»: escriba «1 | NO ASIGNADO»."},
        {"no schedule 1", "1 | NO ASIGNADO", "# sin él", false,
         "[horarios] no tiene el renglón «1 | NO ASIGNADO»: el número 1 es el que el sistema lee como sin grupo."},
        {"a real teacher numbered 1", "1 | NO ASIGNADO | 0 | 0", "1 | JUAN PEREZ SOLIS | 7 | 1", true,
         "el número 1 de [profesores] es el que el sistema lee como sin profesor, y su nombre es «NO ASIGNADO»: escriba "
         "«1 | NO ASIGNADO | 0 | 0» y dé otro número a «JUAN PEREZ SOLIS»."},
        {"the teacher of none of computing's role", "1 | NO ASIGNADO | 0 | 0", "1 | NO ASIGNADO | 7 | 1", true,
         "el profesor 1, «NO ASIGNADO», lleva el puesto 0, el que sale en las listas de profesores de todos los programas; "
         "tiene 7: escriba «1 | NO ASIGNADO | 0 | 0»."},
        {"a teacher of none numbered 5", "11 | ROBERTO DIAZ PEÑA | 7 | 1", "5 | NO ASIGNADO | 0 | 0", true,
         "el profesor «NO ASIGNADO», número 5, sobra: el único de [profesores] es el renglón «1 | NO ASIGNADO | 0 | 0», el "
         "que el sistema lee como sin profesor; bórrelo, o dele otro nombre si es un profesor de verdad."},
        {"no teacher 1", "1 | NO ASIGNADO | 0 | 0", "# sin él", false,
         "[profesores] no tiene el renglón «1 | NO ASIGNADO | 0 | 0»: el número 1 es el que el sistema lee como sin "
         "profesor."},
        {"the teacher of none of the first campus", "1 | NO ASIGNADO | 0 | 0", "1 | NO ASIGNADO | 0 | 1", true, ""},
        {"a real beauty module numbered 1", "1 | NO ASIGNADO | | si", "1 | PEINADO | 30 | si", true,
         "el número 1 de [modulos_belleza] es el que el sistema lee como sin grupo, y su nombre es «NO ASIGNADO»: escriba "
         "«1 | NO ASIGNADO» y dé otro número a «PEINADO»."},
        {"a real computing module numbered 1000", "1000 | NO ASIGNADO |", "1000 | MODULO 4 REDES | computacion", true,
         "el número 1000 de [modulos] es el que el sistema lee como sin grupo, y su nombre es «NO ASIGNADO»: escriba «1000 "
         "| NO ASIGNADO» y dé otro número a «MODULO 4 REDES»."},
        {"a computing module of none numbered 999", "1000 | NO ASIGNADO |", "999 | NO ASIGNADO |", true,
         "el módulo «NO ASIGNADO» lleva el número 1000, el que el sistema lee como sin grupo; tiene 999: escriba «1000 | NO "
         "ASIGNADO»."},
        {"the administrator numbered 1", "numero = 2", "numero = 1", true,
         "numero: el 1 es el del profesor «NO ASIGNADO», el que el sistema lee como sin profesor; el administrador lleva "
         "otro número."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QString antes = QString::fromUtf8(c.antes);
        ASSERT_GT(lineaDe(antes), 0);
        // Every refusal ends with the same closing sentence, so it is appended once here.
        const QString mensaje = QString::fromUtf8(c.mensaje) + QStringLiteral(" No se grabó nada.");
        // An empty mensaje means taken; otherwise the prefix is added only when the case has a
        // line.
        EXPECT_EQ(refusal(cambiado(antes, QString::fromUtf8(c.despues))),
                  !*c.mensaje   ? QStringLiteral("(aceptado)")
                  : c.conLinea ? QStringLiteral("Línea %1: %2").arg(lineaDe(antes)).arg(mensaje)
                               : mensaje);
    }
}

// Every row read as none that is wrong or missing is named in one refusal,
// each by its line in the file's order and with the row to write, the rows
// missing last: a school mends them all in one try. The one a school met
// first, schedule 1 and teacher 1 both real ones, and all four wrong at once.
TEST(ArchivoEscuela, EveryWrongRowReadAsNoneIsNamedInOneRefusal) {
    // Unlike cambiado, this applies several changes in turn, each to the text left by the one
    // before. It matches whole untrimmed lines by exact equality, and it keeps the line count. A
    // line that is not found is reported without stopping, and that change is skipped.
    const auto cambiados = [](const QList<std::pair<const char*, const char*>>& cambios) {
        QString texto = ejemplo();
        for (const auto& [antes, despues] : cambios) {
            QStringList l = texto.split(QLatin1Char('\n'));
            const qsizetype i = l.indexOf(QString::fromUtf8(antes));
            EXPECT_GE(i, 0) << antes;
            if (i >= 0) l[i] = QString::fromUtf8(despues);
            texto = l.join(QLatin1Char('\n'));
        }
        return texto;
    };
    // %1 is the number of errors listed; each error then follows on its own line.
    const QString cabeza = QStringLiteral(
        "Los renglones «NO ASIGNADO», los que el sistema lee como sin grupo o sin profesor, tienen %1 errores; corríjalos "
        "todos y cargue el archivo de nuevo:\n");
    // The expected refusals list rows in the file's order: the teacher row first, then the
    // schedule, then the computing module. These asserts make sure the example still holds them in
    // that order before the texts below rely on it.
    const int horario = lineaDe(QStringLiteral("1 | NO ASIGNADO")), profesor = lineaDe(QStringLiteral("1 | NO ASIGNADO | 0 | 0"));
    const int modulo = lineaDe(QStringLiteral("1000 | NO ASIGNADO |"));
    ASSERT_LT(profesor, horario);
    ASSERT_LT(horario, modulo);

    // The schedule is changed first, yet the refusal names the teacher first, because it lists by
    // line, not by the order the mistakes were made.
    EXPECT_EQ(refusal(cambiados({{"1 | NO ASIGNADO", "1 | 07:00 A 09:00 LV"},
                                 {"1 | NO ASIGNADO | 0 | 0", "1 | JUAN PEREZ SOLIS | 7 | 1"}})),
              cabeza.arg(2) +
                  QStringLiteral("Línea %1: el número 1 de [profesores] es el que el sistema lee como sin profesor, y su "
                                 "nombre es «NO ASIGNADO»: escriba «1 | NO ASIGNADO | 0 | 0» y dé otro número a «JUAN PEREZ "
                                 "SOLIS».\n"
                                 "Línea %2: el número 1 de [horarios] es el que el sistema lee como sin grupo, y su nombre es "
                                 "«NO ASIGNADO»: escriba «1 | NO ASIGNADO» y dé otro número a «07:00 A 09:00 LV».\n"
                                 "No se grabó nada.")
                      .arg(profesor)
                      .arg(horario));

    // The beauty row is removed first, yet it is named last and without a line, after the three
    // wrong rows that keep their lines, in file order.
    EXPECT_EQ(refusal(cambiados({{"1 | NO ASIGNADO | | si", "# sin él"},
                                 {"1000 | NO ASIGNADO |", "999 | NO ASIGNADO |"},
                                 {"1 | NO ASIGNADO", "1 | No asignado"},
                                 {"1 | NO ASIGNADO | 0 | 0", "1 | NO ASIGNADO | 7 | 0"}})),
              cabeza.arg(4) +
                  QStringLiteral("Línea %1: el profesor 1, «NO ASIGNADO», lleva el puesto 0, el que sale en las listas de "
                                 "profesores de todos los programas; tiene 7: escriba «1 | NO ASIGNADO | 0 | 0».\n"
                                 "Línea %2: el número 1 de [horarios] es el que el sistema lee como sin grupo, y su nombre es "
                                 "«NO ASIGNADO», escrito así; tiene «No asignado»: escriba «1 | NO ASIGNADO».\n"
                                 "Línea %3: el módulo «NO ASIGNADO» lleva el número 1000, el que el sistema lee como sin "
                                 "grupo; tiene 999: escriba «1000 | NO ASIGNADO».\n"
                                 "[modulos_belleza] no tiene el renglón «1 | NO ASIGNADO»: el número 1 es el que el sistema "
                                 "lee como sin grupo.\n"
                                 "No se grabó nada.")
                      .arg(profesor)
                      .arg(horario)
                      .arg(modulo));
}

// The example without the lines from `desde` up to `hasta` (not included).
QString sinTramo(const QString& desde, const QString& hasta) {
    // Both bounds are searched with a leading newline, so each must start a line. A bound of two
    // lines, such as "[plantel]\nnumero = 1", picks out the first campus's section. An empty hasta
    // cuts to the end of the text. Whole lines are removed, so the lines below move up; none of
    // the cases built this way names a line.
    QString s = ejemplo();
    const qsizetype i = s.indexOf(QLatin1Char('\n') + desde) + 1;
    const qsizetype j = hasta.isEmpty() ? s.size() : s.indexOf(QLatin1Char('\n') + hasta, i) + 1;
    EXPECT_TRUE(i >= 0 && j > i) << desde.toStdString();
    return s.remove(i, j - i);
}

// Each case pairs a whole file with the one refusal it must give, whether the file lacks a
// section, a key, a required catalogue row, or a section header before its first key.
TEST(ArchivoEscuela, WhatTheFileLacksIsNamed) {
    const std::pair<QString, QString> casos[] = {
        {sinTramo(QStringLiteral("[plantel]\nnumero = 1"), QStringLiteral("[administrador]")),
         QStringLiteral("El archivo no tiene ningún [plantel]. No se grabó nada.")},
        {sinTramo(QStringLiteral("[administrador]"), QStringLiteral("[puestos]")),
         QStringLiteral("El archivo no tiene la sección [administrador]. No se grabó nada.")},
        {QStringLiteral("[escuela]\ncolegiatura = 250\n"), QStringLiteral("El archivo no tiene la sección [calendario]. No se grabó nada.")},
        {cambiado(QStringLiteral("iva = 16"), QStringLiteral("# sin iva")),
         QStringLiteral("La sección [escuela] de la línea %1 no tiene «iva = ...». No se grabó nada.").arg(lineaDe(QStringLiteral("[escuela]")))},
        {cambiado(QStringLiteral("900 | ADMINISTRADOR"), QStringLiteral("901 | ADMINISTRADOR")),
         QStringLiteral("[puestos] no tiene el puesto 900, el del administrador. No se grabó nada.")},
        {sinTramo(QStringLiteral("1 | PRIMARIA"), QString()),
         QStringLiteral("El archivo no tiene la sección [estudios] o la tiene vacía. No se grabó nada.")},
        {QStringLiteral("colegiatura = 250\n"),
         QStringLiteral("Línea 1: falta la sección ([escuela], [plantel] ...) antes de esta línea. No se grabó nada.")},
        {ejemplo() + QStringLiteral("[escuela]\n"),
         QStringLiteral("Línea %1: la sección [escuela] ya empezó en la línea %2. No se grabó nada.")
             .arg(ejemplo().count(QLatin1Char('\n')) + 1)
             .arg(lineaDe(QStringLiteral("[escuela]")))},
    };
    // The last case appends a second [escuela] header; it is numbered by counting the example's
    // newlines plus one, and the first [escuela] by lineaDe.
    for (const auto& [archivo, mensaje] : casos) EXPECT_EQ(refusal(archivo), mensaje);
}

// ---- the load ---------------------------------------------------------------------

class CargaEscuelaTest : public test::DbTest {
protected:
    // The name is spliced straight into the SQL, so only the literal table names written in these
    // tests are passed.
    qint64 contar(const char* tabla) {
        // The tests' own table names.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toLongLong();
    }
    // Every table the load writes, with its rows.
    QList<qint64> cuentas() {
        // The tables are counted in a fixed order, so two snapshots compare item by item and a row
        // added to any one of them shows.
        QList<qint64> l;
        for (const char* t : {"razon", "folios", "ConfigFoliType", "parametros", "iva", "personal", "puestos", "estados",
                              "ciudades", "carreras", "horarios", "modulos", "Modulos2", "niving", "Nivel", "estudios",
                              "estatus", "semanasprincipal", "vacconfig"})
            l << contar(t);
        return l;
    }
    // "number=mark" of every career, "-" for none.
    QStringList marcasIngles() {
        // The rows are ordered by career number, so the list compares directly. A NULL mark is
        // shown as "-", kept apart from 0, which means not English.
        QStringList l;
        const db::Recordset r = conn().query(QStringLiteral("SELECT bdno, ingles FROM carreras ORDER BY bdno"));
        for (const auto& f : r.rows()) l << f[0].toString() + QLatin1Char('=') + (f[1].isNull() ? QStringLiteral("-") : f[1].toString());
        return l;
    }
    // The loads below are all given this same day as today, and the years and calendar rows the
    // load test expects rest on it.
    static inline const QDate kHoy{2026, 3, 10};
};
KELBA_DB_TEST_SUITE(CargaEscuelaTest);

TEST_P(CargaEscuelaTest, TheExampleLoadsItsCampusCataloguesAndYears) {
    QString texto = ejemplo();
    // The first folio of series 1 is moved to 741, so the stored counter must come out one below
    // it, 740, while series 0, left at 1, stores 0.
    texto.replace(QStringLiteral("primer_folio_tipo1 = 1"), QStringLiteral("primer_folio_tipo1 = 741"));
    texto.replace(QStringLiteral("cuarta_carrera = Chef"), QStringLiteral("cuarta_carrera = Diseño"));
    // The modules are written "| diseño" in lower case, and they are taken and stored in the
    // campus's spelling "Diseño", as the modulos check near the end shows.
    texto.replace(QStringLiteral("| Chef"), QStringLiteral("| diseño"));
    const EscuelaCargada h = CargarEscuela(conn(), LeerArchivoEscuela(texto), kHoy);
    EXPECT_EQ(h.planteles, QList<int>{1});
    EXPECT_EQ(h.anios, (QList<int>{2026, 2027}));
    EXPECT_EQ(h.administrador, 2);

    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT ln01, ln03, ln07, ln17, bdciud, CarreraVar, libre, minimoins, bdsep1erpago1, bdActivo, LetraID FROM razon"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("ln03")), QStringLiteral("AV. JUAREZ #120, COL. CENTRO"));
    EXPECT_EQ(r.text(QStringLiteral("ln07")), QString());
    EXPECT_EQ(r.text(QStringLiteral("ln17")), QStringLiteral("LE ATENDIÓ: "));
    EXPECT_EQ(r.text(QStringLiteral("CarreraVar")), QStringLiteral("Diseño"));
    EXPECT_EQ(r.money(QStringLiteral("minimoins")), Money::pesos(300));
    EXPECT_EQ(r.money(QStringLiteral("bdsep1erpago1")), Money::pesos(500));
    EXPECT_EQ(r.toInt(QStringLiteral("bdActivo")), 1);
    // The counters keep the folio before the first one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli1 FROM folios WHERE bdplan = 1")).toInt(), 740);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = 1")).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Day3 FROM ConfigFoliType WHERE bdplan = 1 AND bdTurn = 2")).toInt(), 1);
    // The administrator without a password until the admin tool gives him one.
    const db::Recordset a = conn().query(QStringLiteral("SELECT bdnomb, bdpues, bdplan, bdstat, bdcont FROM personal WHERE bdno = 2"));
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.toInt(QStringLiteral("bdpues")), 900);
    EXPECT_EQ(a.toInt(QStringLiteral("bdstat")), 1);
    // Column 4 is bdcont, the fifth one selected; it stays NULL because the file never carries the
    // password.
    EXPECT_TRUE(a.value(0, 4).isNull());
    // Six rows in personal: the administrator is stored together with the file's teachers.
    EXPECT_EQ(contar("personal"), 6);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdstat FROM estatus WHERE bdno = 2")).toString(), QStringLiteral("ALTA"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdcurp FROM estados WHERE bdno = 14")).toString(), QStringLiteral("JC"));
    // The beauty row of none, written with its second field blank, is stored as NULL.
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT bdCarrera FROM Modulos2 WHERE bdNo = 1")).isNull());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdsema FROM carreras WHERE bdno = 50")).toInt(), 24);
    // Both years whole, the lock of the campus and the fourth programme's lists.
    for (const char* t : {"calendario2026", "calendario2027Mensual"}) EXPECT_GT(contar(t), 0) << t;
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdffin FROM calendario2026 WHERE bdsema = 11")).toDate(), QDate(2026, 3, 15));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bd2vac FROM vacGOS WHERE bdanov = 2027")).toInt(), 30);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
    // Each list its own modules and those of every list.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vModulosDiseño")).toInt(), 3);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vModulosComputacion")).toInt(), 4);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT programa FROM modulos WHERE bdno = 20")).toString(), QStringLiteral("Diseño"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vHDiseño")).toInt(), 5);
}

// The careers the file names English are so marked, the others not; a file
// that names none leaves every career telling neither (the students'
// schedules tell).
TEST_P(CargaEscuelaTest, TheCareersAreMarkedEnglishAsTheFileNamesThem) {
    CargarEscuela(conn(), LeerArchivoEscuela(ejemplo()), kHoy);
    // The example names career 2 alone, so it gets 1 and the other careers 0; none is left NULL.
    EXPECT_EQ(marcasIngles(), (QStringList{QStringLiteral("1=0"), QStringLiteral("2=1"), QStringLiteral("30=0"), QStringLiteral("50=0")}));
}

TEST_P(CargaEscuelaTest, AFileThatNamesNoEnglishCareerLeavesEveryCareerTellingNeither) {
    CargarEscuela(conn(), LeerArchivoEscuela(cambiado(QStringLiteral("carrera_ingles = 2"), QStringLiteral("# ninguna"))),
                  kHoy);
    // With carrera_ingles left out, every career's mark stays NULL rather than 0.
    EXPECT_EQ(marcasIngles(), (QStringList{QStringLiteral("1=-"), QStringLiteral("2=-"), QStringLiteral("30=-"), QStringLiteral("50=-")}));
}

TEST_P(CargaEscuelaTest, ASecondLoadIsRefusedAndChangesNothing) {
    const EscuelaInicial e = LeerArchivoEscuela(ejemplo());
    // The first load must succeed; the row counts taken after it are the state the refused second
    // load must leave untouched.
    CargarEscuela(conn(), e, kHoy);
    const QList<qint64> antes = cuentas();
    try {
        CargarEscuela(conn(), e, kHoy);
        ADD_FAILURE() << "cargada dos veces";
    } catch (const EscuelaRechazada& x) {
        EXPECT_EQ(x.texto(), QStringLiteral("La base de datos ya tiene una escuela (planteles: 1, empleados: 6): el archivo "
                                            "se carga sólo en una base nueva. No se grabó nada."));
    }
    // Unchanged counts in every table the load writes, and no transaction left open, show the
    // refusal came before anything was written.
    EXPECT_EQ(cuentas(), antes);
    EXPECT_FALSE(conn().inTransaction());
}

// A catalogue row the database already holds, met after every other row was
// sent: the whole load goes back, so that a school never starts half loaded.
TEST_P(CargaEscuelaTest, AFailureOfTheDatabaseLeavesNothingWritten) {
    // Puesto 900 is already stored, so the load's own insert of that row fails inside its
    // transaction. The error comes through as a database error, not a refusal. The counts taken
    // after this insert include the pre-stored row.
    conn().exec(QStringLiteral("INSERT INTO puestos (bdno, bdpues) VALUES (900, 'ADMINISTRADOR')"));
    const QList<qint64> antes = cuentas();
    EXPECT_THROW(CargarEscuela(conn(), LeerArchivoEscuela(ejemplo()), kHoy), db::DbError);
    EXPECT_EQ(cuentas(), antes);
    EXPECT_FALSE(conn().inTransaction());
    // The year table and the lock table are not left behind either, so what was created in the
    // load goes back with the rows.
    EXPECT_FALSE(conn().tableExists(QStringLiteral("calendario2026")));
    EXPECT_FALSE(conn().tableExists(QStringLiteral("valida1")));
}
