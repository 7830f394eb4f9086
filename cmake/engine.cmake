# The engine (engine/<module>/): the same sources in the desktop and the browser build
# but for the few files of one platform, named below.
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*/*.cpp)
# The real JNI channel is built only into the libraries a JVM loads (tests/bridge/jni,
# Android).
set(ENGINE_JNI_SOURCES ${CMAKE_SOURCE_DIR}/engine/platform/JniJavaChannel.cpp)
# The HTTP client and the downloader: on curl on the desktop, on the browser's fetch in
# the page (engine/net/web/).
set(ENGINE_CURL_SOURCES
    ${CMAKE_SOURCE_DIR}/engine/net/CurlLibrary.cpp
    ${CMAKE_SOURCE_DIR}/engine/net/Downloader.cpp
    ${CMAKE_SOURCE_DIR}/engine/net/HttpClient.cpp
    ${CMAKE_SOURCE_DIR}/engine/net/TransferLoop.cpp)
file(GLOB ENGINE_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/net/web/*.cpp)
list(REMOVE_ITEM ENGINE_SOURCES ${ENGINE_JNI_SOURCES})
if(EMSCRIPTEN)
    list(REMOVE_ITEM ENGINE_SOURCES ${ENGINE_CURL_SOURCES})
    list(APPEND ENGINE_SOURCES ${ENGINE_WEB_SOURCES})
endif()

add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
if(EMSCRIPTEN)
    # Every library of the page, from tools/ci/web-deps (cmake/web.cmake).
    target_link_libraries(engine PUBLIC web_deps)
    return()
endif()
# SDL, curl and Box2D are the engine's own business: linked privately, so nothing above
# the engine can include them by accident (DESIGN.md, layers).
# libcurl is opened when the first transfer starts (engine/net/CurlLibrary.h): only its
# headers at build time.
target_include_directories(engine PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(engine PUBLIC Threads::Threads ${CMAKE_DL_LIBS}
    PRIVATE PkgConfig::SDL2_GAME PkgConfig::PNG PkgConfig::JANSSON PkgConfig::LZ4 PkgConfig::MPG123 pugixml)
if(TARGET box2d::box2d)
    target_link_libraries(engine PRIVATE box2d::box2d)
else()
    target_link_libraries(engine PRIVATE box2d)
endif()
