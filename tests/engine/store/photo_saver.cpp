// photo_saver DIR N: the desktop Java side asked N times to save the photo of the
// writable folder DIR, for the test of several games saving into one folder at once.
// Prints each save's log line.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/platform/JavaChannel.h"
#include "host/DesktopJavaHost.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::Trace::setVerbose(true);  // the game's log lines to stderr, where the test reads them
    engine::FileLookup::instance().setWritableFolder(argv[1]);
    engine::JavaChannel::install(std::make_unique<host::DesktopJavaHost>());
    for (int i = std::atoi(argv[2]); i > 0; --i) engine::JavaChannel::sendToJava(R"({"calling_method_name":"savePhoto"})");
    engine::JavaChannel::install(nullptr);
    return 0;
}
