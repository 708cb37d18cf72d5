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

// One report launch of a week window: the file, the parameters by name in the
// order they are set (typed values), the selection formula and the viewer's
// caption and export switch. Built by a plain function, so a table of every
// window's launch is testable without a viewer.
struct LanzamientoSemana {
    QString archivo;
    QString titulo;
    QList<QPair<QString, QVariant>> parametros;
    QString seleccion;
    bool sinExportar = false;
};

// The five parameters most week reports take, in their order: the first and
// last day of the week under the names given, "sem" (the week number),
// "responsable" (strNombreUsuario) and "plan" (intPlantel).
QList<QPair<QString, QVariant>> ParametrosSemana(const QDate& inicio, const QDate& fin, int sem,
                                                 const QString& parametroInicio = QStringLiteral("fecha1"),
                                                 const QString& parametroFin = QStringLiteral("fecha2"));

// Runs a launch through LanzadorReporte on the session connection and shows
// the viewer; errors are shown, never thrown. False when it failed.
bool Lanzar(const LanzamientoSemana& l, QWidget* propietario);

// Where the picker's design places what some windows move (twips of the
// design): the height of its area, the year box, "Consultar" and "Ver Reporte".
struct DisposicionSelector {
    int alto = 3375;
    QPoint anio{2055, 120};
    QRect consultar{1455, 2895, 1215, 345};
    QRect ver{3105, 2880, 1455, 390};
};

class SelectorSemana : public QWidget {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("SelectorSemana");
    explicit SelectorSemana(QWidget* parent = nullptr);
    // Places the year box and the two buttons and sizes the area as `d` says.
    void Disponer(const DisposicionSelector& d);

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

    // Windows that launch as soon as the week is found: "Ver Reporte" stays
    // enabled and runs the lookup itself (the window launches on
    // semanaConsultada), so nothing but a week just found ever goes out.
    void setConsultaAlVer(bool activa);
    bool consultaAlVer() const { return consultaAlVer_; }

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
    bool consultaAlVer_ = false;
    int dx_ = 0;  // how far the boxes moved right for the captions
};

}  // namespace kelba
