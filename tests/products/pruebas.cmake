# The products windows' items are held against the console's menu table.
kelba_tests(test_products products kelba_products kelba_consoles Qt6::Test)
