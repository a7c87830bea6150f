# Compiles the help tests' project into a compiled help file with chmcmd (included from
# platform/CMakeLists.txt, after the test targets exist). Without chmcmd the help tests skip.
if(NOT QUILTRA_BUILD_TESTS OR NOT TARGET platform_htmlhelp)
  return()
endif()
find_program(CHMCMD_PROGRAM chmcmd)
if(NOT CHMCMD_PROGRAM)
  message(WARNING "chmcmd not found: the help tests will skip (scripts/setup.sh installs fp-utils)")
  return()
endif()
set(help_sources testhelp.hhp contents.hhc index.hhk intro.htm grids.htm clues.htm tile.png)
set(help_out ${CMAKE_BINARY_DIR}/tests/data/help)
set(help_deps)
foreach(f IN LISTS help_sources)
  list(APPEND help_deps ${CMAKE_CURRENT_LIST_DIR}/${f})
endforeach()
add_custom_command(
  OUTPUT ${help_out}/testhelp.chm
  COMMAND ${CMAKE_COMMAND} -E make_directory ${help_out}
  COMMAND ${CMAKE_COMMAND} -E copy ${help_deps} ${help_out}
  COMMAND ${CHMCMD_PROGRAM} --verbosity 0 testhelp.hhp
  WORKING_DIRECTORY ${help_out}
  DEPENDS ${help_deps}
  COMMENT "Compiling the help tests' project with chmcmd"
  VERBATIM)
add_custom_target(platform_htmlhelp_chm DEPENDS ${help_out}/testhelp.chm)
add_dependencies(platform_htmlhelp platform_htmlhelp_chm)
