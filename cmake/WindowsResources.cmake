# tolvar_windows_resources(TARGET DESCRIPTION [WINDOW]): on Windows, embeds the
# application manifest (UTF-8 as the ANSI code page, long paths, Windows 10),
# a version resource with the project's version and the application icon into
# TARGET. WINDOW marks a program that shows windows: its manifest also asks for
# Common Controls 6 (the visual styles) and per-monitor DPI awareness, so that
# the system neither stretches nor blurs it. Elsewhere it does nothing.
set(TOLVAR_WINDOWS_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)

# The icon is made of the desktop theme's pictures when the build is configured.
if(WIN32)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(TOLVAR_APP_ICON ${CMAKE_BINARY_DIR}/TolvarSplit.ico)
  set(icon_pictures)
  foreach(size 16 24 32 48 64 256)
    list(APPEND icon_pictures
         ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/${TOLVAR_DESKTOP_ID}.png)
  endforeach()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${TOLVAR_WINDOWS_RESOURCE_DIR}/make-ico.py ${TOLVAR_APP_ICON}
                          ${icon_pictures} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${icon_pictures}
                                                                    ${TOLVAR_WINDOWS_RESOURCE_DIR}/make-ico.py)
endif()

function(tolvar_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 arg "WINDOW" "" "")
  set(TOLVAR_RC_DESCRIPTION "${description}")
  set(TOLVAR_RC_FILE_NAME "${target}.exe")
  set(TOLVAR_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  if(arg_WINDOW)
    file(READ ${TOLVAR_WINDOWS_RESOURCE_DIR}/window-settings.xml TOLVAR_MANIFEST_WINDOW_SETTINGS)
    file(READ ${TOLVAR_WINDOWS_RESOURCE_DIR}/common-controls.xml TOLVAR_MANIFEST_DEPENDENCY)
  else()
    set(TOLVAR_MANIFEST_WINDOW_SETTINGS "")
    set(TOLVAR_MANIFEST_DEPENDENCY "")
  endif()
  configure_file(${TOLVAR_WINDOWS_RESOURCE_DIR}/app.manifest.in ${TOLVAR_RC_MANIFEST} @ONLY)
  configure_file(${TOLVAR_WINDOWS_RESOURCE_DIR}/app.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The resource compiler reads these files, and CMake knows nothing of them.
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${TOLVAR_RC_MANIFEST}
                                                                                            ${TOLVAR_APP_ICON})
endfunction()
