// The typed key-value settings store (bool, integer, string), persisted as one JSON
// object in "settings.json" in the writable folder. Reads come from memory; a write
// marks the store dirty and the stage flushes it at the end of that frame step:
// temp file, fsync, rename, so a crash leaves the old file or the new one, never a
// torn mix. A torn or corrupt file reads as empty (the caller's defaults apply), is
// logged once, and is rewritten whole on the next write.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<bool, long long, std::string>;

    static Settings& instance();

    // Reads `directory`/settings.json (creating the directory when needed). A
    // previous store's unsaved writes are flushed first.
    void open(const std::string& directory);
    const std::string& filePath() const { return path_; }

    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool has(std::string_view key) const;

    // Every write is traced as `setting`, also one that stores the value it had.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Writes the file when something changed since the last flush; false when the
    // write failed (logged; the values stay in memory and the next flush retries).
    bool flush();
    bool dirty() const { return dirty_; }
    // Forgets everything in memory (tests).
    void reset();

private:
    void write(std::string_view key, Value value);
    void load();

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
