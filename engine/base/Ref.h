// Reference counting for engine objects (nodes, actions, textures, listeners).
// An object starts with one reference owned by whoever called `new` through a
// factory; `autorelease()` hands that reference to the frame's pool, which drops it
// after the frame step, so a factory result lives until the frame ends unless
// something retained it. `RefPtr` is the RAII holder used by containers.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Shared between an object and its weak handles: cleared when the object dies, so
// a handle can tell without touching freed memory.
struct LifeToken {
    bool alive = true;
};

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++count_; }
    void release();
    Ref* autorelease();
    int referenceCount() const { return count_; }

    // The token weak handles share; created on first use.
    const std::shared_ptr<LifeToken>& lifeToken();

private:
    int count_ = 1;
    std::shared_ptr<LifeToken> token_;
};

// Drops the references handed to it at the end of each frame step.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Strong holder: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() {
        if (object_) object_->release();
    }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

    // Adopts a reference the caller already owns (no retain).
    static RefPtr adopt(T* object) {
        RefPtr result;
        result.object_ = object;
        return result;
    }

private:
    T* object_ = nullptr;
};

// Makes an object with its creation reference handed to the frame pool.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// Non-owning handle that knows whether its target still lives. Used by deferred
// work (action callbacks, Java messages, network and capture completions).
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    WeakHandle(T* object) : object_(object) {
        if (object_) token_ = object_->lifeToken();
    }
    bool alive() const { return token_ && token_->alive; }
    T* get() const { return alive() ? object_ : nullptr; }
    explicit operator bool() const { return alive(); }

private:
    T* object_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
