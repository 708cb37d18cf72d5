// A school's start file checked whole, as its bytes come: text that is not
// UTF-8, a NUL, a number with anything after it and more than any school
// has are each refused by the line that carries them, before anything is
// read into a school; a UTF-8 mark at the start and the largest school the
// file may declare are read.
#include "archivos_escuela.h"
#include "core/caracteres.h"
#include "support/dbtest.h"  // texts printed as themselves

#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelba;
using namespace kelba::session;
using test::ejemploCambiado;
using test::ejemploEscuela;
using test::lineaDe;

namespace {

QString rechazo(const QByteArray& archivo) {
    try {
        LeerArchivoEscuela(TextoArchivoEscuela(archivo));
    } catch (const EscuelaRechazada& e) {
        return e.texto();
    }
    return QStringLiteral("(aceptado)");
}

const QString kNoUtf8 = QStringLiteral(
    "el archivo no está guardado en UTF-8: esta línea tiene letras de otra codificación (como la de Windows o "
    "Latin-1). Ábralo en su editor, guárdelo con «Guardar como» y la codificación UTF-8, y cárguelo de nuevo. "
    "No se grabó nada.");
const QString kUtf16 = QStringLiteral(
    "el archivo está guardado en UTF-16 (el «Unicode» del Bloc de notas), no en UTF-8. Ábralo en su editor, guárdelo "
    "con «Guardar como» y la codificación UTF-8, y cárguelo de nuevo. No se grabó nada.");
const QString kNul = QStringLiteral(
    "tiene un carácter nulo (código 0), que un archivo de texto no lleva; si el archivo se guardó como «Unicode» "
    "(UTF-16), guárdelo de nuevo con la codificación UTF-8. No se grabó nada.");

// A literal with the NULs it holds.
template <size_t N>
QByteArray conNul(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

// The first line of `texto` with a letter beyond ASCII.
int primeraLineaConAcento(const QString& texto) {
    const QStringList l = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < l.size(); ++i)
        for (const QChar c : l[i])
            if (c.unicode() > 0x7f) return i + 1;
    return 0;
}

}  // namespace

TEST(ArchivoEscuelaEntero, TextThatIsNotUtf8OrHoldsANulIsRefusedByItsLine) {
    const QByteArray linea17 = "linea17 = \"LE ATENDIÓ: \"";
    const QByteArray ciudad = "ciudad = GUADALAJARA";
    const int n17 = lineaDe(ejemploEscuela(), linea17);
    const int nCiudad = lineaDe(ejemploEscuela(), ciudad);
    const int nPlantel = lineaDe(ejemploEscuela(), "numero = 1");
    const int nFolio = lineaDe(ejemploEscuela(), "primer_folio_tipo0 = 1");
    const int nAnios = lineaDe(ejemploEscuela(), "# anios = 2026 2027");
    for (const int n : {n17, nCiudad, nPlantel, nFolio, nAnios}) ASSERT_GT(n, 0);
    QStringEncoder latin1(QStringEncoder::Latin1);
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QStringEncoder utf16SinMarca(QStringEncoder::Utf16LE);
    QStringEncoder utf16be(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
    QStringEncoder utf16beSinMarca(QStringEncoder::Utf16BE);
    const QString ejemplo = QString::fromUtf8(ejemploEscuela());
    // A first line with an accent: the byte beside its NUL is no UTF-8 either.
    const QString conAcento = QStringLiteral("# Panadería\n") + ejemplo;
    struct Caso {
        const char* que;
        QByteArray archivo;
        int linea;
        QString mensaje;
    };
    const QList<Caso> casos{
        {"the example saved in Latin-1 by an older editor", latin1(ejemplo), primeraLineaConAcento(ejemplo), kNoUtf8},
        {"one line in Windows-1252", ejemploCambiado(linea17, "linea17 = \"LE ATENDI\xd3: \""), n17, kNoUtf8},
        {"an overlong slash", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \xc0\xaf"), nCiudad, kNoUtf8},
        {"an overlong of three bytes", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \xe0\x80\xaf"), nCiudad, kNoUtf8},
        {"a surrogate", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \xed\xa0\x80"), nCiudad, kNoUtf8},
        {"a code past U+10FFFF", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \xf4\x90\x80\x80"), nCiudad, kNoUtf8},
        {"a sequence cut at the end of its line", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \xc3"), nCiudad, kNoUtf8},
        {"a continuation byte alone", ejemploCambiado(ciudad, "ciudad = GUADALAJARA \x80"), nCiudad, kNoUtf8},
        {"saved as Unicode (UTF-16) with its mark", utf16(ejemplo), 1, kUtf16},
        {"saved as UTF-16 without its mark", utf16SinMarca(ejemplo), 1, kUtf16},
        {"saved as UTF-16 big-endian with its mark", utf16be(ejemplo), 1, kUtf16},
        {"saved as UTF-16 big-endian without its mark", utf16beSinMarca(ejemplo), 1, kUtf16},
        {"saved as UTF-16 without its mark, an accent on its first line", utf16SinMarca(conAcento), 1, kUtf16},
        {"a NUL inside a campus number", ejemploCambiado("numero = 1", conNul("numero = 1\0 7")), nPlantel, kNul},
        {"a NUL inside a first folio", ejemploCambiado("primer_folio_tipo0 = 1", conNul("primer_folio_tipo0 = 5\0 000")),
         nFolio, kNul},
        {"a NUL between two years", ejemploCambiado("# anios = 2026 2027", conNul("anios = 2026\0 2028")), nAnios,
         kNul},
        {"a NUL in a comment", ejemploCambiado("# anios = 2026 2027", conNul("# anios\0")), nAnios, kNul},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_FALSE(c.archivo.isEmpty());
        EXPECT_EQ(rechazo(c.archivo), QStringLiteral("Línea %1: ").arg(c.linea) + c.mensaje);
    }
}

namespace {
QString invisible(const char* codigo) {
    return QStringLiteral("tiene el carácter invisible %1 (de control o de formato), que el editor no muestra y que "
                          "cambiaría lo que se imprime: bórrelo y cargue el archivo de nuevo. No se grabó nada.")
        .arg(QLatin1String(codigo));
}
QString deWindows(const char* codigo) {
    return QStringLiteral("tiene el carácter de control %1, que queda de pasar a UTF-8 un archivo de la codificación de "
                          "Windows como si fuera Latin-1 (así se pierden las comillas “ ”, los guiones – — y el signo €). "
                          "Guarde de nuevo el archivo original con «Guardar como» y la codificación UTF-8, y cárguelo de "
                          "nuevo. No se grabó nada.")
        .arg(QLatin1String(codigo));
}
QString sinFigura(const char* codigo, const char* que) {
    return QStringLiteral("tiene el carácter %1 (%2), que el editor no muestra o muestra como un recuadro y que cambiaría lo "
                          "que se imprime: bórrelo y cargue el archivo de nuevo. No se grabó nada.")
        .arg(QLatin1String(codigo), QString::fromUtf8(que));
}
// A code the program's Unicode tables do not know: said as that, with the
// tables' version, never as a code that is no character.
QString desconocido(const char* codigo) {
    return QStringLiteral("tiene el carácter %1, que no conocen las tablas de caracteres de este programa (Unicode %2): "
                          "puede ser de una versión de Unicode más nueva o un código que aún no tiene carácter, y el "
                          "programa no puede saber si el editor lo muestra ni cómo se imprimiría. Bórrelo y cargue el "
                          "archivo de nuevo. No se grabó nada.")
        .arg(QLatin1String(codigo), VersionUnicode());
}
const char* const kRelleno = "un relleno del alfabeto coreano, que se ve en blanco";
const char* const kNoCaracter = "un código que Unicode reserva y que no es carácter";
const char* const kSelector = "un selector de variante, que no se ve y cambia la figura de la letra anterior";
const char* const kSelectorMongol =
    "un selector de variante del mongol, que no se ve y cambia la figura de la letra anterior";
const char* const kVocalJemer = "una vocal inherente del jemer, que no se ve";
QString encimadas(const char* a, const char* b) {
    return QStringLiteral("tiene marcas encimadas sobre una misma letra (%1 y %2), que el editor no muestra como se "
                          "imprimirían: deje la letra con un solo acento y cargue el archivo de nuevo. No se grabó nada.")
        .arg(QLatin1String(a), QLatin1String(b));
}
const QString kTabulador = QStringLiteral(
    "el valor tiene un tabulador, que no se imprime como el blanco que se ve en el editor: escriba blancos en su lugar. "
    "No se grabó nada.");
}  // namespace

// What an editor does not show and a receipt would print otherwise is refused
// by its line, as a NUL is: a receipt's footer line with an escape, a text
// turned by U+202E, the C1 controls of a Windows file converted as Latin-1,
// a variation selector or another character drawn as nothing, whether Unicode
// calls it ignorable or not (a filler, a null notehead), a TAB inside a value
// (quoted or not, in a key line or a catalogue's field).
TEST(ArchivoEscuelaEntero, InvisibleCharactersAreRefusedByTheirLine) {
    const QByteArray linea17 = "linea17 = \"LE ATENDIÓ: \"";
    const QByteArray linea13 = "linea13 = GRACIAS POR SU PAGO";
    const QByteArray ciudad = "ciudad = GUADALAJARA";
    const QByteArray primaria = "1 | PRIMARIA";
    const QByteArray comentario = "# anios = 2026 2027";
    const QByteArray profesor = "11 | ROBERTO DIAZ PEÑA | 7 | 1";
    struct Caso {
        const char* que;
        QByteArray antes, despues;
        QString mensaje;
    };
    // “GRACIAS” typed in Windows-1252 and converted as Latin-1: U+0093 and U+0094.
    QStringDecoder latin1(QStringDecoder::Latin1);
    const QByteArray comillasPerdidas = QString(latin1("linea13 = \x93GRACIAS\x94 POR SU PAGO")).toUtf8();
    const QList<Caso> casos{
        {"an escape in a footer line", linea13, "linea13 = GRACIAS \x1b[31mPOR SU PAGO", invisible("U+001B")},
        {"an escape in a comment", comentario, "# anios \x1b", invisible("U+001B")},
        {"a carriage return inside a line", ciudad, "ciudad = GUADA\rLAJARA", invisible("U+000D")},
        {"a DEL", ciudad, "ciudad = GUADALAJARA\x7f", invisible("U+007F")},
        {"the right-to-left override", ciudad, "ciudad = \xe2\x80\xae" "ARAJALADAUG", invisible("U+202E")},
        {"a zero-width space", ciudad, "ciudad = GUADA\xe2\x80\x8bLAJARA", invisible("U+200B")},
        {"a zero-width joiner between letters", ciudad, "ciudad = GUADA\xe2\x80\x8dLAJARA", invisible("U+200D")},
        {"a line separator", linea13, "linea13 = GRACIAS\xe2\x80\xa8POR SU PAGO", invisible("U+2028")},
        {"a byte-order mark inside the file", ciudad, "ciudad = \xef\xbb\xbfGUADALAJARA", invisible("U+FEFF")},
        {"Windows quotes converted as Latin-1", linea13, comillasPerdidas, deWindows("U+0093")},
        {"the euro sign converted as Latin-1", linea13, "linea13 = \xc2\x80 250", deWindows("U+0080")},
        {"the last C1 control", linea13, "linea13 = GRACIAS\xc2\x9f", deWindows("U+009F")},
        // What shows as a blank or a box, and marks piled over one letter.
        {"the Hangul filler", ciudad, "ciudad = GUADALAJARA\xe3\x85\xa4", sinFigura("U+3164", kRelleno)},
        {"the Hangul initial filler", linea13, "linea13 = GRACIAS \xe1\x85\x9f POR SU PAGO", sinFigura("U+115F", kRelleno)},
        {"the halfwidth Hangul filler", ciudad, "ciudad = \xef\xbe\xa0GUADALAJARA", sinFigura("U+FFA0", kRelleno)},
        {"the blank Braille pattern", linea13, "linea13 = GRACIAS\xe2\xa0\x80POR SU PAGO",
         sinFigura("U+2800", "el braille en blanco")},
        {"a code of private use", ciudad, "ciudad = GUADALAJARA \xee\x80\x80", sinFigura("U+E000", "de uso privado, sin figura propia")},
        {"a code of private use past the first plane", comentario, "# anios \xf3\xb0\x80\x80",
         sinFigura("U+F0000", "de uso privado, sin figura propia")},
        {"a code no Unicode has given a character", ciudad, "ciudad = GUADALAJARA\xcd\xb8", desconocido("U+0378")},
        {"a code of a plane no Unicode has filled", linea13, "linea13 = GRACIAS \xf1\x90\x80\x80POR SU PAGO",
         desconocido("U+50000")},
        {"a noncharacter", ciudad, "ciudad = GUADALAJARA\xef\xb7\x90", sinFigura("U+FDD0", kNoCaracter)},
        {"the noncharacter U+FFFE", linea13, "linea13 = \xef\xbf\xbe", sinFigura("U+FFFE", kNoCaracter)},
        {"a noncharacter of another plane", ciudad, "ciudad = \xf0\x9f\xbf\xbf", sinFigura("U+1FFFF", kNoCaracter)},
        // Marks Unicode has every program draw as nothing, one alone after a letter.
        {"a variation selector after a letter", ciudad, "ciudad = GUADALAJARA\xef\xb8\x8f", sinFigura("U+FE0F", kSelector)},
        {"the first variation selector", linea13, "linea13 = GRACIAS\xef\xb8\x80 POR SU PAGO", sinFigura("U+FE00", kSelector)},
        {"a variation selector past the first plane", primaria, "1 | PRIMARIA\xf3\xa0\x84\x80",
         sinFigura("U+E0100", kSelector)},
        {"the last variation selector past the first plane", ciudad, "ciudad = GUADA\xf3\xa0\x87\xafLAJARA",
         sinFigura("U+E01EF", kSelector)},
        {"the combining grapheme joiner", linea17, "linea17 = \"LE ATENDI\xcd\x8fÓ: \"",
         sinFigura("U+034F", "el unidor de grafemas, que no se ve")},
        {"a Khmer inherent vowel", ciudad, "ciudad = GUADALAJARA\xe1\x9e\xb4", sinFigura("U+17B4", kVocalJemer)},
        {"the other Khmer inherent vowel", linea13, "linea13 = GRACIAS\xe1\x9e\xb5", sinFigura("U+17B5", kVocalJemer)},
        {"a Mongolian variation selector", ciudad, "ciudad = GUADALAJARA\xe1\xa0\x8b", sinFigura("U+180B", kSelectorMongol)},
        {"the fourth Mongolian variation selector", primaria, "1 | PRIMARIA\xe1\xa0\x8f",
         sinFigura("U+180F", kSelectorMongol)},
        {"the Mongolian vowel separator", ciudad, "ciudad = GUADALAJARA\xe1\xa0\x8e", invisible("U+180E")},
        {"a tag letter", ciudad, "ciudad = GUADALAJARA\xf3\xa0\x81\x81", invisible("U+E0041")},
        {"a code set apart for what does not show", linea13, "linea13 = GRACIAS\xe2\x81\xa5 POR SU PAGO",
         sinFigura("U+2065", "un código que Unicode aparta para caracteres que no se ven")},
        // Drawn as nothing, though Unicode does not call them ignorable.
        {"the Khitan filler in a receipt's line", linea13, "linea13 = GRACIAS\xf0\x96\xbf\xa4 POR SU PAGO",
         sinFigura("U+16FE4", "el relleno de la escritura kitán, que no se ve")},
        {"the Khitan filler in a teacher's name", profesor, "11 | ROBERTO DIAZ PE\xf0\x96\xbf\xa4ÑA | 7 | 1",
         sinFigura("U+16FE4", "el relleno de la escritura kitán, que no se ve")},
        {"a SignWriting fill modifier", ciudad, "ciudad = GUADALAJARA\xf0\x9d\xaa\x9b",
         sinFigura("U+1DA9B", "un modificador de relleno de SignWriting, que no se ve y cambia la figura del signo anterior")},
        {"the null notehead", primaria, "1 | PRIMARIA\xf0\x9d\x85\x99",
         sinFigura("U+1D159", "la cabeza de nota nula de la música, que no se ve")},
        {"two accents typed over one letter", ciudad, "ciudad = GUADALAJA\xcc\x81\xcc\x81RA", encimadas("U+0301", "U+0301")},
        {"an accent over a letter that has one", linea17, "linea17 = \"LE ATENDIÓ\xcc\x88: \"", encimadas("U+0301", "U+0308")},
        // Marks of Unicode 15, which the system's tables know as marks.
        {"two Unicode 15 marks over one letter", ciudad, "ciudad = GUADALAJARA\xf0\x9e\x82\x8f\xf0\x9e\x82\x8f",
         encimadas("U+1E08F", "U+1E08F")},
        {"an accent and a Unicode 15 mark over one letter", ciudad, "ciudad = GUADALAJARA\xcc\x81\xf0\x9e\x82\x8f",
         encimadas("U+0301", "U+1E08F")},
        {"a TAB inside a quoted value", linea17, "linea17 = \"LE ATENDIÓ:\t\"", kTabulador},
        {"a TAB between the words of a value", ciudad, "ciudad = GUADALAJARA\tJAL", kTabulador},
        {"a TAB inside a catalogue's field", primaria, "1 | PRI\tMARIA", kTabulador},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QByteArray archivo = ejemploCambiado(c.antes, c.despues);
        ASSERT_FALSE(archivo.isEmpty());
        EXPECT_EQ(rechazo(archivo), QStringLiteral("Línea %1: ").arg(lineaDe(ejemploEscuela(), c.antes)) + c.mensaje);
    }
}

// What the system's Unicode holds is read as written, also what is newer
// than Qt's own tables (Unicode 14): an emoji a phone offers in a receipt's
// footer, with its selector, its joiners or its keycap as a window's field
// keeps them, the letters and symbols of Unicode 15 in a value or a catalogue.
TEST(ArchivoEscuelaEntero, CharactersOfUnicode15AreReadAsWritten) {
    const struct {
        const char* que;
        const char* antes;
        const char* despues;
        QString (*leido)(const EscuelaInicial&);
        const char* esperado;
    } casos[] = {
        {"the pink heart in a receipt's footer line", "linea13 = GRACIAS POR SU PAGO",
         "linea13 = GRACIAS POR SU PAGO \xf0\x9f\xa9\xb7", [](const EscuelaInicial& e) { return e.planteles[0].lineas[12]; },
         "GRACIAS POR SU PAGO \xf0\x9f\xa9\xb7"},
        {"a heart with its emoji selector in a receipt's footer line", "linea13 = GRACIAS POR SU PAGO",
         "linea13 = GRACIAS POR SU PAGO \xe2\x9d\xa4\xef\xb8\x8f",
         [](const EscuelaInicial& e) { return e.planteles[0].lineas[12]; }, "GRACIAS POR SU PAGO \xe2\x9d\xa4\xef\xb8\x8f"},
        {"a family joined and a keycap in the city", "ciudad = GUADALAJARA",
         "ciudad = GUADALAJARA \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7 #\xef\xb8\x8f\xe2\x83\xa3",
         [](const EscuelaInicial& e) { return e.planteles[0].ciudad; },
         "GUADALAJARA \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7 #\xef\xb8\x8f\xe2\x83\xa3"},
        {"the shaking face and the wireless symbol in the city", "ciudad = GUADALAJARA",
         "ciudad = GUADALAJARA \xf0\x9f\xab\xa8\xf0\x9f\x9b\x9c", [](const EscuelaInicial& e) { return e.planteles[0].ciudad; },
         "GUADALAJARA \xf0\x9f\xab\xa8\xf0\x9f\x9b\x9c"},
        {"a Kawi letter and a Kaktovik numeral in a level of studies", "1 | PRIMARIA",
         "1 | PRIMARIA \xf0\x91\xbc\x84\xf0\x9d\x8b\x80",
         [](const EscuelaInicial& e) { return e.catalogos.value(QStringLiteral("estudios")).value(0).campos.value(0); },
         "PRIMARIA \xf0\x91\xbc\x84\xf0\x9d\x8b\x80"},
        {"a Cyrillic mark of Unicode 15 over a letter in a teacher's name", "11 | ROBERTO DIAZ PEÑA | 7 | 1",
         "11 | ROBERTO DIAZ PE\xf0\x9e\x82\x8fÑA | 7 | 1",
         [](const EscuelaInicial& e) {
             for (const RenglonCatalogo& r : e.catalogos.value(QStringLiteral("profesores")))
                 if (r.numero == 11) return r.campos.value(0);
             return QString();
         },
         "ROBERTO DIAZ PE\xf0\x9e\x82\x8fÑA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const QByteArray archivo = ejemploCambiado(c.antes, c.despues);
        ASSERT_FALSE(archivo.isEmpty());
        ASSERT_EQ(rechazo(archivo), QStringLiteral("(aceptado)"));
        EXPECT_EQ(c.leido(LeerArchivoEscuela(TextoArchivoEscuela(archivo))), QString::fromUtf8(c.esperado));
    }
}

// A letter and its accent typed apart (as some programs paste them) read as
// the one letter the editor shows, before any check: a fourth programme
// "Panadería" with its í as i and U+0301 is a word of letters, the same
// programme as its modules written with the í whole, and is read composed.
TEST(ArchivoEscuelaEntero, AnAccentTypedApartReadsAsItsLetter) {
    const QByteArray separado = "Panaderi\xcc\x81" "a";
    QByteArray archivo = ejemploCambiado("cuarta_carrera = Chef", "cuarta_carrera = " + separado);
    archivo.replace("| Chef", "| Panader\xc3\xad" "a");
    archivo.replace("linea17 = \"LE ATENDIÓ: \"", "linea17 = \"LE ATENDIO\xcc\x81: \"");
    ASSERT_TRUE(archivo.contains(separado));
    const EscuelaInicial e = LeerArchivoEscuela(TextoArchivoEscuela(archivo));
    ASSERT_EQ(e.planteles.size(), 1);
    EXPECT_EQ(e.planteles[0].cuartaCarrera, QStringLiteral("Panadería"));
    EXPECT_EQ(e.planteles[0].cuartaCarrera.size(), 9);
    EXPECT_EQ(e.planteles[0].lineas[16], QStringLiteral("LE ATENDIÓ: "));
    QStringList programas;
    for (const RenglonCatalogo& r : e.catalogos.value(QStringLiteral("modulos")))
        if (r.campos.value(1) == QStringLiteral("Panadería")) programas << r.campos.value(0);
    EXPECT_EQ(programas, (QStringList{QStringLiteral("COCINA BASICA"), QStringLiteral("PANADERIA")}));
}

// A TAB is a blank where blanks do not count: before a key, around «=» and
// «|», after a value, in a comment; lines ended by CR LF are read as well.
TEST(ArchivoEscuelaEntero, ATabOutsideAValueAndCrLfLinesAreRead) {
    QByteArray archivo = ejemploCambiado("linea17 = \"LE ATENDIÓ: \"", "\tlinea17\t=\t\"LE ATENDIÓ: \"\t");
    archivo.replace("ciudad = GUADALAJARA", "ciudad\t= GUADALAJARA\t");
    archivo.replace("1 | PRIMARIA", "1\t|\tPRIMARIA\t");
    archivo.replace("# anios = 2026 2027", "#\tanios = 2026 2027");
    archivo.replace("\n", "\r\n");
    const EscuelaInicial e = LeerArchivoEscuela(TextoArchivoEscuela(archivo));
    ASSERT_EQ(e.planteles.size(), 1);
    EXPECT_EQ(e.planteles[0].lineas[16], QStringLiteral("LE ATENDIÓ: "));
    EXPECT_EQ(e.planteles[0].ciudad, QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(e.catalogos.value(QStringLiteral("estudios")).value(0).campos, QStringList{QStringLiteral("PRIMARIA")});
}

// Of a NUL and a letter that is not UTF-8, the one on the earlier line is told.
TEST(ArchivoEscuelaEntero, TheEarlierOfTwoFaultsIsTold) {
    QByteArray archivo = ejemploCambiado("ciudad = GUADALAJARA", "ciudad = GUADALAJARA \xd3");
    archivo.replace("# anios = 2026 2027", conNul("# anios\0"));
    EXPECT_EQ(rechazo(archivo), QStringLiteral("Línea %1: ").arg(lineaDe(ejemploEscuela(), "# anios = 2026 2027")) + kNul);
}

TEST(ArchivoEscuelaEntero, AUtf8MarkAtTheStartIsRead) {
    const EscuelaInicial e = LeerArchivoEscuela(TextoArchivoEscuela("\xef\xbb\xbf" + ejemploEscuela()));
    ASSERT_EQ(e.planteles.size(), 1);
    EXPECT_EQ(e.planteles[0].lineas[16], QStringLiteral("LE ATENDIÓ: "));
    EXPECT_EQ(e.planteles[0].numero, 1);
}

// A number is digits alone: nothing after it, as the file writes it.
TEST(ArchivoEscuelaEntero, ANumberWithAnythingAfterItIsRefused) {
    const std::pair<QByteArray, QByteArray> casos[] = {
        {"numero = 1", "numero = 1 7"},
        {"primer_folio_tipo0 = 1", "primer_folio_tipo0 = 5 000"},
        {"semanas_para_baja = 3", "semanas_para_baja = 3 semanas"},
        {"1 | PRIMARIA", "1 7 | PRIMARIA"},
    };
    for (const auto& [antes, despues] : casos) {
        SCOPED_TRACE(despues.toStdString());
        const QString valor = QString::fromUtf8(despues.mid(despues.indexOf('=') + 1).split('|').first().trimmed());
        const QString campo = despues.contains('=') ? QString::fromUtf8(despues.left(despues.indexOf('=')).trimmed())
                                                    : QStringLiteral("número");
        EXPECT_EQ(rechazo(ejemploCambiado(antes, despues)),
                  QStringLiteral("Línea %1: %2: «%3» no es un número entero. No se grabó nada.")
                      .arg(lineaDe(ejemploEscuela(), antes))
                      .arg(campo, valor));
    }
}

// Each bound reached is read; passed by one, refused at the line that passes it.
TEST(ArchivoEscuelaEntero, MoreThanAnySchoolHasIsRefusedAtTheLineThatPassesIt) {
    const int planteles = kMaxPlantelesEscuela, anios = kMaxAniosEscuela, renglones = kMaxRenglonesCatalogo;
    const EscuelaInicial mayor = LeerArchivoEscuela(TextoArchivoEscuela(test::escuelaMayor()));
    EXPECT_EQ(mayor.planteles.size(), planteles);
    EXPECT_EQ(mayor.anios.size(), anios);
    EXPECT_EQ(mayor.catalogos.value(QStringLiteral("estudios")).size(), renglones);

    const QByteArray masPlanteles = test::escuelaDeTamano(planteles + 1, 2, 3);
    EXPECT_EQ(rechazo(masPlanteles), QStringLiteral("Línea %1: el archivo lleva a lo más %2 planteles; éste es el %3. No se "
                                                    "grabó nada.")
                                         .arg(lineaDe(masPlanteles, "[plantel]", planteles + 1))
                                         .arg(planteles)
                                         .arg(planteles + 1));
    const QByteArray masAnios = test::escuelaDeTamano(1, anios + 1, 3);
    const int lineaAnios = int(masAnios.left(masAnios.indexOf("anios =")).count('\n')) + 1;
    EXPECT_EQ(rechazo(masAnios), QStringLiteral("Línea %3: anios lleva a lo más %1 años; tiene %2. No se grabó nada.")
                                     .arg(anios)
                                     .arg(anios + 1)
                                     .arg(lineaAnios));
    const QByteArray masRenglones = test::escuelaDeTamano(1, 2, renglones + 1);
    EXPECT_EQ(rechazo(masRenglones), QStringLiteral("Línea %1: [puestos] lleva a lo más %2 renglones; éste es el %3. No se "
                                                    "grabó nada.")
                                         .arg(lineaDe(masRenglones, "[puestos]") + renglones + 1)
                                         .arg(renglones)
                                         .arg(renglones + 1));
}

// ---- the file on disk -------------------------------------------------------------

namespace {
QString rechazoDe(const QString& ruta, std::chrono::milliseconds espera = kEsperaArchivoEscuela) {
    try {
        LeerBytesArchivoEscuela(ruta, espera);
    } catch (const EscuelaRechazada& e) {
        return e.texto();
    }
    return QStringLiteral("(leído)");
}
const QString kGrande = QStringLiteral(
    "El archivo pasa de 4 MB, más de lo que ocupa el de cualquier escuela: revise que sea el archivo correcto. No se "
    "grabó nada.");
}  // namespace

TEST(ArchivoEscuelaEntero, AFileThatIsNoSchoolsIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    const QString grande = dir.filePath(QStringLiteral("grande.txt"));
    {
        // Past the bound by one byte, a hole the system never fills: refused by its size.
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxBytesArchivoEscuela + 1));
    }
    EXPECT_EQ(rechazoDe(grande), kGrande);
    // A device that never ends, and tells no size: read up to one byte past the bound.
    EXPECT_EQ(rechazoDe(QStringLiteral("/dev/zero")), kGrande);
    EXPECT_EQ(rechazoDe(dir.filePath(QStringLiteral("no-existe.txt"))), QStringLiteral("No existe el archivo. No se grabó nada."));
    EXPECT_EQ(rechazoDe(dir.path()), QStringLiteral("Es una carpeta, no un archivo. No se grabó nada."));
    if (geteuid() != 0) {
        const QString cerrado = dir.filePath(QStringLiteral("cerrado.txt"));
        QFile f(cerrado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(cerrado).constData(), 0), 0);
        EXPECT_EQ(rechazoDe(cerrado), QStringLiteral("No se tiene permiso de leer el archivo. No se grabó nada."));
    }
    // Exactly the bound is read whole.
    const QString justo = dir.filePath(QStringLiteral("justo.txt"));
    {
        QFile f(justo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxBytesArchivoEscuela));
    }
    EXPECT_EQ(LeerBytesArchivoEscuela(justo).size(), kMaxBytesArchivoEscuela);
}

// A pipe tells no size either: what comes through it is read up to one byte
// past the bound, and its writer is left to end.
TEST(ArchivoEscuelaEntero, APipeIsReadNoFurtherThanTheBound) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tubo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess escritor;
    escritor.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("head -c 6000000 /dev/zero > '%1'").arg(fifo)});
    ASSERT_TRUE(escritor.waitForStarted());
    EXPECT_EQ(rechazoDe(fifo), kGrande);
    escritor.kill();
    escritor.waitForFinished();
}

// A pipe is waited for a bounded time, its whole content included: one nobody
// opens to write, or whose writer never ends, is refused once the wait is
// over; one whose writer writes the file and ends is read as the file.
TEST(ArchivoEscuelaEntero, APipeIsWaitedForABoundedTime) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tubo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sinFin = QStringLiteral(
        "El archivo no terminó de llegar en 1 segundo: es una tubería o un dispositivo en el que nadie escribe, o que no "
        "termina. Cargue un archivo guardado en el disco. No se grabó nada.");
    EXPECT_EQ(rechazoDe(fifo, std::chrono::seconds(1)), sinFin);
    {
        // A writer that writes a part and stays (the shell becomes its sleep, which holds the pipe).
        QProcess escritor;
        escritor.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 3>'%1'; echo '[escuela]' >&3; exec sleep 30").arg(fifo)});
        ASSERT_TRUE(escritor.waitForStarted());
        EXPECT_EQ(rechazoDe(fifo, std::chrono::seconds(1)), sinFin);
        escritor.kill();
        escritor.waitForFinished();
    }
    QProcess escritor;
    escritor.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                          QStringLiteral("sleep 0.2; cat '%1' > '%2'")
                                              .arg(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")), fifo)});
    ASSERT_TRUE(escritor.waitForStarted());
    EXPECT_EQ(LeerBytesArchivoEscuela(fifo), ejemploEscuela());
    EXPECT_TRUE(escritor.waitForFinished());
}
