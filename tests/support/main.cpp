// Test programs run headless: a QApplication on the offscreen platform. The
// SQLite connections record what they write, and the process ends by checking
// the record against the one-home rules (support/registro_escrituras.h), and
// drops the prepared PostgreSQL database it made (support/dbtest.cpp).
#include "support/dbtest.h"
#include "support/registro_escrituras.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fixtures are found from the source tree.
    if (qEnvironmentVariableIsEmpty("KELBA_SOURCE_DIR")) qputenv("KELBA_SOURCE_DIR", KELBA_SOURCE_DIR_DEFAULT);
    QApplication app(argc, argv);
    // ctest's cleanup after the program's last test.
    if (argc == 2 && qstrcmp(argv[1], kelba::test::kEndOfRunArgument) == 0) {
        kelba::test::releasePgTemplate(true);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    kelba::test::vigilarEscrituras();
    const int rc = RUN_ALL_TESTS();
    kelba::test::releasePgTemplate(false);
    return rc;
}
