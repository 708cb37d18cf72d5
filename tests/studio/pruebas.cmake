# The studio console opens the staff windows by name.
kelba_tests(test_studio studio kelba_studio kelba_staff)
