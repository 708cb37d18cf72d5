/*
 * Shows a laid-out report Document one page at a time in a fixed-size dialog, and lets the user
 * print it or export it. setReport stores the pages together with the Result rows they came from.
 * Every change of page or zoom goes through showPage or setZoom, which clamp their input and call
 * refresh to redraw the visible page image and the navigation state. Printing walks each page's
 * items through print::Printer. Exporting writes either the pages as PDF or the rows as a
 * workbook, and flags set by the launching window can switch off either action.
 */
#include "platform/report/form2.h"

#include "platform/ui/control.h"
#include "platform/print/print.h"
#include "platform/report/export.h"
#include "platform/ui/ui.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelba::report {

namespace {

// Through the print layer: the installation's printer or PDF folder (the
// recorder in tests), upright or landscape as the report is laid out.
bool printThroughLayer(const Document& d, const QString& nombre) {
    print::Printer pr;
    pr.setDocumentName(nombre);
    pr.setLandscape(d.landscape);
    pr.setScaleMode(print::ScaleMode::Millimeters);
    // Each item is shifted by minus this point, so its position is measured from the printable
    // area's corner rather than from the sheet's.
    const QPointF origin = pr.document().geometry.printable.topLeft() * 25.4;
    for (int i = 0; i < d.pages.size(); ++i) {
        // A new page is started only between pages, so n pages give n-1 newPage calls and no
        // trailing blank sheet.
        if (i > 0) pr.newPage();
        for (const auto& it : d.pages[i].items) {
            const QRectF r = it.rect.translated(-origin);
            if (it.kind == Item::Line) {
                // A line item runs from its rect's top-left to its bottom-right corner, so a
                // horizontal rule is a rect of zero height.
                pr.line(r.left(), r.top(), r.right(), r.bottom());
            } else if (it.kind == Item::Image) {
                pr.picture(r.left(), r.top(), r.width(), r.height(), it.text);
            } else if (it.kind == Item::Text && !it.text.isEmpty()) {
                // The font is set again for every text item because size and boldness vary from
                // item to item on one page.
                pr.setFontName(QStringLiteral("Arial"));
                pr.setFontSize(it.size);
                pr.setFontBold(it.bold);
                const double w = pr.textWidth(it.text);
                // Worked example: right-aligned text 20 wide in a rect ending at 100 starts at 80;
                // centred text in a rect from 40 to 100 starts at 70 - 10 = 60.
                const double x = it.align == Align::Right    ? r.right() - w
                                 : it.align == Align::Center ? r.center().x() - w / 2
                                                             : r.left();
                // The text is centred vertically: its top sits half the spare height below the
                // rect's top.
                pr.printAt(x, r.top() + (r.height() - pr.textHeight()) / 2, it.text);
            }
        }
    }
    // Only the ending of the document is inside the try. A printer that is not ready shows its own
    // message there, and the call returns false.
    try {
        pr.endDoc();
        return true;
    } catch (const print::PrinterNotReady& e) {
        ui::MsgBox(e.mensaje(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("¡Error!"));
        return false;
    }
}

}  // namespace

QString NombreDocumento(const QString& titulo, const Result& datos) {
    // What tells one printout from another of the same report: the student,
    // the group of a list (its teacher and schedule), the dates.
    QStringList partes{titulo};
    // Each group's names are compared case-insensitively with every parameter key, so "Cred" and
    // "CREDENCIAL" both match and each match adds its value. Groups are added in the fixed order
    // credential, teacher, schedule.
    for (const QStringList& nombres : {QStringList{QStringLiteral("credencial"), QStringLiteral("cred")},
                                       QStringList{QStringLiteral("prof"), QStringLiteral("profe")},
                                       QStringList{QStringLiteral("hora")}})
        for (auto it = datos.parameters.cbegin(); it != datos.parameters.cend(); ++it)
            if (nombres.contains(it.key().toLower())) partes << it.value().toString();
    // The dates in the order the definition lists them, as a window asks for
    // them (start, then end), not in the order of their names ("FechaFin"
    // sorts before "FechaIni", "al" before "del").
    QStringList fechas;
    // Without a definition, the only source of order is the parameters' own iteration order.
    if (datos.def)
        for (const ParameterDef& p : datos.def->parameters) fechas << p.name;
    for (auto it = datos.parameters.cbegin(); it != datos.parameters.cend(); ++it)
        if (!fechas.contains(it.key())) fechas << it.key();
    for (const QString& nombre : fechas) {
        // A listed name with no value gives an empty QVariant, which the type test skips just as
        // it skips any value that is not a date.
        const QVariant v = datos.parameters.value(nombre);
        if (v.metaType().id() == QMetaType::QDate) partes << v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return print::nombreDocumento(partes);
}

namespace {

// A text-only tool button under `parent`, got through control with the given object name.
QToolButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = control<QToolButton>(parent, name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(838, 484);  // 12570 x 7260 twips

    CRViewer1 = control<QWidget>(this, "CRViewer1");
    CRViewer1->setGeometry(8, 8, 824, 468);  // 12360 x 7020 twips; it does not follow the window
    auto* v = new QVBoxLayout(CRViewer1);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    btnPrimera = button(CRViewer1, "btnPrimera", QStringLiteral("|<"));
    btnAnterior = button(CRViewer1, "btnAnterior", QStringLiteral("<"));
    lblPagina = control<QLabel>(CRViewer1, "lblPagina");
    btnSiguiente = button(CRViewer1, "btnSiguiente", QStringLiteral(">"));
    btnUltima = button(CRViewer1, "btnUltima", QStringLiteral(">|"));
    cboZoom = control<QComboBox>(CRViewer1, "cboZoom");
    // Each entry carries its percentage as item data, which setZoom and setReport look up. Index 2
    // is 100 %, which matches zoom_'s starting value.
    for (int z : {50, 75, 100, 125, 150, 200}) cboZoom->addItem(QStringLiteral("%1%").arg(z), z);
    cboZoom->setCurrentIndex(2);
    btnImprimir = button(CRViewer1, "btnImprimir", QStringLiteral("Imprimir"));
    btnExportar = button(CRViewer1, "btnExportar", QStringLiteral("Exportar"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnPrimera, btnAnterior, lblPagina, btnSiguiente, btnUltima, cboZoom})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btnImprimir);
    bar->addWidget(btnExportar);
    v->addLayout(bar);
    areaPagina = control<QScrollArea>(CRViewer1, "areaPagina");
    areaPagina->setAlignment(Qt::AlignHCenter);
    areaPagina->setBackgroundRole(QPalette::Dark);
    lblHoja = new QLabel;
    lblHoja->setObjectName(QStringLiteral("lblHoja"));
    areaPagina->setWidget(lblHoja);
    v->addWidget(areaPagina);

    // Previous and next can step past either end; showPage clamps the value, so -1 stays on page
    // 0.
    connect(btnPrimera, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(btnAnterior, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(btnSiguiente, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(btnUltima, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(cboZoom, &QComboBox::activated, this, [this](int i) { setZoom(cboZoom->itemData(i).toInt()); });
    connect(btnImprimir, &QToolButton::clicked, this, [this] { imprimir(); });
    connect(btnExportar, &QToolButton::clicked, this, [this] { exportar(); });
    // With no pages yet, refresh leaves the page label empty and disables all four navigation
    // buttons.
    refresh();
}

void Form2::setReport(Document pages, Result data) {
    doc_ = std::move(pages);
    data_ = std::move(data);
    page_ = 0;
    // A page much wider than the viewer at 100 % (a landscape report) opens
    // at the zoom that shows its whole width: no amount lies past the right
    // edge. An upright page keeps 100 %: only its right margin is hidden.
    const int ancho = CRViewer1->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                      2 * areaPagina->frameWidth();
    // Worked example: with an 805-pixel viewport, a 279.4 mm wide page gives 279.4 / 25.4 * 96 =
    // 1056 pixels. That exceeds 805 * 1.05, so cabe = floor(80500 / 1056) = 76.
    const double paginaAl100 = doc_.size.width() / 25.4 * 96.0;
    if (ancho > 0 && paginaAl100 > ancho * 1.05) {
        const int cabe = int(std::floor(ancho * 100.0 / paginaAl100));
        // A fitted percentage such as 76 goes into the combo after the last smaller entry (75) so
        // the combo can show it. An existing value is not added twice.
        if (cboZoom->findData(cabe) < 0) {
            int i = 0;
            while (i < cboZoom->count() && cboZoom->itemData(i).toInt() < cabe) ++i;
            cboZoom->insertItem(i, QStringLiteral("%1%").arg(cabe), cabe);
        }
        // setZoom already calls refresh, hence the early return.
        setZoom(cabe);
        return;
    }
    refresh();
}

void Form2::setPrintButton(bool on) {
    // The flag also makes imprimir() return false, so a switched-off button cannot be bypassed by
    // calling the method.
    print_ = on;
    btnImprimir->setVisible(on);
    btnImprimir->setEnabled(on);
}

void Form2::setExportButton(bool on) {
    export_ = on;
    btnExportar->setVisible(on);
    btnExportar->setEnabled(on);
}

void Form2::showPage(int page) {
    if (pageCount() == 0) return;
    // An out-of-range request lands on the nearest end: 99 with 3 pages shows page index 2.
    page_ = std::clamp(page, 0, pageCount() - 1);
    refresh();
}

void Form2::setZoom(int percent) {
    // Zoom is held between 25 and 400 %. A percentage with no combo entry leaves the combo's
    // previous selection shown, while the page is still drawn at the new zoom.
    zoom_ = std::clamp(percent, 25, 400);
    const int i = cboZoom->findData(zoom_);
    if (i >= 0) cboZoom->setCurrentIndex(i);
    refresh();
}

void Form2::refresh() {
    const int n = pageCount();
    lblPagina->setText(n == 0 ? QString() : QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(n));
    // Both backward buttons share one condition and both forward buttons another, so on a single
    // page all four are disabled.
    btnPrimera->setEnabled(page_ > 0);
    btnAnterior->setEnabled(page_ > 0);
    btnSiguiente->setEnabled(page_ + 1 < n);
    btnUltima->setEnabled(page_ + 1 < n);
    if (n == 0) {
        lblHoja->clear();
        return;
    }
    // pageImage receives the zoom as a scale factor, so 150 % passes 1.5.
    lblHoja->setPixmap(QPixmap::fromImage(pageImage(doc_, page_, zoom_ / 100.0)));
    // adjustSize resizes the label to the new pixmap, so the scroll area's scrollbars follow the
    // zoom.
    lblHoja->adjustSize();
}

bool Form2::imprimir() {
    if (!print_ || pageCount() == 0) return false;
    return printThroughLayer(doc_, NombreDocumento(doc_.title, data_));
}

bool Form2::exportar() {
    if (!export_) return false;
    QString path = ui::service().saveFileName(QStringLiteral("Exportar reporte"), QString(),
                                              QStringLiteral("Documento PDF (*.pdf);;Libro de Excel (*.xlsx)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Any other suffix gets ".pdf" appended: "notas" becomes "notas.pdf" and "notas.txt" becomes
    // "notas.txt.pdf".
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xlsx")) path += QStringLiteral(".pdf");
    try {
        exportarA(path);
        return true;
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("¡Error!"));
        return false;
    }
}

void Form2::exportarA(const QString& path) {
    // The suffix is compared case-insensitively. Every path that does not end in xlsx, called here
    // directly, is written as PDF of the laid-out pages, while xlsx writes the Result rows.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
        writeXlsx(data_, path);
    } else {
        writePdf(doc_, path);
    }
}

}  // namespace kelba::report
