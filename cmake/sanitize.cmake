# Everything (libraries, programs, tests) built under a sanitizer, for
# `make check-sanitizers`: LNW_SANITIZE=address gives AddressSanitizer with
# UndefinedBehaviorSanitizer (any undefined behaviour ends the program),
# LNW_SANITIZE=thread gives ThreadSanitizer. The toolkit's libraries come
# from Debian uninstrumented; scripts/check-sanitizers.sh runs the suite with
# the suppressions for them in tests/sanitizers/.
set(LNW_SANITIZE "" CACHE STRING "Sanitizer to build with: address (with undefined), thread, or none")
set_property(CACHE LNW_SANITIZE PROPERTY STRINGS "" address thread)

# Sanitized programs run several times slower; every time limit of the tests
# (ctest's, test discovery's, and the tests' own deadlines) is multiplied by this.
set(lnw_default_scale 1)
if(LNW_SANITIZE STREQUAL "address")
  set(lnw_default_scale 3)
elseif(LNW_SANITIZE STREQUAL "thread")
  set(lnw_default_scale 5)
endif()
set(LNW_TIMEOUT_SCALE ${lnw_default_scale} CACHE STRING "Factor on the tests' time limits")

if(LNW_SANITIZE STREQUAL "")
  return()
elseif(LNW_SANITIZE STREQUAL "address")
  set(lnw_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(LNW_SANITIZE STREQUAL "thread")
  set(lnw_sanitizer_flags -fsanitize=thread)
else()
  message(FATAL_ERROR "LNW_SANITIZE is address, thread or empty, not '${LNW_SANITIZE}'")
endif()
add_compile_options(${lnw_sanitizer_flags} -fno-omit-frame-pointer -g)
add_link_options(${lnw_sanitizer_flags})
