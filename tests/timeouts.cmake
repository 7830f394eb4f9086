# How long each test may take before ctest stops it, read by ctest after the test lists
# (tests/CMakeLists.txt includes this file; a folder sets the timeouts of its tests
# after declaring them, with the functions below).
#
# A test's need is what it takes on an idle machine in the plain build, in seconds,
# rounded up; most need under a second and get the floor. The timeout is ten times the
# need (at least the floor), times the build's slowdown: a sanitized build runs about
# twice as slow, and a machine with every core busy several times over slows any test
# a few times more. The room is for the machine, never for a test that hangs: a test
# that waits on something waits for the event with a bound of its own.
set(LAGOONETTE_TIMEOUT_FLOOR 60)
if(SANITIZE)
    set(LAGOONETTE_TIMEOUT_SCALE 4)
else()
    set(LAGOONETTE_TIMEOUT_SCALE 1)
endif()

# Test name patterns (regular expressions) and their needs, first match wins.
set(LAGOONETTE_TEST_NEEDS
    # The server answers after every limit: the game's limits pass in real seconds.
    "^PromotionMenusPlaythrough\\.AServerSlowerThanTheTimeout" 12
    # A stalling server: the splash's 5 s pass in real seconds.
    "^PromotionPlaythrough\\.AStallingServer" 6
    "^FrontendLaunch\\.KeepsTheTimelineAgainstAPromotionServer" 6
    "^Monkey\\." 3
    # Ten minutes of play, every step and frame drawn and counted.
    "^Allocations\\.NoneOverTenMinutes" 3
    # It regenerates the data in several processes: a busy machine slows it most.
    "^data\\.GenerationIsReproducible$" 12
    "^monkey\\.seed" 6
    "^monkey\\.guided$" 2
)

# The timeout of a test of that name, in `out`.
function(lagoonette_timeout name out)
    set(need 0)
    set(table ${LAGOONETTE_TEST_NEEDS})
    while(table)
        list(POP_FRONT table pattern seconds)
        if(name MATCHES "${pattern}")
            set(need ${seconds})
            break()
        endif()
    endwhile()
    math(EXPR timeout "${need} * 10")
    if(timeout LESS LAGOONETTE_TIMEOUT_FLOOR)
        set(timeout ${LAGOONETTE_TIMEOUT_FLOOR})
    endif()
    math(EXPR timeout "${timeout} * ${LAGOONETTE_TIMEOUT_SCALE}")
    set(${out} ${timeout} PARENT_SCOPE)
endfunction()

# Sets the timeout of each named test.
function(lagoonette_set_timeouts)
    foreach(test ${ARGN})
        lagoonette_timeout("${test}" timeout)
        set_tests_properties("${test}" PROPERTIES TIMEOUT ${timeout})
    endforeach()
endfunction()

# For tests GoogleTest discovers when the binary is built: a file ctest reads after the
# discovered list (its variable `list_variable`), in this folder.
function(lagoonette_discovered_timeouts list_variable)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${list_variable}_timeouts.cmake)
    file(WRITE ${file}
        "set(SANITIZE \"${SANITIZE}\")\n"
        "include(${CMAKE_CURRENT_FUNCTION_LIST_FILE})\n"
        "lagoonette_set_timeouts(\${${list_variable}})\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
