# Shared by the headless-run checks (run with cmake -P).

# Appends to `problems_var` a line for each expected shot in `shots_dir` that is missing or
# is not a PNG.
function(mw_check_shots shots_dir problems_var)
    set(problems "${${problems_var}}")
    foreach(name IN LISTS ARGN)
        set(shot "${shots_dir}/${name}.png")
        if(NOT EXISTS "${shot}")
            string(APPEND problems "no shot ${name}.png\n")
            continue()
        endif()
        file(READ "${shot}" magic LIMIT 8 HEX)
        if(NOT magic STREQUAL "89504e470d0a1a0a")
            string(APPEND problems "${name}.png is not a PNG\n")
        endif()
    endforeach()
    set(${problems_var} "${problems}" PARENT_SCOPE)
endfunction()

# Links the built content at `data` into `root` with hard links, not symbolic ones: the game
# refuses content whose real path leaves its root. Tests running beside this one may add and
# drop scratch folders in the content while it is linked; a link that met one is made again.
function(mw_link_built_content data root)
    foreach(attempt RANGE 3)
        file(REMOVE_RECURSE "${root}")
        execute_process(COMMAND cp -al "${data}" "${root}" RESULT_VARIABLE linked)
        if(linked EQUAL 0)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "cannot link the built content into ${root}")
endfunction()
