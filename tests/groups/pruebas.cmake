# The menu's role filter is held against each window's own role rule.
kelba_tests(test_groups groups kelba_groups kelba_consoles)
