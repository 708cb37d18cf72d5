// The cashier's dialogs show every caption whole at the size they open.
#include "cashier/Form3.h"
#include "core/money.h"
#include "support/disposicion.h"

#include <gtest/gtest.h>

using namespace kelba;

TEST(DisposicionColegiatura, TheCashDialogShowsItsButtonsWhole) {
    cashier::Form3 w(Money::pesos(250));
    test::ComprobarTextosCompletos(&w, cashier::Form3::kNombreVentana);
}
