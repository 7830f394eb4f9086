// The one libcurl multi handle behind the HTTP client and the downloader. Transfers
// run without threads: a stage step hook drives curl each frame step and hands every
// finished transfer back on the main thread, during the step. While anything is in
// flight the loop holds real time, so a headless run gives the server real seconds.
//
// Internal to engine/net, whose .cpp files are the only ones that include curl: this
// header names curl's two handle types as curl itself declares them (both are void)
// and passes curl's result codes as int, so including it brings no curl header along.
// The loop owns every transfer it runs; cancelling destroys a transfer without
// calling it back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef void CURL;   // an easy handle, as <curl/curl.h> declares it
typedef void CURLM;  // the multi handle, as <curl/multi.h> declares it

namespace engine::net {

// One transfer: an easy handle and what to do when it ends. Subclasses set their own
// options; the loop adds the shared ones (protocols, timeouts, no signals).
class Transfer {
public:
    Transfer();
    virtual ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* easy() const { return easy_; }
    // Called once on the main thread when curl is done with it; `result` is curl's
    // CURLcode.
    virtual void finished(int result) = 0;

    // Who started it (a client or a downloader), so an owner can cancel its own.
    uint64_t owner = 0;

private:
    CURL* easy_;
};

class TransferLoop {
public:
    static TransferLoop& instance();

    // Starts `transfer`; false (and the transfer dropped) when curl refuses it.
    bool start(std::unique_ptr<Transfer> transfer);
    // Stops and destroys every transfer of `owner`; none is called back.
    void cancelOwner(uint64_t owner);
    size_t activeCount() const { return transfers_.size(); }
    size_t activeCount(uint64_t owner) const;
    // A fresh owner id.
    uint64_t newOwner() { return ++lastOwner_; }

    // One round: lets curl move data, then finishes what is done (the step hook).
    void poll();

private:
    TransferLoop();
    ~TransferLoop();
    void updateHold();

    struct Running {
        uint64_t id;
        std::unique_ptr<Transfer> transfer;
    };
    CURLM* multi_ = nullptr;
    std::vector<Running> transfers_;
    uint64_t lastId_ = 0;
    uint64_t lastOwner_ = 0;
    int hookId_ = 0;
    bool holding_ = false;
};

}  // namespace engine::net
