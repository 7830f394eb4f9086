/*
 * Runs GET requests as curl transfers on the shared loop and turns the end of each into one
 * answer. `send` screens a request and hands a transfer to the loop; curl fills its body piece by
 * piece, and `finished` builds the response that `deliverAnswer` passes on. A refused request is
 * answered through a posted call instead. `shutdown` therefore drops two kinds of pending work:
 * transfers by owner id, posted refusals by generation.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>

#include "engine/net/CurlLibrary.h"
#include "engine/net/Reports.h"
#include "engine/net/TransferLoop.h"

namespace engine::net {

namespace {

// At least 1 ms, because curl takes 0 as "use the default" or "no limit": 4 becomes 4000, 0
// becomes 1.
long milliseconds(double seconds) { return static_cast<long>(std::clamp(seconds, 0.001, 3600.0) * 1000.0); }

class HttpTransfer : public Transfer {
public:
    explicit HttpTransfer(HttpRequest request) : request_(std::move(request)) {
        CURL* handle = easy();
        if (!handle) return;  // no libcurl: the loop refuses to start it
        curl().easy_setopt(handle, CURLOPT_URL, request_.url.c_str());
        curl().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request_.connectTimeoutSeconds));
        curl().easy_setopt(handle, CURLOPT_TIMEOUT_MS, milliseconds(request_.transferTimeoutSeconds));
        curl().easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.bodyLimit));
        curl().easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpTransfer::write);
        // curl keeps this pointer and the error buffer's, so the transfer must stay at one address
        // while it runs.
        curl().easy_setopt(handle, CURLOPT_WRITEDATA, this);
        curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText_);
    }

    void finished(int result) override {
        HttpResponse response;
        response.url = request_.url;
        response.tag = request_.tag;
        // Tested before the result code, because a stop by `write` arrives here as a plain write
        // error.
        if (overLimit_ || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "the answer is over " + std::to_string(request_.bodyLimit) + " bytes";
        } else if (result != CURLE_OK) {
            response.error = errorText_[0] ? errorText_ : curl().easy_strerror(CURLcode(result));
        } else {
            long status = 0;
            curl().easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &status);
            response.succeeded = true;
            response.status = static_cast<int>(status);
            response.body = std::move(body_);
        }
        deliverAnswer(request_, response);
    }

private:
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<HttpTransfer*>(self);
        size_t bytes = size * count;
        // A body of exactly the limit passes: with a limit of 10 and 6 bytes held, 4 more are kept
        // and 5 stop the transfer.
        if (transfer->body_.size() + bytes > transfer->request_.bodyLimit) {
            transfer->overLimit_ = true;
            return 0;  // curl stops with a write error
        }
        transfer->body_.append(data, bytes);
        return bytes;
    }

    HttpRequest request_;
    std::string body_;
    bool overLimit_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : owner_(TransferLoop::instance().newOwner()) {}

void HttpClient::send(HttpRequest request) {
    std::string refusal = refusalOf(request);
    // Copied, not moved: the request is still needed for the refusal when the loop does not start
    // the transfer.
    auto transfer = refusal.empty() ? std::make_unique<HttpTransfer>(request) : nullptr;
    if (transfer) {
        transfer->owner = owner_;
        if (!TransferLoop::instance().start(std::move(transfer))) refusal = "the transfer did not start";
    }
    if (!refusal.empty()) failAtNextStep(std::move(request), std::move(refusal));
}

void HttpClient::shutdown() {
    ++generation_;
    TransferLoop::instance().cancelOwner(owner_);
}

size_t HttpClient::inFlight() const { return TransferLoop::instance().activeCount(owner_); }

}  // namespace engine::net
