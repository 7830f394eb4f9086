// The typed key-value settings store (bool, integer, string), persisted as one JSON
// object in "settings.json" in the writable folder. Reads come from memory; a write
// that changes a value marks the store dirty (storing the value a key already has is
// traced but writes nothing) and the stage flushes it at the end of that frame step,
// once however many values changed in it:
// temp file, fsync, rename, so a crash leaves the old file or the new one, never a
// torn mix. A torn or corrupt file reads as empty (the caller's defaults apply), is
// logged once, and is rewritten whole on the next write.
//
// The file comes from outside: reading it never blocks or aborts (a regular file of
// at most kLargestFile bytes, else it reads as empty), and once the game has handed
// the store its table of keys, a key that is not in the table (or has another type)
// is dropped when the file is read. A folder that cannot be written is logged once;
// the values stay in memory and every later flush tries again quietly.
//
// In the window the file is written on a writer thread of its own (writeInBackground):
// the fsync takes tens of milliseconds, a frame the child would see held. A flush then
// hands the writer the whole text and returns; the writer always writes the newest
// text it holds, so a value is never lost, only a text already outdated is skipped. A
// failed write is logged by the main thread at a later flush, which hands the values
// over again. finishWriting() waits for the last text (the end of the game).
// Without it (headless, tests) the file is written at the flush, on the caller's
// thread, so the trace of a run stays the same from run to run; the headless host also
// spaces those writes (setWriteSpacing).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    using Value = std::variant<bool, long long, std::string>;
    enum class Type { Bool, Integer, String };
    struct Key {
        std::string name;
        Type type;
    };
    // Sizes beyond which the file or one string value is not ours.
    static constexpr size_t kLargestFile = 1 << 20;
    static constexpr size_t kLargestString = 64 * 1024;

    static Settings& instance();

    // Reads `directory`/settings.json (creating the directory when needed). A
    // previous store's unsaved writes are flushed first.
    void open(const std::string& directory);
    const std::string& filePath() const { return path_; }

    // The game's table of keys. From now on reading the file keeps only these keys
    // with these types; values already read that are not in it are dropped now (and
    // so from the file at the next write). An empty table keeps every key.
    void setKnownKeys(std::vector<Key> keys);

    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool has(std::string_view key) const;

    // Every write is traced as `setting`, also one that stores the value it had. A
    // string longer than kLargestString is refused (logged) and the key keeps its value.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // Writes the file when something changed since the last flush; false when the
    // write failed (logged once until a write succeeds again; the values stay in
    // memory and the next flush retries).
    // With the writer running: hands it the text and returns at once; false when the
    // last write the writer finished failed (logged once, as above; retried).
    bool flush();
    bool dirty() const { return dirty_; }
    // At most one write every `flushes` flushes (1, the default: at each flush that
    // has something new); the values wait in memory meanwhile, and finishWriting (the
    // end of the game, a stop signal) writes the last of them.
    void setWriteSpacing(int flushes);
    // Starts the writer thread (see above); false when no thread can be had, and the
    // flushes go on writing on the caller's thread.
    bool writeInBackground();
    // Flushes, waits until the writer has written the newest text, and stops it; later
    // flushes write on the caller's thread. False when the file could not be written.
    bool finishWriting();
    bool writingInBackground() const { return writer_ != nullptr; }
    // Forgets everything in memory, the table of keys included (tests).
    void reset();

    Settings();
    ~Settings();

private:
    class Writer;
    void write(std::string_view key, Value value);
    bool flush(bool now);  // now: whatever the spacing
    void load();
    static void removeStaleTemporaryFiles(const std::string& directory);
    bool known(std::string_view key, const Value& value) const;
    void dropUnknown(const char* when);
    std::string fileText() const;
    // Logs a write that failed, or the first that worked after failures.
    void noteOutcome(bool ok, int error);
    // The outcomes of the writer's finished writes since the last call.
    void collectWrites();

    std::string path_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Type, std::less<>> knownKeys_;
    bool dirty_ = false;
    bool rewriteDue_ = false;    // the file read held what is not ours: the next write rewrites it
    std::string written_;        // the text this store last wrote (or handed the writer)
    int spacing_ = 1, sinceWrite_ = 1;  // setWriteSpacing; flushes since the last write
    bool writeFailing_ = false;  // the last flush failed and said so
    std::unique_ptr<Writer> writer_;  // the writer thread, while it runs
};

}  // namespace engine
