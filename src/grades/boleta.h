#pragma once
// The printed report card of one grade, `BoletaImpresa`: the school header,
// the student's credential, name, career, schedule and the date, a boxed row
// with the module (level), the grade in figures and in words and the class of
// exam, and the teacher's and director's signature lines. One renderer for
// every window that prints it:
//  - Individual: the report-card windows; one card per page on a user scale
//    of 21590 x 27940 (centimetre offsets x 1000), centred header lines;
//  - Captura: the same page, the campus name as its first line and no second
//    line;
//  - Grupo: three cards to a page in centimetres, at 0, 9.3 and 18.6 down,
//    with its own positions and three lines that end at the page width less
//    7.5, 12.5 and 3.7 cm;
//  - Cardex: the Individual card without a print quality of its own;
//  - Belleza, BellezaCaptura: the beauty card (boleta_belleza.h), the
//    Individual page with the school's own header and title, printing the
//    key and the grade as the texts it is given.
// The grade in words is worked out from the grade itself when it is drawn.
#include "grades/calificacion.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

namespace kelba::print {
class Printer;
}

namespace kelba::grades {

enum class VarianteBoleta { Individual, Captura, Grupo, Cardex, Belleza, BellezaCaptura };

struct BoletaImpresa {
    VarianteBoleta variante = VarianteBoleta::Individual;
    bool ingles = false;   // the English titles (rows 6 and 21)
    QString plantel;       // Captura: the first line
    QString credencial;
    QString alumno;
    QString carrera;
    QString horario;
    QDate fecha;           // the working date
    qint32 modulo = 0;     // the module's (level's) number under "CLAVE"
    QString nombreModulo;
    Calificacion calificacion;
    QString clase;
    QString firmaProfesor;  // the title, two blanks and the name (see Firma)
    QString firmaDirector;
    // The beauty card's key and grade, printed as they stand.
    QString textoClave;
    QString textoCalificacion;
};

// A signature text: the title, two blanks, the name ("  NAME" without a title).
QString Firma(const QString& titulo, const QString& nombre);
// The module's number as the card writes it: the sign's place, the digits, a blank (" 7 ").
QString ClaveModulo(qint32 modulo);

// The card's texts in the fonts of the card.
inline const QString kFabricante = QStringLiteral("Z   O   R   V");
inline const QString kSegundaLinea = QStringLiteral("Computación e Inglés");
inline const QString kSeMandoImpresion = QStringLiteral("SE HA MANDADO LA IMPRESION CORRECTAMENTE");

// Sets up the page of a one-card document (Individual, Captura, Cardex):
// millimetres, then the user scale, and the print quality.
void PrepararPaginaBoleta(print::Printer& p, VarianteBoleta v);
// Sets up a page of group cards: centimetres, the print quality.
void PrepararPaginaGrupo(print::Printer& p);
// Draws the card with its origin `y0` centimetres down the page (0 but on a
// group page); the page must be set up.
void DibujarBoleta(print::Printer& p, const BoletaImpresa& b, double y0 = 0);
// One card as one document of one page, sent to the configured printer.
// Throws print::PrinterNotReady (nothing printed) when it did not go.
void ImprimirBoleta(const BoletaImpresa& b);

// A run of group cards, three to a page, each page a document of its own,
// sent when its third card is drawn and, for the last one, by terminar().
class HojaBoletas {
public:
    HojaBoletas();
    ~HojaBoletas();
    HojaBoletas(const HojaBoletas&) = delete;
    HojaBoletas& operator=(const HojaBoletas&) = delete;

    // Draws the card in the next slot; the third one sends the page.
    // Throws print::PrinterNotReady when a page did not go.
    void agregar(const BoletaImpresa& b);
    // Sends a page that holds fewer than three cards.
    void terminar();
    int enPagina() const { return enPagina_; }

private:
    std::unique_ptr<print::Printer> p_;
    int enPagina_ = 0;
    QStringList credenciales_;  // of the cards on the page: the page's document name
};

}  // namespace kelba::grades
