/*
 * Builds the week picker's controls at design positions, then wires the keys and edits of the two
 * boxes, both buttons and the lookup. ConsultarSemana reads the year and week, looks the week up
 * in that year's calendar table on the session connection and runs the optional guard. Only after
 * that does it store the dates, show them and enable "Ver Reporte". inicio_, fin_ and the enabled
 * state of Command1 are the shared state: olvidarSemana and rechazar reset them, and
 * LanzarReporteSemana checks them again before it builds the parameters and hands them to Lanzar.
 */
#include "widgets/selector_semana.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "core/formato.h"
#include "core/periodo.h"
#include "widgets/cajas_periodo.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "platform/ui/enrutar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelba {

namespace {

const QString kEntradaInvalida = QStringLiteral("introduce una semana o año validos");
const QString kSemanaNoExiste = QStringLiteral("No es valido el numero de semana con el año verificalo");
const QString kSemanaReciente = QStringLiteral("Valores no permitidos, favor de consultar otra semana anterior");

// Twips of the window's design to pixels.
QRect tw(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

// Places a caption at a design position and sizes it to its text, so its width is known when the
// constructor aligns captions to boxes.
QLabel* etiqueta(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* l = control<QLabel>(parent, name, text);
    l->move(left / 15, top / 15);
    l->adjustSize();
    return l;
}

}  // namespace

SelectorSemana::SelectorSemana(QWidget* parent) : QWidget(parent) {
    setObjectName(kNombreVentana);
    resize(5745 / 15, 3375 / 15);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xCB, 0xD8, 0xDC));  // &H00DCD8CB&
    setPalette(pal);
    setAutoFillBackground(true);

    Label6 = etiqueta(this, "Label6", QStringLiteral("Año a consultar:"), 720, 360);
    Text2 = control<QLineEdit>(this, "Text2");
    Text2->resize(1335 / 15, 495 / 15);
    CajaDeAnio(Text2);
    Label1 = etiqueta(this, "Label1", QStringLiteral("Semana:"), 1200, 1080);
    Text1 = control<QLineEdit>(this, "Text1");
    Text1->setGeometry(tw(2040, 840, 735, 495));
    Text1->setMaxLength(2);
    Label2 = etiqueta(this, "Label2", QStringLiteral("Fecha de Inicio Semana:"), 120, 1680);
    Label4 = control<QLabel>(this, "Label4");
    Label4->setGeometry(tw(2040, 1560, 3495, 375));
    Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label3 = etiqueta(this, "Label3", QStringLiteral("Fecha Final Semana:"), 360, 2280);
    Label5 = control<QLabel>(this, "Label5");
    Label5->setGeometry(tw(2040, 2160, 3495, 375));
    Label5->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Consultar"));
    Command2->setFont(negrita);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    Command1->setFont(negrita);
    // The captions are wider in this font than in the design's: the boxes
    // move right until every caption shows whole, ending just before its box.
    int ancho = 0;
    for (QLabel* l : {Label6, Label1, Label2, Label3}) ancho = std::max(ancho, l->width());
    // dx_ is how far the boxes must move right so the widest caption, with 8 pixels before it and
    // 6 after, fits before the week box. It is never negative, so short captions leave the design
    // as it is.
    dx_ = std::max(0, 8 + ancho + 6 - Text1->x());
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Label4, Label5}) w->move(w->x() + dx_, w->y());
    // Each caption is then right-aligned 6 pixels before its box, whatever its width.
    for (const auto& [l, caja] : {std::pair<QLabel*, QWidget*>{Label1, Text1}, {Label2, Label4}, {Label3, Label5}})
        l->move(caja->x() - 6 - l->width(), l->y());
    // The widget widens by the same shift so the moved boxes still fit.
    resize(width() + dx_, height());
    // The default placement puts the year box and both buttons at their design positions, shifted
    // by dx_; a window may call Disponer again with its own layout.
    Disponer({});

    EnrutarTeclas(Text2, [this](int& k) { Text2_KeyPress(k); });
    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    // Any edit after a lookup (a digit typed, a paste, a deletion) takes the
    // launch away until the week is looked up again.
    connect(Text2, &QLineEdit::textEdited, this, [this] { Command1->setEnabled(consultaAlVer_); });
    connect(Text1, &QLineEdit::textEdited, this, [this] { Command1->setEnabled(consultaAlVer_); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // In launch-on-lookup mode a click always looks the week up afresh and the window launches
        // on semanaConsultada; otherwise only a week already held while the button is enabled
        // emits verReporte.
        if (consultaAlVer_) ConsultarSemana();
        else if (Command1->isEnabled() && inicio_.isValid()) emit verReporte();
    });
    // Runs last, once every control and connection exists.
    Form_Load();
}

void SelectorSemana::Disponer(const DisposicionSelector& d) {
    // Each call works from the design twips plus dx_, so calling Disponer again never adds the
    // shift twice. For example, anio (2055,120) with dx_ 10 puts the year box at (147,8).
    Text2->move(d.anio.x() / 15 + dx_, d.anio.y() / 15);
    Label6->move(Text2->x() - 6 - Label6->width(), Label6->y());
    Command2->setGeometry(tw(d.consultar.x(), d.consultar.y(), d.consultar.width(), d.consultar.height()).translated(dx_, 0));
    Command1->setGeometry(tw(d.ver.x(), d.ver.y(), d.ver.width(), d.ver.height()).translated(dx_, 0));
    resize(width(), d.alto / 15);
}

void SelectorSemana::Form_Load() {
    const Sesion& s = sesion();
    // An invalid working date leaves the year box empty.
    Text2->setText(s.datFechaActual.isValid() ? QString::number(s.datFechaActual.year()) : QString());
    Text1->setText(QString::number(s.intSemanaActual));
    // The boxes are filled but no week is looked up yet, so the dates are blank and "Ver Reporte"
    // is enabled only in launch-on-lookup mode.
    olvidarSemana();
}

void SelectorSemana::olvidarSemana() {
    Label4->clear();
    Label5->clear();
    inicio_ = QDate();
    fin_ = QDate();
    // In launch-on-lookup mode the button stays enabled because its click runs the lookup itself.
    Command1->setEnabled(consultaAlVer_);
}

void SelectorSemana::setConsultaAlVer(bool activa) {
    consultaAlVer_ = activa;
    // Switching the mode off keeps the button enabled only if a week is already held.
    Command1->setEnabled(activa || inicio_.isValid());
}

void SelectorSemana::rechazar(const QString& mensaje) {
    // A refused week leaves nothing of the week shown before.
    olvidarSemana();
    if (!mensaje.isEmpty()) ui::MsgBox(mensaje);
    Text1->setFocus();
}

bool SelectorSemana::teclaDeCaja(int& KeyAscii) {
    // The shared filter decides which keys pass; this callback blanks both date labels and sets
    // the button to its state before any lookup.
    return TeclaDeCajaPeriodo(KeyAscii, [this] {
        Label4->clear();
        Label5->clear();
        Command1->setEnabled(consultaAlVer_);
    });
}

void SelectorSemana::Text2_KeyPress(int& KeyAscii) {
    // Enter in the year box moves on to the week box through EnterEnAnio.
    if (teclaDeCaja(KeyAscii)) EnterEnAnio(Text2, Text1);
}

void SelectorSemana::Text1_KeyPress(int& KeyAscii) {
    // Enter in the week box runs the lookup.
    if (teclaDeCaja(KeyAscii)) ConsultarSemana();
}

void SelectorSemana::Command2_Click() { ConsultarSemana(); }

// Text that is not a whole number gives 0.
int SelectorSemana::sem() const { return Text1->text().trimmed().toInt(); }

bool SelectorSemana::ConsultarSemana() {
    const int anio = AnioConsulta(Text2->text());
    const std::optional<int> semana = SemanaConsulta(Text1->text());
    // A pasted letter never reaches the lookup.
    if (!anio || !semana) {
        ui::MsgBox(kEntradaInvalida);
        Text1->setFocus();
        return false;
    }
    // The table name depends on the year, so each year is looked up in its own calendar table.
    const QString tabla = server::calendarTable(anio);
    // A connection found open (a console's) is left open.
    const bool yaAbierta = cnConexion.isOpen();
    AbrirConexion();
    if (!cnConexion.isOpen()) {  // AbrirConexion has told the operator
        olvidarSemana();
        return false;
    }
    // encontrada and rechazo carry the outcome past the try block, so the connection is closed
    // before anything is emitted or any refusal is shown.
    bool encontrada = false;
    QString rechazo;
    try {
        // Frees any earlier query first, since the lookup reuses the shared strSQL and rsConsulta.
        LiberarConsulta();
        strSQL = QStringLiteral("select * from %1 where bdsema=?").arg(tabla);
        // The week goes in as a bound parameter; only the table name is spliced into the SQL text.
        AbrirConsulta({*semana});
        // No row means that week number does not exist in that year's calendar.
        if (rsConsulta.eof()) {
            rechazo = kSemanaNoExiste;
        } else {
            const QDate ini = rsConsulta.date(QStringLiteral("bdfini"));
            const QDate fin = rsConsulta.date(QStringLiteral("bdffin"));
            // With no guard every week found is accepted; a non-empty message refuses it, and none
            // of its dates are stored.
            rechazo = guardia_ ? guardia_(ini, fin) : QString();
            if (rechazo.isEmpty()) {
                inicio_ = ini;
                fin_ = fin;
                Label4->setText(formatoFecha(ini, QStringLiteral("dddd, dd/mmmm/yy")));
                Label5->setText(formatoFecha(fin, QStringLiteral("dddd, dd/mmmm/yy")));
                Command1->setEnabled(true);
                encontrada = true;
            }
        }
        LiberarConsulta();
    } catch (const db::DbError& e) {
        // On a database error the code checks whether the year's table is missing, so that case
        // gets a plain message. If even that check throws, falta stays false and the original
        // error is shown.
        bool falta = false;
        try {
            falta = !cnConexion.tableExists(tabla);
        } catch (const db::DbError&) {
        }
        if (falta)
            rechazo = QStringLiteral("No existe el calendario del año %1; no se puede consultar la semana.").arg(anio);
        else
            MostrarError(e);
    }
    // Closing only what this call opened leaves an already open connection as it was.
    if (!yaAbierta) CerrarConexion();
    if (encontrada) {
        emit semanaConsultada();
        return true;
    }
    // rechazo is empty here only after MostrarError has shown the error, so the week is cleared
    // without a second message.
    if (rechazo.isEmpty()) olvidarSemana();
    else rechazar(rechazo);
    return false;
}

void SelectorSemana::activarGuardiaPuesto700() {
    setGuardia([](const QDate& inicio, const QDate&) {
        const Estacion e = estacionActual();
        // A week that began 63 days before the working date is refused, being later than the date
        // 70 days back; one that began exactly 70 days before passes, since the test is strictly
        // later.
        if (!PuedeVerSemanasRecientes(e) && inicio > e.fecha.addDays(-70)) return kSemanaReciente;
        return QString();
    });
}

void SelectorSemana::LanzarReporteSemana(const QString& archivo, const QString& titulo, const QString& parametroInicio,
                                         const QString& parametroFin, const QList<QPair<QString, QVariant>>& otros) {
    // Only a week found and accepted goes out, and the guard holds at the launch too.
    if (!Command1->isEnabled() || !inicio_.isValid()) return;
    if (guardia_) {
        // A refusal at the launch clears the week and shows the message, just as one at lookup
        // time does.
        const QString refusal = guardia_(inicio_, fin_);
        if (!refusal.isEmpty()) {
            rechazar(refusal);
            return;
        }
    }
    // The five common parameters come first and the window's own extras are appended after them in
    // the order given, with no selection formula and export left allowed.
    LanzamientoSemana l{archivo, titulo, ParametrosSemana(inicio_, fin_, sem(), parametroInicio, parametroFin), {}, false};
    l.parametros << otros;
    Lanzar(l, window());
}

QList<QPair<QString, QVariant>> ParametrosSemana(const QDate& inicio, const QDate& fin, int sem,
                                                 const QString& parametroInicio, const QString& parametroFin) {
    const Sesion& s = sesion();
    return {{parametroInicio, inicio},
            {parametroFin, fin},
            {QStringLiteral("sem"), double(sem)},
            {QStringLiteral("responsable"), s.strNombreUsuario},
            {QStringLiteral("plan"), s.intPlantel}};
}

bool Lanzar(const LanzamientoSemana& lanzamiento, QWidget* propietario) {
    // The report is opened and connected before any parameter or selection is set, and it is shown
    // last; parameters are assigned in the list's order.
    return Proteger([&] {
        LanzadorReporte l(propietario);
        l.AbrirReporte(lanzamiento.archivo);
        l.ConectarReporte();
        for (const auto& p : lanzamiento.parametros) l.AsignarParametro(p.first, p.second);
        // An empty selection formula is not sent at all.
        if (!lanzamiento.seleccion.isEmpty()) l.AsignarSeleccion(lanzamiento.seleccion);
        l.MostrarReporte(lanzamiento.titulo, false, lanzamiento.sinExportar);
    });
}

}  // namespace kelba
