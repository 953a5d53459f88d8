# Plays one script headless from a fresh save on a resource root that serves the fixture map
# (a map of the built data folder) as the stage; the root's other files are hard links to the
# built content. Fails unless the stage is played, the run exits with 0 and every named shot
# is written as a PNG.

include("${CMAKE_CURRENT_LIST_DIR}/../HeadlessRunChecks.cmake")

foreach(var GAME DATA MAP STAGE SHOTS SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_stage_run.cmake needs -D${var}=...")
    endif()
endforeach()
string(REPLACE "," ";" expected_shots "${SHOTS}")
if(STAGE LESS 10)
    set(number "0${STAGE}")
else()
    set(number "${STAGE}")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
mw_link_built_content("${DATA}" "${WORK}/root")
file(REMOVE "${WORK}/root/data/stage_${number}.tmx")
file(COPY_FILE "${DATA}/data/${MAP}" "${WORK}/root/data/stage_${number}.tmx")
set(ENV{XDG_DATA_HOME} "${WORK}/save")

execute_process(
    COMMAND "${GAME}" --data "${WORK}/root" --headless --seed 7 --stage ${STAGE}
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
string(FIND "${out}${err}" "onSceneEnter 0" played)
if(played EQUAL -1)
    string(APPEND problems "the stage was never played\n")
endif()
if(problems)
    message(FATAL_ERROR "the run did not go through; log in ${WORK}/log.txt:\n${problems}")
endif()
message(STATUS "${MAP} as stage ${STAGE}: the shots are in ${WORK}/shots")
