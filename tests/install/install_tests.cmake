# The installation as a user meets it (tests/install/install_test.sh).
find_program(XVFB_RUN xvfb-run REQUIRED)
add_test(NAME install_from_temp_prefix
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_from_temp_prefix PROPERTIES TIMEOUT 300)
