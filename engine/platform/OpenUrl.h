// Opening a link (a store page, the publisher's site). Every opened link is traced as
// `open-url`. Only "market://", "http://" and "https://" links are opened; anything
// else is refused with a log line. On the desktop a link is only traced unless the
// host hands links off (--open-links): then http and https links go to the desktop's
// opener as one argument of a spawned process, never through a shell.
#pragma once

#include <string>

namespace engine {

class OpenUrl {
public:
    // Opens `url`; false when it was refused (or the opener could not start).
    static bool open(const std::string& url);

    // Hand http/https links to the opener program (off by default).
    static void setHandOff(bool enabled);
    // The opener (default "xdg-open", looked up on PATH). Tests put a recorder here.
    static void setOpener(const std::string& program);
};

}  // namespace engine
