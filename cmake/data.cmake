# The game data (pictures, sounds, scene and particle files), generated from assets/
# on the build machine into LAGOONETTE_DATA_DIR, for either build.
set(LAGOONETTE_DATA_DIR ${CMAKE_BINARY_DIR}/data)
add_custom_target(data ALL
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/gen-data --out ${LAGOONETTE_DATA_DIR}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Generating game data into ${LAGOONETTE_DATA_DIR}"
    USES_TERMINAL)
