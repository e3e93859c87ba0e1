# libFuzzer targets for the command language and for line splitting
# (configure with CXX=clang++ -DLNW_FUZZ=ON).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LNW_FUZZ needs clang++ (libFuzzer): configure with CXX=clang++")
endif()

set(LNW_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# The libraries under test carry the sanitizers and libFuzzer's coverage hooks;
# whatever links them (lnw too) links the sanitizers' runtime, which holds the hooks.
foreach(library lnw_language lnw_files)
  target_compile_options(${library} PRIVATE ${LNW_SANITIZERS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  target_link_options(${library} INTERFACE ${LNW_SANITIZERS})
endforeach()

# parse_transform_fuzzer: bytes mode against a byte reference;
# utf8_transform_fuzzer: UTF-8 lines against a code point reference;
# line_split_fuzzer: line reader, line scanner and the line stream transform
# against a plain splitter, with reads and blocks of every size.
foreach(fuzzer parse_transform_fuzzer utf8_transform_fuzzer line_split_fuzzer)
  set(library lnw_language)
  if(fuzzer STREQUAL line_split_fuzzer)
    set(library lnw_files)
  endif()
  add_executable(${fuzzer} ${CMAKE_SOURCE_DIR}/tests/fuzz/${fuzzer}.cpp)
  target_include_directories(${fuzzer} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS} -fno-omit-frame-pointer)
  target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS})
  target_link_libraries(${fuzzer} PRIVATE ${library} PkgConfig::UTF8PROC)
endforeach()
