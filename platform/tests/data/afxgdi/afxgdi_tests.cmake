# Compiles the framework wrapper tests' script into the test programs that load it (included from
# platform/CMakeLists.txt, after the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
foreach(test_target platform_afxgdi_menu platform_afxgdi_imagelist platform_afxgdi_objects)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${CMAKE_CURRENT_LIST_DIR}/afxgdi.rc)
  endif()
endforeach()
