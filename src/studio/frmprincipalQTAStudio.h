#pragma once
// The studio counter console that the login opens: the campus's cart, the
// sale with its receipt, the cuts, the time-clock windows and the log-out.
#include "cashier/captura_venta.h"
#include "studio/venta_estudio.h"

#include <QList>
#include <QMainWindow>
#include <QSet>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kelba::studio {

// The lines on screen are those of the sale left in doubt, whose verdict
// cannot be told yet: the cart is not touched, and no line joins that sale.
inline const QString kLineasDeLaDuda =
    QStringLiteral("Las líneas que están en pantalla son las de la venta que quedó en duda: no se le agregó, cambió ni "
                   "quitó nada. Cuando se sepa si se grabó, la venta siguiente empezará con el carrito vacío.");
// An amount typed on a line of that sale, once its verdict was said: the line
// left the cart with it.
inline const QString kLineaDeLaDuda =
    QStringLiteral("La línea era de la venta que quedó en duda, que ya se revisó: ya no está en el carrito, y no se "
                   "guardó el cambio.");
// Another sale pressed over the lines a doubt left, with the cash typed for
// that sale: it is not this customer's.
inline const QString kEfectivoDeLaDuda =
    QStringLiteral("El efectivo que estaba en pantalla era el de la venta que quedó en duda: escribe el que te dio este "
                   "cliente.");

class frmprincipalQTAStudio : public QMainWindow {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmprincipalQTAStudio");
    explicit frmprincipalQTAStudio(QWidget* parent = nullptr);

    // Status bar panels 1 to 3.
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QAction* opcCerrarSesion;

    QLabel* Label1;
    QLineEdit* txtinombre;
    QTableWidget* grdDetails;
    QLabel* Label2;
    QLabel* Label10;
    QLineEdit* txtAbono;
    QLabel* Label31;
    QLabel* Label11;
    QLineEdit* txtefec;
    QLabel* Label7;
    QLabel* lblCambio;
    // The ten service buttons, in the order of serviciosEstudio().
    QList<QPushButton*> servicios;
    QPushButton* SSCommand8;      // Grabar
    QPushButton* LaVolpeButton5;  // Limpiar
    QPushButton* SSCommand6;      // Corte del Día
    QPushButton* SSCommand7;      // Corte Semanal
    QPushButton* SSCommand10;     // Corte Otro Dia
    QPushButton* LaVolpeButton4;  // Asistencia
    QPushButton* LaVolpeButton6;  // Insertar Asistencias
    QPushButton* SSCommand3;      // Terminar Sesión (Salir)
    QTimer* Timer1;               // runs the session clock

    // The console load step and the status bar; false when the session could
    // not be completed (the reason has been shown).
    bool Form_Load();
    // Log-out: the console goes and the login window shows again.
    void opcCerrarSesion_Click();

    // Creates the console and runs its load step: shown when it succeeds,
    // nullptr (nothing shown) when it fails.
    static frmprincipalQTAStudio* Abrir();

    // ---- cart ---------------------------------------------------------------
    void AgregarServicio(const QString& concepto, int precio);
    // The service button of row `i` of serviciosEstudio().
    void Servicio_Click(int i);
    void ActualizarCarrito();
    void LaVolpeButton5_Click();
    // Keys typed in an amount cell: digits and Backspace only.
    void grdDetails_KeyPress(int& KeyAscii);
    // Writes the edited amount of a row back to the cart (the grid calls it
    // once its editor has closed). A refused amount is said and the line
    // shows again as it was read; a line another workstation changed, the
    // cart as it is now.
    void grdDetails_AfterColUpdate(int fila);
    // Deletes the selected lines (the Supr key).
    void grdDetails_BorrarSeleccion();
    // The lines the grid shows, as read at the last refresh.
    const QList<studio::LineaCarrito>& lineas() const { return lineas_; }

    // ---- sale ---------------------------------------------------------------
    void txtAbono_Change();
    void txtefec_KeyPress(int& KeyAscii);
    void CalcularCambio();
    void CobrarVenta();
    void GrabarMovimiento();

    // ---- commands -----------------------------------------------------------
    void SSCommand6_Click();
    void SSCommand7_Click();
    void SSCommand10_Click();
    void LaVolpeButton4_Click();
    void LaVolpeButton6_Click();

    // The total of the lines shown.
    Money total() const { return total_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The shared connection for a piece of the cart's work: false when the
    // server is out of reach, which its opening said, once; the cart on
    // screen then stays as it is.
    bool conServidor();
    // After a piece of the cart's work failed, and said so.
    void trasFalla();
    void mostrarLineas();
    void mostrarTotal(Money total);
    // The cashier begins the next sale (new cash, a line added, changed or
    // deleted, the cart emptied): the change is cash less the total again.
    void empezarVenta();
    // What the console shows once a sale is recorded: its change, and the
    // campus's cart as the sale left it.
    void trasLaVenta(const studio::ResultadoVenta& venta, const QList<studio::LineaCarrito>& carrito);
    // The next walk-in typed over the lines a sale of this window left in
    // doubt: that sale's verdict said first, and where it took those lines,
    // the same services rung again for her. False: nothing is recorded now
    // (said why).
    // The sale on screen as the one call knows it: its capture and content.
    cashier::Obra obraDeVenta(const studio::VentaEstudio& v) const;
    bool lineasDeLaDudaParaElla(const studio::VentaEstudio& v);
    // Before the cart is changed (a line rung, changed or deleted, the cart
    // emptied) while this window's sale left in doubt was on screen: that
    // sale settled first, its verdict said, its lines out of the cart (sold
    // with it, or taken out: the next sale starts empty) and its cash and
    // change off the screen. False: the cart is not touched now (said why;
    // while its verdict cannot be told, that its lines are those on screen).
    bool carritoSinLaDuda();
    // Whether a line on screen is one of that sale's.
    bool dudaEnPantalla() const;

    QList<studio::LineaCarrito> lineas_;
    Money total_;
    // The change of the sale just recorded, shown until the next sale begins:
    // the emptied cart does not turn the whole cash into change.
    std::optional<Money> cambioVenta_;
    bool llenando_ = false;
    // The sale being rung, a work of its own until anything is typed or rung
    // in it or its verdict is said: a retry after a lost answer is that sale,
    // the next walk-in's is hers.
    cashier::CapturaDeVenta* captura_ = new cashier::CapturaDeVenta(this);
    cashier::IdentidadVentana identidad_;
    // The lines of this window's sale left in doubt, and the capture that rang them.
    QSet<qint64> lineasEnDuda_;
    QString capturaEnDuda_;
    // The cash on screen is the one typed for that sale (nothing typed since).
    bool efectivoDeLaDuda_ = false;
};

}  // namespace kelba::studio
