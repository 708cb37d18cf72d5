/*
 * Builds the connection error list dialog and keeps one instance of it in a function-local static.
 * adoerrVentana creates it hidden on first use and registers its destruction before the
 * application ends; adoerrCargada reports whether it exists, and adoerrDescargar destroys it,
 * losing the listed errors.
 */
#include "session/adoerr.h"

#include "platform/ui/control.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <memory>

namespace kelba::session {

adoerr::adoerr(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("SQLOLEDB Error Log"));
    lstErrors = control<QListWidget>(this, "lstErrors");
    lstErrors->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdError = control<QPushButton>(this, "cmdError", QStringLiteral("OK"));
    cmdError->setDefault(true);
    cmdClearErrLog = control<QPushButton>(this, "cmdClearErrLog", QStringLiteral("Clear"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lstErrors);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdClearErrLog);
    row->addWidget(cmdError);
    lay->addLayout(row);
    resize(520, 300);
    connect(cmdError, &QPushButton::clicked, this, [this] { cmdError_Click(); });
    connect(cmdClearErrLog, &QPushButton::clicked, this, [this] { cmdClearErrLog_Click(); });
}

void adoerr::cmdError_Click() {
    hide();
    // The window is always hidden; done is called only when it was run modally, so exec returns
    // Accepted.
    if (isModal()) done(QDialog::Accepted);
}

void adoerr::cmdClearErrLog_Click() { lstErrors->clear(); }

// The unique_ptr owns the single instance; an empty pointer means the window is not loaded.
static std::unique_ptr<adoerr>& slot() {
    static std::unique_ptr<adoerr> w;
    return w;
}

adoerr& adoerrVentana() {
    if (!slot()) {
        slot() = std::make_unique<adoerr>();
        // A window must go before the application object does.
        qAddPostRoutine([] { adoerrDescargar(); });
    }
    return *slot();
}
bool adoerrCargada() { return static_cast<bool>(slot()); }
// After the reset, the next adoerrVentana builds a fresh window with an empty list.
void adoerrDescargar() { slot().reset(); }

}  // namespace kelba::session
