# GUI benchmark programs: built on request (`make bench`), not with everything.
set(GUI_BENCH_SUPPORT ${CMAKE_SOURCE_DIR}/bench/gui_bench_support.cpp)
foreach(bench gui_example_window_bench gui_processing_bench gui_long_line_bench
    gui_responsiveness_bench gui_big_preview_bench gui_folder_bench)
  add_executable(${bench} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/${bench}.cpp ${GUI_BENCH_SUPPORT})
  target_link_libraries(${bench} PRIVATE linewright_gui)
  set_target_properties(${bench} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
add_custom_target(gui_benches DEPENDS gui_example_window_bench gui_processing_bench gui_long_line_bench
  gui_responsiveness_bench gui_big_preview_bench gui_folder_bench
  linewright_data lnw)
