// The shared HTTP client: GET requests with a tag, answered on the main thread during
// a frame step (never inside `send`). Every answer is traced as `http` with the status
// (0 when there was no usable response: refused, timed out, cut short, too large, or
// a link that is not http/https, which fails at the next step without a connection).
//
// Limits per request: connect timeout, whole-transfer timeout, body size. `shutdown`
// cancels everything in flight without calling anyone back; the client works again
// afterwards. The client owns its transfers; callbacks are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::net {

struct HttpResponse {
    std::string url;
    std::string tag;
    // A whole response arrived (whatever its status).
    bool succeeded = false;
    int status = 0;
    std::string body;
    std::string error;  // why not, when !succeeded
};

struct HttpRequest {
    std::string url{};
    std::string tag{};
    // Applied to this request (the promotion indexes use 4 s to connect, 10 s in all).
    double connectTimeoutSeconds = 4;
    double transferTimeoutSeconds = 10;
    size_t bodyLimit = 1024 * 1024;
    std::function<void(const HttpResponse&)> callback{};
    // There is no server to ask (the caller has said so once): the request fails at the
    // next step with status 0, traced like any answer but not logged as an error.
    bool offline = false;
};

class HttpClient {
public:
    static HttpClient& shared();

    void send(HttpRequest request);
    // Cancels every request in flight and every failure not yet delivered; none is
    // called back. Later requests work as usual.
    void shutdown();
    size_t inFlight() const;

private:
    HttpClient();
    void failAtNextStep(HttpRequest request, std::string refusal);
    uint64_t owner_;
    uint64_t generation_ = 0;  // bumped by shutdown: answers of older requests are dropped
};

}  // namespace engine::net
