kelba_tests(test_tuition tuition kelba_tuition)
