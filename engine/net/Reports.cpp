/*
 * Decides whether a request or unit may start and reports how it ended: a trace line, a log line
 * for a failure, then the caller's callback. An empty reason means "no problem" throughout.
 * Refusals are posted to the stage, so no callback runs inside the call that asked; each posted
 * call first checks that nothing was cancelled while it waited.
 */
#include "engine/net/Reports.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/stage/Stage.h"

namespace engine::net {

bool isWebAddress(const std::string& url) {
    if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
    if (url.size() > 4096) return false;
    // Read as unsigned, so UTF-8 bytes above 0x7f are not taken for negative values and refused as
    // control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7f; });
}

std::string refusalOf(const HttpRequest& request) {
    // Comes first, so an offline request with a bad address is still reported as offline.
    if (request.offline) return "offline";
    if (!isWebAddress(request.url)) return "not an http or https address";
    return "";
}

std::string refusalOf(const DownloadUnit& unit) {
    if (!isWebAddress(unit.srcUrl)) return "not an http or https address";
    if (unit.storagePath.empty()) return "no storage path";
    return "";
}

void deliverAnswer(const HttpRequest& request, const HttpResponse& response) {
    traceEvent("http").str("url", response.url).integer("status", response.status);
    if (!response.succeeded && !request.offline)
        logWarning("http: %s failed: %s", response.url.c_str(), response.error.c_str());
    // Without a callback the answer is still traced, and logged if it failed.
    if (request.callback) request.callback(response);
}

void reportDownload(const Downloader& downloader, const DownloadUnit& unit, const std::string& batchId, int status,
                    const std::string& problem) {
    // Empty for a unit refused for having no storage path; the failure is traced all the same.
    const std::string file = std::filesystem::path(unit.storagePath).filename().string();
    traceEvent("download").str("url", unit.srcUrl).str("file", file).boolean("ok", problem.empty());
    if (problem.empty()) {
        if (downloader.onSuccess) downloader.onSuccess(unit.srcUrl, unit.storagePath, unit.customId, batchId);
        return;
    }
    logWarning("download: %s failed: %s", unit.srcUrl.c_str(), problem.c_str());
    if (downloader.onError) downloader.onError(DownloadError{unit.srcUrl, unit.storagePath, unit.customId, batchId, status, problem});
}

// A refusal fails at the next step, like any other answer, unless the client shuts
// down first.
void HttpClient::failAtNextStep(HttpRequest request, std::string refusal) {
    // The generation is copied now and compared when the call runs: posted at 0, then one
    // `shutdown`, and 0 no longer matches 1, so the refusal is dropped.
    Stage::instance().post([this, request = std::move(request), refusal = std::move(refusal), generation = generation_] {
        if (generation != generation_) return;
        HttpResponse response;
        response.url = request.url;
        response.tag = request.tag;
        response.error = refusal;
        deliverAnswer(request, response);
    });
}

// The same for a unit, unless the downloader is gone or cancelled since.
void Downloader::failAtNextStep(DownloadUnit unit, std::string batchId, std::string refusal) {
    // A weak pointer, because the posted call can outlive the downloader. `this` may be used only
    // after the lock succeeds and the count still equals the one copied here.
    std::weak_ptr<uint64_t> cancels = cancels_;
    Stage::instance().post([this, cancels, cancelsNow = *cancels_, unit = std::move(unit), batchId = std::move(batchId),
                            refusal = std::move(refusal)] {
        auto living = cancels.lock();
        if (!living || *living != cancelsNow) return;
        reportDownload(*this, unit, batchId, 0, refusal);
    });
}

}  // namespace engine::net
