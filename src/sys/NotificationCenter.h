#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sys {

using UserInfo = std::map<std::string, std::any>;

struct Notification {
    std::string name;
    const void* sender = nullptr;   // the object the notification is about; compared by identity
    UserInfo userInfo;

    template <class T>
    std::optional<T> info(const std::string& key) const {
        auto it = userInfo.find(key);
        if (it == userInfo.end()) return std::nullopt;
        if (auto* v = std::any_cast<T>(&it->second)) return *v;
        return std::nullopt;
    }
};

// Named notifications delivered synchronously on the posting thread. Owners are held weakly: an
// observer whose owner is gone is never called and is dropped.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // sender == nullptr observes the name from every sender.
    void addObserver(const std::weak_ptr<void>& owner, std::string name, const void* sender, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void post(const std::string& name, const void* sender = nullptr, UserInfo userInfo = {});

private:
    struct Entry {
        std::weak_ptr<void> owner;
        const void* ownerKey;
        std::string name;
        const void* sender;
        std::shared_ptr<Handler> handler;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace sys
