# The week windows' launches are held against the console's menu table.
kelba_tests(test_debtors debtors kelba_debtors kelba_consoles)
