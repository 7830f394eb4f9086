// The downloader in the browser: the body arrives whole through the browser's fetch,
// then goes to a temporary file renamed into place, as on the desktop.
#include "engine/net/Downloader.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/net/TransferLoop.h"
#include "engine/net/web/WebFetch.h"
#include "engine/stage/Stage.h"

namespace engine::net {

namespace {

// Only the last path component goes into the trace: `a/b/c.png` gives `c.png`.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Writes `body` to `path` through `path`.part; the reason when that fails.
std::string store(const std::string& body, const std::string& path) {
    // The temporary file sits in the same directory, so the rename does not have to cross file
    // systems.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return "cannot write " + temporary;
    bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // `fclose` stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered bytes may fail only when they are flushed.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        return "cannot write " + temporary;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return "cannot move the file to " + path;
    }
    return "";
}

}  // namespace

// The downloader keeps the only lasting strong reference to the counter; posted refusals hold weak
// ones and so notice when it is gone.
Downloader::Downloader() : owner_(web::newOwner()), cancels_(std::make_shared<uint64_t>(0)) {}

Downloader::~Downloader() { cancelAll(); }

void Downloader::cancelAll() {
    // Disarms refusals already posted to the stage, which the fetch layer knows nothing about; the
    // next call drops the fetches.
    ++*cancels_;
    web::cancelOwner(owner_);
}

// Counts fetches only; a refused unit waiting for its step is not included.
size_t Downloader::inFlight() const { return web::activeCount(owner_); }

void Downloader::createDownloadFileTasks(const std::vector<DownloadUnit>& units, const std::string& batchId) {
    for (const DownloadUnit& unit : units) {
        std::string refusal;
        if (!isWebAddress(unit.srcUrl)) refusal = "not an http or https address";
        else if (unit.storagePath.empty()) refusal = "no storage path";
        if (refusal.empty()) {
            // The unit is captured by value because the caller's vector may be gone when data
            // comes. The two figures also change places: fetch reports (now, total), `onProgress`
            // takes (total, downloaded).
            auto progress = [this, unit](double now, double total) {
                if (onProgress) onProgress(total, now, unit.srcUrl, unit.customId);
            };
            // Capturing `this` relies on the destructor cancelling this owner's fetches, after
            // which neither callback is run.
            web::fetch(owner_, unit.srcUrl, transferTimeout_, fileLimit_, progress,
                       [this, unit, batchId](web::FetchResult& result) {
                           std::string problem;
                           // An empty `problem` means success all the way down. A 404 has arrived
                           // but is not stored: it fails as "status 404", and so does any other
                           // status outside 200 to 299. `store` runs only for the rest and returns
                           // its own reason or an empty string.
                           if (!result.arrived) problem = result.error;
                           else if (result.status < 200 || result.status > 299)
                               problem = "status " + std::to_string(result.status);
                           else problem = store(result.body, unit.storagePath);
                           traceEvent("download").str("url", unit.srcUrl).str("file", fileName(unit.storagePath))
                               .boolean("ok", problem.empty());
                           if (problem.empty()) {
                               if (onSuccess) onSuccess(unit.srcUrl, unit.storagePath, unit.customId, batchId);
                               return;
                           }
                           logLine("download: %s failed: %s", unit.srcUrl.c_str(), problem.c_str());
                           if (onError)
                               onError(DownloadError{unit.srcUrl, unit.storagePath, unit.customId, batchId,
                                                     result.status, problem});
                       });
            continue;
        }
        std::weak_ptr<uint64_t> cancels = cancels_;
        // The count is copied now and compared at the step: posted at 0, a `cancelAll` before the
        // step makes it 1 and the refusal is dropped. The lock comes first, since `this` may not
        // be touched once the downloader is destroyed.
        Stage::instance().post([this, cancels, cancelsNow = *cancels_, unit, batchId, refusal] {
            auto living = cancels.lock();
            if (!living || *living != cancelsNow) return;
            traceEvent("download").str("url", unit.srcUrl).str("file", fileName(unit.storagePath)).boolean("ok", false);
            logLine("download: %s failed: %s", unit.srcUrl.c_str(), refusal.c_str());
            if (onError) onError(DownloadError{unit.srcUrl, unit.storagePath, unit.customId, batchId, 0, refusal});
        });
    }
}

}  // namespace engine::net
