# Runs templatec on a good and on a broken template and checks exit codes, messages and the output.
# Variables: TEMPLATEC, SOURCE_DIR (the templates), WORK_DIR (scratch).

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/folder)
file(COPY ${SOURCE_DIR}/good.xml DESTINATION ${WORK_DIR}/folder)
set(out ${WORK_DIR}/out.cts)

function(expect_run code)
  execute_process(COMMAND ${TEMPLATEC} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "templatec ${ARGN}: exit ${rc}, expected ${code}\n${stderr}")
  endif()
  set(stderr "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_line text)
  string(FIND "${stderr}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${text}\" in the output:\n${stderr}")
  endif()
endfunction()

# A good template gives the collection file and no messages.
expect_run(0 -o ${out} ${SOURCE_DIR}/good.xml)
if(NOT EXISTS ${out} OR NOT stderr STREQUAL "")
  message(FATAL_ERROR "good template: no collection file, or messages:\n${stderr}")
endif()
file(SIZE ${out} good_size)

# A folder stands for its *.xml files.
file(REMOVE ${out})
expect_run(0 -o ${out} ${WORK_DIR}/folder)
file(SIZE ${out} folder_size)
if(NOT folder_size EQUAL good_size)
  message(FATAL_ERROR "the folder did not give the same collection as its file")
endif()

# A broken template: every problem with file and line, a failed run, and the old collection removed.
expect_run(1 -o ${out} ${SOURCE_DIR}/good.xml ${SOURCE_DIR}/broken.xml)
expect_line("broken.xml:4: Numerical value is expected")
expect_line("broken.xml: color value \"Grey\" is unknown and ignored")
expect_line("broken.xml:5: SLOT object is linked with MathML data element that has unknown identifier e.missing")
if(EXISTS ${out})
  message(FATAL_ERROR "a failed run left a collection file")
endif()
string(FIND "${stderr}" "good.xml" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the good template was reported:\n${stderr}")
endif()

# A file that is not there, and a file that is not XML.
expect_run(1 -o ${out} ${WORK_DIR}/absent.xml)
expect_line("absent.xml: can't open file")
file(WRITE ${WORK_DIR}/empty.xml "")
expect_run(1 -o ${out} ${WORK_DIR}/empty.xml)
expect_line("empty.xml: the file is empty or cannot be read")
file(WRITE ${WORK_DIR}/text.xml "not xml at all")
expect_run(1 -o ${out} ${WORK_DIR}/text.xml)
expect_line("text.xml:")

# Without an output file the tool only shows how to call it.
expect_run(2 ${SOURCE_DIR}/good.xml)
expect_line("usage: templatec")
