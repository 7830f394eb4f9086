# The game library (app/ services/ frontend/ activities/ bridge/), the same in the
# desktop and the browser build; each build links it to its own engine and libraries.
file(GLOB GAME_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp
    ${CMAKE_SOURCE_DIR}/services/*.cpp
    ${CMAKE_SOURCE_DIR}/frontend/*.cpp
    ${CMAKE_SOURCE_DIR}/activities/*.cpp
    ${CMAKE_SOURCE_DIR}/bridge/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)
# The bridge's JSON messages are the game's own (jansson; the page's libraries have it).
if(NOT EMSCRIPTEN)
    target_link_libraries(game PUBLIC PkgConfig::JANSSON)
endif()
# The publisher's promotion server (`--promo-server` overrides it); "" = offline.
set(LAGOONETTE_PROMO_SERVER "" CACHE STRING "base address of the promotion server, e.g. http://example.org")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/bridge/Promotion.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS LAGOONETTE_PROMO_SERVER="${LAGOONETTE_PROMO_SERVER}")
# The publisher's privacy page, opened from the main menu's privacy notice.
set(LAGOONETTE_PRIVACY_PAGE "https://fernwick.example/privacy" CACHE STRING "address of the publisher's privacy page")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/bridge/mainAd.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS LAGOONETTE_PRIVACY_PAGE="${LAGOONETTE_PRIVACY_PAGE}")
# The level table: its rows and the header of each level's class, written from
# assets/levels.json into the build folder (app/LevelTable.h includes them from there).
include(${CMAKE_SOURCE_DIR}/cmake/levels.cmake)
target_include_directories(game PUBLIC ${CMAKE_BINARY_DIR}/generated)
