// settings_writer DIR START: the settings store writing without pause, for the kill
// test. Every flush stores "round" = n and "proof" = a text made from n, so a file that
// mixed two writes would not agree with itself. Counts n up from START until killed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/store/Settings.h"

// The text that goes with round n: long enough that a write takes more than one block.
std::string proofOf(long long round) {
    std::string proof;
    while (proof.size() < 6000) proof += std::to_string(round) + ":";
    return proof;
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::Trace::setQuiet(true);
    engine::Settings& settings = engine::Settings::instance();
    settings.open(argv[1]);
    for (long long round = std::atoll(argv[2]);; ++round) {
        settings.setInt("round", int(round));
        settings.setString("proof", proofOf(round));
        settings.setBool("even", round % 2 == 0);
        if (!settings.flush()) return 1;
        if (round == std::atoll(argv[2])) std::puts("writing");  // the first round is on disk
        std::fflush(stdout);
    }
}
