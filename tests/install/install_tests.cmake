# The installation as a user meets it (tests/install/install_test.sh).
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME install_from_temp_prefix
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR})
math(EXPR LNW_INSTALL_TEST_TIMEOUT "300 * ${LNW_TIMEOUT_SCALE}")
set_tests_properties(install_from_temp_prefix PROPERTIES TIMEOUT ${LNW_INSTALL_TEST_TIMEOUT}
  ENVIRONMENT LNW_TIMEOUT_SCALE=${LNW_TIMEOUT_SCALE})
