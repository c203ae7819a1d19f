# The Windows installer, TolvarSplit-VERSION-setup.exe (`cpack -G NSIS`, with
# Debian's makensis): both programs in Program Files, a Start-menu shortcut to
# the window, an uninstaller and the entry in Apps & features. Its silent form
# (`/S`) installs for all users without a question. Beside it the portable
# archive TolvarSplit-VERSION-win64.zip (`cpack -G ZIP`): the two programs,
# which need nothing else.
set(CPACK_GENERATOR "NSIS;ZIP")
# One installer for both programs. The install rules name a component for each
# program (the Debian packages are cut by them), but a component installer
# would lose the defines below, its 64-bit target among them.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_NAME TolvarSplit)
set(CPACK_PACKAGE_VENDOR "Tolvar Apps")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Split a large file into numbered chunks and join them back")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Tolvar Split")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Tolvar Split")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/PackageNames.cmake)

# The installer is a 64-bit program, as the programs it installs: it sees
# the 64-bit Program Files and registry without redirection.
set(CPACK_NSIS_DEFINES "  Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "${TOLVAR_APP_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${TOLVAR_APP_NAME}")
set(CPACK_NSIS_MUI_ICON ${TOLVAR_APP_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TOLVAR_APP_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME TolvarSplit.exe)
set(CPACK_NSIS_URL_INFO_ABOUT https://tolvar.example)
set(CPACK_NSIS_CONTACT "split@tolvar.example")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The programs lie in the installation folder itself, and the Start menu has
# one shortcut to the window, named as the window is captioned.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES TolvarSplit "Tolvar Split")
include(CPack)
