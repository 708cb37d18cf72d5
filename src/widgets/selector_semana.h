#pragma once
// The week picker SelectorSemana that the week/year report windows carry: a
// year box and a week box, the lookup of the week in the year's calendar
// table, the week's first and last day, and "Ver Reporte", enabled only by a
// successful lookup and disabled again by any later edit of either box, so a
// report never goes out with the dates of another week. A window places the
// picker, connects verReporte() to its launch (most call LanzarReporteSemana),
// and may add a guard that refuses a week after the lookup (the role-700 rule
// of the withdrawals report).
#include <QDate>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba {

class SelectorSemana : public QWidget {
    Q_OBJECT
public:
    explicit SelectorSemana(QWidget* parent = nullptr);

    QLabel* Label6;
    QLineEdit* Text2;  // year
    QLabel* Label1;
    QLineEdit* Text1;  // week
    QLabel* Label2;
    QLabel* Label4;    // first day of the week found
    QLabel* Label3;
    QLabel* Label5;    // last day
    QPushButton* Command2;  // "Consultar"
    QPushButton* Command1;  // "Ver Reporte"

    // Year of the working date and the current school week; nothing looked up.
    void Form_Load();
    void Text2_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    void Command2_Click();
    // The lookup; true when the week was found and accepted.
    bool ConsultarSemana();

    // The week last found and accepted (null dates otherwise).
    QDate datInicioSemana() const { return inicio_; }
    QDate datFinSemana() const { return fin_; }
    // The whole number in the week box.
    int sem() const;

    // A refusal after the lookup: the message to show, or empty to accept.
    using Guardia = std::function<QString(const QDate& inicio, const QDate& fin)>;
    void setGuardia(Guardia g) { guardia_ = std::move(g); }
    // Role 700 sees only weeks that began 70 days or more before the working date.
    void activarGuardiaPuesto700();

    // The launch of most picker windows: the two dates under the names given,
    // "sem", "responsable" (strNombreUsuario), "plan" (intPlantel), then the
    // window's own further parameters; errors are shown, never thrown.
    void LanzarReporteSemana(const QString& archivo, const QString& titulo,
                             const QString& parametroInicio = QStringLiteral("fecha1"),
                             const QString& parametroFin = QStringLiteral("fecha2"),
                             const QList<QPair<QString, QVariant>>& otros = {});

signals:
    // "Ver Reporte" was clicked (only ever while enabled).
    void verReporte();
    // A lookup found and accepted a week (after the connection was closed).
    void semanaConsultada();

private:
    // The filter both boxes share: digits, Enter and Backspace pass, any
    // other key becomes the bell; Backspace clears the week shown. True on Enter.
    bool teclaDeCaja(int& KeyAscii);
    void olvidarSemana();
    void rechazar(const QString& mensaje);

    QDate inicio_;
    QDate fin_;
    Guardia guardia_;
};

}  // namespace kelba
