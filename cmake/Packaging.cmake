# The packages, built from the install rules: on Windows the installer
# (`cpack -G NSIS`) and the portable archive (`cpack -G ZIP`), elsewhere the
# Debian package (`cpack -G DEB`).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvar-split)
set(CPACK_PACKAGE_VENDOR "Tolvar Apps")
set(CPACK_PACKAGE_CONTACT "Tolvar Apps <split@tolvar.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://tolvar.example)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "split a large file into numbered chunks and join them back")
# CPack puts the summary first and indents these lines as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "Tolvar Split cuts a large file into a numbered series of chunk files of a
chosen size (bigfile.zip.001, bigfile.zip.002, ...) and joins such a series
back into the original, byte for byte, from its first chunk.

The package holds the desktop application TolvarSplit and the command line
tolvar-split, which run the same engines.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The dependencies are the packages of the shared libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Installed under /usr through DESTDIR, so that install rules that look at the
# prefix (the zsh completion's folder) see the package's own.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
