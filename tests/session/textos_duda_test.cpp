// The words said of a save kept in the station's journal, as the station's
// database is: a server (PostgreSQL) is named "el servidor", a file the
// program opens itself (SQLite) "la base de datos", each form of the word
// turned once; and the words that claim nothing of how the save was left.
#include "session/textos_duda.h"

#include <gtest/gtest.h>

using namespace kelba;

namespace {

const QString kQue = QStringLiteral("el cobro de colegiatura del alumno 250101A01");

TEST(TextosDuda, OnAFileTheWordsNameTheDatabaseAndOnAServerTheServer) {
    const struct {
        const char* caso;
        QString palabras;
        QString enLaBase;
    } casos[] = {
        {"found recorded", dudas::TextoGrabada(kQue, QStringLiteral("7"), {}),
         QStringLiteral("Se revisó en la base de datos el cobro de colegiatura del alumno 250101A01, que había quedado "
                        "en duda al perderse la conexión: sí se grabó, con el folio 7, y no se vuelve a grabar.")},
        {"not reachable yet, twice in one text", dudas::TextoSinServidor(kQue),
         QStringLiteral("Todavía no se puede revisar en la base de datos si se grabó el cobro de colegiatura del alumno "
                        "250101A01, que había quedado en duda al perderse la conexión. No se volvió a grabar. Intenta de "
                        "nuevo cuando haya conexión con la base de datos.")},
        {"the books against the journal, \"del servidor\"",
         dudas::TextoDesacuerdo(QStringLiteral("folio 9"), QStringLiteral("folio 1")),
         QStringLiteral("El diario de esta estación decía «folio 9», pero en la base de datos está grabado «folio 1»: "
                        "vale lo de la base de datos, y así se dijo.")},
        {"a word with its capital", QStringLiteral("El servidor rechazó la revisión."),
         QStringLiteral("La base de datos rechazó la revisión.")},
        {"\"al servidor\"", QStringLiteral("antes de enviarse al servidor"),
         QStringLiteral("antes de enviarse a la base de datos")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(dudas::SegunLaBase(false, c.palabras), c.enLaBase);
        EXPECT_EQ(dudas::SegunLaBase(true, c.palabras), c.palabras) << "the server's words changed";
        EXPECT_FALSE(c.enLaBase.contains(QStringLiteral("servidor")));
    }
}

// A save killed before its COMMIT left is said never confirmed, whether its
// statements had reached the database or not; the same sale is asked about
// without claiming the program was opened again, the question telling the
// verdict with the cause of the doubt (an answer lost, or its program closed
// before it knew it), and what follows it prints the papers without telling
// the verdict again.
TEST(TextosDuda, TheWordsClaimNothingOfHowTheSaveWasLeft) {
    EXPECT_EQ(dudas::TextoNuncaEnviada(kQue, QStringLiteral("cóbralo de nuevo")),
              QStringLiteral("El cobro de colegiatura del alumno 250101A01 quedó a medias al cerrarse el programa, antes "
                             "de confirmarse: no se grabó. Cóbralo de nuevo."));
    const QString misma = dudas::TextoEsLaMismaVenta(QStringLiteral("la venta de estudio de $100.00 a Mostrador"),
                                                     QStringLiteral("3"), {});
    EXPECT_EQ(misma, QStringLiteral("Se revisó en el servidor la venta de estudio de $100.00 a Mostrador, que había "
                                    "quedado en duda al perderse la conexión: sí se grabó, con el folio 3, y tiene lo "
                                    "mismo que esta venta.\n\n¿Es esta la misma venta? Sí: no se vuelve a grabar ni a "
                                    "cobrar. No: es de otro cliente, y se graba como suya."));
    EXPECT_FALSE(misma.contains(QStringLiteral("de nuevo el programa")));
    EXPECT_TRUE(dudas::PorCierre(misma).contains(
        QStringLiteral("que había quedado en duda al cerrarse el programa antes de saberse si se grabó: sí se grabó, con "
                       "el folio 3,")));
    const struct {
        const char* caso;
        QStringList papeles;
        QString sinPapel;
        QString dicho;
    } despues[] = {
        {"its paper", {QStringLiteral("el recibo")}, {}, QStringLiteral("Se imprime ahora el recibo del folio 3.")},
        {"two papers", {QStringLiteral("el recibo"), QStringLiteral("el pase")}, {},
         QStringLiteral("Se imprime ahora el recibo y el pase del folio 3.")},
        {"none kept", {}, QStringLiteral("Reimprímelo con el folio %1."), QStringLiteral("Reimprímelo con el folio 3.")},
        {"nothing to print", {}, {}, {}},
    };
    for (const auto& d : despues) {
        SCOPED_TRACE(d.caso);
        const QString t = dudas::TextoSeImprimeAhora(QStringLiteral("3"), d.papeles, d.sinPapel);
        EXPECT_EQ(t, d.dicho);
        EXPECT_FALSE(t.contains(QStringLiteral("grabó")));
    }
}

}  // namespace

// "No se cobró" agrees with what it names: several weeks are "cobraron".
TEST(TextosDuda, WhatWasNotChargedAgreesInNumber) {
    const struct {
        const char* ahora;
        const char* dicho;
    } casos[] = {
        {"la semana 2 por $100.00", "No se cobró la semana 2 por $100.00: no se grabó nada."},
        {"las semanas 21 y 22 del 2025 por $800.00", "No se cobraron las semanas 21 y 22 del 2025 por $800.00: no se grabó nada."},
        {"el primer pago por $300.00", "No se cobró el primer pago por $300.00: no se grabó nada."},
        {"los meses 3 y 4 por $900.00", "No se cobraron los meses 3 y 4 por $900.00: no se grabó nada."},
        {"un abono a colegiatura", "No se cobró un abono a colegiatura: no se grabó nada."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kelba::dudas::TextoNoSeCobroAdemas(QString::fromUtf8(c.ahora)), QString::fromUtf8(c.dicho)) << c.ahora;
}

// A program that knew its save recorded and closed before its papers went
// out left no doubt: its words say so, never "antes de saberse si se grabó".
TEST(TextosDuda, AProgramThatKnewItsAnswerIsToldSo) {
    const QString grabada = kelba::dudas::TextoGrabada(QStringLiteral("el cobro de $100.00 del alumno 250101A01"),
                                                       QStringLiteral("4"), {QStringLiteral("el recibo")});
    const QString sabida = kelba::dudas::PorCierre(grabada, true);
    EXPECT_FALSE(sabida.contains(QStringLiteral("antes de saberse si se grabó"))) << sabida.toStdString();
    EXPECT_FALSE(sabida.contains(QStringLiteral("en duda"))) << sabida.toStdString();
    EXPECT_TRUE(sabida.contains(QStringLiteral("pendiente al cerrarse el programa justo después de grabarse")))
        << sabida.toStdString();
    EXPECT_TRUE(kelba::dudas::PorCierre(grabada).contains(QStringLiteral("antes de saberse si se grabó")));
}
