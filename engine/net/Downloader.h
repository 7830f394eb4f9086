// The file downloader: batches of units (source URL -> storage path, custom id) run
// under a batch id, with success, error and progress callbacks on the main thread
// during a frame step. A file is written under a temporary name next to its storage
// path and renamed into place only when the whole body arrived with a 2xx status, so
// a cut or failed download never leaves a file at the storage path.
//
// Each completion is traced as `download` (url, file name, ok). Destroying a
// downloader cancels its transfers without calling back. It does not own the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

struct DownloadUnit {
    std::string srcUrl;
    std::string storagePath;
    std::string customId;
};

struct DownloadError {
    std::string url;
    std::string storagePath;
    std::string customId;
    std::string batchId;
    int status = 0;       // HTTP status when there was one
    std::string message;  // what went wrong, for the log
};

class Downloader {
public:
    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    std::function<void(const std::string& url, const std::string& storagePath, const std::string& customId,
                       const std::string& batchId)>
        onSuccess;
    std::function<void(const DownloadError& error)> onError;
    // Bytes so far and expected (0 while unknown).
    std::function<void(double total, double downloaded, const std::string& url, const std::string& customId)>
        onProgress;

    // Limits applied to the units started after the call.
    void setConnectionTimeout(double seconds) { connectTimeout_ = seconds; }
    void setTransferTimeout(double seconds) { transferTimeout_ = seconds; }
    void setFileLimit(size_t bytes) { fileLimit_ = bytes; }

    // Starts every unit at once. A unit that cannot start (not an http/https address,
    // no storage path) fails at the next step through `onError`.
    void createDownloadFileTasks(const std::vector<DownloadUnit>& units, const std::string& batchId);
    size_t inFlight() const;
    // Cancels everything of this downloader; nothing is called back.
    void cancelAll();

private:
    void failAtNextStep(DownloadUnit unit, std::string batchId, std::string refusal);

    uint64_t owner_;
    double connectTimeout_ = 4;
    double transferTimeout_ = 30;
    size_t fileLimit_ = 8 * 1024 * 1024;
    // Failures waiting for the next step check that the downloader still lives and
    // was not cancelled since (the count goes up with every cancel).
    std::shared_ptr<uint64_t> cancels_;
};

}  // namespace engine::net
