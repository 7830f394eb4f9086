/*
 * Keeps a table of running requests and connects the browser's fetch callbacks to it by id.
 * `fetch` enters a job and starts the request, `finish` copies the outcome and posts it to the
 * stage, and the posted step takes the job out and calls `done`. Cancelling just erases jobs, so
 * each stage of that path looks the id up again before using it.
 */
#include "engine/net/web/WebFetch.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/stage/Stage.h"

namespace engine::net::web {

namespace {

struct Job {
    uint64_t owner;
    size_t bodyLimit;
    std::function<void(double, double)> progress;
    std::function<void(FetchResult&)> done;
};

// Requests by id; the browser's callbacks carry the id, so a cancelled request (gone
// from here) is only closed.
std::map<uint64_t, Job>& jobs() {
    // Allocated once and never destroyed, so an owner that cancels during static destruction still
    // finds the table.
    static auto* all = new std::map<uint64_t, Job>;
    return *all;
}
uint64_t lastId = 0, lastOwner = 0;

// `userData` carries the id itself as a pointer-sized number; it is not an address and must not be
// dereferenced.
uint64_t idOf(emscripten_fetch_t* fetch) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData)); }

void finish(emscripten_fetch_t* fetch) {
    uint64_t id = idOf(fetch);
    auto found = jobs().find(id);
    if (found == jobs().end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    FetchResult result;
    result.status = fetch->status;
    // Status 0 means no HTTP answer came at all. A 404 goes on to the last branch and counts as
    // arrived.
    if (fetch->status == 0) {
        result.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    } else if (fetch->numBytes > found->second.bodyLimit) {
        result.error = "the answer is over " + std::to_string(found->second.bodyLimit) + " bytes";
    } else {
        result.arrived = true;
        result.body.assign(fetch->data ? fetch->data : "", size_t(fetch->numBytes));
    }
    // Closing frees the fetch and its data, so everything needed has been copied into `result` by
    // now.
    emscripten_fetch_close(fetch);
    Stage::instance().post([id, result = std::move(result)]() mutable {
        auto job = jobs().find(id);
        if (job == jobs().end()) return;  // cancelled since
        // The callback is moved out and the job erased before the call, so `done` may start or
        // cancel requests without destroying the function that is running.
        auto done = std::move(job->second.done);
        jobs().erase(job);
        done(result);
    });
}

void progressed(emscripten_fetch_t* fetch) {
    auto found = jobs().find(idOf(fetch));
    if (found == jobs().end() || !found->second.progress) return;
    found->second.progress(double(fetch->dataOffset + fetch->numBytes), double(fetch->totalBytes));
}

}  // namespace

uint64_t newOwner() { return ++lastOwner; }

void fetch(uint64_t owner, const std::string& url, double timeoutSeconds, size_t bodyLimit,
           std::function<void(double, double)> progress, std::function<void(FetchResult&)> done) {
    uint64_t id = ++lastId;
    jobs().emplace(id, Job{owner, bodyLimit, std::move(progress), std::move(done)});
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Seconds to milliseconds, held between 1 ms and one hour: 30 becomes 30000.
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(timeoutSeconds, 0.001, 3600.0) * 1000.0);
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    attr.onsuccess = finish;
    attr.onerror = finish;  // a status outside 2xx comes here too, with its status
    attr.onprogress = progressed;
    emscripten_fetch(&attr, url.c_str());
}

void cancelOwner(uint64_t owner) {
    std::erase_if(jobs(), [owner](const auto& item) { return item.second.owner == owner; });
}

size_t activeCount(uint64_t owner) {
    // A job that has finished but still waits for its step is counted too, as it leaves the table
    // only there.
    return size_t(std::count_if(jobs().begin(), jobs().end(), [owner](const auto& item) { return item.second.owner == owner; }));
}

}  // namespace engine::net::web
