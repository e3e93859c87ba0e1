# The copyright file (Debian's machine-readable format, the licence taken
# from LICENSE) and the changelog, in share/doc/linewright as Debian keeps
# them. Both name the maintainer, who is also the package's.
set(LNW_MAINTAINER "Linewright developers <maintainers@linewright.org>" CACHE STRING
  "The package's maintainer, as: Name <address>")

file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(LNW_COPYRIGHT "${CMAKE_MATCH_1}")
# The terms as a field's continuation lines: one space in front, "." for an empty line.
string(REPLACE "\n\n" "\n.\n" terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " terms "${terms}")
set(LNW_LICENCE_TERMS " ${terms}")

set(LNW_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/linewright)
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  COMMENT "Compressing the changelog")
add_custom_target(linewright_package_docs ALL DEPENDS ${changelog})
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${changelog} DESTINATION ${LNW_DOC_DIR})
