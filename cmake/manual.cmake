# The manual: the pages in manual/ zipped into the help book lnw.htb at the top
# of the build tree, where the program (started there) finds it beside lnw.chm.
find_program(ZIP_PROGRAM zip REQUIRED)

set(MANUAL_DIR ${CMAKE_SOURCE_DIR}/manual)
set(MANUAL_BOOK ${CMAKE_BINARY_DIR}/lnw.htb)
file(GLOB_RECURSE MANUAL_FILES CONFIGURE_DEPENDS RELATIVE ${MANUAL_DIR}
  ${MANUAL_DIR}/*.hhp ${MANUAL_DIR}/*.hhc ${MANUAL_DIR}/*.hhk
  ${MANUAL_DIR}/*.html ${MANUAL_DIR}/*.png ${MANUAL_DIR}/*.gif)
list(TRANSFORM MANUAL_FILES PREPEND ${MANUAL_DIR}/ OUTPUT_VARIABLE MANUAL_DEPENDS)

# The project file sits at the archive's root; the pages keep their paths
# (output/menu_items/preferences.html and so on). The pages are zipped from
# copies that carry one time and mode, in the sorted order of the list, so
# every build of a commit gives the same book (reproducible.cmake).
set(MANUAL_STAGE ${CMAKE_BINARY_DIR}/manual-stage)
add_custom_command(OUTPUT ${MANUAL_BOOK}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MANUAL_BOOK} ${MANUAL_STAGE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${MANUAL_DIR} ${MANUAL_STAGE}
  COMMAND ${CMAKE_COMMAND} -E chdir ${MANUAL_STAGE} chmod 0644 ${MANUAL_FILES}
  COMMAND ${CMAKE_COMMAND} -E chdir ${MANUAL_STAGE} touch -d @${LNW_SOURCE_DATE_EPOCH} ${MANUAL_FILES}
  COMMAND ${CMAKE_COMMAND} -E chdir ${MANUAL_STAGE}
          ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -q -X -D ${MANUAL_BOOK} ${MANUAL_FILES}
  DEPENDS ${MANUAL_DEPENDS}
  COMMENT "Zipping the manual into lnw.htb"
  VERBATIM)
add_custom_target(linewright_manual ALL DEPENDS ${MANUAL_BOOK})
