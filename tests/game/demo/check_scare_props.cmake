# Plays the scare props walk headless on its fixture map, put in place of stage 12 in a data
# folder of its own (hard links to the built content), and checks that it went through: exit code
# 0, every shot written as a PNG, and the attempt ended on the result screen (the mouth
# swallowed the player: the play scene, then the result, were reported to the host).

include("${CMAKE_CURRENT_LIST_DIR}/../HeadlessRunChecks.cmake")

foreach(var GAME DATA SCRIPT MAP WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_scare_props.cmake needs -D${var}=...")
    endif()
endforeach()

set(expected_shots
    01_start 02_push 03_pushed 04_blood 05_bed_seen 06_bed_rolling 07_ghosts 08_after_ghosts
    09_locker_shakes 10_locker_shaking 11_locker_opens 12_locker_opening 13_locker_open
    14_mirror 15_hands 16_on_the_mouth 17_falling_a 18_falling_b 19_falling_c 20_falling_d
    21_falling_e 22_game_over)
# Host scene codes: 0 game, 2 result.
set(expected_scenes "0 2")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
set(ENV{XDG_DATA_HOME} "${WORK}/save")
mw_link_built_content("${DATA}" "${WORK}/root")
file(REMOVE "${WORK}/root/data/stage_12.tmx")
file(COPY_FILE "${MAP}" "${WORK}/root/data/stage_12.tmx")

execute_process(
    COMMAND "${GAME}" --data "${WORK}/root" --headless --seed 1 --stage 12 --script "${SCRIPT}"
            --shots "${WORK}/shots"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${WORK}/log.txt" "${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the walk exited with ${code}; log in ${WORK}/log.txt:\n${err}")
endif()

set(problems "")
mw_check_shots("${WORK}/shots" problems ${expected_shots})

string(REGEX MATCHALL "onSceneEnter [0-9]+" entered "${out}${err}")
string(REPLACE "onSceneEnter " "" entered "${entered}")
string(REPLACE ";" " " entered "${entered}")
if(NOT entered STREQUAL expected_scenes)
    string(APPEND problems "screens entered: '${entered}', expected '${expected_scenes}'\n")
endif()

if(problems)
    message(FATAL_ERROR "the scare props walk did not go through (log in ${WORK}/log.txt):\n"
                        "${problems}")
endif()
