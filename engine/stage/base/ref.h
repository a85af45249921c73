// Intrusive reference counting for every scene object.
// A new Ref starts with a count of one; autorelease() hands that first reference to the
// per-frame pool, which drops it when the frame ends. Parents retain children; delegates are
// never retained. Not thread-safe: everything runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stage {

class Ref {
public:
    void retain();
    // Drops one reference and deletes the object when none are left.
    void release();
    // Hands one reference to the current autorelease pool. Returns this for chaining.
    Ref* autorelease();
    // Keeps this object alive until the current frame ends, however many references are
    // dropped before then: for an object that is removed or replaced from inside one of its
    // own callbacks, so the callback returns through a live object.
    void keepAliveUntilFrameEnd();
    unsigned int getReferenceCount() const { return m_refCount; }

    virtual ~Ref();

protected:
    Ref();

private:
    unsigned int m_refCount = 1;
};

// The one ending of a two-phase create(): `object` was just made with new and `initialised`
// tells whether its init succeeded. Returns it autoreleased, or releases it and returns null.
//     Sprite* sprite = new Sprite();
//     return finishCreate(sprite, sprite->initWithFile(file));
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Releases, at the end of each frame, every object handed to it during the frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    // Releases every pooled object; objects autoreleased while draining go into the next round.
    void clear();
    bool contains(Ref* object) const;
    size_t size() const;

private:
    AutoreleasePool() = default;
    struct Impl;
    Impl* impl();
};

}  // namespace stage
