/*
 * Serves promotion indexes and pictures over HTTP on the loopback address, from built-in content
 * or a folder, with faults that can be set while it runs. start() binds a port, derives the base
 * address from it, then runs a listener thread (httplib's loop, or a bare accept loop in drop
 * mode) and a watchdog thread. Outside drop mode, answer() counts each request, copies the faults
 * and builds the reply. stop() and the watchdog both call shutDown(), and waitUntilStopped() joins
 * the threads. One mutex guards the stop flag, faults and counts.
 */
#include "PromoServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Pictures.h"

namespace promo {

namespace {

constexpr const char* kBaseMarker = "{base}";

std::string replaceBase(std::string text, const std::string& base) {
    // The search resumes after the text just put in, so a base that itself holds the marker is not
    // expanded again and the loop ends.
    for (size_t at = text.find(kBaseMarker); at != std::string::npos; at = text.find(kBaseMarker, at + base.size()))
        text.replace(at, std::char_traits<char>::length(kBaseMarker), base);
    return text;
}

// The same noise every time: a small xorshift generator with a fixed seed.
std::string noise(size_t bytes) {
    std::string out(bytes, '\0');
    // The seed must not be zero: xorshift maps zero to zero, and every byte would be 0.
    uint32_t state = 0x9e3779b9u;
    for (char& ch : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        ch = static_cast<char>(state & 0xff);
    }
    return out;
}

std::string contentType(const std::string& path) {
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".xml")) return "text/xml";
    return "text/plain";
}

// A path below the served folder: no "..", no empty or hidden parts.
bool safeRelativePath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.size() > 512) return false;
    std::stringstream parts(path.substr(1));
    std::string part;
    while (std::getline(parts, part, '/')) {
        // One test for a leading dot covers ".", ".." and hidden names: "/a/../b" stops at its
        // second part.
        if (part.empty() || part[0] == '.') return false;
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = std::move(text).str();
    return true;
}

}  // namespace

std::string builtInExitIndex(const std::string& base) {
    return "<ids>com.fernwick.MermaidBakery,com.fernwick.UnicornGarden,com.fernwick.PuppySpa,"
           "com.fernwick.CastleCakes</ids><img>" +
           base + kExitPicturePath + "</img>\n";
}

std::string builtInPanelIndex(const std::string& base) {
    return std::string("panelOne=on|panelTwo=off|useCase=2|load=5|show=1|"
                       "newApps=com.fernwick.MermaidBakery,com.fernwick.UnicornGarden,com.fernwick.PuppySpa,"
                       "com.fernwick.CastleCakes|thumb=") +
           base + kThumbnailPicturePath + "|panelApp=com.fernwick.UnicornGarden|panel=" + base + kPanelPicturePath +
           "\n";
}

bool builtInFile(const std::string& path, const std::string& base, std::string& body) {
    if (path == kExitIndexPath) body = builtInExitIndex(base);
    else if (path == kPanelIndexPath) body = builtInPanelIndex(base);
    else if (path == kExitPicturePath) body = exitPicturePng();
    else if (path == kThumbnailPicturePath) body = thumbnailPicturePng();
    else if (path == kPanelPicturePath) body = panelPicturePng();
    else return false;
    return true;
}

bool writeBuiltInContent(const std::string& folder, std::string& error) {
    for (const char* path : {kExitIndexPath, kPanelIndexPath, kExitPicturePath, kThumbnailPicturePath, kPanelPicturePath}) {
        std::string body;
        // The marker is passed as its own base, so the indexes are written with "{base}" still in
        // them; lookUp() puts the real address into .txt and .xml files when it serves the folder,
        // whatever port that run gets.
        builtInFile(path, kBaseMarker, body);
        // The leading slash has to go: joining a folder with an absolute path would drop the
        // folder.
        std::filesystem::path target = std::filesystem::path(folder) / std::string(path).substr(1);
        std::error_code failure;
        std::filesystem::create_directories(target.parent_path(), failure);
        std::ofstream out(target, std::ios::binary);
        if (!(out << body)) {
            error = "cannot write " + target.string();
            return false;
        }
    }
    return true;
}

// `options` and `base` are set before the listener thread starts and only read after that, so they
// are used without the mutex.
struct PromoServer::Implementation {
    ServerOptions options;
    httplib::Server server;
    std::thread listener, watchdog;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    Faults faults;
    std::map<std::string, int> counts;
    int dropSocket = -1;
    std::string base;

    // Waits up to `milliseconds` (forever when negative); false when the server stops.
    bool pause(int milliseconds) {
        std::unique_lock lock(mutex);
        if (milliseconds < 0) {
            wake.wait(lock, [this] { return stopping; });
            return false;
        }
        // wait_for returns the predicate's value, hence the negation: in pause(200), a stop after
        // 50 ms ends the wait early with false, and an undisturbed wait gives true.
        return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
    }

    void count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++counts[path];
    }

    // A folder's files are read again for each request, so an edit shows without a restart. The
    // base goes into .txt and .xml bodies only; picture bytes pass through unchanged.
    bool lookUp(const std::string& path, std::string& body) {
        if (options.folder.empty()) return builtInFile(path, base, body);
        if (!safeRelativePath(path)) return false;
        if (!readFile(options.folder + path, body)) return false;
        if (path.ends_with(".txt") || path.ends_with(".xml")) body = replaceBase(std::move(body), base);
        return true;
    }

    void answer(const httplib::Request& request, httplib::Response& response) {
        // Counted before any fault acts, so a request that is stalled or refused shows in
        // requestCount() too.
        count(request.path);
        Faults now;
        {
            std::lock_guard lock(mutex);
            // A copy, because pause() locks the same mutex and a delay must not block setFaults().
            // A request keeps the faults it began with.
            now = faults;
        }
        // An empty prefix matches every path.
        bool faulty = request.path.starts_with(now.pathPrefix);
        if (faulty && now.delayMilliseconds > 0 && !pause(now.delayMilliseconds)) return;
        if (faulty && now.stall) {
            pause(-1);
            return;
        }
        if (faulty && now.status) {
            response.status = now.status;
            response.set_content("status " + std::to_string(now.status) + "\n", "text/plain");
            return;
        }
        std::string body;
        if (!lookUp(request.path, body)) {
            response.status = 404;
            response.set_content("not here\n", "text/plain");
            return;
        }
        std::string type = contentType(request.path);
        // Garbage replaces the body but not its type, and is at least 256 bytes long even for a
        // tiny file. It can combine with `truncate` below, while `oversizeBytes` ignores the body.
        if (faulty && now.garbage) body = noise(std::max<size_t>(body.size(), 256));
        if (faulty && now.oversizeBytes) {
            // The size is announced up front and the body made in blocks of at most 64 KiB, so a
            // huge reply needs little memory: 100000 bytes go out as 65536 and then 34464.
            response.set_content_provider(now.oversizeBytes, type,
                                          [](size_t offset, size_t length, httplib::DataSink& sink) {
                                              static const std::string block(64 * 1024, 'x');
                                              return sink.write(block.data(), std::min(length, block.size()));
                                          });
            return;
        }
        if (faulty && now.truncate) {
            // The provider runs after this method has returned, so the lambda shares ownership of
            // the body.
            auto shared = std::make_shared<std::string>(std::move(body));
            response.set_content_provider(shared->size(), type,
                                          [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                              // The full size is announced but half is sent: of
                                              // 1000 bytes the client gets 500, then the false
                                              // ends the transfer.
                                              size_t half = shared->size() / 2;
                                              if (offset < half) sink.write(shared->data() + offset, half - offset);
                                              return false;  // and the connection goes
                                          });
            return;
        }
        response.set_content(body, type);
    }

    // Drop mode: accept, read what the client says, close without a byte.
    void dropLoop() {
        while (true) {
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
            }
            pollfd waiting{dropSocket, POLLIN, 0};
            // The short timeout brings the loop back to the stop check about every 50 ms when no
            // client comes.
            if (::poll(&waiting, 1, 50) <= 0) continue;
            int connection = ::accept(dropSocket, nullptr, nullptr);
            if (connection < 0) continue;
            pollfd reading{connection, POLLIN, 0};
            char buffer[2048];
            // A client that sends nothing within 200 ms is closed uncounted, so it cannot hold up
            // the loop.
            ssize_t got = ::poll(&reading, 1, 200) > 0 ? ::recv(connection, buffer, sizeof buffer - 1, 0) : 0;
            if (got > 0) {
                std::string request(buffer, size_t(got));
                // The path lies between the first two spaces of the request line: "GET /a.png
                // HTTP/1.1" counts "/a.png".
                size_t start = request.find(' '), end = request.find(' ', start + 1);
                if (start != std::string::npos && end != std::string::npos) count(request.substr(start + 1, end - start - 1));
            }
            ::close(connection);
        }
    }

    bool bindDropSocket(int& port, std::string& error) {
        dropSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(dropSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(options.port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (dropSocket < 0 || ::bind(dropSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(dropSocket, 16) != 0) {
            // The socket may still be open here; the destructor closes it.
            error = "cannot listen on 127.0.0.1:" + std::to_string(options.port);
            return false;
        }
        // With port 0 the system picks a free port, so the real number is read back from the
        // socket.
        socklen_t length = sizeof address;
        ::getsockname(dropSocket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        return true;
    }

    void shutDown() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that a thread in pause() cannot miss the change between its
            // check and its sleep.
            stopping = true;
        }
        wake.notify_all();
        server.stop();
    }
};

PromoServer::PromoServer(ServerOptions options) : implementation_(std::make_unique<Implementation>()) {
    implementation_->options = std::move(options);
    // Taken from the stored options, since the parameter has been moved from.
    implementation_->faults = implementation_->options.faults;
}

PromoServer::~PromoServer() {
    stop();
    // Closed only after stop() has joined the listener, because dropLoop() polls and accepts on
    // this socket.
    if (implementation_->dropSocket >= 0) ::close(implementation_->dropSocket);
}

bool PromoServer::start(std::string& error) {
    Implementation& self = *implementation_;
    if (self.options.dropConnections) {
        if (!self.bindDropSocket(port_, error)) return false;
        // baseUrl() reads port_, so this must follow the bind, and it must come before the thread
        // starts.
        self.base = baseUrl();
        self.listener = std::thread([&self] { self.dropLoop(); });
    } else {
        // One request a connection: a stopping server never waits on an idle client.
        self.server.set_keep_alive_max_count(1);
        self.server.Get(".*", [&self](const httplib::Request& request, httplib::Response& response) {
            self.answer(request, response);
        });
        // bind_to_port only tells success or failure, so its result is turned into the port or -1,
        // like that of bind_to_any_port.
        port_ = self.options.port ? (self.server.bind_to_port("127.0.0.1", self.options.port) ? self.options.port : -1)
                                  : self.server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(self.options.port);
            return false;
        }
        self.base = baseUrl();
        self.listener = std::thread([&self] { self.server.listen_after_bind(); });
        // Stopping only works once it listens: wait for that (briefly) before going on.
        for (int tries = 0; tries < 2000 && !self.server.is_running(); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double lifetime = self.options.lifetimeSeconds;
    self.watchdog = std::thread([&self, lifetime] {
        // The result does not matter: the watchdog shuts down whether the time ran out or stop()
        // woke it. A lifetime of 1.5 waits 1500 ms; one of -1 waits until stop().
        self.pause(static_cast<int>(lifetime * 1000));
        self.shutDown();
    });
    return true;
}

std::string PromoServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void PromoServer::setFaults(const Faults& faults) {
    std::lock_guard lock(implementation_->mutex);
    implementation_->faults = faults;
}

int PromoServer::requestCount(const std::string& path) const {
    std::lock_guard lock(implementation_->mutex);
    auto found = implementation_->counts.find(path);
    // Looked up with find, as operator[] would add an entry and cannot be used on a const map.
    return found == implementation_->counts.end() ? 0 : found->second;
}

void PromoServer::stop() {
    implementation_->shutDown();
    waitUntilStopped();
}

void PromoServer::waitUntilStopped() {
    // The watchdog comes first because its shutDown() is what ends the listener. Without a stop()
    // this blocks for the whole lifetime; after a failed start, or a second time, there is nothing
    // to join and it returns at once.
    if (implementation_->watchdog.joinable()) implementation_->watchdog.join();
    if (implementation_->listener.joinable()) implementation_->listener.join();
}

}  // namespace promo
