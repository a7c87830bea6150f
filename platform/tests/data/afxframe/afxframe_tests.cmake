# Compiles the frame tests' script into the test programs that load it (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
foreach(test_target platform_afxframe_mdi platform_afxframe_frame)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${CMAKE_CURRENT_LIST_DIR}/afxframe.rc)
  endif()
endforeach()
