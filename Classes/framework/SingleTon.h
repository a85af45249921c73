// A minimal singleton base: one function-local instance, built on the first getInstance()
// (the language guarantees a single construction even for concurrent first calls) and destroyed
// at process exit.
#pragma once

namespace pavoFramework {

template <typename T>
class SingleTon {
public:
    virtual ~SingleTon() = default;
    static T* getInstance() {
        static T instance;
        return &instance;
    }

protected:
    SingleTon() = default;
    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;
};

}  // namespace pavoFramework
