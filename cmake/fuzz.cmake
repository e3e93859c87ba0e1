# libFuzzer target for the command language (configure with CXX=clang++ -DLNW_FUZZ=ON).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LNW_FUZZ needs clang++ (libFuzzer): configure with CXX=clang++")
endif()

set(LNW_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# The library under test carries the sanitizers and libFuzzer's coverage hooks.
target_compile_options(lnw_language PRIVATE ${LNW_SANITIZERS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)

# parse_transform_fuzzer: bytes mode against a byte reference;
# utf8_transform_fuzzer: UTF-8 lines against a code point reference.
foreach(fuzzer parse_transform_fuzzer utf8_transform_fuzzer)
  add_executable(${fuzzer} ${CMAKE_SOURCE_DIR}/tests/fuzz/${fuzzer}.cpp)
  target_compile_options(${fuzzer} PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS} -fno-omit-frame-pointer)
  target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS})
  target_link_libraries(${fuzzer} PRIVATE lnw_language PkgConfig::UTF8PROC)
endforeach()
