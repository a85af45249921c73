#include "stage/base/ref.h"

#include <utility>
#include <vector>

#include "stage/base/log.h"

namespace stage {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain() { ++m_refCount; }

void Ref::release() {
    if (m_refCount == 0) {
        // Releasing a dead object is a bookkeeping error elsewhere; deleting again would corrupt
        // the heap, so say so and stop here.
        log("Ref: release() of an object that has no references left");
        return;
    }
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

void Ref::keepAliveUntilFrameEnd() {
    retain();
    autorelease();
}

// The pool is a process-wide singleton that is never destroyed, so objects released at exit
// never find it gone.
struct AutoreleasePool::Impl {
    std::vector<Ref*> objects;
};

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

AutoreleasePool::Impl* AutoreleasePool::impl() {
    static Impl* state = new Impl();
    return state;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object) impl()->objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Take this round's objects first: releasing one may destroy others that autorelease
    // something in their destructors, and those belong to the next round.
    std::vector<Ref*> round;
    round.swap(impl()->objects);
    for (Ref* object : round) object->release();
}

bool AutoreleasePool::contains(Ref* object) const {
    const auto& objects = const_cast<AutoreleasePool*>(this)->impl()->objects;
    for (Ref* o : objects) {
        if (o == object) return true;
    }
    return false;
}

size_t AutoreleasePool::size() const { return const_cast<AutoreleasePool*>(this)->impl()->objects.size(); }

}  // namespace stage
