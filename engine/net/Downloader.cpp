/*
 * Downloads files over HTTP, one DownloadTransfer per unit, run by the shared TransferLoop.
 * Received bytes go to a ".part" file beside the target, which is renamed into place only after
 * the whole transfer has succeeded, so the target path never shows a partial download. The
 * Downloader tags its transfers with owner_, which lets it count them and cancel them together.
 */
#include "engine/net/Downloader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/net/CurlLibrary.h"
#include "engine/net/Reports.h"
#include "engine/net/TransferLoop.h"

namespace engine::net {

namespace {

// The lower bound matters because curl reads a timeout of 0 as its default or as no limit: 0
// seconds becomes 1 ms, 2.5 becomes 2500, and anything over an hour becomes 3600000.
long milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0); }

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class DownloadTransfer : public Transfer {
public:
    // temporaryPath_ is built from unit_, not from the moved-from parameter, so unit_ must stay
    // declared before it. The handle keeps raw pointers to this object and to errorText_, so the
    // object must not move while curl uses it.
    DownloadTransfer(Downloader& downloader, DownloadUnit unit, std::string batchId, double connectTimeout,
                     double transferTimeout, size_t fileLimit)
        : downloader_(downloader),
          unit_(std::move(unit)),
          batchId_(std::move(batchId)),
          temporaryPath_(unit_.storagePath + ".part"),
          fileLimit_(fileLimit) {
        CURL* handle = easy();
        if (!handle) return;  // no libcurl: the loop refuses to start it
        curl().easy_setopt(handle, CURLOPT_URL, unit_.srcUrl.c_str());
        curl().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl().easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
        curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(connectTimeout));
        curl().easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(transferTimeout));
        // curl can apply this only when it knows the size in advance; write() counts the bytes for
        // the other cases.
        curl().easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(fileLimit));
        curl().easy_setopt(handle, CURLOPT_WRITEFUNCTION, &DownloadTransfer::write);
        curl().easy_setopt(handle, CURLOPT_WRITEDATA, this);
        // Progress is off by default in curl; without this the progress function is never called.
        curl().easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
        curl().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &DownloadTransfer::progress);
        curl().easy_setopt(handle, CURLOPT_XFERINFODATA, this);
        curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText_);
    }

    ~DownloadTransfer() override {
        // Cancelled or failed: the partial file goes.
        if (!renamed_) {
            // Closed before the file is removed.
            file_.reset();
            std::remove(temporaryPath_.c_str());
        }
    }

    void finished(int result) override {
        long status = 0;
        curl().easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &status);
        std::string problem;
        // Our own flags come before curl's result, because a refused write makes curl report a
        // general write error that would hide the real cause.
        if (writeFailed_) {
            problem = "cannot write " + temporaryPath_;
        } else if (overLimit_ || result == CURLE_FILESIZE_EXCEEDED) {
            problem = "the file is over " + std::to_string(fileLimit_) + " bytes";
        } else if (result != CURLE_OK) {
            problem = errorText_[0] ? errorText_ : curl().easy_strerror(CURLcode(result));
        } else if (status < 200 || status > 299) {
            problem = "status " + std::to_string(status);
        }
        if (problem.empty()) {
            // With an empty body write() never runs, so the file is created here and the rename
            // has something to move.
            if (!file_ && !open()) problem = "cannot write " + temporaryPath_;  // an empty body
        }
        if (problem.empty()) {
            // Buffered bytes may fail to reach the disk only now, for instance when it is full, so
            // the flush is checked before the rename.
            bool flushed = std::fflush(file_.get()) == 0;
            file_.reset();
            if (!flushed || std::rename(temporaryPath_.c_str(), unit_.storagePath.c_str()) != 0)
                problem = "cannot move the file to " + unit_.storagePath;
            else
                renamed_ = true;
        }
        reportDownload(downloader_, unit_, batchId_, int(status), problem);
    }

private:
    bool open() {
        file_.reset(std::fopen(temporaryPath_.c_str(), "wb"));
        return file_ != nullptr;
    }

    // Returning anything but the number of bytes offered makes curl abort the transfer, which is
    // how the limit and disk errors stop it.
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<DownloadTransfer*>(self);
        size_t bytes = size * count;
        // Checked before writing: with a limit of 1000 and 900 written, a block of 100 still fits
        // and one of 101 ends the transfer.
        if (transfer->written_ + bytes > transfer->fileLimit_) {
            transfer->overLimit_ = true;
            return 0;
        }
        if (!transfer->file_ && !transfer->open()) {
            transfer->writeFailed_ = true;
            return 0;
        }
        if (std::fwrite(data, 1, bytes, transfer->file_.get()) != bytes) {
            transfer->writeFailed_ = true;
            return 0;
        }
        transfer->written_ += bytes;
        return bytes;
    }

    static int progress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<DownloadTransfer*>(self);
        // curl calls this often, also when nothing has arrived; only a changed byte count is
        // passed on. reported_ starts at -1, so the first call reports even 0 bytes.
        if (now == transfer->reported_) return 0;
        transfer->reported_ = now;
        if (transfer->downloader_.onProgress)
            transfer->downloader_.onProgress(double(total), double(now), transfer->unit_.srcUrl, transfer->unit_.customId);
        return 0;
    }

    Downloader& downloader_;  // outlives its transfers: its destructor cancels them
    DownloadUnit unit_;
    std::string batchId_;
    std::string temporaryPath_;
    size_t fileLimit_;
    size_t written_ = 0;
    curl_off_t reported_ = -1;
    bool overLimit_ = false, writeFailed_ = false, renamed_ = false;
    std::unique_ptr<std::FILE, FileCloser> file_;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace

Downloader::Downloader() : owner_(TransferLoop::instance().newOwner()), cancels_(std::make_shared<uint64_t>(0)) {}

Downloader::~Downloader() { cancelAll(); }

void Downloader::cancelAll() {
    // The count is bumped before the transfers are cancelled. It sits in a shared_ptr, so a holder
    // of a copy can still read it after this Downloader is gone.
    ++*cancels_;
    TransferLoop::instance().cancelOwner(owner_);
}

size_t Downloader::inFlight() const { return TransferLoop::instance().activeCount(owner_); }

// Units stand alone: one that is refused or doesn't start is handed to failAtNextStep with its
// reason, and the loop goes on with the next.
void Downloader::createDownloadFileTasks(const std::vector<DownloadUnit>& units, const std::string& batchId) {
    for (const DownloadUnit& unit : units) {
        std::string refusal = refusalOf(unit);
        if (refusal.empty()) {
            auto transfer = std::make_unique<DownloadTransfer>(*this, unit, batchId, connectTimeout_,
                                                               transferTimeout_, fileLimit_);
            // Set before the start, which gives the transfer away; cancelAll and inFlight find it
            // by this owner.
            transfer->owner = owner_;
            if (TransferLoop::instance().start(std::move(transfer))) continue;
            refusal = "the transfer did not start";
        }
        failAtNextStep(unit, batchId, std::move(refusal));
    }
}

}  // namespace engine::net
