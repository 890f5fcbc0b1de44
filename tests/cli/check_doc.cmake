# Runs "EXE doc" and compares its output with the reference kept under docs/
# (REFERENCE), so the documented library cannot drift from the registration
# tables. On a difference the generated text is left beside the test (GOT).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EXE} doc RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vexlang doc failed (${rc}): ${err}")
endif()
file(READ ${REFERENCE} want)
if(NOT out STREQUAL want)
  file(WRITE ${GOT} "${out}")
  execute_process(COMMAND diff -u ${REFERENCE} ${GOT})
  message(FATAL_ERROR "${REFERENCE} is out of date; the generated text is in ${GOT}.\n"
                      "Regenerate it with: vexlang doc > docs/reference.md")
endif()
