# Runs the demo script headless from a fresh save and checks that the attempt went through
# every screen: exit code 0, each shot written as a PNG, the screens reported to the host in
# the order of the attempt, and stage 2 unlocked (stage 1 was cleared, not lost).

include("${CMAKE_CURRENT_LIST_DIR}/../HeadlessRunChecks.cmake")

foreach(var GAME DATA SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_demo.cmake needs -D${var}=...")
    endif()
endforeach()

set(expected_shots
    01_title 02_stage_select 03_loading 04_loading_done 05_tap_to_start 06_stage_01
    07_pause 08_item_taken 09_key_taken 10_light 11_stage_clear 12_result
    13_stage_select_again 14_title_again)
# Host scene codes: 1 title, 5 stage select, 4 loading or pause overlay, 0 game, 2 result.
set(expected_scenes "1 5 4 0 4 0 2 5 1")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
# The save lives in the work folder: the run starts fresh and leaves the user's own alone.
set(ENV{XDG_DATA_HOME} "${WORK}/save")

execute_process(
    COMMAND "${GAME}" --data "${DATA}" --headless --seed 7 --script "${SCRIPT}"
            --shots "${WORK}/shots"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${WORK}/log.txt" "${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the demo exited with ${code}; log in ${WORK}/log.txt:\n${err}")
endif()

set(problems "")
mw_check_shots("${WORK}/shots" problems ${expected_shots})

string(REGEX MATCHALL "onSceneEnter [0-9]+" entered "${out}${err}")
string(REPLACE "onSceneEnter " "" entered "${entered}")
string(REPLACE ";" " " entered "${entered}")
if(NOT entered STREQUAL expected_scenes)
    string(APPEND problems
           "screens entered: '${entered}', expected '${expected_scenes}'\n")
endif()

file(GLOB_RECURSE stores "${WORK}/save/*store.txt")
set(unlocked FALSE)
foreach(store IN LISTS stores)
    file(STRINGS "${store}" lines REGEX "UnlockedStageNumber 2$")
    if(lines)
        set(unlocked TRUE)
    endif()
endforeach()
if(NOT unlocked)
    string(APPEND problems "stage 2 is not unlocked in the save (${stores})\n")
endif()

if(problems)
    message(FATAL_ERROR "the demo did not play through; log in ${WORK}/log.txt:\n${problems}")
endif()
message(STATUS "demo: ${WORK}/shots has every screen of the attempt")
