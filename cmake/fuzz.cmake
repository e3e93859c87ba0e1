# libFuzzer target for the command language (configure with CXX=clang++ -DLNW_FUZZ=ON).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LNW_FUZZ needs clang++ (libFuzzer): configure with CXX=clang++")
endif()

set(LNW_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# The library under test carries the sanitizers and libFuzzer's coverage hooks.
target_compile_options(lnw_language PRIVATE ${LNW_SANITIZERS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)

add_executable(parse_transform_fuzzer ${CMAKE_SOURCE_DIR}/tests/fuzz/parse_transform_fuzzer.cpp)
target_compile_options(parse_transform_fuzzer PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS} -fno-omit-frame-pointer)
target_link_options(parse_transform_fuzzer PRIVATE -fsanitize=fuzzer ${LNW_SANITIZERS})
target_link_libraries(parse_transform_fuzzer PRIVATE lnw_language)
