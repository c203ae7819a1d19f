# The packages, built from the install rules: on Windows the installer
# (`cpack -G NSIS`) and the portable archive (`cpack -G ZIP`); elsewhere two
# Debian packages (`cpack -G DEB`): tolvar-split, the command line with its man
# page and shell completions, which needs no toolkit; and tolvar-split-gui, the
# window with its desktop entry, metainfo and icons, which depends on the first.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvar-split)
set(CPACK_PACKAGE_VENDOR "Tolvar Apps")
set(CPACK_PACKAGE_CONTACT "Tolvar Apps <split@tolvar.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://tolvar.example)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
if(TOLVAR_BUILD_CLI)
  list(APPEND CPACK_COMPONENTS_ALL cli)
endif()
if(TOLVAR_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()
set(CPACK_DEBIAN_CLI_PACKAGE_NAME tolvar-split)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME tolvar-split-gui)
# The window's package depends on the command line's of the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_GUI_DEPENDS cli)
# The first line is the summary; CPack indents the rest as Debian wants it.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "split a large file into numbered chunks and join them back
Tolvar Split cuts a large file, or standard input, into a numbered series of
chunk files of a chosen size (bigfile.zip.001, bigfile.zip.002, ...) and joins
such a series back into the original, byte for byte, from its first chunk.

This package holds the command line tolvar-split, which needs no graphical
toolkit; the desktop application is in tolvar-split-gui.")
set(CPACK_DEBIAN_GUI_DESCRIPTION
    "split a large file into chunks and join them back (desktop application)
Tolvar Split cuts a large file into a numbered series of chunk files of a
chosen size (bigfile.zip.001, bigfile.zip.002, ...) and joins such a series
back into the original, byte for byte, from its first chunk.

This package holds the desktop application TolvarSplit; it runs the same
engines as the command line tolvar-split.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Each package's dependencies are the packages of the shared libraries its
# own programs link: Qt only for the window's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Installed under /usr through DESTDIR, so that install rules that look at the
# prefix (the zsh completion's folder) see the package's own.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
