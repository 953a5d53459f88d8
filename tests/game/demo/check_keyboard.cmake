# Runs the keys-only walk through the menus headless from a fresh save and checks that every
# screen was reached in order by keys alone: each shot written and the host told of the
# screens in the order of the walk.

foreach(var GAME DATA SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_keyboard.cmake needs -D${var}=...")
    endif()
endforeach()

set(expected_shots 01_title 02_stage_select 03_loading_done 04_pause 05_resumed
                   06_pause_title_focused 07_title_again)
# 1 title, 5 stage select, 4 loading overlay, 0 game, 4 pause, 0 resumed, 4 pause,
# 1 the overlay's way back, 1 the title entered.
set(expected_scenes "1 5 4 0 4 0 4 1 1")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
set(ENV{XDG_DATA_HOME} "${WORK}/save")

execute_process(
    COMMAND "${GAME}" --data "${DATA}" --headless --seed 7 --script "${SCRIPT}"
            --shots "${WORK}/shots"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${WORK}/log.txt" "${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the keys-only walk exited with ${code}; log in ${WORK}/log.txt")
endif()

set(problems "")
foreach(name IN LISTS expected_shots)
    if(NOT EXISTS "${WORK}/shots/${name}.png")
        string(APPEND problems "no shot ${name}.png\n")
    endif()
endforeach()
string(REGEX MATCHALL "onSceneEnter [0-9]+" entered "${out}${err}")
string(REPLACE "onSceneEnter " "" entered "${entered}")
string(REPLACE ";" " " entered "${entered}")
if(NOT entered STREQUAL expected_scenes)
    string(APPEND problems "screens entered: '${entered}', expected '${expected_scenes}'\n")
endif()
if(problems)
    message(FATAL_ERROR "the keys-only walk did not go through; log in ${WORK}/log.txt:\n"
                        "${problems}")
endif()
message(STATUS "keys-only walk: ${WORK}/shots")
