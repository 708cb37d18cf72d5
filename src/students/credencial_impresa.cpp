/*
 * Reads a campus's legend, city and key from `razon` and draws the ID card on a printer in
 * millimetre coordinates. Fonts switch between blocks: address lines, a small legend ending with
 * the campus's two lines, validity, the optional key, name, career, bar code and signature labels.
 * The caller reads the campus first and passes it inside DatosCredencial.
 */
#include "students/credencial_impresa.h"

#include "platform/db/db.h"
#include "core/formato.h"
#include "students/alumno.h"

namespace kelba {

namespace {

const QString kAntiqua = QStringLiteral("Book Antiqua");
const QString kCourierBold = QStringLiteral("Courier10 BT Bold");
const QString kCodigoBarras = QStringLiteral("C39HrP24DhTt");

void fuente(print::Printer& p, const QString& nombre, double tamano) {
    p.setFontName(nombre);
    p.setFontSize(tamano);
}

}  // namespace

std::optional<PlantelCredencial> leerPlantelCredencial(db::Connection& c, int plantel) {
    db::Recordset rs =
        c.query(QStringLiteral("SELECT bdleye, bdciud, bdclav FROM razon WHERE bdplan = ?"), {plantel});
    if (rs.empty()) return std::nullopt;
    // Only the first row is used when the campus has several.
    rs.moveFirst();
    return PlantelCredencial{rs.text(QStringLiteral("bdleye")), rs.text(QStringLiteral("bdciud")),
                             rs.text(QStringLiteral("bdclav"))};
}

void dibujarCredencial(print::Printer& p, const DatosCredencial& d) {
    p.setDocumentName(print::nombreDocumento({QStringLiteral("credencial del alumno"), d.credencial}));
    p.setPrintQuality(print::kQualityHigh);
    // From here on, every printAt takes x and y in millimetres.
    p.setScaleMode(print::ScaleMode::Millimeters);
    p.setFontBold(false);
    fuente(p, kAntiqua, 9);

    p.printAt(106, 20.2, QStringLiteral("DOMICILIO: ") + d.domicilio);
    p.printAt(106, 25.2, QStringLiteral("TELEFONO: ") + d.telefono);
    p.printAt(151, 25.2, QStringLiteral("CIUDAD: ") + d.ciudad);

    fuente(p, kCourierBold, 5);
    p.printAt(110, 32.2, QStringLiteral("Esta credencial es intransferible, el titular es responsable de las acciones"));
    p.printAt(110, 35.2, QStringLiteral("derivadas  de  su  uso.  Es  indispensable  su  presentacion para efectos de"));
    p.printAt(110, 38.2, QStringLiteral("trámites   académicos - administrativos .  En  caso  de  extravio,  favor de"));
    // The campus legend and city continue the fixed legend in the same small font.
    p.printAt(110, 41.2, d.plantel.bdleye);
    p.printAt(110, 44.2, d.plantel.bdciud);

    fuente(p, kAntiqua, 9);
    p.printAt(36, 47.2, QStringLiteral("ESTUDIOS INCORPORADOS A LA S.E.P."));
    const QString formato = QStringLiteral("dd-mmm-yyyy");
    p.printAt(120, 47.2,
              QStringLiteral("VIGENCIA: ") + formatoFecha(d.fecha, formato) + QStringLiteral(" AL  ") +
                  formatoFecha(d.fecha.addDays(kDiasVigenciaCredencial), formato));
    if (!d.plantel.bdclav.trimmed().isEmpty()) {
        fuente(p, kAntiqua, 7);
        p.printAt(136, 51.2, QStringLiteral("CLAVE ") + d.plantel.bdclav);
        // Back to 9 points so the name below prints the same with or without a key.
        fuente(p, kAntiqua, 9);
    }

    p.printAt(92, 55.2, QStringLiteral("NOMBRE: ") +
                            students::NombreCompleto(d.paterno, d.materno, d.nombre, students::OrdenNombre::NombreApellidos));
    p.printAt(223, 55.2, QStringLiteral("FIRMAS"));
    p.printAt(92, 59.7, QStringLiteral("CARRERA: ") + d.carrera);
    p.printAt(92, 67.2, QStringLiteral("NO. DE CRED.:"));

    fuente(p, kCodigoBarras, 30);
    // Code 39 marks start and stop with an asterisk, so the credential is wrapped in them for the
    // bar-code font.
    p.printAt(124, 65.2, QLatin1Char('*') + d.credencial + QLatin1Char('*'));

    fuente(p, kAntiqua, 9);
    p.printAt(106, 73.2, QStringLiteral("DIRECTOR ACADÉMICO"));
    p.printAt(169, 73.2, QStringLiteral("ALUMNO"));
}

}  // namespace kelba
