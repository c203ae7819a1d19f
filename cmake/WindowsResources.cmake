# tolvar_windows_resources(TARGET DESCRIPTION): on Windows, embeds the
# application manifest (UTF-8 as the ANSI code page, long paths, Windows 10)
# and a version resource with the project's version into TARGET. Elsewhere it
# does nothing.
set(TOLVAR_WINDOWS_RESOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/windows)

function(tolvar_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(TOLVAR_RC_DESCRIPTION "${description}")
  set(TOLVAR_RC_FILE_NAME "${target}.exe")
  set(TOLVAR_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  configure_file(${TOLVAR_WINDOWS_RESOURCE_DIR}/app.manifest.in ${TOLVAR_RC_MANIFEST} @ONLY)
  configure_file(${TOLVAR_WINDOWS_RESOURCE_DIR}/app.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  # The manifest is read by the resource compiler, which knows nothing of it.
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${TOLVAR_RC_MANIFEST})
endfunction()
