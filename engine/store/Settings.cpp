#include "engine/store/Settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/FileRead.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

Settings::Type typeOf(const Settings::Value& value) {
    if (std::holds_alternative<bool>(value)) return Settings::Type::Bool;
    if (std::holds_alternative<long long>(value)) return Settings::Type::Integer;
    return Settings::Type::String;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& directory) {
    if (dirty_) flush();
    values_.clear();
    dirty_ = false;
    writeFailing_ = false;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    path_ = (std::filesystem::path(directory) / "settings.json").string();
    load();
}

void Settings::reset() {
    values_.clear();
    knownKeys_.clear();
    dirty_ = false;
    writeFailing_ = false;
    path_.clear();
}

void Settings::setKnownKeys(std::vector<Key> keys) {
    knownKeys_.clear();
    for (Key& key : keys) knownKeys_.emplace(std::move(key.name), key.type);
    dropUnknown("in the file");
}

bool Settings::known(std::string_view key, const Value& value) const {
    if (knownKeys_.empty()) return true;
    auto found = knownKeys_.find(key);
    return found != knownKeys_.end() && found->second == typeOf(value);
}

void Settings::dropUnknown(const char* when) {
    size_t dropped = 0;
    for (auto it = values_.begin(); it != values_.end();) {
        if (known(it->first, it->second)) {
            ++it;
        } else {
            it = values_.erase(it);
            ++dropped;
        }
    }
    if (dropped) logLine("settings: dropped %zu key(s) %s that the game does not keep", dropped, when);
}

void Settings::load() {
    std::string text;
    FileReadResult read = readRegularFile(path_, kLargestFile, text);
    if (read == FileReadResult::Missing) return;
    json_error_t error;
    json_t* root = read == FileReadResult::Read ? json_loadb(text.data(), text.size(), 0, &error) : nullptr;
    if (!root || !json_is_object(root)) {
        const char* why = read != FileReadResult::Read ? describe(read) : root ? "not an object" : error.text;
        logLine("settings: %s is unreadable (%s); starting from defaults", path_.c_str(), why);
        json_decref(root);
        // Rewritten whole on the next write.
        return;
    }
    const char* key;
    json_t* value;
    json_object_foreach(root, key, value) {
        if (json_is_boolean(value)) {
            values_[key] = json_is_true(value);
        } else if (json_is_integer(value)) {
            values_[key] = static_cast<long long>(json_integer_value(value));
        } else if (json_is_string(value) && json_string_length(value) <= kLargestString) {
            values_[key] = std::string(json_string_value(value), json_string_length(value));
        }
        // Other types are not ours; they are dropped on the next write.
    }
    json_decref(root);
    dropUnknown("in the file");
}

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Settings::getBool(std::string_view key, bool fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (auto* value = std::get_if<bool>(&found->second)) return *value;
    return fallback;
}

int Settings::getInt(std::string_view key, int fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (auto* value = std::get_if<long long>(&found->second)) return static_cast<int>(*value);
    return fallback;
}

std::string Settings::getString(std::string_view key, const std::string& fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    if (auto* value = std::get_if<std::string>(&found->second)) return *value;
    return fallback;
}

void Settings::write(std::string_view key, Value value) {
    {
        TraceEvent event = traceEvent("setting");
        event.str("key", key);
        if (auto* b = std::get_if<bool>(&value)) event.boolean("value", *b);
        else if (auto* i = std::get_if<long long>(&value)) event.integer("value", *i);
        else event.str("value", std::get<std::string>(value));
    }
    auto found = values_.find(key);
    if (found == values_.end()) values_.emplace(std::string(key), std::move(value));
    else found->second = std::move(value);
    dirty_ = true;
}

void Settings::setBool(std::string_view key, bool value) { write(key, value); }
void Settings::setInt(std::string_view key, int value) { write(key, static_cast<long long>(value)); }
void Settings::setString(std::string_view key, std::string_view value) {
    if (value.size() > kLargestString) {
        logLine("settings: a value of %zu bytes for %.*s is more than the store keeps; not stored", value.size(),
                int(key.size()), key.data());
        return;
    }
    write(key, std::string(value));
}

// Temp file, fsync, rename, fsync of the folder: the file on disk is always the old
// or the new one. The temp name is made fresh (O_EXCL, no links followed), so a FIFO,
// a link or a folder left under that name can neither block nor redirect the write.
bool Settings::writeFile(const std::string& text, int& error) {
    const std::string temp = path_ + ".tmp";
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return false;
    }
    error = 0;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && std::rename(temp.c_str(), path_.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    std::string folder = std::filesystem::path(path_).parent_path().string();
    if (int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#ifdef __EMSCRIPTEN__
    // In the browser the folder is a copy of the page's storage: only a sync keeps it.
    EM_ASM(FS.syncfs(false, function(err) { if (err) console.warn('lagoonette: settings not kept: ' + err); }););
#endif
    return true;
}

bool Settings::flush() {
    if (!dirty_ || path_.empty()) return true;
    json_t* root = json_object();
    for (const auto& [key, value] : values_) {
        json_t* item;
        if (auto* b = std::get_if<bool>(&value)) item = json_boolean(*b);
        else if (auto* i = std::get_if<long long>(&value)) item = json_integer(*i);
        else {
            const std::string& text = std::get<std::string>(value);
            item = json_stringn(text.data(), text.size());
        }
        // A string that is not valid UTF-8 cannot be stored as JSON text.
        if (!item) item = json_string("");
        json_object_set_new(root, key.c_str(), item);
    }
    char* dumped = json_dumps(root, JSON_INDENT(1) | JSON_SORT_KEYS);
    json_decref(root);
    if (!dumped) return false;
    std::string text = std::string(dumped) + "\n";
    free(dumped);

    int error = 0;
    bool ok = writeFile(text, error);
    if (!ok && !writeFailing_) {
        logLine("settings: could not write %s (%s); the game keeps its settings in memory and tries again",
                path_.c_str(), std::strerror(error));
    } else if (ok && writeFailing_) {
        logLine("settings: %s is written again", path_.c_str());
    }
    writeFailing_ = !ok;
    if (ok) dirty_ = false;
    return ok;
}

}  // namespace engine
