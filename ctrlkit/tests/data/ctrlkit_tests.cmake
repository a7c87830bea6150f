# Compiles the test programs' own resources into those that read them (included from
# ctrlkit/CMakeLists.txt, after the test targets exist). ctrlkit_appbase has none on purpose: it is the
# program without a version block.
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
foreach(test_target ctrlkit_productinfo ctrlkit_splash)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${CMAKE_CURRENT_LIST_DIR}/ctrlkit_tests.rc)
  endif()
endforeach()
foreach(test_target ctrlkit_framewnd ctrlkit_frameemulator ctrlkit_schemas)
  if(TARGET ${test_target})
    quiltra_add_resources(${test_target} ${CMAKE_CURRENT_LIST_DIR}/frames_tests.rc)
  endif()
endforeach()
if(TARGET ctrlkit_htmlctrl)
  quiltra_add_resources(ctrlkit_htmlctrl ${CMAKE_CURRENT_LIST_DIR}/htmlctrl_tests.rc)
endif()
