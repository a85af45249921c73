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
    unsigned int getReferenceCount() const { return m_refCount; }

    virtual ~Ref();

protected:
    Ref();

private:
    unsigned int m_refCount = 1;
};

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
