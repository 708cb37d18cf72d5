kelba_tests(test_staff staff kelba_staff)
