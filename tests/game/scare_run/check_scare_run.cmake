# Plays one script headless from a fresh save on a resource root that serves the fixture map
# as the stage (the rest is a copy of the built content), then checks the
# run: exit code 0, every shot a PNG, the screens reported in order, and the score reported.
#
#   cut_in       stage 13: the sensor's cut-in, then the stage cleared and its result.
#   final_stage  stage 30: cleared, the ending, then the result screen once.

include("${CMAKE_CURRENT_LIST_DIR}/../HeadlessRunChecks.cmake")

foreach(var GAME DATA MAP RUN SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_scare_run.cmake needs -D${var}=...")
    endif()
endforeach()

# Host scene codes: 0 game, 2 result. The ending reports none of its own.
if(RUN STREQUAL "cut_in")
    set(stage 13)
    set(expected_shots 01_tap_to_start 02_walking_up 03_cut_in 04_zoom 05_enemy_out
        06_at_the_exit 07_stage_clear 08_result)
elseif(RUN STREQUAL "final_stage")
    set(stage 30)
    set(expected_shots 01_tap_to_start 02_cut_in 03_stage_clear 04_ending 05_first_text
        06_second_text 07_last_scare 08_final_picture 09_result)
else()
    message(FATAL_ERROR "unknown run ${RUN}")
endif()
set(expected_scenes "0 2")
set(expected_score "rankingReportScore ${stage} to board 1")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
# A copy, not links: the game refuses resources whose real place is outside its root.
file(COPY "${DATA}/" DESTINATION "${WORK}/root")
file(COPY_FILE "${MAP}" "${WORK}/root/data/stage_${stage}.tmx")
set(ENV{XDG_DATA_HOME} "${WORK}/save")

execute_process(
    COMMAND "${GAME}" --data "${WORK}/root" --headless --seed 7 --stage ${stage}
            --script "${SCRIPT}" --shots "${WORK}/shots"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${WORK}/log.txt" "${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run exited with ${code}; log in ${WORK}/log.txt:\n${err}")
endif()

set(problems "")
mw_check_shots("${WORK}/shots" problems ${expected_shots})

string(REGEX MATCHALL "onSceneEnter [0-9]+" entered "${out}${err}")
string(REPLACE "onSceneEnter " "" entered "${entered}")
string(REPLACE ";" " " entered "${entered}")
if(NOT entered STREQUAL expected_scenes)
    string(APPEND problems "screens entered: '${entered}', expected '${expected_scenes}'\n")
endif()
string(FIND "${out}${err}" "${expected_score}" scored)
if(scored EQUAL -1)
    string(APPEND problems "the stage was not cleared: no '${expected_score}'\n")
endif()

if(problems)
    message(FATAL_ERROR "the run did not go through; log in ${WORK}/log.txt:\n${problems}")
endif()
message(STATUS "${RUN}: the shots are in ${WORK}/shots")
