# The capture's role rule is held against the console's menu filter.
kelba_tests(test_grades grades kelba_grades kelba_consoles Qt6::Test)
