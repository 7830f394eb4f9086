// The HTTP client in the browser: the same requests and answers as the desktop's, on
// the browser's fetch. The connect timeout has no separate hold there: the whole
// request gets the transfer timeout.
#include "engine/net/HttpClient.h"

#include "engine/net/Reports.h"
#include "engine/net/web/WebFetch.h"

namespace engine::net {

HttpClient& HttpClient::shared() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : owner_(web::newOwner()) {}

void HttpClient::send(HttpRequest request) {
    std::string refusal = refusalOf(request);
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
            deliverAnswer(request, response);
        });
        return;
    }
    failAtNextStep(std::move(request), std::move(refusal));
}

void HttpClient::shutdown() {
    ++generation_;
    web::cancelOwner(owner_);
}

size_t HttpClient::inFlight() const { return web::activeCount(owner_); }

}  // namespace engine::net
