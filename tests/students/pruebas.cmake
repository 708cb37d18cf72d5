# Qt Test types keys into shown windows, as an operator with the keyboard alone.
kelba_tests(test_students students kelba_students kelba_tuition Qt6::Test)
