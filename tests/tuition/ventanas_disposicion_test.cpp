// The cashier's dialogs show every caption whole at the size they open.
#include "core/money.h"
#include "support/disposicion.h"
#include "tuition/Form3.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(DisposicionColegiatura, TheCashDialogShowsItsButtonsWhole) {
    tuition::Form3 w(Money::pesos(250));
    test::ComprobarTextosCompletos(&w, QStringLiteral("Form3"));
}
