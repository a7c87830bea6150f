# Runs palettepics on a good description and on broken ones: exit codes, messages, and what is left in
# the output folder. Variables: PALETTEPICS, SOURCE_DIR (the descriptions), WORK_DIR (scratch).

file(REMOVE_RECURSE ${WORK_DIR})
set(ENV{QT_QPA_PLATFORM} offscreen)

function(run description)
  execute_process(COMMAND ${PALETTEPICS} ${SOURCE_DIR}/${description} ${WORK_DIR}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(rc "${rc}" PARENT_SCOPE)
  set(stderr "${stderr}" PARENT_SCOPE)
endfunction()

# A good description: the copy, the strip of the two real buttons, the icon and the button's own
# picture, all as PNG files.
run(good.qtbs)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "good description: exit ${rc}\n${stderr}")
endif()
foreach(file palettes.qtbs images/t.png images/icons/t.png images/own/f.png)
  if(NOT EXISTS ${WORK_DIR}/${file})
    message(FATAL_ERROR "good description: ${file} is missing")
  endif()
endforeach()
file(READ ${WORK_DIR}/images/t.png header LIMIT 24 HEX)
# PNG signature, then the width and height of the header chunk: 48 by 24.
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000003000000018")
  message(FATAL_ERROR "the strip is no 48 by 24 PNG: ${header}")
endif()

# Each broken one fails, names its problem, and leaves no description behind, not even the good one.
foreach(case
    "bad_keyword.qtbs|bad_keyword.qtbs(10): unknown keyword"
    "bad_fragment.qtbs|button a: the fragment holds markup eqlib does not understand"
    "broken_fragment.qtbs|button a: the fragment"
    "no_fragment.qtbs|button a: has no MathML fragment"
    "no_strip.qtbs|toolbar T: names no strip")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 description)
  list(GET parts 1 expected)
  run(${description})
  if(rc EQUAL 0)
    message(FATAL_ERROR "${description}: accepted")
  endif()
  string(FIND "${stderr}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${description}: expected \"${expected}\" in:\n${stderr}")
  endif()
  if(EXISTS ${WORK_DIR}/palettes.qtbs)
    message(FATAL_ERROR "${description}: a description was left in the output")
  endif()
endforeach()
