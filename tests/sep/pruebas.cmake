kelba_tests(test_sep sep kelba_sep kelba_consoles)
