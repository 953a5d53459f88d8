# Three headless runs on one save: the options overlay from the title with every option
# changed; then, restarted, a sensor's cut-in (reduced flashing, captioned) and a periodic
# thunder (reduced flashing) on fixture maps served as stage 13. Checks that every run ends
# well and writes its shots, and that the options were stored and read back.

foreach(var GAME DATA SCARE_MAP THUNDER_MAP SCRIPTS WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_options_run.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
set(ENV{XDG_DATA_HOME} "${WORK}/save")

set(problems "")
function(play name map script)
    set(root "${WORK}/root_${name}")
    # A copy, not links: the game refuses resources whose real place is outside its root.
    file(COPY "${DATA}/" DESTINATION "${root}")
    set(stage_args "")
    if(map)
        file(COPY_FILE "${map}" "${root}/data/stage_13.tmx")
        set(stage_args --stage 13)
    endif()
    execute_process(
        COMMAND "${GAME}" --data "${root}" --headless --seed 7 ${stage_args}
                --script "${SCRIPTS}/${script}" --shots "${WORK}/shots"
        RESULT_VARIABLE code
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err)
    file(WRITE "${WORK}/${name}_log.txt" "${out}${err}")
    file(REMOVE_RECURSE "${root}")
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "the ${name} run exited with ${code}; log in ${WORK}/${name}_log.txt")
    endif()
    set(log "${out}${err}" PARENT_SCOPE)
endfunction()

play(options "" options.script)
play(scare "${SCARE_MAP}" scare.script)
string(FIND "${log}" "stored option" damaged)
if(NOT damaged EQUAL -1)
    string(APPEND problems "an option read back as damaged after the restart\n")
endif()
play(thunder "${THUNDER_MAP}" thunder.script)

foreach(name 01_title 02_options 03_options_changed 04_title_again 05_captioned_scare
        06_captioned_scare_later 07_before_thunder 08_reduced_thunder_rising
        09_reduced_thunder 10_reduced_thunder_fading)
    set(shot "${WORK}/shots/${name}.png")
    if(NOT EXISTS "${shot}")
        string(APPEND problems "no shot ${name}.png\n")
        continue()
    endif()
    file(READ "${shot}" magic LIMIT 8 HEX)
    if(NOT magic STREQUAL "89504e470d0a1a0a")
        string(APPEND problems "${name}.png is not a PNG\n")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "the options runs did not go through:\n${problems}")
endif()
message(STATUS "the shots are in ${WORK}/shots")
