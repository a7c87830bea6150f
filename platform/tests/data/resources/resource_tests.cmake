# Compiles the fixture scripts into the platform's resource test programs (included from
# tools/rc/CMakeLists.txt, once the tool and the test targets exist).
if(NOT QUILTRA_BUILD_TESTS)
  return()
endif()
set(fixtures ${CMAKE_CURRENT_LIST_DIR})

if(TARGET platform_resources_load)
  quiltra_add_resources(platform_resources_load ${fixtures}/load.rc)
endif()

if(TARGET platform_resources_chain)
  add_library(platform_resources_fixture SHARED ${fixtures}/fixture_library.cpp)
  quiltra_add_resources(platform_resources_fixture ${fixtures}/chain_library.rc)
  quiltra_add_resources(platform_resources_chain ${fixtures}/chain_program.rc)
  target_link_libraries(platform_resources_chain PRIVATE platform_resources_fixture)
endif()

if(TARGET platform_resources_framework AND TARGET platform_resources_fixture)
  quiltra_add_resources(platform_resources_framework ${fixtures}/framework_program.rc)
  target_link_libraries(platform_resources_framework PRIVATE platform_resources_fixture)
endif()

if(TARGET platform_afx_state)
  add_library(platform_state_a SHARED ${fixtures}/state_a.cpp)
  quiltra_add_resources(platform_state_a ${fixtures}/state_a.rc)
  add_library(platform_state_b SHARED ${fixtures}/state_b.cpp)
  quiltra_add_resources(platform_state_b ${fixtures}/state_b.rc)
  target_link_libraries(platform_state_b PRIVATE platform_state_a)
  quiltra_add_resources(platform_afx_state ${fixtures}/state_program.rc)
  target_link_libraries(platform_afx_state PRIVATE platform_state_a platform_state_b)
endif()

if(TARGET platform_resources_compiler)
  add_dependencies(platform_resources_compiler quiltra-rc)
endif()

if(TARGET platform_images_resources)
  quiltra_add_resources(platform_images_resources ${fixtures}/images.rc)
endif()
