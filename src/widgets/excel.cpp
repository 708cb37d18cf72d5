/*
 * Exports an open recordset to an .xlsx workbook and supplies the station clock, documents folder
 * and error texts the exports use. exportExcel writes a bold yellow header row, the rows under it,
 * a bordered box and a record total, sets the page layout, closes the recordset and saves to a
 * path resolved against the documents folder, then reports success or the exception's text. The
 * clock and the folder can each be overridden through a setter; with no override the system's are
 * used. A progress dialog appears only for long exports in a real graphical session.
 */
#include "widgets/excel.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>

namespace kelba {

namespace {

// An empty function means the system clock.
std::function<QDateTime()>& reloj() {
    static std::function<QDateTime()> r;
    return r;
}

const QString kTituloError = QStringLiteral("Sub: exportExcel");

// Long exports show their progress; a headless session (tests, scripts) and
// short exports do without.
constexpr int kFilasConAvance = 2000;

class Avance {
public:
    // Returning here leaves no dialog, so every later call does nothing: fewer than 2000 rows, no
    // QApplication, or the offscreen or minimal platform.
    explicit Avance(int total) {
        const QString plataforma = QGuiApplication::platformName();
        if (total < kFilasConAvance || !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
            plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
            return;
        // The maximum is total + 1, so the row updates never reach it; guardando sets that last
        // step.
        dlg_ = std::make_unique<QProgressDialog>(QStringLiteral("Exportando datos..."), QString(), 0, total + 1);
        dlg_->setWindowTitle(ui::kProgramTitle);
        dlg_->setWindowModality(Qt::ApplicationModal);
        // Without a cancel button the export cannot be stopped midway.
        dlg_->setCancelButton(nullptr);
        dlg_->setMinimumDuration(500);
    }
    void fila(int n) {
        // Only every 250th row (0, 250, 500, …) moves the bar.
        if (dlg_ && n % 250 == 0) dlg_->setValue(n);
    }
    void guardando(int total) {
        if (!dlg_) return;
        dlg_->setLabelText(QStringLiteral("Guardando el libro..."));
        dlg_->setValue(total);
    }

private:
    std::unique_ptr<QProgressDialog> dlg_;
};

}  // namespace

void setRelojEstacion(std::function<QDateTime()> r) { reloj() = std::move(r); }

// The override, when set, replaces the current time.
QDateTime RelojEstacion() { return reloj() ? reloj()() : QDateTime::currentDateTime(); }

QString FechaEstacion(const QDateTime& t) { return t.date().toString(QStringLiteral("dd/MM/yyyy")); }
QString HoraEstacion(const QDateTime& t) { return t.time().toString(QStringLiteral("HH:mm:ss")); }

QString EstampaExportado() {
    const QDateTime t = RelojEstacion();
    // The date reads dd/MM/yyyy and the time HH:mm:ss, joined by " -- ".
    return QStringLiteral("Exported: ") + FechaEstacion(t) + QStringLiteral(" -- ") + HoraEstacion(t);
}

QString MensajeErrorExcel(qint64 numero, const QString& descripcion, const QString& objeto) {
    return QStringLiteral("Ha ocurrido un error de conexión con Excel.\r\n\r\nError : %1\r\nInfo : %2\r\nObjeto : %3")
        .arg(numero)
        .arg(descripcion, objeto);
}

QString MensajeErrorExcel(const std::exception& e, const QString& objeto) {
    // A database error reports its own number and source, using the given object when the source
    // is empty; workbook and other errors report number 0.
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return MensajeErrorExcel(d->error.number, d->text(), d->error.source.isEmpty() ? objeto : d->error.source);
    if (const auto* w = dynamic_cast<const workbook::Error*>(&e)) return MensajeErrorExcel(0, w->text(), objeto);
    return MensajeErrorExcel(0, QString::fromUtf8(e.what()), objeto);
}

namespace {
QString& carpetaForzada() {
    static QString c;
    return c;
}
}  // namespace

QString CarpetaDocumentos() {
    // A folder set through setCarpetaDocumentos wins; setting an empty string goes back to the
    // system Documents folder.
    if (!carpetaForzada().isEmpty()) return carpetaForzada();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setCarpetaDocumentos(const QString& carpeta) { carpetaForzada() = carpeta; }

QString NombreLibroExportado(const QString& ruta) {
    // The check is case-sensitive and needs no dot: "libro.XLSX" becomes "libro.XLSX.xlsx".
    return ruta.endsWith(QLatin1String("xlsx"), Qt::CaseSensitive) ? ruta : ruta + QStringLiteral(".xlsx");
}

void exportExcel(db::Connection& /*cn*/, db::Recordset& rs, const QString& strTitulo, const QString& strSubtitulo,
                 const QString& strPie, const QString& strArchivo, const QString& strHoja,
                 const QString& /*strNoUsado*/, qint16 intVertical, qint16 intPaginasAlto, qint32 lngFilaTitulos1,
                 qint32 lngFilaTitulos2, const QString& strEncabezadoIzq, const QString& strEncabezado3) {
    const int registros = rs.isOpen() ? rs.recordCount() : 0;
    // A closed or empty recordset, or an empty file name, ends here with no message at all.
    if (registros == 0 || strArchivo.isEmpty()) return;
    using namespace workbook;
    ui::SetPointer(ui::Pointer::Hourglass);
    try {
        const QDateTime ahora = RelojEstacion();
        Writer libro;
        Sheet& hoja = libro.addSheet();
        const int campos = rs.fieldCount();
        Avance avance(registros);

        // Row 1 holds one header cell per field; the data starts at row 2.
        const Range encabezado(1, 1, 1, campos);
        hoja.borders(encabezado, Outline | InsideVertical, Line::Medium);
        hoja.format(encabezado, [](Style& s) {
            s.fill = QColor(255, 255, 0);
            s.bold = true;
        });
        for (int c = 0; c < campos; ++c) hoja.setValue(1, c + 1, rs.fieldName(c));

        const auto& filas = rs.rows();
        for (int r = 0; r < registros; ++r) {
            // Recordset row r goes to sheet row r + 2.
            for (int c = 0; c < campos; ++c) hoja.setValue(r + 2, c + 1, filas[r].value(c));
            avance.fila(r);
        }
        hoja.autofitColumns(1, campos);

        // The box takes the rows and two more, closed by a medium line.
        const int ultima = registros + 3;
        // Example: with 10 rows the data fills rows 2 to 11, the box reaches row 13 and the total
        // sits in row 14.
        const Range caja(2, 1, ultima, campos);
        hoja.format(caja, [](Style& s) { s.size = 7; });
        hoja.borders(caja, EdgeLeft | EdgeRight | EdgeBottom | InsideHorizontal, Line::Thin);
        hoja.borders(Range(ultima, 1, ultima, campos), EdgeBottom, Line::Medium);

        hoja.setValue(registros + 4, 1, QStringLiteral("Total Records"));
        hoja.setValue(registros + 4, 2, registros);
        hoja.setName(strHoja);

        PageSetup& p = hoja.page();
        // Any nonzero intVertical means portrait.
        p.orientation = intVertical != 0 ? Orientation::Portrait : Orientation::Landscape;
        p.leftMargin = 0;
        p.rightMargin = 0;
        p.headerMargin = 0.2;
        p.topMargin = 0.7;
        p.footerMargin = 0.2;
        p.bottomMargin = 0.6;
        p.centerHorizontally = true;
        p.centerVertically = true;
        // The left header opens with four blanks before its line feed; the lone
        // "&" that preceded them is no header code, so it is left out.
        p.header = headerFooter(QStringLiteral("    \n") + headerText(strEncabezadoIzq),
                                headerText(QStringLiteral("\n") + strTitulo + QStringLiteral(" - ") + strSubtitulo +
                                           QStringLiteral("\n") + strEncabezado3),
                                QStringLiteral("Printed On &D &T"));
        // The export stamp joins the footer only when a left header is given.
        const QString pie = strEncabezadoIzq.isEmpty()
                                ? strPie
                                : strPie + QStringLiteral(" - Exported On: ") + FechaEstacion(ahora) +
                                      QStringLiteral(" ") + HoraEstacion(ahora);
        p.footer = headerFooter(headerText(pie), QString(), QStringLiteral("Page &P of &N"));
        p.printGridlines = true;
        // One page wide; intPaginasAlto pages tall.
        p.fitWidth = 1;
        p.fitHeight = intPaginasAlto;
        // These rows repeat at the top of each printed page.
        p.repeatFirstRow = lngFilaTitulos1;
        p.repeatLastRow = lngFilaTitulos2;

        // Closed before the save, and once more after the try block, so a thrown error also leaves
        // it closed.
        rs.close();
        QString ruta = strArchivo;
        // Relative names go under the documents folder; absolute paths are used as given.
        if (QFileInfo(ruta).isRelative()) ruta = QDir(CarpetaDocumentos()).filePath(ruta);
        avance.guardando(registros + 1);
        libro.save(NombreLibroExportado(ruta));
        ui::SetPointer(ui::Pointer::Default);
        ui::MsgBox(QStringLiteral("The data has been exported !!"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Done .."));
    } catch (const std::exception& e) {
        ui::SetPointer(ui::Pointer::Default);
        // Any std::exception is shown with its own text under the title "Sub: exportExcel".
        ui::MsgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Information, kTituloError);
    }
    rs.close();
    // The pointer is reset on both the success and the error path.
    ui::SetPointer(ui::Pointer::Default);
}

// The workbook reader is created by workbook::openWorkbook.
std::unique_ptr<workbook::Reader> ObtenerExcel(const QString& archivo) { return workbook::openWorkbook(archivo); }

// Opens the file with the desktop's associated application and passes back whether that call
// succeeded.
bool MostrarLibro(const QString& archivo) { return ui::service().openWithDesktop(archivo); }

}  // namespace kelba
