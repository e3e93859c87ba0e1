# Two builds of one commit, in two folders, give the same files: the binaries
# name source files relative to the source tree (assertion macros keep
# __FILE__), and whatever carries a time (the help book's entries, the Debian
# package) carries the time of the last commit, or SOURCE_DATE_EPOCH when set.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
string(FIND "${CMAKE_BINARY_DIR}/" "${CMAKE_SOURCE_DIR}/" build_in_source)
if(NOT build_in_source EQUAL 0)
  add_compile_options(-ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LNW_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE LNW_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  # A source tree without its history: the time of its top CMakeLists.txt.
  if(git_failed OR NOT LNW_SOURCE_DATE_EPOCH)
    file(TIMESTAMP ${CMAKE_SOURCE_DIR}/CMakeLists.txt LNW_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
