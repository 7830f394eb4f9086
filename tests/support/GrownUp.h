// What a grown-up does to pass the grown-up check (bridge/GrownUpCheck.h), as script
// lines: the button held still until it fills, where it stands, three times (it moves
// after each hold, and the card goes after the last). Each hold lasts the 1 s the
// check asks for, so the check passes in the script's last step: what it lets through
// happens then.
#pragma once

inline constexpr const char* kPassGrownUpCheck =
    "down @grownUpHold\nwait 1\nup 480 320\n"
    "down @grownUpHold\nwait 1\nup 480 320\n"
    "down @grownUpHold\nwait 1\nup 480 320\n";
