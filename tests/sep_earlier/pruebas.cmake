# The earlier SEP cashier's menu items are held against the console's role filter.
kelba_tests(test_sep_earlier sep_earlier kelba_sep_earlier kelba_consoles)
