# Read by cpack as it runs: the package's times are the last commit's, so two
# builds of a commit give the same package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_LNW_SOURCE_DATE_EPOCH}")
endif()
