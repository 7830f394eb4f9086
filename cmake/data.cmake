# The game data (pictures, sounds, scene and particle files), generated from assets/
# on the build machine into LAGOONETTE_DATA_DIR, for either build.
set(LAGOONETTE_DATA_DIR ${CMAKE_BINARY_DIR}/data)
add_custom_target(data ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/assets/gen-data --out ${LAGOONETTE_DATA_DIR}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Generating game data into ${LAGOONETTE_DATA_DIR}"
    USES_TERMINAL)

# The load-ready form of every generated picture, beside its PNG: the packer links the
# engine's picture code; the browser build builds it for node, reading and writing the
# build machine's files.
add_executable(pack-pictures ${CMAKE_SOURCE_DIR}/tools/assets/pack-pictures/main.cpp)
target_link_libraries(pack-pictures PRIVATE engine)
if(EMSCRIPTEN)
    set_target_properties(pack-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    target_link_options(pack-pictures PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
    set(PACK_PICTURES /usr/bin/node --no-experimental-fetch ${CMAKE_BINARY_DIR}/tools/pack-pictures.js)
else()
    target_link_libraries(pack-pictures PRIVATE PkgConfig::SDL2)
    set_target_properties(pack-pictures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    set(PACK_PICTURES pack-pictures)
endif()
add_custom_target(picture-forms ALL
    COMMAND ${PACK_PICTURES} ${LAGOONETTE_DATA_DIR}
    COMMENT "Packing the load-ready pictures into ${LAGOONETTE_DATA_DIR}"
    USES_TERMINAL)
add_dependencies(picture-forms data pack-pictures)
