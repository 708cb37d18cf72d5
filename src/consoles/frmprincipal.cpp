#include "consoles/frmprincipal.h"

#include "consoles/calendario_consola.h"
#include "core/formato.h"
#include "platform/report/definition.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/adoerr.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/frmkey.h"
#include "session/general.h"
#include "session/mantenimiento.h"
#include "session/reloj.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "staff/frmcambioplan.h"
#include "widgets/lanzador.h"
#include "widgets/ventanas.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace kelba::consolas {

namespace {

const QColor kFondo(203, 216, 220);
const QString kAviso = QStringLiteral("Aviso");

// Undoes a change of the console's state when the action that made it ends,
// however it ends.
template <typename F>
struct AlSalir {
    F f;
    ~AlSalir() { f(); }
};
template <typename F>
AlSalir(F) -> AlSalir<F>;

}  // namespace

// ---------------------------------------------------------------- window

frmprincipal::frmprincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(kNombreVentana);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    imagen = control<QLabel>(this, "imagen");
    imagen->setAutoFillBackground(true);
    QPalette pal = imagen->palette();
    pal.setColor(QPalette::Window, kFondo);
    imagen->setPalette(pal);
    imagen->setScaledContents(true);
    imagen->setMinimumSize(1, 1);
    imagen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setCentralWidget(imagen);

    // The calendar frame: three months, each with the school week of its rows.
    Frame1 = control<QGroupBox>(imagen, "Frame1", QStringLiteral("Calendario ZORV"));
    QFont negrita = Frame1->font();
    negrita.setBold(true);
    Frame1->setFont(negrita);
    Frame1->setAutoFillBackground(true);
    Frame1->setPalette(pal);
    auto* columnaMeses = new QVBoxLayout(Frame1);
    columnaMeses->setSpacing(6);
    int k = 0;
    for (CalendarioMes** cal : {&mesanterior, &mesactual, &mesiguiente}) {
        static const char* const nombres[] = {"mesanterior", "mesactual", "mesiguiente"};
        *cal = control<CalendarioMes>(Frame1, nombres[k]);
        QList<QLineEdit*> cajas;
        for (int i = 0; i < 6; ++i) {
            auto* caja = control<QLineEdit>(*cal, QStringLiteral("txtisem(%1)").arg(k * 6 + i).toLatin1().constData());
            caja->setReadOnly(true);
            caja->setAlignment(Qt::AlignCenter);
            cajas << caja;
        }
        (*cal)->setCajasSemana(cajas);
        txtisem << cajas;
        columnaMeses->addWidget(*cal);
        ++k;
    }
    // Nothing inside the frame can be clicked: the calendars only show.
    for (QWidget* w : Frame1->findChildren<QWidget*>()) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setFocusPolicy(Qt::NoFocus);
    }

    // The campus, its course starts and the notices.
    auto caja = [this](const char* nombre) {
        auto* c = control<QLineEdit>(imagen, nombre);
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::NoFocus);
        c->hide();
        return c;
    };
    txti1 = caja("txti1");
    txtplantel = caja("txtplantel");
    PVInicios = caja("PVInicios");
    PVInicios->setText(QStringLiteral("Inicios"));
    PVInicios->setFixedWidth(60);
    cboinicio = control<QComboBox>(imagen, "cboinicio");
    cboinicio->setStyleSheet(QStringLiteral("QComboBox { background: black; color: yellow; font-weight: bold; }"));
    cboinicio->hide();
    pvmAvisos = control<Marquesina>(imagen, "pvmAvisos");
    pvmAvisos->hide();

    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(2);
    derecha->addWidget(txti1);
    derecha->addWidget(txtplantel);
    auto* inicios = new QHBoxLayout;
    inicios->addWidget(PVInicios);
    inicios->addWidget(cboinicio, 1);
    derecha->addLayout(inicios);
    derecha->addWidget(pvmAvisos);
    derecha->addStretch(1);
    auto* derechaCaja = new QWidget(imagen);
    derechaCaja->setLayout(derecha);
    derechaCaja->setFixedWidth(420);

    auto* todo = new QHBoxLayout(imagen);
    todo->setContentsMargins(0, 0, 8, 0);
    todo->addWidget(Frame1, 0, Qt::AlignTop);
    todo->addStretch(1);
    todo->addWidget(derechaCaja, 0, Qt::AlignTop);

    auto panel = [this](const char* nombre, int estirar) {
        auto* l = control<QLabel>(this, nombre);
        statusBar()->addWidget(l, estirar);
        return l;
    };
    Panel1 = panel("Panel1", 3);
    Panel2 = panel("Panel2", 2);
    Panel3 = panel("Panel3", 1);

    Timer1 = control<QTimer>(this, "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    construirMenu();
    // The campus switch writes the new campus's name line into txtplantel,
    // and its fourth programme names the entries that open that programme's
    // windows.
    staff::setCajaPlantelConsola([this](const QString& texto) {
        txtplantel->setText(texto);
        ponerCaptionsCarrera();
    });
    resize(1024, 740);
}

frmprincipal::~frmprincipal() {
    if (!descargada_) staff::setCajaPlantelConsola({});
}

QAction* frmprincipal::Entrada(const QString& control) const { return entradas_.value(control, nullptr); }

void frmprincipal::construirMenu() {
    QHash<QString, QMenu*> menus;
    for (const consolas::ItemMenu& item : consolas::MenuPrincipal()) {
        QMenu* padre = item.menu.isEmpty() ? nullptr : menus.value(item.menu, nullptr);
        QAction* a = nullptr;
        if (item.accion == consolas::Accion::Submenu) {
            QMenu* m = padre ? padre->addMenu(item.caption) : menuBar()->addMenu(item.caption);
            m->setObjectName(item.control);
            menus.insert(item.control, m);
            a = m->menuAction();
        } else {
            a = padre ? padre->addAction(item.caption) : menuBar()->addAction(item.caption);
            const QString control = item.control;
            connect(a, &QAction::triggered, this, [this, control] { Menu_Click(control); });
        }
        a->setObjectName(item.control);
        if (!item.atajo.isEmpty()) a->setShortcut(QKeySequence(item.atajo, QKeySequence::PortableText));
        a->setVisible(!item.oculto);
        a->setEnabled(!item.oculto);
        entradas_.insert(item.control, a);
    }
}

// ---------------------------------------------------------------- load

frmprincipal* frmprincipal::Abrir() {
    auto w = std::make_unique<frmprincipal>();
    if (!w->Form_Load()) return nullptr;
    // The whole screen, also where no window manager maximises it.
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) w->setGeometry(pantalla->availableGeometry());
    w->showMaximized();
    return w.release();
}

bool frmprincipal::Form_Load() {
    AbrirConexion();
    if (!cnConexion.isOpen()) return false;
    // The session context of the working date and the campus, as every console computes it.
    if (!PasoCargaConsola()) {
        CerrarConexion();
        return false;
    }
    const Sesion& s = sesion();
    const LecturasConsola lecturas = LeerLecturasConsola();
    LlenarInicios(lecturas.inicios);

    const QString hoy = formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd mmmm yyyy"));
    Panel3->setText(consolas::TextoHora(s.datHoraActual));
    Panel2->setText(QStringLiteral("KELBA Integral QTA Ver. ") + s.strVersion);
    Panel1->setText(QStringLiteral("Hoy es %1  Semana (%2) Mes(%3)").arg(hoy).arg(s.intSemanaActual).arg(s.intMesActual));
    txti1->setText(QStringLiteral("Hoy es %1  Semana (%2)").arg(hoy).arg(s.intSemanaActual));
    txti1->show();
    MostrarCalendario(lecturas.semanas);

    txtplantel->setText(lecturas.plantel.empty() ? QString() : lecturas.plantel.value(0, 0).toString());
    txtplantel->show();
    cboinicio->show();
    PVInicios->show();

    ponerLogo();
    ponerFondo();
    ponerCaptionsCarrera();
    // The campus's own server is the workstation's first link, named by its
    // option or by its host, exactly so, when that link is the database on
    // this workstation; a PostgreSQL link is always the central server,
    // remote from every campus.
    setWindowTitle(consolas::CaptionConsola(
        kCaption, consolas::MarcaServidor(s.strServidor, ServidoresLocales(ajustes().enlace1))));
    AplicarPermisosMenu();
    CerrarConexion();
    Timer1->start();
    return true;
}

frmprincipal::LecturasConsola frmprincipal::LeerLecturasConsola() {
    const Sesion& s = sesion();
    const auto meses = consolas::MesesDelCalendario(s.datFechaActual);
    const db::Statement inicios{
        QStringLiteral("SELECT idno, bdnini, bdfeci, bdfecf FROM inicios WHERE bdplan = ? ORDER BY idno DESC"),
        {s.intPlantel}};
    // With the three months, the January after a December shown: the row of
    // its page that holds the new year's first day ends the old year.
    consolas::MesAnio enero = meses[0];
    for (const consolas::MesAnio& m : meses)
        if (m.mes == 12) enero = {1, m.anio + 1};
    const db::Statement semanas{QStringLiteral("SELECT bdmes, bdanyo, bdini FROM semanasprincipal "
                                               "WHERE (bdmes = ? AND bdanyo = ?) OR (bdmes = ? AND bdanyo = ?) "
                                               "OR (bdmes = ? AND bdanyo = ?) OR (bdmes = ? AND bdanyo = ?)"),
                                {meses[0].mes, meses[0].anio, meses[1].mes, meses[1].anio, meses[2].mes, meses[2].anio,
                                 enero.mes, enero.anio}};
    const db::Statement plantel{QStringLiteral("SELECT ln02 FROM razon WHERE bdplan = ?"), {s.intPlantel}};
    LecturasConsola l;
    // The three reads in one flight; when one fails (a database without the
    // calendar's week rows) they are read one by one, so that the others
    // still show and only the week boxes keep their text.
    try {
        const QList<db::StatementResult> r = cnConexion.batch({inicios, semanas, plantel});
        l.inicios = r.value(0).rows;
        l.semanas = r.value(1).rows;
        l.plantel = r.value(2).rows;
        return l;
    } catch (const db::DbError&) {
    }
    l.inicios = cnConexion.query(inicios.sql, inicios.params);
    try {
        l.semanas = cnConexion.query(semanas.sql, semanas.params);
    } catch (const db::DbError&) {
        l.semanas.reset();
    }
    l.plantel = cnConexion.query(plantel.sql, plantel.params);
    return l;
}

void frmprincipal::LlenarInicios(db::Recordset rs) {
    ListaKey lista(cboinicio);
    lista.limpiar();
    const QString dma = QStringLiteral("dd/MM/yyyy");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lista.agregar(rs.text(QStringLiteral("bdnini")) + QStringLiteral(" | ") + rs.date(QStringLiteral("bdfeci")).toString(dma) +
                          QStringLiteral(" | ") + rs.date(QStringLiteral("bdfecf")).toString(dma),
                      rs.field(QStringLiteral("idno")));
    if (!rs.empty()) lista.seleccionarPrimero();
}

void frmprincipal::MostrarCalendario(const std::optional<db::Recordset>& rs) {
    const QDate fecha = sesion().datFechaActual;
    const auto meses = consolas::MesesDelCalendario(fecha);
    CalendarioMes* cals[] = {mesanterior, mesactual, mesiguiente};
    for (int k = 0; k < 3; ++k) cals[k]->mostrarMes(meses[k].mes, meses[k].anio);
    mesactual->marcar(fecha);
    if (!rs) return;  // the week rows could not be read: the boxes keep their text
    const auto semanaDe = [&](const consolas::MesAnio& m) -> std::optional<int> {
        for (int i = 0; i < rs->recordCount(); ++i)
            if (rs->value(i, 0).toInt() == m.mes && rs->value(i, 1).toInt() == m.anio) return rs->value(i, 2).toInt();
        return std::nullopt;
    };
    for (int k = 0; k < 3; ++k) {
        const std::optional<int> primera = semanaDe(meses[k]);
        const std::optional<int> enero =
            meses[k].mes == 12 ? semanaDe({1, meses[k].anio + 1}) : std::optional<int>();
        // A month without its row shows empty boxes rather than another month's weeks.
        const auto semanas = primera ? consolas::SemanasDeLaPagina(*primera, meses[k], enero) : std::array<int, 6>{};
        for (int i = 0; i < 6; ++i) txtisem[k * 6 + i]->setText(primera ? QString::number(semanas[size_t(i)]) : QString());
    }
}

QStringList frmprincipal::ServidoresLocales(const QString& enlace1) {
    const db::ConnectionSettings c = db::ConnectionSettings::fromLink(enlace1, {}, {}, {});
    if (c.backend != db::Backend::SQLite) return {};
    return {QStringLiteral("Enlace1"), enlace1};
}

bool frmprincipal::FileExists(const QString& FileNa) { return staff::frmcambioplan::FileExists(FileNa); }

void frmprincipal::ponerLogo() {
    const QDir carpeta(ajustes().carpetaReportes);
    const QString archivo = staff::frmcambioplan::ArchivoLogo(sesion().strNombrePlantel);
    const QString origen = staff::frmcambioplan::BuscarEnCarpeta(carpeta, archivo);
    const QString destino = carpeta.filePath(QStringLiteral("logo.bmp"));
    // The previous campus's logo never stays in place of this one.
    if (FileExists(destino)) QFile::remove(destino);
    QString problema;
    if (origen.isEmpty())
        problema = QStringLiteral("No se encontró el logo del plantel \"%1\" en la carpeta de reportes").arg(archivo);
    else if (!QFile::copy(origen, destino))
        problema = QStringLiteral("No se pudo copiar el logo del plantel \"%1\" a \"logo.bmp\" en la carpeta de reportes")
                       .arg(archivo);
    if (!problema.isEmpty())
        ui::MsgBox(problema + QStringLiteral(": los reportes se mostrarán sin logo."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kAviso);
}

void frmprincipal::ponerFondo() {
    const QString fondo = QDir(carpetaPrograma()).filePath(QStringLiteral("fondo.jpg"));
    if (!FileExists(fondo)) return;
    QPixmap p;
    if (p.load(fondo)) imagen->setPixmap(p);
}

void frmprincipal::ponerCaptionsCarrera() {
    for (const consolas::ItemMenu& item : consolas::MenuPrincipal())
        if (!item.prefijoCarreraVar.isEmpty())
            entradas_.value(item.control)->setText(consolas::CaptionMostrado(item, sesion().strCarreraVar));
}

void frmprincipal::MostrarAvisos() {
    const QString avisos = GenerarAvisos();
    if (!avisos.trimmed().isEmpty()) {
        pvmAvisos->setTexto(avisos);
        pvmAvisos->show();
    } else {
        pvmAvisos->hide();
    }
}

void frmprincipal::AplicarPermisosMenu() {
    const consolas::EstadoMenu estado = consolas::PermisosMenu(operadorActual());
    for (auto it = estado.cbegin(); it != estado.cend(); ++it) {
        if (QAction* a = entradas_.value(it.key())) {
            a->setVisible(it.value().visible);
            a->setEnabled(it.value().habilitada);
        }
    }
}

// ---------------------------------------------------------------- clock

namespace {
// A time read from the server (the nightly re-read) or moved by the
// maintenance restarts the running clock from it.
void fijarHoraSesion(const QTime& hora) {
    if (sesion().relojMs >= 0) IniciarRelojSesion(hora);
    else sesion().datHoraActual = hora;
}
}  // namespace

void frmprincipal::Timer1_Timer() {
    // A tick that falls due while an earlier one is still being handled (the
    // maintenance and its messages) is dropped, never run twice.
    if (enTick_) return;
    enTick_ = true;
    AlSalir fin{[this] { enTick_ = false; }};
    // Asked before the tick reads the clock: the station moves it on to now too.
    const bool mantenimiento = PuedeCorrerMantenimiento(estacionActual());
    Sesion& s = sesion();
    // The session clock runs on its own (login time plus time elapsed): a
    // tick only reads it, so a tick that comes early or late, or not at all
    // while a modal window holds the console, never moves it off the
    // server's time. The tick adds one second to the time it is given, so it
    // is given the time a second ago. A clock that is not running (a session
    // no login started) moves one second per tick.
    const bool corre = s.relojMs >= 0;
    if (corre) AvanzarRelojSesion();
    const QTime base = corre ? s.datHoraActual.addSecs(-1) : s.datHoraActual;
    const consolas::PasoReloj p =
        consolas::TickReloj(s.datFechaActual, base, mantenimiento, estadoReloj, []() -> std::optional<QDateTime> {
            // A server clock that cannot be read leaves the session clock running on its own.
            std::optional<QDateTime> ahora;
            Proteger([&] {
                AbrirConexion();
                if (cnConexion.isOpen()) ahora = cnConexion.serverNow();
            });
            CerrarConexion();
            return ahora;
        });
    s.datFechaActual = p.fecha;
    // Only the server's time restarts the running clock; the tick's own
    // second is already in it.
    if (p.releyo || !corre) fijarHoraSesion(p.hora);
    Panel3->setText(consolas::TextoHora(p.horaMostrada));
    if (p.mantenimiento) {
        mantenimientoDelReloj();
        return;
    }
    if (p.cerrar) cerrarConsola();
}

void frmprincipal::mantenimientoDelReloj() {
    Sesion& s = sesion();
    ResultadoMantenimiento r = ResultadoMantenimiento::NoTerminado;
    Proteger([&] { r = EjecutarMantenimiento(s.datFechaActual); });
    switch (r) {
    case ResultadoMantenimiento::Terminado:
        fijarHoraSesion(consolas::HoraTrasMantenimiento(s.datHoraActual));
        cerrarConsola();
        break;
    case ResultadoMantenimiento::NoDisponible:
        ui::MsgBox(TextoMantenimientoNoDisponible(), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Mantenimiento"));
        break;
    case ResultadoMantenimiento::NoTerminado:  // it said why; the console stays for the operator
    case ResultadoMantenimiento::EnCurso:      // one started by hand is still running
        break;
    }
}

void frmprincipal::cerrarConsola() {
    if (ocupado_ > 0) {
        // A window of the menu is still open over the console: nothing typed
        // in it is lost; the console closes when it closes.
        cierrePendiente_ = true;
        return;
    }
    close();
}

// ---------------------------------------------------------------- menu

bool frmprincipal::alcanzable(const QString& control) const {
    for (const consolas::ItemMenu* item = consolas::BuscarItem(control); item;
         item = item->menu.isEmpty() ? nullptr : consolas::BuscarItem(item->menu)) {
        const QAction* a = entradas_.value(item->control);
        if (!a || !a->isVisible() || !a->isEnabled()) return false;
    }
    return true;
}

void frmprincipal::Menu_Click(const QString& control) {
    const consolas::ItemMenu* item = consolas::BuscarItem(control);
    // An entry that the role filter hid or disabled, or one under such a menu,
    // does nothing, its shortcut key included.
    if (!item || !alcanzable(control)) return;
    switch (item->accion) {
    case consolas::Accion::Ventana:
    case consolas::Accion::CambioPlantel:
        abrirVentana(*item);
        break;
    case consolas::Accion::Reporte:
        lanzarReporte(*item);
        break;
    case consolas::Accion::PaginaAsistencia:
        ui::service().openWithDesktop(DireccionAsistencia());
        break;
    case consolas::Accion::CerrarSesion:
        cmdsesion_Click();
        break;
    case consolas::Accion::Salir:
        mnusalir_Click();
        break;
    case consolas::Accion::Listas:
        ui::MsgBox(QStringLiteral("Opción depreciada, utilice las LISTAS DE DEUDORES en su lugar..."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Listas Depreciadas"));
        break;
    case consolas::Accion::Submenu:
    case consolas::Accion::Ninguna:
        break;
    }
}

void frmprincipal::abrirVentana(const consolas::ItemMenu& item) {
    if (!VentanaDisponible(item.destino)) {
        AvisarOpcionNoDisponible();
        return;
    }
    ++ocupado_;
    {
        AlSalir fin{[this] { --ocupado_; }};
        Proteger([&] {
            if (item.conConexion) {
                // The cut windows work on the connection as they find it.
                AbrirConexion();
                if (!cnConexion.isOpen()) return;
            }
            if (item.deshabilitaConsola) {
                menuBar()->setEnabled(false);
                centralWidget()->setEnabled(false);
            }
            AlSalir restaurar{[&] {
                menuBar()->setEnabled(true);
                centralWidget()->setEnabled(true);
                if (item.conConexion) CerrarConexion();
            }};
            AbrirVentana(item.destino, this, consolas::ArgumentosPreparados(item, sesion().strCarreraVar));
        });
        if (item.accion == consolas::Accion::CambioPlantel) MostrarAvisos();
    }
    if (cierrePendiente_ && ocupado_ == 0) close();
}

void frmprincipal::lanzarReporte(const consolas::ItemMenu& item) {
    if (!report::definitionExists(ajustes().carpetaReportes, item.destino)) {
        AvisarOpcionNoDisponible();
        return;
    }
    ++ocupado_;
    {
        AlSalir fin{[this] { --ocupado_; }};
        Proteger([&] {
            const Sesion& s = sesion();
            LanzadorReporte l(this);
            l.AbrirReporte(item.destino);
            l.ConectarReporte(item.argumentos.value(1).toBool());
            for (int i = 2; i < item.argumentos.size(); ++i) {
                const QString nombre = item.argumentos[i].toString();
                if (nombre == QLatin1String("fecha")) l.AsignarParametro(nombre, s.datFechaActual);
                else if (nombre == QLatin1String("sem")) l.AsignarParametro(nombre, s.intSemanaActual);
                else if (nombre == QLatin1String("responsable")) l.AsignarParametro(nombre, s.strNombreUsuario);
                else if (nombre == QLatin1String("plan")) l.AsignarParametro(nombre, QVariant::fromValue<qint16>(qint16(s.intPlantel)));
            }
            l.MostrarReporte(item.argumentos.value(0).toString());
        });
    }
    if (cierrePendiente_ && ocupado_ == 0) close();
}

QString frmprincipal::DireccionAsistencia() {
    // The database host of the session; a workstation on its own database file,
    // or on a server reached through a local socket folder, has it on itself.
    const db::ConnectionSettings c = resolverConexion();
    const bool remoto = c.backend == db::Backend::PostgreSQL && !c.host.isEmpty() && !c.host.startsWith(QLatin1Char('/'));
    const QString host = remoto ? c.host : QStringLiteral("localhost");
    return QStringLiteral("http://") + host + QStringLiteral("/rivevavadavirad/rivevavadavirad.asp");
}

void frmprincipal::cmdsesion_Click() {
    // Nothing of this session reaches the next login.
    sesion() = Sesion{};
    // The login window first, so that the console is never the last window.
    session::MostrarAcceso();
    close();
}

void frmprincipal::mnusalir_Click() {
    session::adoerrDescargar();
    close();
}

void frmprincipal::closeEvent(QCloseEvent* e) {
    // Form_Unload: the connection error list and the clock go with the console.
    if (!descargada_) {
        descargada_ = true;
        Timer1->stop();
        session::adoerrDescargar();
        staff::setCajaPlantelConsola({});
    }
    e->accept();
}

}  // namespace kelba::consolas
