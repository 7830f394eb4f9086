/*
 * Walks the key table for two jobs: writing one owner's launch values, and telling the settings
 * store which names and types exist.
 */
#include "app/StartValues.h"

#include "engine/store/Settings.h"

namespace app {

void writeStartValues(keys::ResetBy writer) {
    auto& settings = engine::Settings::instance();
    for (const keys::KeyInfo& key : keys::table) {
        // The second test is needed because NotReset rows would otherwise match a NotReset writer
        // and lose their stored values.
        if (key.resetBy != writer || writer == keys::ResetBy::NotReset) continue;
        switch (key.type) {
            // Bools share startNumber with integers, so any nonzero number counts as true.
            case keys::KeyType::Bool: settings.setBool(key.name, key.startNumber != 0); break;
            case keys::KeyType::Integer: settings.setInt(key.name, int(key.startNumber)); break;
            case keys::KeyType::String: settings.setString(key.name, key.startText); break;
        }
    }
}

void handKeysToTheStore() {
    std::vector<engine::Settings::Key> known;
    for (const keys::KeyInfo& key : keys::table) {
        engine::Settings::Type type = key.type == keys::KeyType::Bool      ? engine::Settings::Type::Bool
                                      : key.type == keys::KeyType::Integer ? engine::Settings::Type::Integer
                                                                           : engine::Settings::Type::String;
        // The table holds string views, so each name is copied into a string for the store.
        known.push_back({std::string(key.name), type});
    }
    engine::Settings::instance().setKnownKeys(std::move(known));
}

}  // namespace app
