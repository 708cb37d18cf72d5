#pragma once
// The report viewer Form2: the laid-out pages with page navigation and zoom, a
// print button and an export button (PDF or .xlsx), either of which the
// launching window may switch off. Loaded anew for every launch.
#include "platform/report/render.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace kelba::report {

// The name a printed report goes under (a PDF folder names its file after
// it): the report's title, then the student's credential, a list's teacher
// and schedule, and the dates of its parameters in the definition's order.
QString NombreDocumento(const QString& titulo, const Result& datos);

class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // The report source: the pages to show and the rows the export writes.
    void setReport(Document pages, Result data);
    void setPrintButton(bool on);
    void setExportButton(bool on);

    int pageCount() const { return int(doc_.pages.size()); }
    int currentPage() const { return page_; }  // from 0
    int zoom() const { return zoom_; }          // percent
    const Document& document() const { return doc_; }
    const Result& data() const { return data_; }  // the rows and values the pages were laid out from
    void showPage(int page);
    void setZoom(int percent);

    // The buttons' work; both do nothing while their button is switched off.
    // Printing goes through the print layer (the configured printer or PDF
    // folder), upright and landscape reports alike.
    bool imprimir();
    bool exportar();                             // asks for the file through kelba::ui
    void exportarA(const QString& path);         // .pdf, .xlsx; ReportError on failure

    QWidget* CRViewer1;
    QToolButton* btnPrimera;
    QToolButton* btnAnterior;
    QLabel* lblPagina;
    QToolButton* btnSiguiente;
    QToolButton* btnUltima;
    QComboBox* cboZoom;
    QToolButton* btnImprimir;
    QToolButton* btnExportar;
    QScrollArea* areaPagina;
    QLabel* lblHoja;

private:
    void refresh();

    Document doc_;
    Result data_;
    int page_ = 0;
    int zoom_ = 100;
    bool print_ = true;
    bool export_ = true;
};

}  // namespace kelba::report
