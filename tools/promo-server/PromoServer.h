// A loopback promotion server for development and tests: serves the two promotion
// index files and the pictures they point at on 127.0.0.1, either its own built-in
// content (deterministic: same bytes every run) or the files of a folder, where
// "{base}" in .txt and .xml files becomes the server's own address.
//
// Fault switches make it misbehave on purpose (all requests, or paths under a prefix):
// a delay, a status code, a body cut short, an oversize body, a garbage body, a
// connection accepted and never answered, a connection dropped without a byte.
// Every server stops by itself after its lifetime; stopping wakes stalled requests.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace promo {

// The index paths the game asks for.
inline constexpr const char* kExitIndexPath = "/fernwick_extra/universal/back_exit.xml";
inline constexpr const char* kPanelIndexPath = "/fernwick_extra/universal/start_universal_landscape.txt";
// Where the built-in content keeps its pictures (the game saves them under its own names).
inline constexpr const char* kExitPicturePath = "/fernwick_extra/pictures/exit-apps.png";
inline constexpr const char* kThumbnailPicturePath = "/fernwick_extra/pictures/new-apps.png";
inline constexpr const char* kPanelPicturePath = "/fernwick_extra/pictures/panel.png";

struct Faults {
    int delayMilliseconds = 0;
    int status = 0;            // answer with this status instead (0: the usual 200 / 404)
    bool truncate = false;     // announce the whole length, send half, close
    size_t oversizeBytes = 0;  // answer with this many bytes instead
    bool garbage = false;      // answer with deterministic noise
    bool stall = false;        // never answer (until the server stops)
    std::string pathPrefix{};  // faults apply only below this prefix ("" = everywhere)
};

struct ServerOptions {
    std::string folder{};         // "" = the built-in content
    int port = 0;                 // 0 = any free port
    double lifetimeSeconds = 60;  // stops by itself after this
    Faults faults{};
    // Accept every connection and close it at once without a byte (the whole server).
    bool dropConnections = false;
};

// The built-in content, with `base` (like "http://127.0.0.1:8080") in the links.
std::string builtInExitIndex(const std::string& base);
std::string builtInPanelIndex(const std::string& base);
// The built-in file at `path`; false when there is none.
bool builtInFile(const std::string& path, const std::string& base, std::string& body);
// Writes the built-in content under `folder` (with "{base}" left in the index files).
bool writeBuiltInContent(const std::string& folder, std::string& error);

class PromoServer {
public:
    explicit PromoServer(ServerOptions options);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Binds 127.0.0.1 and starts serving; false (with `error`) when it cannot.
    bool start(std::string& error);
    int port() const { return port_; }
    std::string baseUrl() const;
    void setFaults(const Faults& faults);
    // Requests seen for `path` (answered or not).
    int requestCount(const std::string& path) const;
    void stop();
    // Blocks until the server has stopped (its lifetime, or `stop` from elsewhere).
    void waitUntilStopped();

private:
    struct Implementation;
    std::unique_ptr<Implementation> implementation_;
    int port_ = 0;
};

}  // namespace promo
