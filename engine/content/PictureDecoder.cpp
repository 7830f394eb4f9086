#include "engine/content/PictureDecoder.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

DecodeJob::~DecodeJob() {
    if (surface_) SDL_FreeSurface(surface_);
}

bool DecodeJob::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

SDL_Surface* DecodeJob::take(const char*& why) {
    // Not begun yet (the workers are busy with others): quicker to decode it here.
    run();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
    SDL_Surface* surface = surface_;
    surface_ = nullptr;
    why = why_;
    return surface;
}

void DecodeJob::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

void DecodeJob::run() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || started_) return;
        started_ = true;
    }
    const char* why = nullptr;
    SDL_Surface* surface = decodePicture(source_, why);
    std::lock_guard lock(mutex_);
    surface_ = surface;
    why_ = why;
    done_ = true;
    finished_.notify_all();
}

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
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void PictureDecoder::work() {
    while (true) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job->run();
    }
}

}  // namespace engine
