#include "engine/store/Settings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <jansson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/FileRead.h"
#include "engine/base/FileWrite.h"
#include "engine/base/ThreadPriority.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

Settings::Type typeOf(const Settings::Value& value) {
    if (std::holds_alternative<bool>(value)) return Settings::Type::Bool;
    if (std::holds_alternative<long long>(value)) return Settings::Type::Integer;
    return Settings::Type::String;
}

// Temp file, fsync, rename, fsync of the folder: the file on disk is always the old
// or the new one. The temp file has a name of its own (createFileBeside), so two
// games on one folder never write into each other's, and a FIFO, a link or a folder
// left under some name can neither block nor redirect the write. Any thread.
bool writeSettingsFile(const std::string& path, const std::string& text, int& error) {
    std::string temp;
    int fd = engine::createFileBeside(path, ".tmp", temp);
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
    if (!error && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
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

}  // namespace

// The writer thread. The main thread hands it texts (the newest replaces one not yet
// begun) and reads back what became of them; the writer touches nothing else, and
// logs nothing (the trace is the main thread's).
class Settings::Writer {
public:
    struct Outcome {
        bool ok;
        int error;
        bool last;  // the newest text handed over: nothing newer is on its way
    };

    Writer() : thread_([this] { run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();  // the text it holds is written first
    }

    void hand(std::string path, std::string text) {
        {
            std::lock_guard lock(mutex_);
            pending_ = Job{std::move(path), std::move(text)};
        }
        wake_.notify_all();
    }

    // Waits until every text handed over is written (or failed).
    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !writing_; });
    }

    // The outcome of the writes finished since the last call (the latest), if any.
    std::optional<Outcome> takeOutcome() {
        std::lock_guard lock(mutex_);
        std::optional<Outcome> outcome = outcome_;
        if (outcome) outcome->last = !pending_ && !writing_;
        outcome_.reset();
        return outcome;
    }

private:
    struct Job {
        std::string path, text;
    };

    void run() {
        lowerThisThreadsPriority();
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || pending_; });
            if (!pending_) return;  // stopping, and everything is written
            Job job = std::move(*pending_);
            pending_.reset();
            writing_ = true;
            lock.unlock();
            int error = 0;
            const bool ok = writeSettingsFile(job.path, job.text, error);
            lock.lock();
            writing_ = false;
            // A failure is kept over a later success until the main thread has seen it.
            if (!outcome_ || ok == outcome_->ok || !ok) outcome_ = Outcome{ok, error, false};
            if (!pending_) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<Outcome> outcome_;
    std::thread thread_;  // last: starts once the rest is ready
};

Settings::Settings() = default;
Settings::~Settings() = default;

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& directory) {
    if (dirty_) flush(true);
    if (writer_) {
        // The previous folder's last text goes there before the path changes.
        writer_->waitUntilIdle();
        collectWrites();
    }
    values_.clear();
    written_.clear();
    dirty_ = false;
    rewriteDue_ = false;
    writeFailing_ = false;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    path_ = (std::filesystem::path(directory) / "settings.json").string();
    removeStaleTemporaryFiles(directory);
    load();
}

// A write killed half way leaves its temporary file behind (a name of its own each
// time): those an hour old are no write in progress, of this game or another.
void Settings::removeStaleTemporaryFiles(const std::string& directory) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() != std::string("settings.json.XXXXXX.tmp").size() || name.rfind("settings.json.", 0) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        std::error_code ignored;
        const auto written = fs::last_write_time(it->path(), ignored);
        if (!ignored && now - written > std::chrono::hours(1) && it->is_regular_file(ignored))
            fs::remove(it->path(), ignored);
    }
}

void Settings::reset() {
    if (writer_) writer_->waitUntilIdle();
    writer_.reset();
    values_.clear();
    knownKeys_.clear();
    written_.clear();
    spacing_ = sinceWrite_ = 1;
    dirty_ = false;
    rewriteDue_ = false;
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
    if (dropped) {
        logWarning("settings: dropped %zu key(s) %s that the game does not keep", dropped, when);
        rewriteDue_ = true;
    }
}

void Settings::load() {
    std::string text;
    FileReadResult read = readRegularFile(path_, kLargestFile, text);
    if (read == FileReadResult::Missing) return;
    json_error_t error;
    json_t* root = read == FileReadResult::Read ? json_loadb(text.data(), text.size(), 0, &error) : nullptr;
    if (!root || !json_is_object(root)) {
        const char* why = read != FileReadResult::Read ? describe(read) : root ? "not an object" : error.text;
        logWarning("settings: %s is unreadable (%s); starting from defaults", path_.c_str(), why);
        json_decref(root);
        rewriteDue_ = true;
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
        else rewriteDue_ = true;  // not ours: dropped on the next write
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
    // Storing the value a key already has changes nothing on disk: no write, no fsync
    // (unless the file read needs rewriting whole).
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else if (!rewriteDue_) {
        return;
    }
    dirty_ = true;
    rewriteDue_ = false;
}

void Settings::setBool(std::string_view key, bool value) { write(key, value); }
void Settings::setInt(std::string_view key, int value) { write(key, static_cast<long long>(value)); }
void Settings::setString(std::string_view key, std::string_view value) {
    if (value.size() > kLargestString) {
        logWarning("settings: a value of %zu bytes for %.*s is more than the store keeps; not stored", value.size(),
                int(key.size()), key.data());
        return;
    }
    write(key, std::string(value));
}

std::string Settings::fileText() const {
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
    if (!dumped) return {};
    std::string text = std::string(dumped) + "\n";
    free(dumped);
    return text;
}

void Settings::noteOutcome(bool ok, int error) {
    if (!ok && !writeFailing_) {
        logWarning("settings: could not write %s (%s); the game keeps its settings in memory and tries again",
                path_.c_str(), std::strerror(error));
    } else if (ok && writeFailing_) {
        logLine("settings: %s is written again", path_.c_str());
    }
    writeFailing_ = !ok;
}

void Settings::collectWrites() {
    std::optional<Writer::Outcome> outcome = writer_->takeOutcome();
    if (!outcome) return;
    noteOutcome(outcome->ok, outcome->error);
    // The values it held are handed over again at this flush.
    if (!outcome->ok) written_.clear();
    if (!outcome->ok && outcome->last) dirty_ = true;
}

void Settings::setWriteSpacing(int flushes) {
    spacing_ = flushes < 1 ? 1 : flushes;
    sinceWrite_ = spacing_;
}

bool Settings::flush() { return flush(false); }

bool Settings::flush(bool now) {
    if (writer_) collectWrites();
    if (sinceWrite_ < spacing_) ++sinceWrite_;
    if (dirty_ && !path_.empty() && (now || sinceWrite_ >= spacing_)) {
        sinceWrite_ = 0;
        std::string text = fileText();
        if (text.empty()) return false;
        // Values changed and changed back within the step: the file already says this.
        if (text == written_) {
            dirty_ = false;
            return !writer_ || !writeFailing_;
        }
        if (!writer_) {
            int error = 0;
            const bool ok = writeSettingsFile(path_, text, error);
            noteOutcome(ok, error);
            if (ok) {
                dirty_ = false;
                written_ = std::move(text);
            }
            return ok;
        }
        written_ = text;
        writer_->hand(path_, std::move(text));
        dirty_ = false;
    }
    return !writer_ || !writeFailing_;
}

bool Settings::writeInBackground() {
    if (writer_) return true;
    try {
        writer_ = std::make_unique<Writer>();
    } catch (const std::system_error&) {
        // No thread to be had: the flushes write on the caller's thread.
        return false;
    }
    return true;
}

bool Settings::finishWriting() {
    if (!writer_) return flush(true);
    flush(true);
    writer_->waitUntilIdle();
    collectWrites();
    writer_.reset();
    // A last write that failed is tried once more here.
    return flush(true);
}

}  // namespace engine
