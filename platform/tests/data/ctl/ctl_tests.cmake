# Compiles the common control tests' script into the test programs that load it (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
foreach(test_target platform_ctltoolbar platform_ctltooltip platform_afxctl_toolbar)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${CMAKE_CURRENT_LIST_DIR}/ctl.rc)
  endif()
endforeach()
