#include "app/StartValues.h"

#include "engine/store/Settings.h"

namespace app {

void writeStartValues(keys::ResetBy writer) {
    auto& settings = engine::Settings::instance();
    for (const keys::KeyInfo& key : keys::table) {
        if (key.resetBy != writer || writer == keys::ResetBy::NotReset) continue;
        switch (key.type) {
            case keys::KeyType::Bool: settings.setBool(key.name, key.startNumber != 0); break;
            case keys::KeyType::Integer: settings.setInt(key.name, int(key.startNumber)); break;
            case keys::KeyType::String: settings.setString(key.name, key.startText); break;
        }
    }
}

}  // namespace app
