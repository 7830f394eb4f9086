// The downloader in the browser: the body arrives whole through the browser's fetch,
// then goes to a temporary file renamed into place, as on the desktop.
#include "engine/net/Downloader.h"

#include <cstdio>

#include "engine/net/Reports.h"
#include "engine/net/web/WebFetch.h"

namespace engine::net {

namespace {

// Writes `body` to `path` through `path`.part; the reason when that fails.
std::string store(const std::string& body, const std::string& path) {
    // Kept in the same directory as the target, so the rename stays within one file system.
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return "cannot write " + temporary;
    bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    // `fclose` stands first so the file is closed even after a short write; its result counts
    // because buffered bytes may fail only then.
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

Downloader::Downloader() : owner_(web::newOwner()), cancels_(std::make_shared<uint64_t>(0)) {}

// The fetch callbacks hold a plain `this`, so they must be cancelled before the members go.
Downloader::~Downloader() { cancelAll(); }

void Downloader::cancelAll() {
    // The count drops refusals still waiting for a step; the owner id drops running fetches.
    // Neither covers the other.
    ++*cancels_;
    web::cancelOwner(owner_);
}

size_t Downloader::inFlight() const { return web::activeCount(owner_); }

void Downloader::createDownloadFileTasks(const std::vector<DownloadUnit>& units, const std::string& batchId) {
    for (const DownloadUnit& unit : units) {
        std::string refusal = refusalOf(unit);
        if (refusal.empty()) {
            // The order flips here: 512 bytes of 2048 come in as (512, 2048) and go out as (2048,
            // 512). The unit is copied because `units` may be gone by then.
            auto progress = [this, unit](double now, double total) {
                if (onProgress) onProgress(total, now, unit.srcUrl, unit.customId);
            };
            web::fetch(owner_, unit.srcUrl, transferTimeout_, fileLimit_, progress,
                       [this, unit, batchId](web::FetchResult& result) {
                           std::string problem;
                           if (!result.arrived) problem = result.error;
                           else if (result.status < 200 || result.status > 299)
                               problem = "status " + std::to_string(result.status);
                           else problem = store(result.body, unit.storagePath);
                           // The status goes along even when storing failed, so `onError` can
                           // carry 200 with a write problem.
                           reportDownload(*this, unit, batchId, result.status, problem);
                       });
            continue;
        }
        // Only this unit fails; the rest of the batch still starts.
        failAtNextStep(unit, batchId, std::move(refusal));
    }
}

}  // namespace engine::net
