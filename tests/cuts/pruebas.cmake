# The studio console opens the weekly cut by name; its daily cut is the studio's.
kelba_tests(test_cuts cuts kelba_cuts kelba_studio)
