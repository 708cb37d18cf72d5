#pragma once
// What the journal's tests share: a save's entry as a cashier keeps it, a
// journal (and an earlier version's file of doubts) of each test's own, and
// what its folder holds, hidden names too (temporaries, locks).
#include "platform/db/save.h"
#include "platform/print/print.h"
#include "session/diario.h"
#include "session/settings.h"
#include "support/ajustes_guardados.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelba::prueba_diario {

inline const QString kCajaDiario = QStringLiteral("CAJA-01");

// A tuition charge's entry, its dates fixed (as a file keeps them: to the
// second), so that two programs make the same one from its mark.
inline EntradaDiario entradaDeCobro(const QString& que, const QString& marca = db::newSaveMark()) {
    EntradaDiario e;
    e.marca = marca;
    e.estacion = kCajaDiario;
    e.obra = QStringLiteral("cobro-colegiatura");
    e.sujeto = QStringLiteral("alumno 250101A01");
    e.trabajo = QStringLiteral("2025-10, 2025-11 por 640.00");
    e.trabajoTexto = QStringLiteral("las semanas 2025-10 y 2025-11 por $640.00");
    e.que = que;
    e.repetir = QStringLiteral("cóbralo de nuevo");
    e.sinPapel = QStringLiteral("reimprime el recibo con folio %1");
    e.datos = QJsonObject{{QStringLiteral("alumno"), QStringLiteral("250101A01")}, {QStringLiteral("importe"), QStringLiteral("640.00")}};
    e.equipo = QDateTime(QDate(2025, 10, 1), QTime(10, 31, 5));
    e.servidor = QDateTime(QDate(2025, 10, 1), QTime(10, 30, 58));
    return e;
}

// The same entry as its commit is about to be sent: its folio, its database and its receipt.
inline EntradaDiario completada(EntradaDiario e) {
    e.enviada = true;
    e.folio = QStringLiteral("12");
    e.base = QStringLiteral("kelba@10.0.0.5");
    print::Document recibo;
    recibo.name = QStringLiteral("recibo de colegiatura folio 12 250101A01");
    recibo.pages << print::Page{};
    e.papeles << PapelEnDuda{QStringLiteral("el recibo"), recibo};
    return e;
}

// Every field of an entry, to compare what was written with what is read.
inline std::string camposDe(const EntradaDiario& e) {
    QJsonArray papeles;
    for (const PapelEnDuda& p : e.papeles) papeles << p.nombre << print::documentToJson(p.documento);
    const QJsonObject o{{QStringLiteral("marca"), e.marca},
                        {QStringLiteral("estacion"), e.estacion},
                        {QStringLiteral("obra"), e.obra},
                        {QStringLiteral("sujeto"), e.sujeto},
                        {QStringLiteral("trabajo"), e.trabajo},
                        {QStringLiteral("trabajoTexto"), e.trabajoTexto},
                        {QStringLiteral("que"), e.que},
                        {QStringLiteral("repetir"), e.repetir},
                        {QStringLiteral("sinPapel"), e.sinPapel},
                        {QStringLiteral("enviada"), e.enviada},
                        {QStringLiteral("folio"), e.folio},
                        {QStringLiteral("datos"), e.datos},
                        {QStringLiteral("base"), e.base},
                        {QStringLiteral("equipo"), e.equipo.toString(Qt::ISODate)},
                        {QStringLiteral("servidor"), e.servidor.toString(Qt::ISODate)},
                        {QStringLiteral("papeles"), papeles}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

inline QStringList marcasDe(const QList<EntradaDiario>& l) {
    QStringList m;
    for (const EntradaDiario& e : l) m << e.marca;
    return m;
}

// What a folder holds, hidden names too.
inline QStringList nombresEn(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A new entry kept, its lock held by the Asiento returned.
inline diario::Asiento abierta(const EntradaDiario& e) {
    std::variant<diario::Asiento, QString> v = diario::Guardar(e);
    if (const QString* falla = std::get_if<QString>(&v)) ADD_FAILURE() << falla->toStdString();
    return std::move(std::get<diario::Asiento>(v));
}

// Each test's journal in a folder of its own, not made yet, and the earlier
// version's file beside it, not there unless the test writes it.
class DiarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        ajustes().diarioGrabaciones = carpeta();
        ajustes().archivoDudas = anterior();
    }
    QString carpeta() const { return tmp_.filePath(QStringLiteral("datos/diario_grabaciones")); }
    QString anterior() const { return tmp_.filePath(QStringLiteral("datos/grabaciones_en_duda.json")); }
    QString candadoDe(const QString& marca) const { return QDir(carpeta()).filePath(marca + QStringLiteral(".lock")); }
    QStringList nombres() const { return nombresEn(carpeta()); }

private:
    test::AjustesGuardados guardados_;
    QTemporaryDir tmp_;
};

}  // namespace kelba::prueba_diario
