// The settings file as the store reads it at launch, with the game's table of keys,
// then one write of it back.
#include "app/StartValues.h"
#include "engine/store/Settings.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratch();
    fuzz::writeFile(folder + "/settings.json", data, size);
    engine::Settings& settings = engine::Settings::instance();
    settings.reset();
    settings.open(folder);
    app::handKeysToTheStore();
    settings.getString("rulesMetaResponce", "NULL");
    settings.setInt("totalCoins", settings.getInt("totalCoins", 20) + 1);
    if (!settings.flush()) __builtin_trap();
    return 0;
}
