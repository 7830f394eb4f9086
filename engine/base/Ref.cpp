#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() {
    if (token_) token_->alive = false;
}

void Ref::release() {
    assert(count_ > 0);
    if (--count_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<LifeToken>& Ref::lifeToken() {
    if (!token_) token_ = std::make_shared<LifeToken>();
    return token_;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others: loop
    // until the pool stays empty.
    // Both buffers keep their capacity, so a steady frame allocates nothing here.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* object : draining_) object->release();
        draining_.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
