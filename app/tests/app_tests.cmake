# Compiles the program's resource script into each of its test programs (included from
# app/CMakeLists.txt, after the test targets exist), so that dialogs, menus and strings load there too.
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
file(GLOB app_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_test.cpp)
foreach(source IN LISTS app_test_sources)
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "_test$" "" stem ${stem})
  if(TARGET app_${stem})
    quiltra_add_resources(app_${stem} ${CMAKE_CURRENT_LIST_DIR}/../res/quiltra.rc
                          DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../res/quiltra.manifest)
  endif()
endforeach()
