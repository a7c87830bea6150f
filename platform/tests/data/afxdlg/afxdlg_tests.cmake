# Compiles the framework dialog tests' scripts into their test programs (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
set(afxdlg_fixtures ${CMAKE_CURRENT_LIST_DIR})
foreach(test_target platform_afxdlg_modal platform_afxdlg_modeless platform_afxdlg_data platform_afxdlg_file
                    platform_afxdlg_color)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${afxdlg_fixtures}/afxdlg.rc)
  endif()
endforeach()
if(TARGET platform_afxdlg_modal)
  add_library(platform_afxdlg_fixture SHARED ${afxdlg_fixtures}/afxdlg_library.cpp)
  quiltra_add_resources(platform_afxdlg_fixture ${afxdlg_fixtures}/afxdlg_library.rc)
  target_link_libraries(platform_afxdlg_modal PRIVATE platform_afxdlg_fixture)
endif()
