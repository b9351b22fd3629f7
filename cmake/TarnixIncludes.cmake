# The include rule beside the link rule: a folder's sources include headers of their own layer
# or a lower one only. Runs at configure time, and as a script (cmake -P) on a tree given as
# TARNIX_CHECK_ROOT, which the tests point at a tree that breaks the rule.

include(${CMAKE_CURRENT_LIST_DIR}/TarnixLayers.cmake)

set(TARNIX_LAYER_FOLDERS platform resources core geometry document imaging operations formats
    cutting library framework ui app)
# Folders of ui/ that are libraries below the main window, as folder:layer; the rest of ui/ takes
# the rank of ui. An include of ui/mainwindow/ counts at that rank, so none of these may make it.
# A folder inside a listed one may have its own library and layer (the dialogs' font lists).
set(TARNIX_UI_FOLDER_LAYERS host:host canvas:canvas cutting:cut_windows dialogs:dialogs
    dialogs/fonts:controls)

# The layer of the file ui/<path> in out_var, and the folder whose layer it is in folder_var: the
# longest listed folder holding it, ui for mainwindow, empty (unchecked) for the other folders of
# ui/, which have no rank of their own yet.
function(tarnix_ui_folder_layer path out_var folder_var)
    set(layer)
    set(found)
    foreach(pair ${TARNIX_UI_FOLDER_LAYERS})
        string(REPLACE ":" ";" parts "${pair}")
        list(GET parts 0 folder)
        string(LENGTH "${folder}" length)
        string(LENGTH "${found}" found_length)
        string(FIND "${path}" "${folder}/" at)
        if(at EQUAL 0 AND length GREATER found_length)
            list(GET parts 1 layer)
            set(found ${folder})
        endif()
    endforeach()
    if(NOT layer AND path MATCHES "^mainwindow/")
        set(layer ui)
        set(found mainwindow)
    endif()
    set(${out_var} "${layer}" PARENT_SCOPE)
    set(${folder_var} "${found}" PARENT_SCOPE)
endfunction()

# tarnix_check_includes(<root>): fails configuration naming every offending include.
function(tarnix_check_includes root)
    set(errors)
    foreach(folder ${TARNIX_LAYER_FOLDERS})
        set(rank ${TARNIX_LAYER_RANK_${folder}})
        file(GLOB_RECURSE files ${root}/${folder}/*.h ${root}/${folder}/*.cpp ${root}/${folder}/*.c)
        foreach(file ${files})
            set(file_rank ${rank})
            file(RELATIVE_PATH shown ${root} ${file})
            set(shown_layer ${folder})
            if(folder STREQUAL "ui" AND shown MATCHES "^ui/(.+)$")
                tarnix_ui_folder_layer(${CMAKE_MATCH_1} sub_layer sub_folder)
                if(sub_layer)
                    set(file_rank ${TARNIX_LAYER_RANK_${sub_layer}})
                    set(shown_layer ${sub_layer})
                endif()
            endif()
            file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
            foreach(line ${lines})
                string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" top "${line}")
                set(top_rank ${TARNIX_LAYER_RANK_${top}})
                set(what "${top}/")
                # Inside ui/ the folders' own ranks count; an unranked folder is not checked.
                if(folder STREQUAL "ui" AND top STREQUAL "ui")
                    set(top_rank)
                    if(line MATCHES "include[ \t]*\"ui/([^\"]+)\"")
                        tarnix_ui_folder_layer(${CMAKE_MATCH_1} sub_layer sub_folder)
                        if(sub_layer)
                            set(top_rank ${TARNIX_LAYER_RANK_${sub_layer}})
                            set(what "ui/${sub_folder}/")
                        endif()
                    endif()
                endif()
                if(NOT "${top_rank}" STREQUAL "" AND top_rank GREATER file_rank)
                    list(APPEND errors "${shown} (${shown_layer}) includes a ${what} header")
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
