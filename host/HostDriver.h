// Something that plays the game in the host's frame loop instead of a script: the
// monkey. The host asks it for input between steps (as it asks the script player) and
// lets it judge the game after every step.
#pragma once

#include <string>

#include "host/ScriptPlayer.h"

namespace host {

class HostDriver {
public:
    virtual ~HostDriver() = default;
    // Once per launch, before the first step: what the script player gets from the host.
    virtual void begin(ScriptHost hooks) = 0;
    // Like ScriptPlayer::advance: how many steps to run before asking again; 0 ends the
    // launch (the driver is done); -1 stops it with `error` said.
    virtual int advance(std::string& error) = 0;
    // After every step: 0 to go on, else the exit status to stop the launch with (the
    // driver has said why).
    virtual int afterStep() = 0;
};

}  // namespace host
