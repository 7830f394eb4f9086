// A small pool of decoder threads for pictures, so that building a scene asks for its
// pictures and goes on while they decode: the previous scene keeps drawing meanwhile.
// The main thread submits and later takes the result (waiting if it is not there yet);
// workers only read files and fill surfaces, they touch nothing else of the engine.
//
// Off until start(): with no workers (the default, headless, tests, or a machine with
// a single core) pictures are decoded on the main thread when first drawn.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/content/PictureFile.h"

namespace engine {

// One picture on its way. Shared by the texture that waits for it and the queue.
class DecodeJob {
public:
    explicit DecodeJob(PictureSource source) : source_(std::move(source)) {}
    ~DecodeJob();
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    // True once the pixels (or the failure) are there; never waits.
    bool done() const;
    // Waits until done, then hands over the surface (caller frees; nullptr with `why`
    // set on failure). Call once.
    SDL_Surface* take(const char*& why);
    // The texture no longer wants it: a worker that has not begun skips it.
    void cancel();

private:
    friend class PictureDecoder;
    void run();

    const PictureSource source_;
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool started_ = false;  // a thread (a worker, or the main one in take) decodes it
    bool done_ = false;
    bool cancelled_ = false;
    SDL_Surface* surface_ = nullptr;
    const char* why_ = nullptr;
};

class PictureDecoder {
public:
    static PictureDecoder& instance();
    ~PictureDecoder();

    // Starts up to `workers` threads (fewer on a machine with fewer cores; none on a
    // single core). Returns how many run.
    int start(int workers);
    // Finishes the jobs already begun and joins; the rest are decoded when taken.
    void stop();
    bool running() const { return !threads_.empty(); }

    // Queues `source`; nullptr when no worker runs (decode on the main thread then).
    std::shared_ptr<DecodeJob> submit(const PictureSource& source);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
