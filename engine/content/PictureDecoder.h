// A small pool of decoder threads for pictures and sounds, so that building a scene asks
// for its pictures and goes on while they decode: the previous scene keeps drawing.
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

#include "engine/base/SdlHandle.h"
#include "engine/content/PictureFile.h"

namespace engine {

// One piece of decoding on its way (a picture, a sound), shared by whoever waits for
// it and the queue. The result lives in the subclass: written by decode() on whichever
// thread runs it, read by the waiter once done() (the job's lock orders the two).
class DecodeTask {
public:
    DecodeTask() = default;
    virtual ~DecodeTask() = default;
    DecodeTask(const DecodeTask&) = delete;
    DecodeTask& operator=(const DecodeTask&) = delete;

    // True once decode() has run; never waits.
    bool done() const;
    // Decodes here if no worker has begun (quicker than waiting behind the queue), else
    // waits for the worker. Not after cancel().
    void finish();
    // Nobody wants it any more: a worker that has not begun skips it.
    void cancel();
    // Cancels, and waits if a worker has already begun (before what it uses goes away).
    void cancelAndSettle();

protected:
    virtual void decode() = 0;

private:
    friend class PictureDecoder;
    void run();

    mutable std::mutex mutex_;
    std::condition_variable finished_;
    bool started_ = false;  // a thread (a worker, or the waiter in finish) decodes it
    bool done_ = false;
    bool cancelled_ = false;
};

// One picture on its way.
class DecodeJob : public DecodeTask {
public:
    explicit DecodeJob(PictureSource source) : source_(std::move(source)) {}

    // Waits until done, then hands over the surface (empty with `why` set on failure).
    // Call once.
    SurfaceHandle take(const char*& why);

private:
    void decode() override;

    const PictureSource source_;
    SurfaceHandle surface_;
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
    // Queues any decoding; false when no worker runs (the caller decodes it itself).
    bool submit(std::shared_ptr<DecodeTask> task);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeTask>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace engine
