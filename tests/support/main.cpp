// Test programs run headless: a QApplication on the offscreen platform. The
// SQLite connections record what they write, and the process ends by checking
// the record against the one-home rules (support/registro_escrituras.h).
#include "support/registro_escrituras.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixtures are found from the source tree.
    if (qEnvironmentVariableIsEmpty("KELBA_SOURCE_DIR")) qputenv("KELBA_SOURCE_DIR", KELBA_SOURCE_DIR_DEFAULT);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kelba::test::vigilarEscrituras();
    return RUN_ALL_TESTS();
}
