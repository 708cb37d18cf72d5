#pragma once
// Recibo35: the 35-column cash receipt every cashier prints, drawn in
// character cells (a column 1/12 in, a row 1/6 in). The frame draws the
// campus header, the folio, the totals, the amount in words, the date and the
// campus footer; each cashier fills the body between them and states the few
// points where its receipt departs from the frame (Formato).
//
// Drawing only: the caller owns the document and sends it (endDoc) after its
// movement is committed.
#include "platform/db/db.h"
#include "platform/print/print.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kelba {

namespace cashier {
struct TotalesRecibo;
}

// The receipt lines of a campus's `razon` row: ln[1] .. ln[20].
struct LineasRazon {
    std::array<QString, 21> ln;
    const QString& operator[](int n) const { return ln.at(n); }
    QString& operator[](int n) { return ln.at(n); }
};

// The lines of campus `plantel`; nullopt when the campus has no `razon` row.
std::optional<LineasRazon> leerRazon(db::Connection& c, int plantel);
// The same read as a statement of a batch, and the lines from its rows.
db::Statement sentenciaRazon(int plantel);
std::optional<LineasRazon> razonDe(db::Recordset rows);

class Recibo35 {
public:
    static constexpr int kAncho = 35;
    static constexpr int kBorde = 29;     // where figures and rules end
    static constexpr int kFinEtiqueta = 20;  // where the labels of the totals end
    static constexpr int kPieza = 33;     // characters of a concept per row

    enum class Colocacion {
        Columna0,      // at column 0
        Centrada,      // at the whole part of (35 - L) / 2
        MediaColumna,  // at (35 - L) / 2 itself, half columns included
    };
    struct LineaCabecera {
        Colocacion colocacion = Colocacion::Columna0;
        bool recortada = true;  // printed trimmed, or as stored
    };
    struct Formato {
        double columnaLn01 = 2;
        std::array<LineaCabecera, 10> cabecera{};  // [2] .. [9]
        // The folio is placed as if two blanks followed it, so that it ends at
        // column 29 instead of 31.
        bool folioConDosBlancos = false;
        // Whether the receipt carries ln11 and ln12 (then only for folio type 0).
        bool lineasLn11Ln12 = true;
        // The row of ln01 (the header and everything below follow from it).
        double filaInicial = 0;
        // The size the header starts in; after ln01 it is 8 either way.
        double tamanoCabecera = 9;
        // The row counter holds whole rows: every step is rounded (a half to
        // the even row), so 0.7 advances one row and 1.7 two.
        bool filasEnteras = false;
        // The closing rule keeps the body's face ("Courier New") and only
        // sets size 8 again, so the date and the footer print in it.
        bool cierreEnFuenteCuerpo = false;
        // A settings line made only of blanks counts as present: printed, it
        // takes its row (otherwise only a line with text does).
        bool blancosPresentes = false;

        // The studio counter's receipt.
        static Formato estudio();
        // The frame of the tuition and other-income receipts: ln01 at column 2,
        // ln02..ln06 centred (ln06 as stored), ln07..ln09 on half columns as
        // stored, the folio ending at 31, ln11 and ln12 on folio type 0.
        static Formato centrado();
    };

    // `documento` says what the receipt is ("recibo SEP", "ticket de
    // productos") and `quien` whom it is for (the credential, the customer):
    // the document is named after them and its folio ("recibo SEP folio 12
    // 250101A01", print::Document::name), so that two series never share a
    // name.
    Recibo35(print::Printer& p, LineasRazon lineas, Formato formato, QString documento, QString quien = {});

    // ---- the frame, top to bottom -------------------------------------------
    // Set-up ("Courier10 BT Bold" 9, high quality, character cells, row 0;
    // the size and row the format gives), the header lines ln01..ln09 and the
    // rule under them.
    void encabezado();
    // "Folio: " and the number, right-aligned, in "Courier New" 9 (which stays
    // for the body); the document's name takes the folio.
    void folio(qint64 folio);
    // The same for a folio given as text: an empty one prints "Folio: " alone.
    void folio(const QString& folio);

    // Body: one row (Y + 1.0) with `texto` at `columna`.
    void renglon(const QString& texto, double columna = 0);
    // The text in pieces of 33 characters, one row (Y + 1.0) each.
    void renglonesEnPiezas(const QString& texto);
    // One row (Y + 1.0): the label ending at column 20 and "$" + valor ending
    // at column 29.
    void renglonImporte(const QString& etiqueta, const QString& valor);
    // Y + 0.7, a rule, and Y + 0.7 again: the end of the studio body.
    void reglaCuerpo();
    // The weeks of a tuition charge: `titulo` on a row (Y + 1.0), then the
    // detail in "Courier New" 8, one piece (piezasDetalle) every 0.7 row.
    // The tuition receipt and its reprint draw their weeks with it.
    void detalleSemanas(const QString& titulo, const QString& detalle);

    // Totals in "Courier10 BT Bold" 10, each row Y + 1.0.
    void inicioTotales();
    void filaGuiones();  // 29 dashes at column 0
    // SUBTOTAL, I.V.A., TOTAL and, when the block has them, the dashes,
    // Efectivo and Cambio (cashier::totalesRecibo, totales_recibo.h).
    void totales(const cashier::TotalesRecibo& t);
    // Size 8, Y + 1.7, at column 0: "(" + WORDS + " 00/100 M.N.)".
    void conLetra(const QString& palabras);
    // "Courier10 BT Bold" 8, Y + 1.0, the rule.
    void reglaCierre();
    // ln11 and ln12 (folio type 0 only, when the receipt carries them), the
    // date "dddd, dd-mmmm-yyyy", ln13..ln20 with the operator after ln17.
    // The date is centred by its own text, or by the text of `colocacion`
    // where one is given (a reprint places a past date where the working
    // date's would stand).
    void pie(int tipoFolio, const QDate& fecha, const QString& operador, const QDate& colocacion = {});

    // ---- geometry -----------------------------------------------------------
    // The whole part, rounded down, of (35 - trimmed length) / 2, plus `mas`.
    static double columnaCentrada(const QString& texto, int mas = 0);
    static double columnaMedia(const QString& texto);
    // Column of "$" + valor so that it ends at 29: 35 - L - 7.
    static double columnaCifra(const QString& valor);
    static double columnaEtiqueta(const QString& etiqueta);
    // Pieces of 33 characters of the text as stored; as many as the trimmed
    // text needs.
    static QStringList piezas(const QString& texto, int ancho = kPieza);
    // Lines of at most `ancho` characters of the trimmed text, broken
    // between words; only a word longer than a line is cut.
    static QStringList piezasEnPalabras(const QString& texto, int ancho = kPieza);
    // A weeks detail cut for a narrow column: the count of pieces starts as
    // the trimmed length divided by `divisor`, rounded up; a piece is `ancho`
    // characters when the character that ends it is a blank, "-", ")" or
    // lies past the end, else `corto` characters and one more piece is
    // counted; a piece that would start past the end is not printed. The
    // receipt's column: 36 characters, or 34.
    static QStringList piezasDetalle(const QString& texto, int divisor = 36, int ancho = 36, int corto = 34);

    // The current row and text at a column of it, for receipts with rows of
    // their own.
    double y() const { return double(y_) / 10000.0; }
    void avanzar(double filas);
    void escribir(double columna, const QString& texto);
    void fuente(const QString& nombre, double tamano);
    print::Printer& impresora() { return p_; }

private:
    void lineaCabecera(int n, double paso);
    void regla();
    bool presente(int n) const;
    void piePresente(int n, double columna, const QString& texto);

    print::Printer& p_;
    LineasRazon lineas_;
    Formato formato_;
    QString documento_;
    QString quien_;
    qint64 y_ = 0;  // rows in ten-thousandths: 0.7 steps add up exactly
};

}  // namespace kelba
