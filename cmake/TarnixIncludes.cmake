# The include rule beside the link rule: a folder's sources include headers of their own layer
# or a lower one only. Runs at configure time, and as a script (cmake -P) on a tree given as
# TARNIX_CHECK_ROOT, which the tests point at a tree that breaks the rule.

include(${CMAKE_CURRENT_LIST_DIR}/TarnixLayers.cmake)

set(TARNIX_LAYER_FOLDERS platform resources core geometry document imaging operations formats
    cutting library framework ui app)

# tarnix_check_includes(<root>): fails configuration naming every offending include.
function(tarnix_check_includes root)
    set(errors)
    foreach(folder ${TARNIX_LAYER_FOLDERS})
        set(rank ${TARNIX_LAYER_RANK_${folder}})
        file(GLOB_RECURSE files ${root}/${folder}/*.h ${root}/${folder}/*.cpp ${root}/${folder}/*.c)
        foreach(file ${files})
            file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
            foreach(line ${lines})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" top "${line}")
                set(top_rank ${TARNIX_LAYER_RANK_${top}})
                if(NOT "${top_rank}" STREQUAL "" AND top_rank GREATER rank)
                    file(RELATIVE_PATH shown ${root} ${file})
                    list(APPEND errors "${shown} (${folder}) includes a ${top}/ header")
                endif()
            endforeach()
        endforeach()
    endforeach()
    if(errors)
        list(JOIN errors "\n  " text)
        message(FATAL_ERROR "headers must come from the same or a lower layer:\n  ${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TARNIX_CHECK_ROOT)
    tarnix_check_includes(${TARNIX_CHECK_ROOT})
endif()
