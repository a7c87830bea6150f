# quiltra_add_resources(<target> <script.rc> [DEPENDS <file>...] [INCLUDE_DIRS <dir>...])
# Compiles a resource script with quiltra-rc at build time and links the resulting tables into the
# target, which registers them with the platform's resource search when it is loaded (an executable
# as the program, a library after it). Every script knows the framework's identifiers
# (platform/include/afx/afxres.h) and may include them as <afx/afxres.h> or "afxres.h". Headers,
# bitmaps and icons the script names are tracked through the compiler's dependency file; DEPENDS
# adds others. Works for targets of any directory.
function(quiltra_add_resources target script)
  cmake_parse_arguments(R "" "" "DEPENDS;INCLUDE_DIRS" ${ARGN})
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${script} NAME_WE)
  get_target_property(type ${target} TYPE)
  set(kind)
  if(type STREQUAL "EXECUTABLE")
    set(kind --program)
  endif()
  set(out_dir ${CMAKE_BINARY_DIR}/resources/${target})
  set(out ${out_dir}/${stem}.rc.cpp)
  set(includes)
  foreach(dir IN LISTS R_INCLUDE_DIRS)
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND includes -I ${dir})
  endforeach()
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out}
    COMMAND quiltra-rc ${script} -o ${out} --module ${target} ${kind} ${includes} --depfile ${out}.d
    DEPENDS quiltra-rc ${script} ${R_DEPENDS}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${stem}.rc for ${target}"
    VERBATIM)
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    # The rule belongs to this directory: a target of its own makes the output before the other
    # directory's target compiles it.
    add_custom_target(${target}_resources_${stem} DEPENDS ${out})
    add_dependencies(${target} ${target}_resources_${stem})
  endif()
  set_source_files_properties(${out} PROPERTIES GENERATED TRUE)
  target_sources(${target} PRIVATE ${out})
  # The tables register with the platform's resource search; the platform's own need no link to it.
  if(NOT target STREQUAL "platform")
    target_link_libraries(${target} PRIVATE platform)
  endif()
endfunction()
