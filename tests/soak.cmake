# Soak: bounded, seeded ha-sim runs over every mode and every pair of controllers, built like
# the rest of the tests (with the sanitizers in `make test`). A run fails on a sanitizer report,
# a broken model invariant, a battle that neither ends nor reaches its turn cap, or a crash.
# Run as a script (cmake -P) it checks that one seed gives the same battles whatever the
# number of jobs.

if(CMAKE_SCRIPT_MODE_FILE)
  function(ha_sim_outcome jobs result)
    execute_process(
      COMMAND ${HA_SIM} --random --mode killking --humans easy --afoul medium --battles 6 --seed 99
              --max-turns 40 --jobs ${jobs} --json
      OUTPUT_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "ha-sim --jobs ${jobs} failed (${status}): ${out}")
    endif()
    # Timing differs from run to run; everything before it must not.
    string(REGEX REPLACE ", \"decision_ms\".*" "" out "${out}")
    set(${result} "${out}" PARENT_SCOPE)
  endfunction()
  ha_sim_outcome(1 alone)
  ha_sim_outcome(3 parallel)
  if(NOT alone STREQUAL parallel)
    message(FATAL_ERROR "one seed, different battles:\n  --jobs 1: ${alone}\n  --jobs 3: ${parallel}")
  endif()
  message(STATUS "same battles with 1 and 3 jobs: ${alone}")
  return()
endif()

if(NOT TARGET ha-sim)
  return()
endif()

set(HA_SOAK_FAILURES
    "AddressSanitizer" "LeakSanitizer" "UndefinedBehaviorSanitizer" "runtime error:"
    "\"invariant_violations\": [1-9]" "\"stalled\": [1-9]")
set(HA_SOAK_ENVIRONMENT "HA_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/soak-data")
set(HA_SOAK_LEVELS person easy medium hard)

# Deeper searches cost more per turn, so battles with a stronger side are fewer and shorter.
# The opponent's node budget bounds a Hard decision (about a second here, with the sanitizers
# and without optimisation), so its battles can run a little longer than a dozen turns.
function(ha_soak_budget humans afoul battles turns)
  if(humans STREQUAL "hard" OR afoul STREQUAL "hard")
    set(${battles} 2 PARENT_SCOPE)
    set(${turns} 24 PARENT_SCOPE)
  elseif(humans STREQUAL "medium" OR afoul STREQUAL "medium")
    set(${battles} 3 PARENT_SCOPE)
    set(${turns} 30 PARENT_SCOPE)
  else()
    set(${battles} 12 PARENT_SCOPE)
    set(${turns} 100 PARENT_SCOPE)
  endif()
endfunction()

function(ha_soak_test name)
  add_test(NAME soak.${name} COMMAND ha-sim ${ARGN} --jobs 2 --json)
  set_tests_properties(soak.${name} PROPERTIES
    LABELS soak
    TIMEOUT 300
    ENVIRONMENT "${HA_SOAK_ENVIRONMENT}"
    FAIL_REGULAR_EXPRESSION "${HA_SOAK_FAILURES}")
endfunction()

set(seed 1)
foreach(mode killall killking captureflag)
  foreach(humans ${HA_SOAK_LEVELS})
    foreach(afoul ${HA_SOAK_LEVELS})
      ha_soak_budget(${humans} ${afoul} battles turns)
      ha_soak_test(${mode}.${humans}-${afoul} --random --mode ${mode} --humans ${humans} --afoul ${afoul}
                   --battles ${battles} --max-turns ${turns} --seed ${seed})
      math(EXPR seed "${seed} + 1")
    endforeach()
  endforeach()
endforeach()
# The campaign's full armies, as the game sets them up.
ha_soak_test(mission07.easy-medium --mission 7 --humans easy --afoul medium --battles 3 --max-turns 60 --seed 70)
ha_soak_test(mission16.person-easy --mission 16 --battles 4 --max-turns 120 --seed 160)
# Fixed armies, a fixed map, a chosen being, a side at full power and the statistics lines.
ha_soak_test(fixed.full-power --random --mode killking --humans-army 100,101,102,105,103,104,-1
             --force-afoul 140 --map 507 --humans easy --afoul easy --full-power humans --battles 4
             --max-turns 80 --seed 33 --stats ${CMAKE_CURRENT_BINARY_DIR}/soak-stats.jsonl)

add_test(NAME soak.same-seed-any-jobs
         COMMAND ${CMAKE_COMMAND} -DHA_SIM=$<TARGET_FILE:ha-sim> -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(soak.same-seed-any-jobs PROPERTIES LABELS soak TIMEOUT 300 ENVIRONMENT "${HA_SOAK_ENVIRONMENT}")

