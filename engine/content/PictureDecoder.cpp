/*
 * Runs decoding tasks on worker threads, or on the waiting thread when no worker has got to them
 * first. submit() queues a task and wakes one worker, which calls run(); finish() calls the same
 * run(), and started_ lets just one of them decode. Each task's own mutex guards its three flags,
 * while the pool's mutex guards the queue and stopping_.
 */
#include "engine/content/PictureDecoder.h"

#include <algorithm>

#include "engine/base/ThreadPriority.h"

namespace engine {

bool DecodeTask::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

void DecodeTask::finish() {
    run();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
}

void DecodeTask::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

void DecodeTask::cancelAndSettle() {
    std::unique_lock lock(mutex_);
    cancelled_ = true;
    // An unstarted task needs no wait: run() checks cancelled_ under this same mutex, so it can no
    // longer begin.
    finished_.wait(lock, [this] { return !started_ || done_; });
}

void DecodeTask::run() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || started_) return;
        started_ = true;
    }
    // Decoding happens outside the lock, so done() and cancel() never wait for a whole picture.
    decode();
    std::lock_guard lock(mutex_);
    done_ = true;
    finished_.notify_all();
}

SurfaceHandle DecodeJob::take(const char*& why) {
    finish();
    why = why_;
    return std::move(surface_);
}

void DecodeJob::decode() { surface_.reset(decodePicture(source_, why_)); }

PictureDecoder& PictureDecoder::instance() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::~PictureDecoder() { stop(); }

int PictureDecoder::start(int workers) {
#ifdef __EMSCRIPTEN__
    // The page has no threads: every picture decodes on the main thread.
    (void)workers;
    return 0;
#endif
    if (running()) return int(threads_.size());
    // hardware_concurrency() may return 0 when unknown, which counts as one core and so gives no
    // workers. With 4 cores, a request for 8 gives 3.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // Leave the main thread its core.
    workers = std::min(workers, cores - 1);
    if (workers <= 0) return 0;
    stopping_ = false;
    try {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No threads to be had: what started runs; none means the main-thread path.
    }
    return int(threads_.size());
}

void PictureDecoder::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    // A job not begun is decoded by whoever takes it.
    queue_.clear();
}

std::shared_ptr<DecodeJob> PictureDecoder::submit(const PictureSource& source) {
    if (!running()) return nullptr;
    auto job = std::make_shared<DecodeJob>(source);
    submit(std::shared_ptr<DecodeTask>(job));
    return job;
}

bool PictureDecoder::submit(std::shared_ptr<DecodeTask> task) {
    if (!running()) return false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void PictureDecoder::work() {
    lowerThisThreadsPriority();
    while (true) {
        std::shared_ptr<DecodeTask> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue, so stopping leaves waiting jobs unbegun.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Returns at once if the job was cancelled or its waiter already began it.
        job->run();
    }
}

}  // namespace engine
