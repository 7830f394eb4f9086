#include "engine/net/TransferLoop.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/stage/Stage.h"

namespace engine::net {

Transfer::Transfer() : easy_(CurlLibrary::open() ? curl().easy_init() : nullptr) {}

Transfer::~Transfer() {
    if (easy_) curl().easy_cleanup(easy_);
}

TransferLoop& TransferLoop::instance() {
    // Never destroyed: downloaders held by other process-wide objects may cancel their
    // transfers during static destruction, in any order.
    static TransferLoop* loop = new TransferLoop;
    return *loop;
}

// The multi handle (and with it libcurl) is made by the first transfer started.
TransferLoop::TransferLoop() = default;

TransferLoop::~TransferLoop() {
    for (auto& running : transfers_) curl().multi_remove_handle(multi_, running.transfer->easy());
    transfers_.clear();
    if (multi_) curl().multi_cleanup(multi_);
}

bool TransferLoop::start(std::unique_ptr<Transfer> transfer) {
    if (!transfer || !transfer->easy()) return false;
    if (!multi_) multi_ = curl().multi_init();
    if (!multi_) return false;
    CURL* easy = transfer->easy();
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl().easy_setopt(easy, CURLOPT_USERAGENT, "Lagoonette");
    // A proxy from the environment must not swallow loopback traffic (tests, tools).
    curl().easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (curl().multi_add_handle(multi_, easy) != CURLM_OK) return false;
    transfers_.push_back({++lastId_, std::move(transfer)});
    // A stage reset drops every hook: hook in afresh so this transfer is polled.
    if (hookId_) Stage::instance().removeStepHook(hookId_);
    hookId_ = 0;
    updateHold();
    return true;
}

size_t TransferLoop::activeCount(uint64_t owner) const {
    return size_t(std::count_if(transfers_.begin(), transfers_.end(),
                                [owner](const Running& running) { return running.transfer->owner == owner; }));
}

void TransferLoop::cancelOwner(uint64_t owner) {
    auto doomed = std::stable_partition(transfers_.begin(), transfers_.end(),
                                        [owner](const Running& running) { return running.transfer->owner != owner; });
    std::vector<Running> cancelled;
    std::move(doomed, transfers_.end(), std::back_inserter(cancelled));
    transfers_.erase(doomed, transfers_.end());
    for (auto& running : cancelled) curl().multi_remove_handle(multi_, running.transfer->easy());
    cancelled.clear();  // destroyed here, never called back
    updateHold();
}

void TransferLoop::poll() {
    if (transfers_.empty()) {
        updateHold();
        return;
    }
    int stillRunning = 0;
    curl().multi_perform(multi_, &stillRunning);

    // Note what is done before calling anyone back: a callback may start or cancel
    // transfers (and curl may hand a new transfer an old handle's address).
    struct Done {
        uint64_t id;
        CURLcode result;
    };
    std::vector<Done> done;
    int queued = 0;
    while (CURLMsg* message = curl().multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (const auto& running : transfers_) {
            if (running.transfer->easy() == message->easy_handle) {
                done.push_back({running.id, message->data.result});
                break;
            }
        }
    }
    for (const Done& item : done) {
        auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [&item](const Running& running) { return running.id == item.id; });
        if (found == transfers_.end()) continue;  // cancelled by an earlier callback
        std::unique_ptr<Transfer> transfer = std::move(found->transfer);
        transfers_.erase(found);
        curl().multi_remove_handle(multi_, transfer->easy());
        transfer->finished(item.result);
    }
    updateHold();
}

void TransferLoop::updateHold() {
    Stage& stage = Stage::instance();
    bool busy = !transfers_.empty();
    if (busy && !holding_) stage.holdRealTime();
    if (!busy && holding_) stage.releaseRealTime();
    holding_ = busy;
    if (busy && !hookId_) hookId_ = stage.addStepHook([this] { poll(); });
    if (!busy && hookId_) {
        stage.removeStepHook(hookId_);
        hookId_ = 0;
    }
}

}  // namespace engine::net
