#include "engine/store/Settings.h"

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& directory) {
    if (dirty_) flush();
    values_.clear();
    dirty_ = false;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    path_ = (std::filesystem::path(directory) / "settings.json").string();
    load();
}

void Settings::reset() {
    values_.clear();
    dirty_ = false;
    path_.clear();
}

void Settings::load() {
    if (!std::filesystem::exists(path_)) return;
    json_error_t error;
    json_t* root = json_load_file(path_.c_str(), 0, &error);
    if (!root || !json_is_object(root)) {
        logLine("settings: %s is unreadable (%s); starting from defaults", path_.c_str(),
                root ? "not an object" : error.text);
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
        } else if (json_is_string(value)) {
            values_[key] = std::string(json_string_value(value), json_string_length(value));
        }
        // Other types are not ours; they are dropped on the next write.
    }
    json_decref(root);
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
void Settings::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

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
    char* text = json_dumps(root, JSON_INDENT(1) | JSON_SORT_KEYS);
    json_decref(root);
    if (!text) return false;

    const std::string temp = path_ + ".tmp";
    bool ok = false;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        size_t length = std::strlen(text), done = 0;
        while (done < length) {
            ssize_t n = ::write(fd, text + done, length - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ok = done == length && ::write(fd, "\n", 1) == 1 && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        ok = ok && std::rename(temp.c_str(), path_.c_str()) == 0;
    }
    free(text);
    if (!ok) {
        logLine("settings: could not write %s (%s)", path_.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
