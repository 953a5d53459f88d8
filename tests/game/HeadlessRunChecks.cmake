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
