# The concurrency test sells at the studio counter beside the re-enrolments.
kelba_tests(test_lifecycle lifecycle kelba_lifecycle kelba_studio)
