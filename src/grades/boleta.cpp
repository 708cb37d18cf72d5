/*
 * Draws the report cards of boleta.h on a print::Printer and sends them. DibujarBoleta is the one
 * renderer: it chooses positions, fonts and texts by variant. It multiplies centimetre offsets by
 * 1000 on one-card pages, which PrepararPaginaBoleta sets to a 21590 x 27940 user scale, and by 1
 * on group pages set up by PrepararPaginaGrupo. ImprimirBoleta prepares, draws and ends a one-page
 * document. HojaBoletas keeps one printer across calls, draws cards 9.3 cm apart and ends the
 * document on the third card or in terminar(), then prepares the page again.
 */
#include "grades/boleta.h"

#include "grades/boleta_belleza.h"

#include "platform/print/print.h"

namespace kelba::grades {

namespace {

constexpr double kAnchoUsuario = 21590;  // hundredths of a millimetre of a letter page
constexpr double kAltoUsuario = 27940;
constexpr int kCalidad = 400;
constexpr double kOrigenX = 0.2;           // centimetres
constexpr double kSaltoGrupo = 9.3;        // centimetres from one group card to the next
constexpr int kBoletasPorPagina = 3;

// Bold is cleared on every call, so an earlier setting never carries over to the next text.
void fuente(print::Printer& p, const QString& nombre, double puntos) {
    p.setFontName(nombre);
    p.setFontSize(puntos);
    p.setFontBold(false);
}
const QString kCourier = QStringLiteral("COURIER");
const QString kArial = QStringLiteral("ARIAL");

}  // namespace

QString Firma(const QString& titulo, const QString& nombre) { return titulo + QStringLiteral("  ") + nombre; }

// The leading blank holds the place a minus sign takes: 7 gives " 7 " and -3 gives "-3 ", so keys
// of either sign line up.
QString ClaveModulo(qint32 modulo) {
    return (modulo < 0 ? QString() : QStringLiteral(" ")) + QString::number(modulo) + QLatin1Char(' ');
}

// The unit mode is set before the scale width and height. A Cardex card keeps whatever print
// quality the printer already has.
void PrepararPaginaBoleta(print::Printer& p, VarianteBoleta v) {
    p.setScaleMode(print::ScaleMode::Millimeters);
    p.setScaleWidth(kAnchoUsuario);
    p.setScaleHeight(kAltoUsuario);
    if (v != VarianteBoleta::Cardex) p.setPrintQuality(kCalidad);
}

void PrepararPaginaGrupo(print::Printer& p) {
    p.setScaleMode(print::ScaleMode::Centimeters);
    p.setPrintQuality(kCalidad);
    fuente(p, kArial, 12);
}

void DibujarBoleta(print::Printer& p, const BoletaImpresa& b, double y0) {
    const bool grupo = b.variante == VarianteBoleta::Grupo;
    const bool belleza = b.variante == VarianteBoleta::Belleza || b.variante == VarianteBoleta::BellezaCaptura;
    // Offsets are centimetres from the card's origin; the one-card page
    // counts a thousand units to the centimetre.
    const double k = grupo ? 1.0 : 1000.0;
    const auto texto = [&](double dx, double dy, const QString& t) {
        if (!t.isEmpty()) p.printAt((kOrigenX + dx) * k, (y0 + dy) * k, t);
    };
    const auto centrado = [&](double dy, const QString& t) {
        // Centres across the whole scale width: only y is multiplied by k, and x is worked out in
        // the page's own units with no kOrigenX.
        if (!t.isEmpty()) p.printAt((p.scaleWidth() - p.textWidth(t)) / 2, (y0 + dy) * k, t);
    };
    const auto linea = [&](double dx1, double dy1, double dx2, double dy2) {
        p.line((kOrigenX + dx1) * k, (y0 + dy1) * k, (kOrigenX + dx2) * k, (y0 + dy2) * k);
    };
    // A group card's line that ends `menos` centimetres before the printable width.
    const auto lineaAlBorde = [&](double dx, double dy, double menos) {
        // Uses raw units. It is called only for group cards, where k is 1 and scaleWidth() is in
        // centimetres.
        p.line(kOrigenX + dx, y0 + dy, p.scaleWidth() - menos, y0 + dy);
    };
    const double derecha = grupo ? 18.8 : 19.8;  // the box's right side

    // The header.
    fuente(p, kCourier, 11);
    if (grupo)
        texto(8.8, 0, kFabricante);
    else if (belleza)
        centrado(0, kEscuelaBelleza);
    else
        centrado(0, b.variante == VarianteBoleta::Captura ? b.plantel : kFabricante);
    fuente(p, kArial, 10);
    if (grupo)
        texto(8, 0.4, kSegundaLinea);
    else if (belleza)
        centrado(0.4, kLemaBelleza);
    else if (b.variante != VarianteBoleta::Captura)
        centrado(0.4, kSegundaLinea);
    if (grupo)
        lineaAlBorde(7, 0.8, 7.5);
    else
        linea(7, 0.8, 14, 0.8);
    // The beauty variants ignore `ingles`; only the other variants choose between the English
    // title and the plain one.
    const QString titulo = b.variante == VarianteBoleta::Belleza ? QStringLiteral("Boleta de Calificaciones de Belleza")
                           : b.variante == VarianteBoleta::BellezaCaptura
                               ? QStringLiteral("Boleta de Calificaciones de Alumnos de Belleza")
                           : b.ingles ? QStringLiteral("Boleta de Calificaciones de Ingles")
                                      : QStringLiteral("Boleta de Calificaciones");
    if (grupo)
        texto(7.8, 1, titulo);
    else
        centrado(1, titulo);

    // The student.
    texto(0.3, 1.7, grupo ? QStringLiteral("Núm. de Credencial  :") : QStringLiteral("Núm. de Credencial :"));
    texto(3.9, 1.7, b.credencial);
    texto(0.3, 2.1, grupo ? QStringLiteral("Nombre del Alumno  :") : QStringLiteral("Nombre del Alumno :"));
    texto(3.9, 2.1, b.alumno);
    // The blanks line up this colon with the labels above; each group-card label has one blank
    // more.
    texto(0.3, 2.5, QStringLiteral("Carrera") + QString(grupo ? 21 : 20, QLatin1Char(' ')) + QLatin1Char(':'));
    texto(3.9, 2.5, b.carrera);
    texto(14, 2.1, QStringLiteral("Horario :"));
    texto(15.5, 2.1, b.horario);
    texto(14, 2.5, QStringLiteral("Fecha   :"));
    texto(15.5, 2.5, b.fecha.toString(QStringLiteral("dd/MM/yyyy")));

    // The box with its one row.
    linea(0.3, 3.5, derecha, 3.5);
    linea(0.3, 3.5, 0.3, 5.3);
    linea(derecha, 3.5, derecha, 5.3);
    texto(grupo ? 2 : 1, 3.6, QStringLiteral("CLAVE"));
    texto(grupo ? 5 : 4.5, 3.6, b.ingles ? QStringLiteral("NIVEL DE INGLES") : QStringLiteral("NOMBRE DE LA MATERIA"));
    texto(11.6, 3.6, QStringLiteral("CALIFICACIÓN"));
    texto(grupo ? 15.2 : 15.7, 3.6, QStringLiteral("CLASE DE EXAMEN"));
    linea(0.3, 4.1, derecha, 4.1);
    linea(0.3, 5.3, derecha, 5.3);
    // Beauty cards print the key and grade texts as they stand; the other cards format the module
    // number with ClaveModulo and the grade with its texto().
    texto(grupo ? 2 : 1, 4.3, belleza ? b.textoClave : ClaveModulo(b.modulo));
    texto(grupo ? 5 : 4.5, 4.3, b.nombreModulo);
    texto(12.4, 4.3, belleza ? b.textoCalificacion : b.calificacion.texto());
    // On beauty cards the words come from the trimmed grade text, so "8.5" gives OCHO PUNTO CINCO;
    // on other cards they come from the Calificacion through gradeInWords.
    const QString palabras =
        belleza ? CalificacionEnLetras(b.textoCalificacion.trimmed()) : gradeInWords(b.calificacion);
    if (grupo) {
        // The class comes first; the words go under the grade in a smaller face.
        texto(15.8, 4.3, b.clase);
        // The face goes back to Arial 10 afterwards, because the signature labels below are drawn
        // in it.
        fuente(p, kArial, 8);
        texto(11.5, 4.7, palabras);
        fuente(p, kArial, 10);
    } else {
        texto(11, 4.8, palabras);
        texto(16.3, 4.3, b.clase);
    }

    // The signatures.
    if (grupo)
        lineaAlBorde(2, 7, 12.5);
    else
        linea(1.5, 7, 9, 7);
    texto(grupo ? 4.5 : 4.8, 5.5, QStringLiteral("Profesor"));
    texto(1.5, 7.2, b.firmaProfesor);
    if (grupo)
        lineaAlBorde(10.5, 7, 3.7);
    else
        linea(10.5, 7, 18, 7);
    texto(13, 5.5, QStringLiteral("Director"));
    texto(grupo ? 10 : 10.5, 7.2, b.firmaDirector);
}

// The printer is local, so each call makes its own document, and endDoc sends it.
void ImprimirBoleta(const BoletaImpresa& b) {
    print::Printer p;
    p.setDocumentName(QStringLiteral("boleta de calificaciones %1").arg(b.credencial.trimmed()));
    PrepararPaginaBoleta(p, b.variante);
    DibujarBoleta(p, b);
    p.endDoc();
}

// ---- group pages --------------------------------------------------------------

HojaBoletas::HojaBoletas() : p_(std::make_unique<print::Printer>()) { PrepararPaginaGrupo(*p_); }

HojaBoletas::~HojaBoletas() = default;

void HojaBoletas::agregar(const BoletaImpresa& b) {
    // Works on a copy, so the caller's card keeps its variant; a card is drawn enPagina_ × 9.3 cm
    // down the page, so the third is at 18.6.
    BoletaImpresa g = b;
    g.variante = VarianteBoleta::Grupo;
    DibujarBoleta(*p_, g, enPagina_ * kSaltoGrupo);
    // A page is named after every student whose card it holds.
    credenciales_ << b.credencial.trimmed();
    // The name is set again after every card, so a page sent early by terminar() still names every
    // credential it holds.
    p_->setDocumentName(
        print::nombreDocumento({QStringLiteral("boletas de calificaciones"), credenciales_.join(QLatin1Char(' '))}));
    if (++enPagina_ < kBoletasPorPagina) return;
    terminar();
}

void HojaBoletas::terminar() {
    // An empty page is never sent, so terminar() does nothing when called twice or right after a
    // full page.
    if (enPagina_ == 0) return;
    enPagina_ = 0;
    credenciales_.clear();
    p_->endDoc();
    // Setting the page up again after endDoc makes the next card start on a fresh page in
    // centimetres.
    PrepararPaginaGrupo(*p_);
}

}  // namespace kelba::grades
