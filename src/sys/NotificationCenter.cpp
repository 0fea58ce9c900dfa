/*
 * Keeps a locked list of observers and calls the matching ones on the thread that posts. post()
 * copies its targets under the lock and then calls them without it, so changes made by a handler
 * take effect from the next post.
 */
#include "sys/NotificationCenter.h"

namespace sys {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = new NotificationCenter();   // outlives every observer
    return *center;
}

void NotificationCenter::addObserver(const std::weak_ptr<void>& owner, std::string name, const void* sender,
                                     Handler handler) {
    auto locked = owner.lock();
    // An expired owner or empty handler registers nothing. Registering twice means being called
    // twice.
    if (!locked || !handler) return;
    std::lock_guard lock(mutex_);
    entries_.push_back({owner, locked.get(), std::move(name), sender,
                        std::make_shared<Handler>(std::move(handler))});
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    // Compares the stored address instead of locking the owner, so it also works from the owner's
    // destructor.
    std::erase_if(entries_, [&](const Entry& e) { return e.ownerKey == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.ownerKey == owner && e.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* sender, UserInfo userInfo) {
    Notification note{name, sender, std::move(userInfo)};
    std::vector<std::pair<std::shared_ptr<void>, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](const Entry& e) { return e.owner.expired(); });
        for (const auto& e : entries_) {
            if (e.name != name || (e.sender && e.sender != sender)) continue;
            // Locking may still fail here, since an owner can die on another thread after the
            // sweep above.
            if (auto owner = e.owner.lock()) targets.emplace_back(std::move(owner), e.handler);
        }
    }
    // Handlers run outside the lock so they may add or remove observers themselves; each owner
    // stays alive for its call.
    for (auto& [owner, handler] : targets) (*handler)(note);
}

}  // namespace sys
