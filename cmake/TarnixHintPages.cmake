# The hint and help pages are files of the installation that the program's own browser shows:
# they hold no script and load nothing from outside their folder, so a page naming "<script",
# "http:", "https:" or an absolute "file:" address is refused. Runs at configure time, before
# each copy at build time, and as a script (cmake -P) on a folder given as TARNIX_CHECK_PAGES;
# with TARNIX_COPY_PAGES_TO the checked folder then replaces that folder.

function(tarnix_check_pages folder)
    file(GLOB_RECURSE pages ${folder}/*)
    set(errors "")
    foreach(page ${pages})
        file(READ ${page} text)
        string(TOLOWER "${text}" text)
        file(RELATIVE_PATH shown ${folder} ${page})
        foreach(refused "<script" "http:" "https:" "file:/")
            string(FIND "${text}" "${refused}" at)
            if(at GREATER -1)
                string(APPEND errors "\n  ${shown}: ${refused}")
            endif()
        endforeach()
    endforeach()
    if(NOT errors STREQUAL "")
        message(FATAL_ERROR "pages hold no script and no outside address:${errors}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED TARNIX_CHECK_PAGES)
    tarnix_check_pages(${TARNIX_CHECK_PAGES})
    if(DEFINED TARNIX_COPY_PAGES_TO)
        # A page taken out of the source folder goes from the copy too.
        file(REMOVE_RECURSE ${TARNIX_COPY_PAGES_TO})
        file(COPY ${TARNIX_CHECK_PAGES}/ DESTINATION ${TARNIX_COPY_PAGES_TO})
    endif()
endif()

# A target that checks the page folder `source` and copies it to `destination` (generator
# expressions allowed) whenever a page changes.
function(tarnix_copy_pages target source destination)
    file(GLOB_RECURSE pages CONFIGURE_DEPENDS ${source}/*)
    # The list of pages changes (and so reruns the copy) when a page is added or taken out.
    string(REPLACE ";" "\n" names "${pages}")
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.list CONTENT "${names}\n" @ONLY)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DTARNIX_CHECK_PAGES=${source}
            -DTARNIX_COPY_PAGES_TO=${destination} -P ${CMAKE_SOURCE_DIR}/cmake/TarnixHintPages.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${pages} ${CMAKE_CURRENT_BINARY_DIR}/${target}.list
            ${CMAKE_SOURCE_DIR}/cmake/TarnixHintPages.cmake
        COMMENT "Checking and copying ${target}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
