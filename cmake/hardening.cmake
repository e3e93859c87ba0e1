# Debian's hardening for every program, library and test: the flags
# dpkg-buildflags gives with all hardening features on (stack protector,
# fortified libc calls, read-only relocations bound at start), and the
# stack-clash and control-flow protection that its newer versions add to that
# set. Its -O2, -g and file prefix map stay out: the build type and
# reproducible.cmake choose those. Sanitizer and fuzzer builds go without.
option(LNW_HARDEN "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT LNW_HARDEN OR LNW_FUZZ OR LNW_SANITIZE)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(lnw_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-O|^-g$|^-ffile-prefix-map=")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()
lnw_debian_flags(CPPFLAGS LNW_HARDEN_CPPFLAGS)
lnw_debian_flags(CXXFLAGS LNW_HARDEN_CXXFLAGS)
lnw_debian_flags(LDFLAGS LNW_HARDEN_LDFLAGS)

include(CheckCXXCompilerFlag)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "LNW_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    list(APPEND LNW_HARDEN_CXXFLAGS ${flag})
  endif()
endforeach()
list(REMOVE_DUPLICATES LNW_HARDEN_CXXFLAGS)

# The linker marks a program for control-flow protection only when every
# object linked in is marked. Debian 12's C library start files (Scrt1.o,
# crti.o) are not, so no program built there is, however it was compiled; the
# mark is asked for here, all of our own code being compiled with
# -fcf-protection. That C library never switches the protection on, so there
# the mark changes nothing at run time; newer C libraries mark their start
# files themselves.
if(LNW_HAS_fcf_protection)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,ibt,-z,shstk" LNW_LINKER_MARKS_CET)
  if(LNW_LINKER_MARKS_CET)
    list(APPEND LNW_HARDEN_LDFLAGS -Wl,-z,ibt,-z,shstk)
  endif()
endif()

# _FORTIFY_SOURCE works with the optimiser only: a Debug build leaves it out.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${LNW_HARDEN_CPPFLAGS}>" ${LNW_HARDEN_CXXFLAGS})
add_link_options(${LNW_HARDEN_LDFLAGS})
