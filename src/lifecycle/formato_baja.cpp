// The withdrawal slip, drawn in character cells (a column 1/12 in, a row
// 1/6 in) on a page 35 columns wide; rows kept exactly in ten-thousandths.
#include "core/formato.h"
#include "lifecycle/baja_voluntaria.h"

#include <cmath>

namespace kelba::lifecycle {

namespace {

// Rules end at column 29, six columns short of the 35-column page, while centring works on the
// full 35.
const QString kFuenteMarco = QStringLiteral("Courier10 BT Bold");
const QString kFuenteCuerpo = QStringLiteral("Courier New");
constexpr int kAncho = 35;
constexpr int kFinRegla = kAncho - 6;

// Holds the current row as a whole count of ten-thousandths, so repeated 0.7 and 0.4 advances add
// up exactly: ten advances of 0.7 land on row 7.0 with no drift. Drawing never moves the row; only
// avanzar does.
class Hoja {
public:
    explicit Hoja(print::Printer& p) : p_(p) {}
    void avanzar(double filas) { y_ += std::llround(filas * 10000.0); }
    double y() const { return double(y_) / 10000.0; }
    void escribir(double columna, const QString& texto) {
        // Y is set again before every print, so each text lands on the held row whatever the
        // printer did after the previous print.
        p_.setCurrentY(y());
        p_.setCurrentX(columna);
        p_.print(texto);
    }
    // The start column is floor((35 - length) / 2). A 20-character text starts at column 7, and
    // the 33-character director caption starts at column 1.
    void centrado(const QString& texto) { escribir(std::floor((kAncho - texto.size()) / 2.0), texto); }
    void regla() { p_.line(0, y(), kFinRegla, y()); }
    void fuente(const QString& nombre, double tamano) {
        p_.setFontName(nombre);
        p_.setFontSize(tamano);
    }
    print::Printer& p_;

private:
    qint64 y_ = 0;
};

}  // namespace

// Each CR and each LF becomes one space, so a CRLF leaves two spaces. Recibo35::piezas then cuts
// the prefixed text into pieces, which print one per row after the professor line.
QStringList PiezasDescripcionBaja(const QString& descripcion) {
    QString t = QStringLiteral("Descripción: ") + descripcion;
    // One character for one: a line break keeps its place as a blank.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return Recibo35::piezas(t, kPiezaBaja);
}

void dibujarFormatoBaja(print::Printer& p, const LineasRazon& razon, const FormatoBaja& f) {
    p.setDocumentName(print::nombreDocumento({QStringLiteral("formato de baja voluntaria"), f.credencial}));
    Hoja h(p);
    h.fuente(kFuenteMarco, 9);
    p.setFontBold(false);
    p.setScaleMode(print::ScaleMode::Characters);

    // A header line stands when its column holds anything, blanks included.
    if (!razon[1].isEmpty()) {
        // Only this first line prints at size 10, at column 2. Size 8 then holds for the centred
        // lines below; when this line is absent, they stay at size 9.
        p.setFontSize(10);
        h.escribir(2, razon[1].trimmed());
        p.setFontSize(8);
    }
    const double pasos[] = {0, 0, 1.0, 0.7, 0.7};
    for (int n = 2; n <= 4; ++n) {
        if (razon[n].isEmpty()) continue;
        h.avanzar(pasos[n]);
        h.centrado(razon[n].trimmed());
    }
    h.avanzar(0.7);
    h.regla();

    h.fuente(kFuenteCuerpo, 9);
    const QStringList lineas{
        QStringLiteral("Credencial: ") + f.credencial,
        f.nombre,
        QStringLiteral("Concepto: BAJA VOLUNTARIA"),
        QStringLiteral("Fecha de Movimiento: ") + formatoFecha(f.fecha, QStringLiteral("dd/mmm/yyyy")),
        QStringLiteral("Horario: ") + f.horario.left(11),
        QStringLiteral("Carrera: ") + f.carrera,
        QStringLiteral("Dom: ") + f.domicilio,
        QStringLiteral("Ciudad: ") + f.ciudad,
        QStringLiteral("Teléfono: ") + f.telefono,
        QStringLiteral("Prof.(a): ") + f.profesor,
    };
    for (const QString& l : lineas + PiezasDescripcionBaja(f.descripcion)) {
        h.avanzar(1.0);
        h.escribir(0, l);
    }

    h.fuente(kFuenteMarco, 8);
    // Each signature rule has its caption 0.4 row beneath it. The gaps above the three rules are
    // 2.8, 2.8 and 3.5 rows.
    h.avanzar(2.8);
    h.regla();
    h.avanzar(0.4);
    h.centrado(QStringLiteral("FIRMA DEL DIRECTOR(A) AUTORIZANDO"));
    h.avanzar(2.8);
    h.regla();
    h.avanzar(0.4);
    // These captions are centred by hand with fractional columns. The 34-character caption starts
    // at column 0.5, and the 24-character one below starts at (35 - 24) / 2 - 1 = 4.5.
    h.escribir((kAncho - 34) / 2.0, QStringLiteral("NOMBRE COMPLETO DEL ALUMNO O TUTOR"));
    h.avanzar(3.5);
    h.regla();
    h.avanzar(0.4);
    h.escribir((kAncho - 24) / 2.0 - 1, QStringLiteral("FIRMA DEL ALUMNO O TUTOR"));
}

}  // namespace kelba::lifecycle
