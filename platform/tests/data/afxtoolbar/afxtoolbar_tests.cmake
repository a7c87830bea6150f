# Compiles the toolbar bar tests' script into their test program (included from platform/CMakeLists.txt,
# after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
if(TARGET platform_afxbars_toolbar)
  quiltra_add_resources(platform_afxbars_toolbar ${CMAKE_CURRENT_LIST_DIR}/afxtoolbar.rc)
endif()
