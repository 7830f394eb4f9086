# The host (host/): the window or headless loop, the script player, the trace, dumps and
# shots, as a library the program, the tests and the benchmarks link. The program is
# `lagoonette` on the desktop and the page (`index`, cmake/web.cmake) in the browser.
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
list(REMOVE_ITEM HOST_SOURCES ${CMAKE_SOURCE_DIR}/host/main.cpp)
if(EMSCRIPTEN)
    # Every object goes into the page: its JavaScript calls some functions by name
    # (EMSCRIPTEN_KEEPALIVE), which a static library would leave out.
    add_library(host OBJECT ${HOST_SOURCES})
    # The page's data is packed under /data (cmake/web.cmake).
    target_compile_definitions(host PUBLIC LAGOONETTE_DEFAULT_DATA="/data")
    target_link_libraries(host PUBLIC game)
    return()
endif()
add_library(host STATIC ${HOST_SOURCES})
target_compile_definitions(host PUBLIC LAGOONETTE_DEFAULT_DATA="${LAGOONETTE_DATA_DIR}")
# The host opens the window and reads SDL's events itself.
target_link_libraries(host PUBLIC game PRIVATE PkgConfig::SDL2_GAME)
add_executable(lagoonette ${CMAKE_SOURCE_DIR}/host/main.cpp)
target_link_libraries(lagoonette PRIVATE host)
set_target_properties(lagoonette PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
