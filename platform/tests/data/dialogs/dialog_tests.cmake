# Compiles the menu and dialog fixture script into the test programs that load it (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
set(dialog_fixtures ${CMAKE_CURRENT_LIST_DIR})
foreach(test_target platform_menus_template platform_dialogs_modal platform_afxctl_edit)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${dialog_fixtures}/dialogs.rc)
  endif()
endforeach()
