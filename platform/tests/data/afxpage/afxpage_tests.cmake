# Compiles the property page tests' script into their test program (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
if(TARGET platform_afxctl_common)
  quiltra_add_resources(platform_afxctl_common ${CMAKE_CURRENT_LIST_DIR}/afxpage.rc)
endif()
