# Runs one fuzzer for SECONDS (FUZZ_SECONDS from the environment, when set)
# on a fresh copy of its seeds; fails on a finding. What libFuzzer says goes
# to WORK/fuzz.log; its count of the inputs it ran, and how long it took,
# are printed, and a run that does not report them fails.
if(NOT "$ENV{FUZZ_SECONDS}" STREQUAL "")
  set(SECONDS $ENV{FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/findings)
file(COPY ${SEEDS}/ DESTINATION ${WORK}/corpus)
get_filename_component(name ${FUZZER} NAME)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -max_len=4096 -print_final_stats=1 -artifact_prefix=findings/
          corpus
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  ERROR_FILE ${WORK}/fuzz.log)
file(STRINGS ${WORK}/fuzz.log units REGEX "^stat::number_of_executed_units: [0-9]+$")
file(STRINGS ${WORK}/fuzz.log done REGEX "^Done [0-9]+ runs in [0-9]+ second")
if(NOT status EQUAL 0)
  file(READ ${WORK}/fuzz.log log)
  string(LENGTH "${log}" n)
  if(n GREATER 8000)
    math(EXPR from "${n} - 8000")
    string(SUBSTRING "${log}" ${from} -1 log)
  endif()
  message(FATAL_ERROR "${log}\n${FUZZER} found a failure; see ${WORK}/findings and ${WORK}/fuzz.log")
endif()
if(units STREQUAL "" OR units MATCHES ": 0$")
  message(FATAL_ERROR "${name} reported no inputs run; see ${WORK}/fuzz.log")
endif()
message("${name}: ${units}; ${done}")
