/*
 * Dialog that checks a typed password against every value in the parametros columns bdsupe, bdadmi
 * and bddire. The caller writes a request code into the hidden Text1 and a callback into resp.
 * Only with code 12 does the dialog report through resp and close when the password is right or
 * cancel is pressed. PedirPasswordSupervisor packages that sequence and returns the answer.
 */
#include "widgets/frmpassword.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "platform/ui/enrutar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace kelba::widgets {

frmpassword::frmpassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Sistema de Seguridad"));
    lblpassword = control<QLabel>(this, "lblpassword", QStringLiteral("Inserte su Password"));
    txtpassword = control<QLineEdit>(this, "txtpassword");
    CajaDeClave(txtpassword);
    Text1 = control<QLineEdit>(this, "Text1");
    Text1->hide();
    btnaceptar = control<QPushButton>(this, "btnaceptar", QStringLiteral("&Aceptar"));
    btncancelar = control<QPushButton>(this, "btncancelar", QStringLiteral("&Cancelar"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblpassword);
    lay->addWidget(txtpassword);
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnaceptar);
    botones->addWidget(btncancelar);
    lay->addLayout(botones);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnaceptar, &QPushButton::clicked, this, [this] { btnaceptar_Click(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelar_Click(); });
    EnrutarTeclas(txtpassword, [this](int& k) { txtpassword_KeyPress(k); });
}

bool frmpassword::codigoAtendido() const {
    // toInt gives 0 for text that is not a number, so only a text that trims to "12" counts.
    return Text1->text().trimmed().toInt() == kCodigoCorreccionCalificaciones;
}

void frmpassword::txtpassword_KeyPress(int& KeyAscii) {
    // 13 is the Enter key.
    if (KeyAscii == 13) aceptar();
}

void frmpassword::btnaceptar_Click() { aceptar(); }

void frmpassword::btncancelar_Click() {
    // Without request 12 the cancel button leaves the dialog open.
    if (!codigoAtendido()) return;
    if (resp) resp(false);
    done(QDialog::Rejected);
}

void frmpassword::aceptar() {
    // Opens and closes its own connection for each attempt.
    Proteger([this] {
        AbrirConexion();
        // Compared through the stored hashes; the typed text as it is (not trimmed).
        strSQL3 = QStringLiteral("select bddire, bdsupe, bdadmi from parametros");
        bool valida = false;
        try {
            AbrirConsulta3();
            QSet<QString> hashes;
            // Every non-null value of every row and column goes into the set, so duplicate values
            // are checked once.
            for (int i = 0; i < rsConsulta3.recordCount(); ++i)
                for (int col = 0; col < rsConsulta3.fieldCount(); ++col)
                    if (const QVariant v = rsConsulta3.value(i, col); !v.isNull()) hashes.insert(v.toString());
            const QString typed = txtpassword->text();
            for (const QString& h : hashes)
                if (verificarClave(typed, h)) {
                    valida = true;
                    break;
                }
        } catch (...) {
            // Releases the query and connection before rethrowing, so that Proteger receives the
            // failure.
            LiberarConsulta3();
            CerrarConexion();
            throw;
        }
        LiberarConsulta3();
        CerrarConexion();
        if (valida) {
            // A right password without request 12 neither answers nor closes.
            if (codigoAtendido()) {
                if (resp) resp(true);
                done(QDialog::Accepted);
            }
            return;
        }
        // The count runs for the life of the dialog: three wrong tries leave it open, and the
        // fourth shows the refusal and closes it.
        if (++intFallos >= 4) {
            ui::MsgBox(QStringLiteral("Lo siento...No Tiene Acceso."), ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("¡Password Incorrecto!"));
            if (codigoAtendido() && resp) resp(false);
            done(QDialog::Rejected);
        }
    });
}

bool PedirPasswordSupervisor(QWidget* parent) {
    // The close box rejects without calling resp, so that way out leaves the answer false.
    bool respuesta = false;
    frmpassword dlg(parent);
    dlg.resp = [&respuesta](bool r) { respuesta = r; };
    dlg.Text1->setText(QString::number(frmpassword::kCodigoCorreccionCalificaciones));
    ui::ShowModal(&dlg);
    return respuesta;
}

}  // namespace kelba::widgets
