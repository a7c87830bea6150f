# Pages the HTML control tests load from resources (included from platform/CMakeLists.txt, after the
# test targets exist).
if(NOT QUILTRA_BUILD_TESTS OR NOT TARGET platform_htmlview)
  return()
endif()
quiltra_add_resources(platform_htmlview ${CMAKE_CURRENT_LIST_DIR}/htmlview.rc
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/welcome.htm ${CMAKE_CURRENT_LIST_DIR}/numbered.htm
          ${CMAKE_CURRENT_LIST_DIR}/notes.htm)
