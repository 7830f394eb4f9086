# The browser build (emscripten, ./web drives it): the libraries tools/ci/web-deps built
# (LAGOONETTE_WEB_PREFIX), which the engine links, and the page, index.html + .js +
# .wasm + .data, of the same data, engine, game and host modules as the desktop.
set(LAGOONETTE_WEB_PREFIX "" CACHE PATH "the prefix tools/ci/web-deps printed")
if(NOT LAGOONETTE_WEB_PREFIX)
    message(FATAL_ERROR "the web build needs -DLAGOONETTE_WEB_PREFIX=$(tools/ci/web-deps)")
endif()
set(P ${LAGOONETTE_WEB_PREFIX})

# Every library by its full path: a bare -lSDL2_mixer would pick emscripten's port.
set(WEB_LIBS
    ${P}/lib/libSDL2_mixer.a ${P}/lib/libvorbisfile.a ${P}/lib/libvorbis.a ${P}/lib/libogg.a ${P}/lib/libmpg123.a
    ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a
    ${P}/lib/libSDL2_image.a ${P}/lib/libpng16.a ${P}/lib/libz.a ${P}/lib/liblz4.a
    ${P}/lib/libSDL2.a
    ${P}/lib/libjansson.a ${P}/lib/libpugixml.a ${P}/lib/libbox2d.a)
add_library(web_deps INTERFACE)
target_include_directories(web_deps INTERFACE ${P}/include ${P}/include/SDL2)
target_link_libraries(web_deps INTERFACE ${WEB_LIBS})

# What the page downloads: each picture once, in its load-ready form (host/web/page-data).
set(PAGE_DATA_DIR ${CMAKE_BINARY_DIR}/page-data)
add_custom_target(page-data ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/host/web/page-data ${LAGOONETTE_DATA_DIR} ${PAGE_DATA_DIR}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/page-data.stamp
    USES_TERMINAL)
add_dependencies(page-data picture-forms)

# --- the page ----------------------------------------------------------------------
add_executable(index ${CMAKE_SOURCE_DIR}/host/main.cpp)
set_target_properties(index PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(index PRIVATE host)
add_dependencies(index page-data)
set(WEB_SHELL ${CMAKE_SOURCE_DIR}/host/web/shell.html)
# SDL's audio resumes the browser's audio on the first touch through these (a file:
# the names start with $, which no shell or generator passes along untouched).
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(index PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB
    -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=['FS','callMain']
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
    -sMINIFY_HTML=0 -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
    --shell-file ${WEB_SHELL}
    --preload-file ${PAGE_DATA_DIR}@/data)
# Packed again when the shell or the data changed (the stamp changes only then).
set_property(TARGET index APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL} ${CMAKE_BINARY_DIR}/page-data.stamp)

# --- installable and offline: the manifest, its icons, the offline copy --------------
# The icons are drawn by the game's own picture code (host/web/page-icons).
set(PAGE_ICONS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
    ${CMAKE_BINARY_DIR}/apple-touch-icon.png)
file(GLOB PAGE_ICON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/*.py
    ${CMAKE_SOURCE_DIR}/tools/assets/art/*.py)
add_custom_command(OUTPUT ${PAGE_ICONS}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/host/web/page-icons ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/host/web/page-icons ${PAGE_ICON_SOURCES} ${CMAKE_SOURCE_DIR}/assets/palette.json
    COMMENT "Drawing the page's icons")
configure_file(${CMAKE_SOURCE_DIR}/host/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
# After every link of the page: service-worker.js names this build's files and digests
# (rewritten only when one of them changed).
add_custom_target(offline-copy ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/host/web/offline-copy ${CMAKE_BINARY_DIR}
    DEPENDS ${PAGE_ICONS} ${CMAKE_SOURCE_DIR}/host/web/offline-copy ${CMAKE_SOURCE_DIR}/host/web/service-worker.js
    COMMENT "Listing the page's files for its offline copy")
add_dependencies(offline-copy index)
