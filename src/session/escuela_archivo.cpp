// Reading a school's start file: sections of "clave = valor" lines and
// catalogues of "número | campo | ..." lines, every value checked against
// its column before anything is written, each refusal naming its line.
#include "core/acentos.h"
#include "core/caracteres.h"
#include "core/invisibles.h"
#include "core/limites.h"
#include "platform/file/read.h"
#include "server/estatus_alumno.h"
#include "server/vistas_carrera.h"
#include "session/escuela_inicial.h"
#include "session/roles.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

namespace kelba::session {

const QList<SerieFolio>& seriesFolio() {
    static const QList<SerieFolio> l{
        {"primer_folio_tipo0", "bdfoli0"},
        {"primer_folio_tipo1", "bdfoli1"},
        {"primer_folio_tipo2", "bdfoli2"},
        {"primer_folio_tipo3", "bdfoli3"},
        {"primer_folio_tipo4", "bdfoli4"},
        {"primer_folio_tipo5", "bdfoli5"},
        {"primer_folio_tipo6", "bdfoli6"},
        {"primer_folio_tipo7", "bdfoli7"},
        {"primer_folio_tipo8", "bdfoli8"},
        {"primer_folio_tipo9", "bdfoli9"},
        {"primer_folio_inscripcion", "folioIns"},
        {"primer_folio_otros_ingresos", "FolioOtrosIngresos"},
        {"primer_folio_productos", "folioProd"},
        {"primer_folio_sep1_computacion", "bdfsep1com"},
        {"primer_folio_sep2_computacion", "bdfsep2com"},
        {"primer_folio_sep1_ingles", "bdfsep1ing"},
        {"primer_folio_sep2_ingles", "bdfsep2ing"},
        {"primer_folio_sep1_belleza", "FolioSep1Estilista"},
        {"primer_folio_sep2_belleza", "FolioSep2Estilista"},
        {"primer_folio_sep1_cuarta", "FolioSep1Chef"},
        {"primer_folio_sep2_cuarta", "FolioSep2Chef"},
    };
    return l;
}

namespace {

const QString kNadaGrabado = QStringLiteral("No se grabó nada.");
// The name of the rows that stand for none (a schedule, a module, a teacher
// of a programme the student does not take), as the windows offer them.
const QString kSinAsignar = QStringLiteral("NO ASIGNADO");

[[noreturn]] void rechazar(int linea, const QString& que) {
    const QString texto = QStringLiteral("Línea %1: %2").arg(linea).arg(que);
    throw EscuelaRechazada(texto.endsWith(kNadaGrabado) ? texto : texto + QLatin1Char(' ') + kNadaGrabado);
}
[[noreturn]] void faltaEnArchivo(const QString& que) { throw EscuelaRechazada(que + QLatin1Char(' ') + kNadaGrabado); }
// A NUL: no text file has one (a file saved as UTF-16 has one in every other byte).
[[noreturn]] void nulEnLinea(int linea) {
    rechazar(linea, QStringLiteral("tiene un carácter nulo (código 0), que un archivo de texto no lleva; si el archivo se "
                                   "guardó como «Unicode» (UTF-16), guárdelo de nuevo con la codificación UTF-8."));
}

// A value as written: its line and its text (trimmed, or as quoted).
struct Valor {
    int linea = 0;
    QString texto;
};

// A section of "clave = valor" lines.
struct Claves {
    QString seccion;
    int linea = 0;  // of its [seccion]
    QHash<QString, Valor> valores;

    bool tiene(const char* clave) const { return valores.contains(QLatin1String(clave)); }
    const Valor* valor(const char* clave) const {
        const auto it = valores.constFind(QLatin1String(clave));
        return it == valores.constEnd() ? nullptr : &*it;
    }
    const Valor& requerido(const char* clave) const {
        if (const Valor* v = valor(clave)) return *v;
        faltaEnArchivo(QStringLiteral("La sección [%1] de la línea %2 no tiene «%3 = ...».")
                                   .arg(seccion)
                                   .arg(linea)
                                   .arg(QLatin1String(clave)));
    }
};

// How many fields each catalogue's lines take after the number, and how many
// of them may be left out at the end; what the fields are, for the message.
struct Catalogo {
    const char* seccion;
    int campos;
    int opcionales;
    const char* forma;
    int largoNombre;  // the name column's length
};
const QList<Catalogo>& catalogos() {
    static const QList<Catalogo> l{
        {"puestos", 1, 0, "número | nombre", 60},
        {"profesores", 3, 0, "número | nombre | puesto | plantel", 60},
        {"estados", 2, 1, "número | nombre | clave de la CURP", 60},
        {"ciudades", 2, 0, "número | nombre | estado", 80},
        {"carreras", 3, 1, "número | nombre | tipo | semanas", 100},
        {"horarios", 1, 0, "número | horario", 100},
        {"modulos", 2, 1, "número | nombre | programa", 100},
        {"modulos_belleza", 3, 2, "número | nombre | carrera | activo", 100},
        {"niveles_ingles", 1, 0, "número | nivel", 100},
        {"niveles", 1, 0, "número | nivel", 100},
        {"estudios", 1, 0, "número | estudios", 100},
    };
    return l;
}
const Catalogo* catalogo(const QString& seccion) {
    for (const Catalogo& c : catalogos())
        if (seccion == QLatin1String(c.seccion)) return &c;
    return nullptr;
}

// The keys each key section takes.
QStringList clavesDe(const QString& seccion) {
    if (seccion == QLatin1String("escuela"))
        return {QStringLiteral("colegiatura"), QStringLiteral("inscripcion"), QStringLiteral("semanas_para_baja"),
                QStringLiteral("iva"), QStringLiteral("carrera_ingles")};
    if (seccion == QLatin1String("calendario"))
        return {QStringLiteral("anios"), QStringLiteral("vacaciones"), QStringLiteral("semana_santa"),
                QStringLiteral("semanas_de_vacaciones"), QStringLiteral("vacaciones_desde"),
                QStringLiteral("preguntar_vacaciones_hasta")};
    if (seccion == QLatin1String("administrador"))
        return {QStringLiteral("numero"), QStringLiteral("nombre"), QStringLiteral("plantel")};
    if (seccion == QLatin1String("plantel")) {
        QStringList l{QStringLiteral("numero"), QStringLiteral("ciudad"), QStringLiteral("cuarta_carrera"),
                      QStringLiteral("libre"), QStringLiteral("primer_pago_minimo"), QStringLiteral("clave"),
                      QStringLiteral("leyenda"), QStringLiteral("sep"), QStringLiteral("sep_primer_pago_modo0"),
                      QStringLiteral("sep_primer_pago_modo1"), QStringLiteral("sep_segundo_pago_modo0"),
                      QStringLiteral("sep_segundo_pago_modo1"), QStringLiteral("activo"), QStringLiteral("letra"),
                      QStringLiteral("tipo_folio_matutino"), QStringLiteral("tipo_folio_vespertino")};
        for (int i = 1; i <= 20; ++i) l << QStringLiteral("linea%1").arg(i, 2, 10, QLatin1Char('0'));
        for (const SerieFolio& s : seriesFolio()) l << QLatin1String(s.clave);
        return l;
    }
    return {};
}

QString sinComillas(const QString& crudo) {
    const QString t = crudo.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.mid(1, t.size() - 2);
    return t;
}

// A character that shows nothing in an editor and yet changes what is
// printed (core/invisibles.h: the controls, the format characters, what
// Unicode draws as nothing, the codes of private use or no character), a
// code the program's Unicode tables do not know, which it cannot say it
// shows, and two marks or more stacked over one letter (no Spanish letter
// carries more than one). The controls of U+0080 to U+009F are what a
// file in the Windows encoding becomes when it is converted as if it were
// Latin-1 (its “ ” – € ...), and are told so. A TAB is a blank between a key
// and its value or around a «|», and is refused only inside a value
// (valorEscrito). An emoji with its selector, its skin tone or its joiners
// is what it shows, as in a field of a window (PrimerInvisible). Every line
// is looked at, comments too, as a NUL is.
void invisiblesEnLinea(int linea, const QString& l) {
    if (const std::optional<InvisibleEnTexto> en = PrimerInvisible(l, U"\t")) {
        const Invisible& invisible = en->que;
        const QString codigo = CodigoCaracter(en->caracter);
        switch (invisible.clase) {
        case ClaseInvisible::SinFigura:
            rechazar(linea, QStringLiteral("tiene el carácter %1 (%2), que el editor no muestra o muestra como un recuadro "
                                           "y que cambiaría lo que se imprime: bórrelo y cargue el archivo de nuevo.")
                                .arg(codigo, QString::fromUtf8(invisible.que)));
        case ClaseInvisible::ControlC1:
            rechazar(linea, QStringLiteral("tiene el carácter de control %1, que queda de pasar a UTF-8 un archivo de la "
                                           "codificación de Windows como si fuera Latin-1 (así se pierden las comillas “ ”, "
                                           "los guiones – — y el signo €). Guarde de nuevo el archivo original con «Guardar "
                                           "como» y la codificación UTF-8, y cárguelo de nuevo.")
                                .arg(codigo));
        case ClaseInvisible::Control:
        case ClaseInvisible::Formato:
            rechazar(linea, QStringLiteral("tiene el carácter invisible %1 (de control o de formato), que el editor no "
                                           "muestra y que cambiaría lo que se imprime: bórrelo y cargue el archivo de nuevo.")
                                .arg(codigo));
        case ClaseInvisible::Desconocido:
            rechazar(linea, QStringLiteral("tiene el carácter %1, que no conocen las tablas de caracteres de este programa "
                                           "(Unicode %2): puede ser de una versión de Unicode más nueva o un código que aún "
                                           "no tiene carácter, y el programa no puede saber si el editor lo muestra ni cómo "
                                           "se imprimiría. Bórrelo y cargue el archivo de nuevo.")
                                .arg(codigo, VersionUnicode()));
        }
    }
    // Counted with every letter apart from its accents: Ó and a diaeresis
    // over it are O and two marks. The keycap U+20E3 after an emoji's
    // selector is the emoji's, not a second accent.
    const QList<uint> separados = FormaDescompuesta(l).toUcs4();
    for (qsizetype i = 1; i < separados.size(); ++i)
        if (MarcaSobreLetra(separados[i]) && MarcaSobreLetra(separados[i - 1]) &&
            !(separados[i] == 0x20E3 && (separados[i - 1] == 0xFE0E || separados[i - 1] == 0xFE0F)))
            rechazar(linea, QStringLiteral("tiene marcas encimadas sobre una misma letra (%1 y %2), que el editor no "
                                           "muestra como se imprimirían: deje la letra con un solo acento y cargue el "
                                           "archivo de nuevo.")
                                .arg(CodigoCaracter(separados[i - 1]), CodigoCaracter(separados[i])));
}

// A value's text as written: trimmed, or as quoted; a TAB inside it refused.
QString valorEscrito(int linea, const QString& crudo) {
    const QString v = sinComillas(crudo);
    if (v.contains(QLatin1Char('\t')))
        rechazar(linea, QStringLiteral("el valor tiene un tabulador, que no se imprime como el blanco que se ve en el "
                                       "editor: escriba blancos en su lugar."));
    return v;
}

// ---- values --------------------------------------------------------------------

QString texto(const Valor& v, const QString& campo, int largo) {
    if (const auto d = DefectoTexto(campo, v.texto, largo)) rechazar(v.linea, *d);
    return v.texto;
}

qint64 entero(const Valor& v, const QString& campo, qint64 minimo, qint64 maximo) {
    // Digits alone, a sign at most before them: the conversion by itself
    // stops at a NUL and keeps what came before it ("5<NUL> 000" read as 5).
    static const QRegularExpression digitos(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digitos.match(v.texto).hasMatch())
        rechazar(v.linea, QStringLiteral("%1: «%2» no es un número entero.").arg(campo, v.texto));
    bool ok = false;
    const qint64 n = v.texto.toLongLong(&ok);
    if (!ok)
        rechazar(v.linea, QStringLiteral("%1: %2 no está entre %3 y %4.").arg(campo, v.texto).arg(minimo).arg(maximo));
    if (n < minimo || n > maximo)
        rechazar(v.linea, QStringLiteral("%1: %2 no está entre %3 y %4.").arg(campo).arg(n).arg(minimo).arg(maximo));
    return n;
}

QList<int> enteros(const Valor& v, const QString& campo, int cuantos, qint64 minimo, qint64 maximo) {
    const QStringList partes = v.texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (cuantos > 0 && partes.size() != cuantos)
        rechazar(v.linea, QStringLiteral("%1 lleva %2 números separados por blancos; tiene %3.")
                              .arg(campo)
                              .arg(cuantos)
                              .arg(partes.size()));
    if (partes.isEmpty()) rechazar(v.linea, QStringLiteral("%1 no tiene ningún número.").arg(campo));
    QList<int> out;
    for (const QString& p : partes) out << int(entero({v.linea, p}, campo, minimo, maximo));
    return out;
}

Money importe(const Valor& v, const QString& campo, bool pesosEnteros = false) {
    const std::optional<Money> m = Money::parse(v.texto);
    if (!m) rechazar(v.linea, QStringLiteral("%1: «%2» no es un importe.").arg(campo, v.texto));
    if (const auto d = DefectoImporteTecleado(campo, v.texto)) rechazar(v.linea, *d);
    if (const auto d = DefectoImporteNoNegativo(campo, *m)) rechazar(v.linea, *d);
    if (pesosEnteros && (*m != m->sinCentavos() || *m > Money::pesos(32767)))
        rechazar(v.linea, QStringLiteral("%1: va en pesos enteros, a lo más 32767.").arg(campo));
    return *m;
}

bool siNo(const Valor& v, const QString& campo) {
    const QString t = v.texto.toLower();
    if (t == QLatin1String("si") || t == QStringLiteral("sí")) return true;
    if (t == QLatin1String("no")) return false;
    rechazar(v.linea, QStringLiteral("%1: «%2» no es si ni no.").arg(campo, v.texto));
}

// ---- the sections --------------------------------------------------------------

void leerEscuela(const Claves& k, EscuelaInicial& e) {
    e.colegiatura = importe(k.requerido("colegiatura"), QStringLiteral("colegiatura"));
    e.inscripcion = importe(k.requerido("inscripcion"), QStringLiteral("inscripcion"));
    if (const Valor* v = k.valor("semanas_para_baja"))
        e.semanasParaBaja = int(entero(*v, QStringLiteral("semanas_para_baja"), 1, 52));
    const Valor& iva = k.requerido("iva");
    e.iva = importe(iva, QStringLiteral("iva"));
    if (e.iva >= Money::pesos(100)) rechazar(iva.linea, QStringLiteral("iva: el por ciento va de 0 a 99.99."));
    if (const Valor* v = k.valor("carrera_ingles")) {
        e.carrerasIngles = enteros(*v, QStringLiteral("carrera_ingles"), 0, 0, 2'147'483'647);
        e.lineaCarrerasIngles = v->linea;
    }
}

void leerCalendario(const Claves& k, EscuelaInicial& e) {
    if (const Valor* v = k.valor("anios")) {
        e.anios = enteros(*v, QStringLiteral("anios"), 0, 2000, 2099);
        if (e.anios.size() > kMaxAniosEscuela)
            rechazar(v->linea, QStringLiteral("anios lleva a lo más %1 años; tiene %2.").arg(kMaxAniosEscuela).arg(e.anios.size()));
        QSet<int> vistos;
        for (int a : e.anios) {
            if (vistos.contains(a)) rechazar(v->linea, QStringLiteral("anios: el año %1 está dos veces.").arg(a));
            vistos.insert(a);
        }
    }
    const Valor& vac = k.requerido("vacaciones");
    const QList<int> semanas = enteros(vac, QStringLiteral("vacaciones"), 2, 1, 53);
    server::VacacionesAnio& v = e.vacaciones;
    v.semana1 = semanas[0];
    v.semana2 = semanas[1];
    v.semanaSanta = int(entero(k.requerido("semana_santa"), QStringLiteral("semana_santa"), 1, 53));
    v.enVigor = int(entero(k.requerido("semanas_de_vacaciones"), QStringLiteral("semanas_de_vacaciones"), 0, 2));
    if (const Valor* d = k.valor("vacaciones_desde")) v.desde = int(entero(*d, QStringLiteral("vacaciones_desde"), 0, 53));
    else v.desde = 1;
    if (const Valor* p = k.valor("preguntar_vacaciones_hasta"))
        v.preguntaLimite = int(entero(*p, QStringLiteral("preguntar_vacaciones_hasta"), 0, 53));
}

std::array<int, 7> tiposFolio(const Claves& k, const char* clave) {
    std::array<int, 7> out{};
    if (const Valor* v = k.valor(clave)) {
        const QList<int> t = enteros(*v, QLatin1String(clave), 7, 0, 9);
        for (int i = 0; i < 7; ++i) out[size_t(i)] = t[i];
    }
    return out;
}

std::optional<Money> importeOpcional(const Claves& k, const char* clave) {
    if (const Valor* v = k.valor(clave)) return importe(*v, QLatin1String(clave));
    return std::nullopt;
}

PlantelInicial leerPlantel(const Claves& k) {
    PlantelInicial p;
    p.linea = k.linea;
    p.numero = int(entero(k.requerido("numero"), QStringLiteral("numero"), 0, 32767));
    for (int i = 0; i < 20; ++i) {
        const QByteArray clave = QStringLiteral("linea%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1();
        if (const Valor* v = k.valor(clave.constData())) p.lineas[size_t(i)] = texto(*v, QLatin1String(clave), 80);
    }
    p.ciudad = texto(k.requerido("ciudad"), QStringLiteral("ciudad"), 80);
    const Valor& carrera = k.requerido("cuarta_carrera");
    p.cuartaCarrera = texto(carrera, QStringLiteral("cuarta_carrera"), 40);
    p.lineaCarrera = carrera.linea;
    // Its pick lists are views named after it.
    if (server::vistaModulosCarrera(p.cuartaCarrera).isEmpty())
        rechazar(carrera.linea, QStringLiteral("cuarta_carrera: «%1» debe ser una palabra de sólo letras.").arg(p.cuartaCarrera));
    if (const Valor* v = k.valor("libre")) p.libre = siNo(*v, QStringLiteral("libre"));
    if (const Valor* v = k.valor("activo")) p.activo = siNo(*v, QStringLiteral("activo"));
    p.primerPagoMinimo = importe(k.requerido("primer_pago_minimo"), QStringLiteral("primer_pago_minimo"), true);
    if (const Valor* v = k.valor("clave")) p.clave = texto(*v, QStringLiteral("clave"), 30);
    if (const Valor* v = k.valor("leyenda")) p.leyenda = texto(*v, QStringLiteral("leyenda"), 250);
    if (const Valor* v = k.valor("letra")) p.letra = texto(*v, QStringLiteral("letra"), 2);
    p.sep = importeOpcional(k, "sep");
    p.sep1Modo0 = importeOpcional(k, "sep_primer_pago_modo0");
    p.sep1Modo1 = importeOpcional(k, "sep_primer_pago_modo1");
    p.sep2Modo0 = importeOpcional(k, "sep_segundo_pago_modo0");
    p.sep2Modo1 = importeOpcional(k, "sep_segundo_pago_modo1");
    p.folioMatutino = tiposFolio(k, "tipo_folio_matutino");
    p.folioVespertino = tiposFolio(k, "tipo_folio_vespertino");
    for (const SerieFolio& s : seriesFolio()) {
        const Valor* v = k.valor(s.clave);
        // The counter keeps the last folio handed out: the first one less one.
        p.primerFolio << (v ? entero(*v, QLatin1String(s.clave), 1, 2'147'483'647) : 1);
    }
    return p;
}

RenglonCatalogo leerRenglon(const Catalogo& cat, int linea, const QString& renglon) {
    const QStringList partes = renglon.split(QLatin1Char('|'));
    const int campos = int(partes.size()) - 1;
    if (campos > cat.campos || campos < cat.campos - cat.opcionales)
        rechazar(linea, QStringLiteral("[%1] lleva %2 campos separados por «|» (%3); tiene %4.")
                            .arg(QLatin1String(cat.seccion))
                            .arg(cat.campos + 1)
                            .arg(QString::fromUtf8(cat.forma))
                            .arg(partes.size()));
    RenglonCatalogo r;
    r.linea = linea;
    r.numero = int(entero({linea, partes[0].trimmed()}, QStringLiteral("número"), 0, 2'147'483'647));
    for (int i = 1; i < partes.size(); ++i) r.campos << valorEscrito(linea, partes[i]);
    while (r.campos.size() < cat.campos) r.campos << QString();
    if (r.campos[0].isEmpty()) rechazar(linea, QStringLiteral("el renglón %1 no tiene nombre.").arg(r.numero));
    if (const auto d = DefectoTexto(QStringLiteral("nombre"), r.campos[0], cat.largoNombre)) rechazar(linea, *d);
    return r;
}

// ---- what the rows name --------------------------------------------------------

// The numbers of a catalogue, each once.
QSet<int> numeros(const QList<RenglonCatalogo>& l, const char* seccion) {
    QHash<int, int> vistos;
    for (const RenglonCatalogo& r : l) {
        if (vistos.contains(r.numero))
            rechazar(r.linea, QStringLiteral("el número %1 ya está en [%2], en la línea %3.")
                                  .arg(r.numero)
                                  .arg(QLatin1String(seccion))
                                  .arg(vistos.value(r.numero)));
        vistos.insert(r.numero, r.linea);
    }
    const QList<int> claves = vistos.keys();
    return QSet<int>(claves.cbegin(), claves.cend());
}

int referencia(const RenglonCatalogo& r, int campo, const char* nombre, const QSet<int>& existentes,
               const QString& falta) {
    const int n = int(entero({r.linea, r.campos[campo].trimmed()}, QLatin1String(nombre), 0, 2'147'483'647));
    if (!existentes.contains(n)) rechazar(r.linea, falta.arg(n));
    return n;
}

// The rows that every student's group reads as none (server/estatus_alumno.h),
// whatever the file calls them: the record window offers them as
// "NO ASIGNADO", the weekly pass writes them back, and every paper prints
// teacher 1 as "NO ASIGNADO". So the file names each of them so, and no other
// row of its catalogue: a real group or teacher in its place would have his
// students printed as having none, and a "NO ASIGNADO" numbered otherwise
// would be read as a group. The teacher of none is of the placeholder role,
// offered in every programme's list of teachers.
struct FilaSinAsignar {
    const char* seccion;
    qint64 numero;
    const char* cual;  // what the row is, for the message
    const char* uno;   // one of the catalogue's real rows
    const char* lee;   // what the system reads it as
};
const QList<FilaSinAsignar>& filasQueNoSonNinguna() {
    static const QList<FilaSinAsignar> l{
        {"horarios", server::kSinGrupo, "el horario", "un horario", "sin grupo"},
        {"modulos", server::kModuloComputacionSinGrupo, "el módulo", "un módulo", "sin grupo"},
        {"modulos_belleza", server::kSinGrupo, "el módulo de belleza", "un módulo de belleza", "sin grupo"},
        {"profesores", server::kSinGrupo, "el profesor", "un profesor", "sin profesor"},
    };
    return l;
}

// The row a school writes for `f`, whole: what its line cannot leave out.
QString renglonSinAsignar(const FilaSinAsignar& f) {
    const QString r = QStringLiteral("%1 | %2").arg(f.numero).arg(kSinAsignar);
    if (QLatin1String(f.seccion) != QLatin1String("profesores")) return r;
    return r + QStringLiteral(" | %1 | 0").arg(rol::ValorColumna(rol::kSinProfesor).toInt());
}

// One thing wrong with the rows read as none: its line (0: a row missing) and
// what to write.
struct FaltaSinAsignar {
    int linea = 0;
    QString texto;
};

QList<FaltaSinAsignar> faltasSinAsignar(const EscuelaInicial& e) {
    const QString sinAsignar = PlegarNombre(kSinAsignar);
    const int sinProfesor = rol::ValorColumna(rol::kSinProfesor).toInt();
    QList<FaltaSinAsignar> conLinea, faltantes;
    for (const FilaSinAsignar& f : filasQueNoSonNinguna()) {
        const QString seccion = QLatin1String(f.seccion);
        const QString lee = QString::fromUtf8(f.lee);
        const QString numero = QString::number(f.numero);
        const QString escriba = QStringLiteral("escriba «%1»").arg(renglonSinAsignar(f));
        const QList<RenglonCatalogo> renglones = e.catalogos.value(seccion);
        // Said once: the row numbered so, or the first "NO ASIGNADO" numbered otherwise.
        bool dicho = std::any_of(renglones.cbegin(), renglones.cend(),
                                 [&](const RenglonCatalogo& r) { return r.numero == f.numero; });
        for (const RenglonCatalogo& r : renglones) {
            const QString nombre = r.campos[0];
            const bool seLlamaAsi = PlegarNombre(nombre.simplified()) == sinAsignar;
            if (r.numero == f.numero) {
                if (nombre != kSinAsignar)
                    conLinea.push_back(
                        {r.linea, seLlamaAsi ? QStringLiteral("el número %1 de [%2] es el que el sistema lee como %3, y su nombre "
                                                              "es «%4», escrito así; tiene «%5»: %6.")
                                                   .arg(numero, seccion, lee, kSinAsignar, nombre, escriba)
                                             : QStringLiteral("el número %1 de [%2] es el que el sistema lee como %3, y su nombre "
                                                              "es «%4»: %5 y dé otro número a «%6».")
                                                   .arg(numero, seccion, lee, kSinAsignar, escriba, nombre)});
                else if (seccion == QLatin1String("profesores") && r.campos[1].trimmed().toInt() != sinProfesor)
                    conLinea.push_back({r.linea, QStringLiteral("el profesor %1, «%2», lleva el puesto %3, el que sale en las "
                                                                "listas de profesores de todos los programas; tiene %4: %5.")
                                                     .arg(numero, kSinAsignar, QString::number(sinProfesor),
                                                          r.campos[1].trimmed(), escriba)});
            } else if (seLlamaAsi && !dicho) {
                dicho = true;
                conLinea.push_back({r.linea, QStringLiteral("%1 «%2» lleva el número %3, el que el sistema lee como %4; tiene "
                                                            "%5: %6.")
                                                 .arg(QString::fromUtf8(f.cual), nombre, numero, lee,
                                                      QString::number(r.numero), escriba)});
            } else if (seLlamaAsi) {
                conLinea.push_back({r.linea, QStringLiteral("%1 «%2», número %3, sobra: el único de [%4] es el renglón «%5», "
                                                            "el que el sistema lee como %6; bórrelo, o dele otro nombre si "
                                                            "es %7 de verdad.")
                                                 .arg(QString::fromUtf8(f.cual), nombre, QString::number(r.numero), seccion,
                                                      renglonSinAsignar(f), lee, QString::fromUtf8(f.uno))});
            }
        }
        if (!dicho)
            faltantes.push_back({0, QStringLiteral("[%1] no tiene el renglón «%2»: el número %3 es el que el sistema lee como %4.")
                                        .arg(seccion, renglonSinAsignar(f), numero, lee)});
    }
    std::stable_sort(conLinea.begin(), conLinea.end(),
                     [](const FaltaSinAsignar& a, const FaltaSinAsignar& b) { return a.linea < b.linea; });
    return conLinea + faltantes;
}

// Every row read as none that is wrong or missing, in one refusal, so that a
// school mends them all before it loads the file again: one alone is told as
// any other line.
void filasSinAsignar(const EscuelaInicial& e) {
    const QList<FaltaSinAsignar> faltas = faltasSinAsignar(e);
    if (faltas.isEmpty()) return;
    const auto renglon = [](const FaltaSinAsignar& f) {
        return f.linea > 0 ? QStringLiteral("Línea %1: %2").arg(f.linea).arg(f.texto) : f.texto;
    };
    if (faltas.size() == 1) throw EscuelaRechazada(renglon(faltas[0]) + QLatin1Char(' ') + kNadaGrabado);
    QStringList texto{QStringLiteral("Los renglones «%1», los que el sistema lee como sin grupo o sin profesor, tienen %2 "
                                     "errores; corríjalos todos y cargue el archivo de nuevo:")
                          .arg(kSinAsignar)
                          .arg(faltas.size())};
    for (const FaltaSinAsignar& f : faltas) texto << renglon(f);
    throw EscuelaRechazada((texto << kNadaGrabado).join(QLatin1Char('\n')));
}

void revisarCatalogos(const EscuelaInicial& e) {
    const auto& k = e.catalogos;
    for (const Catalogo& c : catalogos()) numeros(k.value(QLatin1String(c.seccion)), c.seccion);
    QSet<int> planteles;
    for (const PlantelInicial& p : e.planteles) planteles.insert(p.numero);
    const QSet<int> puestos = numeros(k.value(QStringLiteral("puestos")), "puestos");
    const QSet<int> estados = numeros(k.value(QStringLiteral("estados")), "estados");
    const QSet<int> carreras = numeros(k.value(QStringLiteral("carreras")), "carreras");
    QSet<int> conPlantelCero = planteles;
    conPlantelCero.insert(0);
    for (const RenglonCatalogo& r : k.value(QStringLiteral("profesores"))) {
        referencia(r, 1, "puesto", puestos, QStringLiteral("el puesto %1 no está en [puestos]."));
        referencia(r, 2, "plantel", conPlantelCero, QStringLiteral("el plantel %1 no está en el archivo (falta su [plantel])."));
        if (r.numero == e.administrador)
            rechazar(r.linea, QStringLiteral("el número %1 es el del administrador.").arg(r.numero));
    }
    for (const RenglonCatalogo& r : k.value(QStringLiteral("ciudades")))
        referencia(r, 1, "estado", estados, QStringLiteral("el estado %1 no está en [estados]."));
    for (const RenglonCatalogo& r : k.value(QStringLiteral("estados")))
        if (const auto d = DefectoTexto(QStringLiteral("clave de la CURP"), r.campos[1], 2)) rechazar(r.linea, *d);
    QSet<int> computacionEIngles;  // the careers of type 0
    for (const RenglonCatalogo& r : k.value(QStringLiteral("carreras"))) {
        if (entero({r.linea, r.campos[1].trimmed()}, QStringLiteral("tipo"), 0, 2) == 0) computacionEIngles.insert(r.numero);
        if (!r.campos[2].trimmed().isEmpty()) entero({r.linea, r.campos[2].trimmed()}, QStringLiteral("semanas"), 1, 1000);
    }
    for (int n : e.carrerasIngles.value_or(QList<int>{}))
        if (!computacionEIngles.contains(n))
            rechazar(e.lineaCarrerasIngles,
                     carreras.contains(n)
                         ? QStringLiteral("carrera_ingles: la carrera %1 no es de tipo 0, el de computación e inglés.").arg(n)
                         : QStringLiteral("carrera_ingles: la carrera %1 no está en [carreras].").arg(n));
    for (const RenglonCatalogo& r : k.value(QStringLiteral("modulos_belleza"))) {
        if (!r.campos[1].trimmed().isEmpty())
            referencia(r, 1, "carrera", carreras, QStringLiteral("la carrera %1 no está en [carreras]."));
        if (!r.campos[2].trimmed().isEmpty()) siNo({r.linea, r.campos[2].trimmed()}, QStringLiteral("activo"));
    }
    const int administrador = rol::ValorColumna(rol::kAdministrador).toInt();
    if (!puestos.contains(administrador))
        faltaEnArchivo(QStringLiteral("[puestos] no tiene el puesto %1, el del administrador.").arg(administrador));
    // What the enrolment window offers: a school without one of them cannot enrol.
    for (const char* s : {"puestos", "estados", "carreras", "horarios", "modulos", "modulos_belleza", "niveles_ingles", "estudios"})
        if (k.value(QLatin1String(s)).isEmpty())
            faltaEnArchivo(QStringLiteral("El archivo no tiene la sección [%1] o la tiene vacía.").arg(QLatin1String(s)));
    filasSinAsignar(e);
}

// Whose list offers each module: "computacion", a campus's cuarta_carrera
// or nothing (every list), compared without case or accents and kept as the
// list views name it. The list views compare the names so too
// (server/vistas_carrera.h): two campuses' programmes alike but in their
// spelling would offer each other's modules, so a campus writes its programme
// as the schema (Chef) or an earlier campus does, and never as computing's.
void programasDeModulos(EscuelaInicial& e) {
    const QString computacion = server::programaComputacion();
    QHash<QString, QString> escritos{{PlegarNombre(QStringLiteral("Chef")), QStringLiteral("Chef")}};
    QStringList programas{computacion};
    for (const PlantelInicial& p : e.planteles) {
        const QString escrito = p.cuartaCarrera.trimmed();
        if (PlegarNombre(escrito) == PlegarNombre(computacion))
            rechazar(p.lineaCarrera, QStringLiteral("cuarta_carrera: «%1» es el programa de computación, que todo plantel "
                                                    "tiene (%2); el cuarto programa lleva otro nombre.")
                                         .arg(escrito, server::vistaModulosCarrera(computacion)));
        const QString antes = escritos.value(PlegarNombre(escrito), escrito);
        if (antes != escrito)
            rechazar(p.lineaCarrera, QStringLiteral("cuarta_carrera: «%1» nombra las listas de «%2» (%3); escríbalo igual: %2.")
                                  .arg(escrito, antes, server::vistaModulosCarrera(antes)));
        escritos.insert(PlegarNombre(escrito), escrito);
        if (!programas.contains(escrito)) programas << escrito;
    }
    for (RenglonCatalogo& r : e.catalogos[QStringLiteral("modulos")]) {
        const QString escrito = r.campos[1].trimmed();
        if (escrito.isEmpty()) continue;
        const auto igual = std::find_if(programas.cbegin(), programas.cend(),
                                        [&](const QString& p) { return PlegarNombre(p) == PlegarNombre(escrito); });
        if (igual == programas.cend())
            rechazar(r.linea, QStringLiteral("programa: «%1» no es computacion ni la cuarta_carrera de un plantel (%2; o vacío: "
                                             "en las listas de todos).")
                                  .arg(escrito, (QStringList{QStringLiteral("computacion")} + programas.mid(1))
                                                    .join(QStringLiteral(", "))));
        r.campos[1] = *igual;
    }
}

}  // namespace

EscuelaInicial LeerArchivoEscuela(const QString& contenido) {
    EscuelaInicial e;
    QList<Claves> secciones;
    QString seccion;
    QHash<QString, int> unicas;  // sections that come once, and their line
    int plantelesVistos = 0;     // [plantel] sections so far
    // In composed form before anything is looked at: an accent typed apart
    // from its letter (í as i and U+0301, as some programs paste it) reads
    // and is stored as the letter the editor shows.
    const QStringList lineas = FormaCompuesta(contenido).split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        const int n = i + 1;
        QString l = lineas[i];
        if (l.contains(QChar(0))) nulEnLinea(n);
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        invisiblesEnLinea(n, l);
        const QString t = l.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char('#'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']'))) rechazar(n, QStringLiteral("una sección se escribe [nombre]."));
            seccion = t.mid(1, t.size() - 2).trimmed().toLower();
            if (clavesDe(seccion).isEmpty() && !catalogo(seccion))
                rechazar(n, QStringLiteral("[%1] no es una sección del archivo.").arg(seccion));
            if (seccion != QLatin1String("plantel")) {
                if (unicas.contains(seccion))
                    rechazar(n, QStringLiteral("la sección [%1] ya empezó en la línea %2.").arg(seccion).arg(unicas.value(seccion)));
                unicas.insert(seccion, n);
            }
            if (seccion == QLatin1String("plantel") && ++plantelesVistos > kMaxPlantelesEscuela)
                rechazar(n, QStringLiteral("el archivo lleva a lo más %1 planteles; éste es el %2.")
                                .arg(kMaxPlantelesEscuela)
                                .arg(plantelesVistos));
            if (!catalogo(seccion)) secciones.push_back({seccion, n, {}});
            continue;
        }
        if (seccion.isEmpty()) rechazar(n, QStringLiteral("falta la sección ([escuela], [plantel] ...) antes de esta línea."));
        if (const Catalogo* c = catalogo(seccion)) {
            QList<RenglonCatalogo>& renglones = e.catalogos[seccion];
            if (renglones.size() >= kMaxRenglonesCatalogo)
                rechazar(n, QStringLiteral("[%1] lleva a lo más %2 renglones; éste es el %3.")
                                .arg(seccion)
                                .arg(kMaxRenglonesCatalogo)
                                .arg(renglones.size() + 1));
            renglones << leerRenglon(*c, n, t);
            continue;
        }
        const int igual = t.indexOf(QLatin1Char('='));
        if (igual <= 0) rechazar(n, QStringLiteral("en [%1] se escribe «clave = valor».").arg(seccion));
        const QString clave = t.left(igual).trimmed().toLower();
        Claves& k = secciones.last();
        if (clave == QLatin1String("contrasena") || clave == QStringLiteral("contraseña") || clave == QLatin1String("clave_acceso"))
            rechazar(n, QStringLiteral("la contraseña no va en el archivo: se da con kelba-admin passwd."));
        if (!clavesDe(seccion).contains(clave))
            rechazar(n, QStringLiteral("«%1» no es una clave de [%2].").arg(clave, seccion));
        if (k.valores.contains(clave))
            rechazar(n, QStringLiteral("«%1» ya se dio en la línea %2.").arg(clave).arg(k.valores.value(clave).linea));
        k.valores.insert(clave, {n, valorEscrito(n, l.mid(l.indexOf(QLatin1Char('=')) + 1))});
    }

    for (const char* s : {"escuela", "calendario", "administrador"})
        if (!unicas.contains(QLatin1String(s)))
            faltaEnArchivo(QStringLiteral("El archivo no tiene la sección [%1].").arg(QLatin1String(s)));
    QHash<int, int> planteles;
    for (const Claves& k : secciones) {
        if (k.seccion == QLatin1String("escuela")) leerEscuela(k, e);
        else if (k.seccion == QLatin1String("calendario")) leerCalendario(k, e);
        else if (k.seccion == QLatin1String("plantel")) {
            const PlantelInicial p = leerPlantel(k);
            if (planteles.contains(p.numero))
                rechazar(k.requerido("numero").linea, QStringLiteral("el plantel %1 ya está en la línea %2.")
                                                         .arg(p.numero)
                                                         .arg(planteles.value(p.numero)));
            planteles.insert(p.numero, p.linea);
            e.planteles << p;
        }
    }
    if (e.planteles.isEmpty()) faltaEnArchivo(QStringLiteral("El archivo no tiene ningún [plantel]."));
    for (const Claves& k : secciones)
        if (k.seccion == QLatin1String("administrador")) {
            const Valor& numero = k.requerido("numero");
            e.administrador = int(entero(numero, QStringLiteral("numero"), 1, 2'147'483'647));
            // Employee 1 is the teacher of none, whom every paper prints as such.
            if (e.administrador == server::kSinGrupo)
                rechazar(numero.linea, QStringLiteral("numero: el %1 es el del profesor «%2», el que el sistema lee como sin "
                                                      "profesor; el administrador lleva otro número.")
                                           .arg(server::kSinGrupo)
                                           .arg(kSinAsignar));
            e.nombreAdministrador = texto(k.requerido("nombre"), QStringLiteral("nombre"), 60);
            const Valor& plantel = k.requerido("plantel");
            e.plantelAdministrador = int(entero(plantel, QStringLiteral("plantel"), 0, 32767));
            if (!planteles.contains(e.plantelAdministrador))
                rechazar(plantel.linea,
                         QStringLiteral("el plantel %1 no está en el archivo (falta su [plantel]).").arg(e.plantelAdministrador));
        }
    revisarCatalogos(e);
    programasDeModulos(e);
    return e;
}

// ---- the file whole ------------------------------------------------------------

QByteArray LeerBytesArchivoEscuela(const QString& ruta, std::chrono::milliseconds espera) {
    const file::ReadResult leido = file::readWhole(ruta, kMaxBytesArchivoEscuela, espera);
    switch (leido.failure) {
    case file::ReadFailure::None: return leido.data;
    case file::ReadFailure::Missing: faltaEnArchivo(QStringLiteral("No existe el archivo."));
    case file::ReadFailure::Folder: faltaEnArchivo(QStringLiteral("Es una carpeta, no un archivo."));
    case file::ReadFailure::NoPermission: faltaEnArchivo(QStringLiteral("No se tiene permiso de leer el archivo."));
    case file::ReadFailure::CannotOpen: faltaEnArchivo(QStringLiteral("No se pudo abrir el archivo."));
    case file::ReadFailure::TooBig:
        faltaEnArchivo(QStringLiteral("El archivo pasa de %1 MB, más de lo que ocupa el de cualquier escuela: revise que "
                                      "sea el archivo correcto.")
                           .arg(kMaxBytesArchivoEscuela / (1024 * 1024)));
    case file::ReadFailure::NotEnded:
    {
        const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(espera).count();
        faltaEnArchivo(QStringLiteral("El archivo no terminó de llegar en %1 %2: es una tubería o un dispositivo en el que "
                                      "nadie escribe, o que no termina. Cargue un archivo guardado en el disco.")
                           .arg(segundos)
                           .arg(segundos == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos")));
    }
    case file::ReadFailure::CannotRead: break;
    }
    faltaEnArchivo(QStringLiteral("No se pudo leer el archivo hasta el final."));
}

namespace {

// A file saved as UTF-16 (what Windows' Notepad calls «Unicode»): its mark
// first, either way round, or without it a NUL in one byte of most pairs
// (every letter of the Latin alphabet has one) and hardly any in the other.
bool enUtf16(const QByteArray& b) {
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF")) return true;
    const qsizetype pares = std::min<qsizetype>(b.size(), 512) / 2;
    if (pares < 2) return false;
    qsizetype nulos[2] = {0, 0};
    for (qsizetype i = 0; i < pares * 2; ++i)
        if (b[i] == '\0') ++nulos[i % 2];
    const auto mayoria = [&](int lado) { return nulos[lado] * 2 >= pares && nulos[1 - lado] * 8 <= pares; };
    return mayoria(0) || mayoria(1);
}

}  // namespace

QString TextoArchivoEscuela(const QByteArray& bytes) {
    if (enUtf16(bytes))
        rechazar(1, QStringLiteral("el archivo está guardado en UTF-16 (el «Unicode» del Bloc de notas), no en UTF-8. Ábralo "
                                   "en su editor, guárdelo con «Guardar como» y la codificación UTF-8, y cárguelo de nuevo."));
    // An editor's mark of UTF-8 at the start is no part of the first line.
    static const QByteArray kMarcaUtf8("\xEF\xBB\xBF");
    const QByteArray b = bytes.startsWith(kMarcaUtf8) ? bytes.mid(kMarcaUtf8.size()) : bytes;
    // Strict: an overlong form, a surrogate, a code past U+10FFFF or a
    // sequence cut short is an error, as is any byte of Latin-1 or Windows-1252.
    QStringDecoder todo(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = todo.decode(b);
    const qsizetype nul = b.indexOf('\0');
    if (!todo.hasError() && nul < 0) return texto;
    // The first line with a byte that is not UTF-8, and the line of the first NUL.
    int lineaMala = 0;
    if (todo.hasError()) {
        // A line ends at a newline, which no sequence of UTF-8 holds.
        const QList<QByteArray> lineas = b.split('\n');
        for (int i = 0; i < lineas.size() && lineaMala == 0; ++i) {
            QStringDecoder linea(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The decoder works, and finds its errors, only as its result becomes a QString.
            const QString decodificada = linea.decode(lineas[i]);
            if (linea.hasError()) lineaMala = i + 1;
        }
    }
    const int lineaNul = nul < 0 ? 0 : int(QByteArrayView(b).first(nul).count('\n')) + 1;
    if (lineaNul == 0 || (lineaMala > 0 && lineaMala <= lineaNul))
        rechazar(qMax(lineaMala, 1),
                 QStringLiteral("el archivo no está guardado en UTF-8: esta línea tiene letras de otra codificación (como la "
                                "de Windows o Latin-1). Ábralo en su editor, guárdelo con «Guardar como» y la codificación "
                                "UTF-8, y cárguelo de nuevo."));
    nulEnLinea(lineaNul);
}

EscuelaInicial LeerArchivoEscuelaDe(const QString& ruta) {
    return LeerArchivoEscuela(TextoArchivoEscuela(LeerBytesArchivoEscuela(ruta)));
}

}  // namespace kelba::session
