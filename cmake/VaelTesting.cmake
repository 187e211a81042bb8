# vael_add_test(<name> SOURCES <files...> LIBS <targets...> LABEL unit|integration|e2e|gui|wine
#               [FIXTURE http_servers|wine_prefix...] [LOCK <resource>])
# Builds one GoogleTest program and registers each of its tests with ctest as its own process,
# so process-wide state (the command id counter, the framework's singletons) starts fresh.
# FIXTURE http_servers runs the tests with nginx and the fault server up (tests/http);
# FIXTURE wine_prefix with a Wine prefix made once for the run, to copy (tests/wine).
# LOCK runs the tests one at a time with every other test that locks the same resource, for
# tests that share something system-wide, such as a fixed shared-memory name (not for gui
# tests, which hold the X server lock).
# Every test but the gui ones runs on the headless driver, whether or not a display is there.
# (gtest_discover_tests passes one value per property, so the driver goes through
# ENVIRONMENT_MODIFICATION, and the fixtures with their variables, which may be several, through
# a script ctest reads after the discovered tests.)
function(vael_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;LOCK" "SOURCES;LIBS;FIXTURE" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vael_test_support GTest::gmock)
    set(test_properties)
    if(ARG_LABEL STREQUAL "gui")
        # One at a time: each starts an X server, and two at once may pick the same display.
        list(APPEND test_properties RESOURCE_LOCK xvfb)
    else()
        list(APPEND test_properties ENVIRONMENT_MODIFICATION DM_DRIVER=set:headless)
        if(ARG_LOCK)
            list(APPEND test_properties RESOURCE_LOCK ${ARG_LOCK})
        endif()
    endif()
    gtest_discover_tests(${name}
        PROPERTIES LABELS "${ARG_LABEL}" ${test_properties}
        DISCOVERY_TIMEOUT 60)
    set(environment)
    foreach(fixture IN LISTS ARG_FIXTURE)
        if(fixture STREQUAL "http_servers")
            list(APPEND environment VAEL_HTTP_SERVERS=${VAEL_HTTP_SERVERS_STATE})
        elseif(fixture STREQUAL "wine_prefix")
            list(APPEND environment VAEL_WINE_PREFIX_TEMPLATE=${VAEL_WINE_PREFIX_TEMPLATE})
        else()
            message(FATAL_ERROR "vael_add_test: unknown fixture ${fixture}")
        endif()
    endforeach()
    if(ARG_FIXTURE)
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_fixtures.cmake)
        file(WRITE ${script} "if(${name}_TESTS)\n"
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
            "    FIXTURES_REQUIRED \"${ARG_FIXTURE}\" ENVIRONMENT \"${environment}\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    endif()
endfunction()
