# The level table's C++ side, written from assets/levels.json (the data generator
# reads the same file, tools/assets/levels.py) into the build folder at configure
# time; editing the JSON configures again. app/LevelTable.h includes the rows,
# app/LevelTable.cpp the classes:
#   generated/app/LevelRows.inc    one LevelInfo initialiser per level
#   generated/app/LevelClasses.h   each level's class header and the list of classes
# A file is rewritten only when its text changes, so configuring again rebuilds
# nothing that did not change.
set(LEVELS_JSON ${CMAKE_SOURCE_DIR}/assets/levels.json)
set(LEVELS_OUT ${CMAKE_BINARY_DIR}/generated/app)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LEVELS_JSON})
file(READ ${LEVELS_JSON} levels_text)
string(JSON level_count LENGTH "${levels_text}" levels)
if(level_count EQUAL 0)
    message(FATAL_ERROR "${LEVELS_JSON} lists no level")
endif()

set(banner "// Written by cmake/levels.cmake from assets/levels.json: edit that file, not this one.\n")
set(rows "${banner}// level, activity, class, back, next, hub button, popup\n")
set(includes "")
set(classes "")
math(EXPR last "${level_count} - 1")
foreach(index RANGE ${last})
    math(EXPR level "${index} + 1")
    string(JSON activity GET "${levels_text}" levels ${index} activity)
    string(JSON class GET "${levels_text}" levels ${index} class)
    string(JSON hub_x GET "${levels_text}" levels ${index} hub 0)
    string(JSON hub_y GET "${levels_text}" levels ${index} hub 1)
    string(JSON popup GET "${levels_text}" levels ${index} popup)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/activities/${class}.h)
        message(FATAL_ERROR "level ${level} of ${LEVELS_JSON}: no activities/${class}.h")
    endif()
    # Back: the level before (0, the hub, for the first); next: the level after, but
    # the last one starts afresh.
    math(EXPR back "${level} - 1")
    math(EXPR next "${level} + 1")
    if(level EQUAL level_count)
        set(next ${level})
    endif()
    if(popup)
        set(popup true)
    else()
        set(popup false)
    endif()
    string(APPEND rows "{${level}, \"${activity}\", \"${class}\", ${back}, ${next}, {${hub_x}, ${hub_y}}, ${popup}},\n")
    string(APPEND includes "#include \"activities/${class}.h\"\n")
    if(classes)
        string(APPEND classes ",\n    ")
    endif()
    string(APPEND classes "${class}")
endforeach()

file(CONFIGURE OUTPUT ${LEVELS_OUT}/LevelRows.inc CONTENT "${rows}" @ONLY)
file(CONFIGURE OUTPUT ${LEVELS_OUT}/LevelClasses.h CONTENT "${banner}#pragma once

${includes}
namespace app {

template <typename... Classes>
struct LevelClassList {};
// The scene class of every level, level 1 first.
using LevelClasses = LevelClassList<
    ${classes}>;

}  // namespace app
" @ONLY)
