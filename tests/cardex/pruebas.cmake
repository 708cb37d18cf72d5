# The cardex windows' items are held against the console's menu table.
kelba_tests(test_cardex cardex kelba_cardex kelba_consoles Qt6::Test)
