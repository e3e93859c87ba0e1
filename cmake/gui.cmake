find_package(wxWidgets 3.2 REQUIRED COMPONENTS xrc html adv core base)

# wxWidgets' flags as a target of their own, linked by the GUI libraries only.
add_library(lnw_wx INTERFACE)
target_include_directories(lnw_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(lnw_wx INTERFACE ${wxWidgets_DEFINITIONS}
  $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
separate_arguments(LNW_WX_CXX_FLAGS UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
target_compile_options(lnw_wx INTERFACE ${LNW_WX_CXX_FLAGS})
target_link_libraries(lnw_wx INTERFACE ${wxWidgets_LIBRARIES})

# What each GUI folder may include besides its own (see the layout in README.md).
lnw_folder_library(lnw_settings settings files language
  frame/my_frame.h frame/command_history.h frame/text_undo.h)
lnw_folder_library(lnw_frame frame files language
  settings/my_file_config.h settings/lines_to_load.h settings/folder_walk_choice.h processing/file_selection.h
  processing/selection_view.h processing/all_changes.h processing/selection_list.h
  processing/background_release.h)
lnw_folder_library(lnw_processing processing frame settings files language)
lnw_folder_library(lnw_app app frame settings processing files language)
foreach(folder settings frame processing app)
  target_link_libraries(lnw_${folder} PUBLIC lnw_wx lnw_files lnw_program_version)
endforeach()

# MyFrame is one class whose members are defined in frame/ (construction,
# menus, shell handlers), processing/ (the file handling) and settings/ (the
# preferences command). Headers include one way (processing and settings
# include frame/my_frame.h, frame includes none of theirs but the selection
# it owns), but the three libraries resolve each other's symbols.
target_link_libraries(lnw_frame PUBLIC lnw_processing lnw_settings)
target_link_libraries(lnw_processing PUBLIC lnw_frame lnw_settings)
target_link_libraries(lnw_app PUBLIC lnw_frame lnw_processing lnw_settings)

# Everything of the program except its entry point, so the GUI tests run the
# real classes; its users (app/main.cpp, tests, benchmarks) see every header.
add_library(linewright_gui INTERFACE)
target_link_libraries(linewright_gui INTERFACE lnw_app)
target_include_directories(linewright_gui INTERFACE ${CMAKE_SOURCE_DIR})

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
