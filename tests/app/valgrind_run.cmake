# Runs zolt under valgrind's memcheck on the shipped sample: any memory
# error or leak fails.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SAMPLE} DESTINATION ${WORK})
file(WRITE ${WORK}/answers.txt "0.125\n1.6\n1.75\n")
execute_process(
  COMMAND ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite,indirect ${ZOLT}
  WORKING_DIRECTORY ${WORK}
  INPUT_FILE ${WORK}/answers.txt
  OUTPUT_VARIABLE console
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "memcheck: exit status ${status}\n${console}")
endif()
