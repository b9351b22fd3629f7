# Commands are named (resources/command_ids.h, made from the menu and accelerator resources), so
# no source under ui/ or app/ writes a command id as a number: a five-digit literal in the
# command range (32768 to 61439) is refused. Runs at configure time, and as a script (cmake -P) on
# a tree given as TARNIX_CHECK_ROOT. A number that is no command writes digit separators (57'600).

function(tarnix_check_command_literals root)
    set(errors "")
    set(range "(3276[89]|327[7-9][0-9]|32[89][0-9][0-9]|3[3-9][0-9][0-9][0-9]|[45][0-9][0-9][0-9][0-9]|60[0-9][0-9][0-9]|61[0-3][0-9][0-9]|614[0-3][0-9])")
    set(pattern "(^|[^0-9A-Za-z_'.])${range}[uUlL]*([^0-9A-Za-z_'.]|$)")
    foreach(folder ui app)
        file(GLOB_RECURSE files ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
        foreach(file ${files})
            file(STRINGS ${file} lines REGEX "${pattern}")
            foreach(line ${lines})
                file(RELATIVE_PATH shown ${root} ${file})
                string(STRIP "${line}" line)
                # Appended as text: a source line's semicolons would split a list.
                string(APPEND errors "\n  ${shown}: ${line}")
            endforeach()
        endforeach()
    endforeach()
    if(NOT errors STREQUAL "")
        message(FATAL_ERROR "command ids are written by name (resources/command_ids.h):${errors}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TARNIX_CHECK_ROOT)
    tarnix_check_command_literals(${TARNIX_CHECK_ROOT})
endif()
