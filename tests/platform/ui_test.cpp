// The scriptable stand-in of the platform's dialogs: a script installed
// inside another hands the dialogs back to the outer one when it ends.
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(ScopedScriptTest, AnInnerScriptGivesTheDialogsBackToTheOuterOne) {
    ui::ScopedScript fuera;
    {
        ui::ScopedScript dentro;
        ui::MsgBox(QStringLiteral("dentro"));
        EXPECT_EQ(dentro.script.texts(), QStringList{QStringLiteral("dentro")});
    }
    // Never the real message box: nothing may block a headless run.
    ui::MsgBox(QStringLiteral("fuera"));
    EXPECT_EQ(fuera.script.texts(), QStringList{QStringLiteral("fuera")});
}
