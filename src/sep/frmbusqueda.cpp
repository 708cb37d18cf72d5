/*
 * Shows the "Reportes de Arancel" list: a search box over a two-column list of credential and
 * name, beside two area options, computing and English. Form_Load checks computing and fills the
 * list without any prefix; afterwards every key released in the search box refills it, using the
 * box's whole text as the prefix. busca empties the list, asks BuscarPagadoresSEP on the shared
 * connection for the chosen area, and lists the payers it returns.
 */
#include "sep/frmbusqueda.h"

#include "core/limites.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "sep/pagadores_sep.h"
#include "session/dataaccess.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::sep {

frmbusqueda::frmbusqueda(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reportes de Arancel"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);

    auto* raiz = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    Text1 = control<QLineEdit>(this, "Text1");
    ListView1 = control<QTreeWidget>(this, "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setAllColumnsShowFocus(true);
    izquierda->addWidget(Text1);
    izquierda->addWidget(ListView1, 1);
    raiz->addLayout(izquierda, 1);

    auto* marco = new QGroupBox(this);
    auto* v = new QVBoxLayout(marco);
    QFont negrita(QStringLiteral("MS Sans Serif"), 12);
    negrita.setBold(true);
    opccom = control<QRadioButton>(marco, "opccom", QStringLiteral("Computación"));
    opcing = control<QRadioButton>(marco, "opcing", QStringLiteral("Inglés"));
    for (QRadioButton* r : {opccom, opcing}) {
        r->setFont(negrita);
        v->addWidget(r);
    }
    raiz->addWidget(marco, 0, Qt::AlignVCenter);
    resize(640, 300);

    // The filter only observes: eventFilter passes every event on to the base.
    Text1->installEventFilter(this);
    Form_Load();
}

bool frmbusqueda::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Shift is 1 for any modifier, but Text1_KeyUp ignores both arguments and searches with
        // the box's text.
        Text1_KeyUp(k->key(), int(k->modifiers() != Qt::NoModifier));
    }
    return QDialog::eventFilter(o, e);
}

// Any state other than computing checked counts as "ing".
QString frmbusqueda::Area() const { return opccom->isChecked() ? QStringLiteral("com") : QStringLiteral("ing"); }

void frmbusqueda::Form_Load() {
    opccom->setChecked(true);
    ListView1->setHeaderLabels({QString(10, QLatin1Char(' ')) + QStringLiteral("CREDENCIAL"),
                                QString(29, QLatin1Char(' ')) + QStringLiteral("ALUMNO(S)")});
    ListView1->setColumnWidth(0, 133);
    ListView1->setColumnWidth(1, 270);
    // The opening fill passes no prefix at all, whereas a key release passes the box's text even
    // when it is empty.
    busca(std::nullopt);
}

void frmbusqueda::Text1_KeyUp(int, int) { busca(Text1->text()); }

void frmbusqueda::busca(const std::optional<QString>& prefijo) {
    // The list is cleared before the query, so a failed or refused query leaves it empty rather
    // than stale.
    ListView1->clear();
    const QString area = Area();
    QList<PagadorSEP> pagadores;
    Proteger([&] {
        AbrirConexion();
        try {
            pagadores = BuscarPagadoresSEP(cnConexion, area, prefijo);
        } catch (const ValorRechazado& e) {
            // A refused value is told in a message box, and pagadores stays empty, so nothing is
            // listed.
            ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención"));
        }
    });
    for (const PagadorSEP& p : pagadores) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(0, p.credencial);
        item->setText(1, p.nombre);
    }
}

}  // namespace kelba::sep
