// The browser's side of the network (the web build's stand-in for the curl transfer
// loop): GET requests through the browser's fetch, answered on the main thread during
// a frame step, never inside the call that started them. An owner (a client or a
// downloader) can cancel its own; a cancelled request is never called back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine::net::web {

struct FetchResult {
    bool arrived = false;  // a whole response came (whatever its status)
    int status = 0;
    std::string body;
    std::string error;     // why not, when !arrived
};

uint64_t newOwner();
// `progress` (bytes so far, expected or 0) is called as data comes, outside steps;
// `done` once, during a later step.
void fetch(uint64_t owner, const std::string& url, double timeoutSeconds, size_t bodyLimit,
           std::function<void(double now, double total)> progress, std::function<void(FetchResult&)> done);
void cancelOwner(uint64_t owner);
size_t activeCount(uint64_t owner);

}  // namespace engine::net::web
