find_package(wxWidgets 3.2 REQUIRED COMPONENTS xrc html adv core base)
include(${wxWidgets_USE_FILE})

# Everything of the program except its entry point, so the GUI tests run the real classes.
file(GLOB GUI_SOURCES CONFIGURE_DEPENDS
  app/*.cpp frame/*.cpp settings/*.cpp processing/*_ui.cpp)
list(FILTER GUI_SOURCES EXCLUDE REGEX "app/main\\.cpp$")
add_library(linewright_gui STATIC ${GUI_SOURCES})
target_include_directories(linewright_gui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(linewright_gui PUBLIC lnw_processing ${wxWidgets_LIBRARIES})

add_executable(linewright app/main.cpp)
target_link_libraries(linewright PRIVATE linewright_gui)

# The program loads data/ and lnw.htb from its working directory; the build tree is one.
file(GLOB_RECURSE XRC_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.xrc)
set(XRC_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(OUTPUT ${XRC_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E touch ${XRC_STAMP}
  DEPENDS ${XRC_FILES}
  COMMENT "Copying the XRC resources")
add_custom_target(linewright_data ALL DEPENDS ${XRC_STAMP})

include(${CMAKE_SOURCE_DIR}/cmake/manual.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/cmake/bench.cmake OPTIONAL)
