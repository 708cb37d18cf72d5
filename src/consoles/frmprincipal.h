#pragma once
// "KELBA Integral", the administrative console: the working day's calendar
// with its school weeks, the campus and its course starts, the notices, the
// session clock with the nightly maintenance, and the menu from which the
// office staff reach the other windows of the system.
#include "consoles/ventana_calendario_mes.h"
#include "consoles/menu_principal.h"
#include "consoles/reloj_consola.h"
#include "platform/db/db.h"
#include "widgets/marquesina.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace kelba::consolas {

class frmprincipal : public QMainWindow {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmprincipal");
    explicit frmprincipal(QWidget* parent = nullptr);
    ~frmprincipal() override;

    static inline const QString kCaption = QStringLiteral("KELBA Integral");

    QLabel* imagen;  // background picture
    QGroupBox* Frame1;
    CalendarioMes* mesanterior;
    CalendarioMes* mesactual;
    CalendarioMes* mesiguiente;
    QList<QLineEdit*> txtisem;  // 18 week boxes, six per calendar, top to bottom
    QLineEdit* txti1;           // "Hoy es" line
    QLineEdit* txtplantel;      // the campus's second name line, read by other windows
    QLineEdit* PVInicios;
    QComboBox* cboinicio;       // the campus's course starts, latest first
    Marquesina* pvmAvisos;
    QLabel* Panel1;             // date, week and month
    QLabel* Panel2;             // product and version
    QLabel* Panel3;             // session time
    QTimer* Timer1;

    // The menu entry of a control name (submenus included); nullptr when none.
    QAction* Entrada(const QString& control) const;

    // The load step; false when the console must not open (the reason was shown).
    bool Form_Load();
    // Creates the console and runs its load step: shown when it succeeds,
    // nullptr when it fails.
    static frmprincipal* Abrir();

    // What the load reads after the shared load step: the campus's course
    // starts, the week rows of the three months shown (none when they could
    // not be read) and the campus's name.
    struct LecturasConsola {
        db::Recordset inicios;
        std::optional<db::Recordset> semanas;
        db::Recordset plantel;
    };
    LecturasConsola LeerLecturasConsola();
    void LlenarInicios(db::Recordset rs);
    void MostrarCalendario(const std::optional<db::Recordset>& semanas);
    void MostrarAvisos();
    // Hides and disables the menu entries the operator's role may not use.
    void AplicarPermisosMenu();
    static bool FileExists(const QString& FileNa);
    // The names under which the first link is this campus's own server: none
    // when it is a PostgreSQL host (the caption then says REMOTO).
    static QStringList ServidoresLocales(const QString& enlace1);

    // One second of the session clock.
    void Timer1_Timer();
    consolas::EstadoReloj estadoReloj;

    // The action of a menu entry, by its control name.
    void Menu_Click(const QString& control);
    void cmdsesion_Click();
    void mnusalir_Click();

    // The attendance web page of the session's database host.
    static QString DireccionAsistencia();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void construirMenu();
    bool alcanzable(const QString& control) const;
    void abrirVentana(const consolas::ItemMenu& item);
    void lanzarReporte(const consolas::ItemMenu& item);
    void ponerLogo();
    void ponerFondo();
    // The entries named after the campus's fourth programme, as the session holds it.
    void ponerCaptionsCarrera();
    void mantenimientoDelReloj();
    // Closes the console now, or as soon as the window its menu opened closes.
    void cerrarConsola();

    QHash<QString, QAction*> entradas_;
    int ocupado_ = 0;          // menu actions in progress (a window open over the console)
    bool cierrePendiente_ = false;
    bool enTick_ = false;
    bool descargada_ = false;
};

}  // namespace kelba::consolas
