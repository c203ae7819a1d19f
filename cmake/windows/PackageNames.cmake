# Read by cpack for each generator: the file name of each Windows package.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "TolvarSplit-${CPACK_PACKAGE_VERSION}-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "TolvarSplit-${CPACK_PACKAGE_VERSION}-win64")
  # The archive holds the programs themselves, not a folder around them.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
