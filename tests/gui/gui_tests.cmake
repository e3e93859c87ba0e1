# GUI tests: every tests/gui/*_test.cpp is its own program, linked with the
# harness in tests/gui/support (which brings its own main) and run under Xvfb.

file(GLOB LNW_GUI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui/*_test.cpp)
file(GLOB LNW_GUI_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui/support/*.cpp)

if(LNW_GUI_TEST_SOURCES)
  find_program(XVFB_RUN xvfb-run REQUIRED)

  add_library(lnw_gui_test_support OBJECT ${LNW_GUI_TEST_SUPPORT})
  target_link_libraries(lnw_gui_test_support PUBLIC linewright_gui GTest::gtest)
  # support/ and the scratch folders of tests/files/scratch_folder.h.
  target_include_directories(lnw_gui_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/gui
    ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(lnw_gui_test_support PRIVATE
    LNW_DEFAULT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

  find_program(OPENBOX openbox REQUIRED)
  find_program(XDOTOOL xdotool REQUIRED)
  # The programs whose tests need a window manager (a frame maximized) run under openbox.
  set(LNW_WINDOW_MANAGER_TESTS frame_maximized_state_test)
  # Xvfb resets when its last client leaves, dropping any connection still
  # being set up: a script that polls the display (xdotool) while openbox or
  # the program connects would lose it now and then. No test wants a reset.
  set(LNW_XVFB_OPTIONS "-noreset")
  math(EXPR LNW_GUI_TEST_TIMEOUT "600 * ${LNW_TIMEOUT_SCALE}")
  math(EXPR LNW_WINDOW_TEST_TIMEOUT "300 * ${LNW_TIMEOUT_SCALE}")
  foreach(source ${LNW_GUI_TEST_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE lnw_gui_test_support)
    add_dependencies(${name} linewright_data lnw linewright)
    set(manager)
    if(name IN_LIST LNW_WINDOW_MANAGER_TESTS)
      set(manager ${CMAKE_CURRENT_SOURCE_DIR}/gui/with_window_manager.sh)
    endif()
    add_test(NAME ${name}
      COMMAND ${XVFB_RUN} -a -s "-screen 0 1600x1200x24 ${LNW_XVFB_OPTIONS}" ${manager} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
      TIMEOUT ${LNW_GUI_TEST_TIMEOUT}
      ENVIRONMENT "LNW_SOURCE_DIR=${CMAKE_SOURCE_DIR};LNW_BINARY=$<TARGET_FILE:lnw>")
  endforeach()

  # The program itself under a window manager, driven by keys.
  add_test(NAME program_window_test
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1366x768x24 ${LNW_XVFB_OPTIONS}"
      ${CMAKE_CURRENT_SOURCE_DIR}/gui/program_window_test.sh $<TARGET_FILE:linewright>)
  set_tests_properties(program_window_test PROPERTIES TIMEOUT ${LNW_WINDOW_TEST_TIMEOUT}
    ENVIRONMENT LNW_TIMEOUT_SCALE=${LNW_TIMEOUT_SCALE})
endif()
