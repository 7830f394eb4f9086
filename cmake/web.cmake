# The web build (emscripten): the same engine, game and host as the desktop, linked
# against the libraries tools/web-deps built (LAGOONETTE_WEB_PREFIX), into
# index.html + .js + .wasm + .data. Included by the top CMakeLists.txt instead of the
# desktop part; ./web drives it.
set(LAGOONETTE_WEB_PREFIX "" CACHE PATH "the prefix tools/web-deps printed")
if(NOT LAGOONETTE_WEB_PREFIX)
    message(FATAL_ERROR "the web build needs -DLAGOONETTE_WEB_PREFIX=$(tools/web-deps)")
endif()
set(P ${LAGOONETTE_WEB_PREFIX})
# The page's hooks are JavaScript inside C++ (EM_ASM), where $0 names an argument.
add_compile_options(-Wno-dollar-in-identifier-extension)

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

# --- data: generated on the build machine, packed into index.data ------------------
include(${CMAKE_SOURCE_DIR}/cmake/data.cmake)

# The load-ready form of every picture beside its PNG, as the desktop build makes it:
# the same packer, built for node (reading and writing the build machine's files).
add_executable(pack-pictures ${CMAKE_SOURCE_DIR}/tools/pack-pictures/main.cpp)
target_link_libraries(pack-pictures PRIVATE engine)
set_target_properties(pack-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(pack-pictures PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
add_custom_target(picture-forms ALL
    COMMAND /usr/bin/node --no-experimental-fetch ${CMAKE_BINARY_DIR}/tools/pack-pictures.js ${LAGOONETTE_DATA_DIR}
    COMMENT "Packing the load-ready pictures into ${LAGOONETTE_DATA_DIR}"
    USES_TERMINAL)
add_dependencies(picture-forms data pack-pictures)
# What the page downloads: each picture once, in its load-ready form (tools/web/page-data).
set(PAGE_DATA_DIR ${CMAKE_BINARY_DIR}/page-data)
add_custom_target(page-data ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/page-data ${LAGOONETTE_DATA_DIR} ${PAGE_DATA_DIR}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/page-data.stamp
    USES_TERMINAL)
add_dependencies(page-data picture-forms)

# --- engine: the HTTP client and downloader on the browser's fetch, no curl --------
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/(JniJavaChannel|TransferLoop|HttpClient|Downloader|CurlLibrary)\\.cpp$")
file(GLOB ENGINE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/net/web/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES} ${ENGINE_WEB_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(engine PUBLIC web_deps)

include(${CMAKE_SOURCE_DIR}/cmake/game.cmake)

# --- the page ----------------------------------------------------------------------
file(GLOB HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
add_executable(index ${HOST_SOURCES})
set_target_properties(index PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(index PRIVATE game)
target_compile_definitions(index PRIVATE LAGOONETTE_DEFAULT_DATA="/data")
add_dependencies(index page-data)
set(WEB_SHELL ${CMAKE_SOURCE_DIR}/tools/web/shell.html)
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
# The icons are drawn by the game's own picture code (tools/web/page-icons).
set(PAGE_ICONS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
    ${CMAKE_BINARY_DIR}/apple-touch-icon.png)
file(GLOB PAGE_ICON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/*.py
    ${CMAKE_SOURCE_DIR}/tools/assets/art/*.py)
add_custom_command(OUTPUT ${PAGE_ICONS}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/page-icons ${CMAKE_BINARY_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/page-icons ${PAGE_ICON_SOURCES} ${CMAKE_SOURCE_DIR}/assets/palette.json
    COMMENT "Drawing the page's icons")
configure_file(${CMAKE_SOURCE_DIR}/tools/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
# After every link of the page: service-worker.js names this build's files and digests
# (rewritten only when one of them changed).
add_custom_target(offline-copy ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web/offline-copy ${CMAKE_BINARY_DIR}
    DEPENDS ${PAGE_ICONS} ${CMAKE_SOURCE_DIR}/tools/web/offline-copy ${CMAKE_SOURCE_DIR}/tools/web/service-worker.js
    COMMENT "Listing the page's files for its offline copy")
add_dependencies(offline-copy index)
