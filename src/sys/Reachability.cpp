/*
 * Reports the network as 0 for none, 1 for cellular and 2 for other links, and posts a
 * notification when that value changes. Started monitors sit in a process-wide registry, which
 * runs one kernel watcher while there are any. A kernel event or a new override makes
 * notifyStarted() post a task to each monitor's run loop, where the status is computed again and
 * compared with the last one. An override or the network setting takes the place of the real
 * interfaces and routes.
 */
#include "sys/Reachability.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "sys/Files.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"

namespace sys {

namespace {

// Listens to the kernel's link, address and route events on its own thread and, after each
// burst, asks every started monitor to look at its status again.
class KernelWatcher {
public:
    // Gives null when a socket, event descriptor or binding can't be had, with whatever was opened
    // closed again. Otherwise the new object owns both descriptors.
    static std::unique_ptr<KernelWatcher> start(std::function<void()> onChange) {
        int sock = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (sock < 0) return nullptr;
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                            RTMGRP_IPV6_ROUTE;
        // Serves solely to end the thread: poll() waits without a timeout, so the destructor needs
        // a descriptor to wake it.
        int wake = ::eventfd(0, EFD_CLOEXEC);
        if (wake < 0 || ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(sock);
            if (wake >= 0) ::close(wake);
            return nullptr;
        }
        return std::unique_ptr<KernelWatcher>(new KernelWatcher(sock, wake, std::move(onChange)));
    }

    ~KernelWatcher() {
        uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        // The descriptors may be closed only after the join, as run() uses them until it returns.
        thread_.join();
        ::close(socket_);
        ::close(wake_);
    }

private:
    // The thread starts inside the initializer list, so thread_ has to stay the last member: run()
    // reads the others at once.
    KernelWatcher(int sock, int wake, std::function<void()> onChange)
        : socket_(sock), wake_(wake), onChange_(std::move(onChange)), thread_([this] { run(); }) {}

    void run() {
        char buffer[8192];
        for (;;) {
            pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Looked at before the socket, so a stop isn't held up by waiting events.
            if (fds[1].revents) return;
            if (!(fds[0].revents & POLLIN)) {
                if (fds[0].revents) return;   // the socket failed; changes go unnoticed from now
                continue;
            }
            // The events only say that something changed; the status is read afresh anyway.
            while (::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
            }
            onChange_();
        }
    }

    int socket_, wake_;
    std::function<void()> onChange_;
    std::thread thread_;
};

// The raw key finds the entry again from the monitor's destructor, when the weak pointer can no
// longer be locked.
struct Started {
    const Reachability* key;
    std::weak_ptr<Reachability> monitor;
    RunLoop* loop;
};

// Kept for the whole process (never destroyed): monitors held by long-lived objects may stop
// their notifiers during exit, after static objects are gone.
struct Registry {
    std::mutex mutex;
    std::optional<int> override;
    std::vector<Started> started;
    // Present while started has entries, unless the kernel socket couldn't be set up.
    std::unique_ptr<KernelWatcher> watcher;
};

Registry& registry() {
    static Registry* r = new Registry();
    return *r;
}

// The override wins over the setting, and any other setting text means no pin. It takes the
// registry's mutex, which isn't recursive, so don't call it, or currentStatus(), with that mutex
// held.
std::optional<int> pinnedStatus() {
    {
        std::lock_guard lock(registry().mutex);
        if (registry().override) return registry().override;
    }
    std::string network = Settings::shared().network();
    if (network == "none") return 0;
    if (network == "cellular") return 1;
    if (network == "wifi") return 2;
    return std::nullopt;
}

// Splits at runs of white space, so the column padding in the kernel's tables yields no empty
// fields.
std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> list;
    for (std::string f; in >> f;) list.push_back(f);
    return list;
}

}  // namespace

// Monitors are made as shared pointers because startNotifier() hands out weak_from_this().
std::shared_ptr<Reachability> Reachability::forInternet() {
    return std::shared_ptr<Reachability>(new Reachability(Kind::Internet));
}

std::shared_ptr<Reachability> Reachability::forLocalWiFi() {
    return std::shared_ptr<Reachability>(new Reachability(Kind::LocalWiFi));
}

Reachability::~Reachability() { stopNotifier(); }

bool Reachability::startNotifier() {
    if (started_) return true;
    started_ = true;
    // Later checks and notifications run on the loop of the thread that calls this.
    loop_ = &RunLoop::current();
    // The baseline for later comparisons; the first event posts nothing unless the status differs
    // from it.
    lastStatus_ = currentStatus();
    bool watching;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.started.push_back({this, weak_from_this(), loop_});
        if (!r.watcher) r.watcher = KernelWatcher::start(&Reachability::notifyStarted);
        watching = r.watcher != nullptr;
    }
    // With a pinned status the result is true even without a watcher, since the kernel's events
    // couldn't change the answer.
    return watching || pinnedStatus().has_value();
}

void Reachability::stopNotifier() {
    if (!started_) return;
    started_ = false;
    // Declared outside the block so that its destructor runs after the lock is released.
    std::unique_ptr<KernelWatcher> idle;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        std::erase_if(r.started, [this](const Started& s) { return s.key == this; });
        if (r.started.empty()) idle = std::move(r.watcher);
    }
    // The watcher's thread is joined outside the lock, which it takes to reach the monitors.
}

// Runs on the watcher's thread or on that of setOverride()'s caller. It copies the list so that
// the lock isn't held while posting.
void Reachability::notifyStarted() {
    std::vector<Started> targets;
    {
        std::lock_guard lock(registry().mutex);
        targets = registry().started;
    }
    for (const auto& t : targets) {
        // Only the monitor's own loop locks it, so the last owner of a monitor is never the
        // watcher's thread.
        t.loop->post([weak = t.monitor] {
            if (auto monitor = weak.lock()) monitor->statusMayHaveChanged();
        });
    }
}

void Reachability::statusMayHaveChanged() {
    // A task may already be queued when the notifier is stopped; it then ends here.
    if (!started_) return;
    int status = currentStatus();
    if (status == lastStatus_) return;
    lastStatus_ = status;
    NotificationCenter::defaultCenter().post(kChangedNotification, this);
}

int Reachability::currentStatus() const {
    if (auto pin = pinnedStatus()) {
        // A local Wi-Fi monitor knows just 2 and 0, so a pinned 1 (cellular) becomes 0.
        if (kind_ == Kind::LocalWiFi) return *pin == 2 ? 2 : 0;
        return *pin;
    }
    auto interfaces = Device::networkInterfaces();
    if (kind_ == Kind::LocalWiFi) return localWiFiStatus(interfaces);
    // A table that can't be read counts as empty and adds no routes.
    auto routes = defaultRouteInterfaces(Files::read("/proc/net/route").value_or(""),
                                         Files::read("/proc/net/ipv6_route").value_or(""));
    return internetStatus(interfaces, routes);
}

void Reachability::setOverride(std::optional<int> status) {
    // An empty value lifts the override; numbers outside 0 to 2 are ignored and the earlier
    // override stays.
    if (status && (*status < 0 || *status > 2)) return;
    {
        std::lock_guard lock(registry().mutex);
        registry().override = status;
    }
    notifyStarted();
}

int Reachability::internetStatus(const std::vector<Device::NetworkInterface>& interfaces,
                                 const std::set<std::string>& defaultRouteInterfaces) {
    bool cellular = false;
    for (const auto& i : interfaces) {
        if (!i.up || !defaultRouteInterfaces.count(i.name)) continue;
        // Any link that is up, has a default route and isn't cellular settles it, wired ones
        // included. Cellular counts only after the whole list has been seen: with both kinds
        // present the result is 2 in either order.
        if (!i.cellular) return 2;
        cellular = true;
    }
    return cellular ? 1 : 0;
}

// Default routes play no part here: a wireless link that is up with an IPv4 address is enough,
// even without internet access.
int Reachability::localWiFiStatus(const std::vector<Device::NetworkInterface>& interfaces) {
    for (const auto& i : interfaces)
        if (i.wireless && i.up && i.hasIPv4) return 2;
    return 0;
}

std::set<std::string> Reachability::defaultRouteInterfaces(const std::string& ipv4Table, const std::string& ipv6Table) {
    constexpr unsigned long kUp = 0x1, kReject = 0x200;   // RTF_UP, RTF_REJECT
    std::set<std::string> names;
    std::istringstream v4(ipv4Table);
    for (std::string line; std::getline(v4, line);) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        auto f = fields(line);
        // A default route has an all-zero destination and mask. This also skips the table's
        // heading line, whose second column is a word.
        if (f.size() < 8 || f[1] != "00000000" || f[7] != "00000000") continue;
        unsigned long flags = std::strtoul(f[3].c_str(), nullptr, 16);
        // Flags are hexadecimal: "0003" has the up bit and is taken, "0201" also has the reject
        // bit and is not.
        if ((flags & kUp) && !(flags & kReject) && f[0] != "lo") names.insert(f[0]);
    }
    std::istringstream v6(ipv6Table);
    for (std::string line; std::getline(v6, line);) {
        // destination, prefix length, source, prefix length, next hop, metric, uses, references, flags, iface
        auto f = fields(line);
        // The IPv6 default is 32 zero digits with prefix length "00". This table has no heading
        // line, and the interface name comes last.
        if (f.size() < 10 || f[0] != std::string(32, '0') || f[1] != "00") continue;
        unsigned long flags = std::strtoul(f[8].c_str(), nullptr, 16);
        if ((flags & kUp) && !(flags & kReject) && f[9] != "lo") names.insert(f[9]);
    }
    return names;
}

}  // namespace sys
