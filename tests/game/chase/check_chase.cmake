# Plays chase.script on a resource root whose stage 2 is the chase fixture (stage 2's script
# leaves a kind-1 enemy to the world; stage 1's stages a scare of its own), from a fresh save, and
# checks that the attempt ended the way a chase must: exit code 0, every shot written,
# the play scene followed by the result screen and a score of 0 (the player, who only takes
# one short step, was killed; he did not walk out).

foreach(var GAME DATA MAP SCRIPT WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_chase.cmake needs -D${var}=...")
    endif()
endforeach()

set(expected_shots 01_tap_to_start 02_released 03_waiting 04_at_the_gap 05_in_the_room 06_struck
                   07_result)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
# A copy of the built resource root (hard links where the file system allows: the game
# refuses links that lead out of its root) with the fixture as stage 2.
file(GLOB_RECURSE content_files RELATIVE "${DATA}" "${DATA}/*")
foreach(file IN LISTS content_files)
    get_filename_component(dir "${WORK}/root/${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "${DATA}/${file}" "${WORK}/root/${file}" COPY_ON_ERROR)
endforeach()
file(REMOVE "${WORK}/root/data/stage_02.tmx")
file(COPY_FILE "${MAP}" "${WORK}/root/data/stage_02.tmx")
set(ENV{XDG_DATA_HOME} "${WORK}/save")

execute_process(
    COMMAND "${GAME}" --data "${WORK}/root" --headless --seed 7 --stage 2 --script "${SCRIPT}"
            --shots "${WORK}/shots"
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
file(WRITE "${WORK}/log.txt" "${out}${err}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the chase exited with ${code}; log in ${WORK}/log.txt:\n${err}")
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
if(NOT entered STREQUAL "0 2")
    string(APPEND problems "screens entered: '${entered}', wanted the game then the result (0 2)\n")
endif()
if(NOT "${out}${err}" MATCHES "rankingReportScore 0 ")
    string(APPEND problems "the attempt did not end with score 0\n")
endif()
if(problems)
    message(FATAL_ERROR "the chase did not end in the player's death:\n${problems}log in ${WORK}/log.txt")
endif()
