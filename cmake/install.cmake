# Installing (`cmake --install`, `make install PREFIX=...`) and the Debian
# package (`make deb`). The program finds its data/ and lnw.htb under
# <prefix>/share/linewright, the prefix taken from its own place in <prefix>/bin.
include(GNUInstallDirs)
# Folders made by the installation are 0755 whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(LNW_DATA_DIR ${CMAKE_INSTALL_DATADIR}/linewright)

install(TARGETS lnw RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(LNW_MAN_PAGES)
foreach(page lnw.1 linewright.1)
  set(source ${CMAKE_SOURCE_DIR}/manual/man/${page})
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${packed}
    DEPENDS ${source}
    COMMENT "Compressing the man page ${page}")
  list(APPEND LNW_MAN_PAGES ${packed})
endforeach()
add_custom_target(linewright_man_pages ALL DEPENDS ${LNW_MAN_PAGES})
install(FILES ${LNW_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${CMAKE_CURRENT_LIST_DIR}/package_docs.cmake)

if(NOT LNW_BUILD_GUI)
  return()
endif()

target_compile_definitions(lnw_app PRIVATE LNW_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}")

install(TARGETS linewright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${LNW_DATA_DIR}/data
  FILES_MATCHING PATTERN "*.xrc" PATTERN desktop EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/lnw.htb DESTINATION ${LNW_DATA_DIR})

set(DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
set(LNW_APP_ID org.linewright.linewright)
install(FILES ${DESKTOP_DIR}/${LNW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_DIR}/${LNW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon is drawn once as SVG; the theme's fixed sizes are rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ICON_SVG ${DESKTOP_DIR}/linewright.svg)
set(ICON_THEME_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(LNW_ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/linewright.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ICON_SVG}
    DEPENDS ${ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND LNW_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${ICON_THEME_DIR}/${size}x${size}/apps)
endforeach()
add_custom_target(linewright_icons ALL DEPENDS ${LNW_ICON_PNGS})
install(FILES ${ICON_SVG} DESTINATION ${ICON_THEME_DIR}/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linewright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Linewright developers")
set(CPACK_PACKAGE_CONTACT "${LNW_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rewrite text files line by line with one command")
set(CPACK_PACKAGE_DESCRIPTION
  "Linewright rewrites text files line by line. Choose files, type one command
in a small template language, watch every line of the current file beside
what the command makes of it, then rewrite all files in place with backups.
The package also holds lnw, the same language as a command-line filter.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview shows control characters as their pictures (U+2400...), which
# the usual monospaced fonts lack.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-freefont-ttf)
set(CPACK_LNW_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/cpack_strip.cmake)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Every entry of the package carries the time of the last commit
# (reproducible.cmake), unless SOURCE_DATE_EPOCH says otherwise.
set(CPACK_LNW_SOURCE_DATE_EPOCH ${LNW_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/cpack_project.cmake)
include(CPack)
