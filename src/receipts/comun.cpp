#include "receipts/comun.h"

#include "platform/ui/control.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kelba::receipts {

QString NombreAlumno(db::Connection& c, const QString& credencial) {
    const db::Recordset r =
        c.query(QStringLiteral("SELECT bdapat, bdamat, bdnomb FROM alumnos WHERE bdcred = ?"), {credencial.trimmed()});
    return r.empty() ? QString() : NombreAlumno(r);
}

QString NombreAlumno(const db::Recordset& r) {
    const QString apat = QStringLiteral("bdapat"), amat = QStringLiteral("bdamat"), nomb = QStringLiteral("bdnomb");
    if (r.eof() || (r.isNull(apat) && r.isNull(amat) && r.isNull(nomb))) return {};
    return r.text(apat) + QLatin1Char(' ') + r.text(amat) + QLatin1Char(' ') + r.text(nomb);
}

void MascaraCredencial(QLineEdit* caja) {
    caja->setMaxLength(9);
    caja->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]{0,6}|[0-9 ]{6}.[0-9 ]{0,2}")), caja));
}

std::optional<qint64> FolioDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

QLineEdit* CajaFolio(QWidget* padre, const char* nombre) {
    auto* caja = control<QLineEdit>(padre, nombre);
    caja->setMaxLength(10);
    caja->setAlignment(Qt::AlignRight);
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), caja));
    return caja;
}

QLabel* DatoRecibo(QWidget* padre, const char* nombre) {
    auto* l = control<QLabel>(padre, nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(300);
    return l;
}

QGridLayout* FilasEtiquetadas(QWidget* padre, const QList<QPair<QString, QWidget*>>& filas) {
    auto* g = new QGridLayout;
    for (int i = 0; i < filas.size(); ++i) {
        g->addWidget(new QLabel(filas[i].first, padre), i, 0);
        g->addWidget(filas[i].second, i, 1);
    }
    return g;
}

void FilasDelMarco(QGroupBox* marco, const QList<QPair<QString, QWidget*>>& filas) {
    marco->setLayout(FilasEtiquetadas(marco, filas));
}

}  // namespace kelba::receipts
