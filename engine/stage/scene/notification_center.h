// Named notifications: observers register (target, name, callback); posting a name calls every
// observer of that name in registration order with the posted object. Observers added or
// removed from inside a callback are safe.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Ref;

class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;
    static NotificationCenter* getInstance();
    void addObserver(void* target, const Callback& callback, const std::string& name);
    void removeObserver(void* target, const std::string& name);
    // Removes every registration of the target; returns how many there were.
    int removeAllObservers(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    int getObserverCount(const std::string& name) const;

private:
    struct Observer {
        void* target;
        Callback callback;
        std::string name;
        bool removed;
    };
    std::vector<Observer> m_observers;
    int m_posting = 0;
};

}  // namespace stage
