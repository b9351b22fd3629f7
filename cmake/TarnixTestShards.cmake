# Runs a gtest program's cases as ctest entries of about TARNIX_TEST_SHARD_SIZE cases each, one
# process per entry: starting a sanitized program and its leak check at exit cost far more than
# most cases (a shard of ui_tests spends about 2 s of CPU on its own start and end), so shards
# are large. gtest's own sharding protocol splits the cases; the count of cases per program is
# estimated from the TEST macros of its sources, which is enough to size the shards.

set(TARNIX_TEST_SHARD_SIZE 100 CACHE STRING "Test cases run by one test process")

# Sets <out> to the "Suite.Case" names the TEST, TEST_F, TEST_P and typed-test macros of <srcs>
# declare.
function(tarnix_declared_test_cases out)
    set(names)
    foreach(src ${ARGN})
        file(READ ${src} text)
        string(REGEX MATCHALL
            "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t\r\n]*\\([ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*,[ \t\r\n]*[A-Za-z0-9_]+"
            found "${text}")
        foreach(macro ${found})
            string(REGEX REPLACE "^[A-Z_]+[ \t\r\n]*\\([ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*,[ \t\r\n]*([A-Za-z0-9_]+)$"
                "\\1.\\2" name "${macro}")
            list(APPEND names ${name})
        endforeach()
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# Sets <out> to the names of <names> that a gtest filter ("POS:POS-NEG:NEG") selects.
function(tarnix_filter_test_cases out filter)
    string(FIND "${filter}" "-" dash)
    if(dash EQUAL -1)
        set(positive "${filter}")
        set(negative "")
    else()
        string(SUBSTRING "${filter}" 0 ${dash} positive)
        math(EXPR after "${dash} + 1")
        string(SUBSTRING "${filter}" ${after} -1 negative)
    endif()
    if(positive STREQUAL "")
        set(positive "*")
    endif()
    foreach(part positive negative)
        string(REPLACE "." "\\." pattern "${${part}}")
        string(REPLACE "*" ".*" pattern "${pattern}")
        string(REPLACE "?" "." pattern "${pattern}")
        string(REPLACE ":" "|" pattern "${pattern}")
        set(${part}_regex "^(${pattern})$")
    endforeach()
    set(kept)
    foreach(name ${ARGN})
        if(name MATCHES "${positive_regex}" AND (negative STREQUAL "" OR NOT name MATCHES "${negative_regex}"))
            list(APPEND kept ${name})
        endif()
    endforeach()
    set(${out} ${kept} PARENT_SCOPE)
endfunction()

# tarnix_add_test_shards(<target> [NAME <prefix>] [FILTER <gtest filter>] [ENVIRONMENT <vars...>]
#                        [PROPERTIES <ctest properties...>])
# Adds <prefix>.1 ... <prefix>.N (prefix: the target's name), each running one share of the
# cases of <target> that FILTER selects, from the source folder.
function(tarnix_add_test_shards target)
    cmake_parse_arguments(ARG "" "NAME;FILTER" "ENVIRONMENT;PROPERTIES" ${ARGN})
    if(NOT ARG_NAME)
        set(ARG_NAME ${target})
    endif()
    get_target_property(srcs ${target} SOURCES)
    get_target_property(src_dir ${target} SOURCE_DIR)
    set(paths)
    foreach(src ${srcs})
        if(NOT IS_ABSOLUTE ${src})
            set(src ${src_dir}/${src})
        endif()
        list(APPEND paths ${src})
    endforeach()
    tarnix_declared_test_cases(cases ${paths})
    set(args)
    if(DEFINED ARG_FILTER)
        tarnix_filter_test_cases(cases "${ARG_FILTER}" ${cases})
        set(args --gtest_filter=${ARG_FILTER})
    endif()
    list(LENGTH cases count)
    math(EXPR shards "(${count} + ${TARNIX_TEST_SHARD_SIZE} - 1) / ${TARNIX_TEST_SHARD_SIZE}")
    if(shards LESS 1)
        set(shards 1)
    endif()
    foreach(index RANGE 1 ${shards})
        math(EXPR shard_index "${index} - 1")
        set(name ${ARG_NAME}.${index})
        add_test(NAME ${name} COMMAND ${target} ${args} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        set_property(TEST ${name} PROPERTY ENVIRONMENT
            GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${shard_index} ${ARG_ENVIRONMENT})
        if(ARG_PROPERTIES)
            set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
        endif()
    endforeach()
endfunction()
