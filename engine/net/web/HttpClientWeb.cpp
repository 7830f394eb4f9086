// The HTTP client in the browser: the same requests and answers as the desktop's, on
// the browser's fetch. The connect timeout has no separate hold there: the whole
// request gets the transfer timeout.
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/net/TransferLoop.h"
#include "engine/net/web/WebFetch.h"
#include "engine/stage/Stage.h"

namespace engine::net {

namespace {

void deliver(const HttpRequest& request, HttpResponse& response) {
    traceEvent("http").str("url", response.url).integer("status", response.status);
    if (!response.succeeded && !request.offline)
        logLine("http: %s failed: %s", response.url.c_str(), response.error.c_str());
    if (request.callback) request.callback(response);
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : owner_(web::newOwner()) {}

void HttpClient::send(HttpRequest request) {
    std::string refusal;
    if (request.offline) refusal = "offline";
    else if (!isWebAddress(request.url)) refusal = "not an http or https address";
    if (refusal.empty()) {
        std::string url = request.url;
        double timeout = request.transferTimeoutSeconds;
        size_t limit = request.bodyLimit;
        web::fetch(owner_, url, timeout, limit, nullptr, [request = std::move(request)](web::FetchResult& result) {
            HttpResponse response;
            response.url = request.url;
            response.tag = request.tag;
            response.succeeded = result.arrived;
            response.status = result.arrived ? result.status : 0;
            response.body = std::move(result.body);
            response.error = std::move(result.error);
            deliver(request, response);
        });
        return;
    }
    // Fails at the next step, like any other answer, unless the client shuts down first.
    Stage::instance().post([this, request = std::move(request), refusal, generation = generation_] {
        if (generation != generation_) return;
        HttpResponse response;
        response.url = request.url;
        response.tag = request.tag;
        response.error = refusal;
        deliver(request, response);
    });
}

void HttpClient::shutdown() {
    ++generation_;
    web::cancelOwner(owner_);
}

size_t HttpClient::inFlight() const { return web::activeCount(owner_); }

}  // namespace engine::net
