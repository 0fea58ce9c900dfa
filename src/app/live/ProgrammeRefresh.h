#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sys {
class Timer;
}

namespace orv {

class ChannelEntity;
class DistributeBase;
class RequestDelegate;

// What the programme cover and the radio panel share: the programme request (type 4) and the one
// refresh they arm when the programme on air should be over. Main thread.
class ProgrammeRefresh {
public:
    static constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm:ss";
    static constexpr double kFloorSeconds = 60;

    // Asks for the channel's programmes ("ch_id" = its cid; none without a channel) through the
    // owner, which is made when there is none.
    static void askProgrammes(std::shared_ptr<DistributeBase>& owner, int sourceType,
                              const std::shared_ptr<ChannelEntity>& channel, std::weak_ptr<RequestDelegate> delegate);

    // Seconds from now until the next programme starts, when the device's clock puts that within
    // the programme on air; else the programme's length (next start - current start), read from
    // the answer's arrival. Never under kFloorSeconds: equal, reversed or unreadable start times
    // would otherwise ask again at once, and again, for as long as the answer stays the same.
    static double interval(const std::optional<std::string>& currentStart, const std::optional<std::string>& nextStart);

    // Stops a pending refresh and arms, in its place, a one-shot timer on the main loop after
    // interval(currentStart, nextStart) that has the panel ask again (getPlayinfo) if it still lives.
    template <class Panel>
    static void rearm(std::shared_ptr<sys::Timer>& timer, const std::optional<std::string>& currentStart,
                      const std::optional<std::string>& nextStart, std::weak_ptr<Panel> panel) {
        arm(timer, interval(currentStart, nextStart), [panel] {
            if (auto alive = panel.lock()) alive->getPlayinfo();
        });
    }

private:
    static void arm(std::shared_ptr<sys::Timer>& timer, double seconds, std::function<void()> fire);
};

}  // namespace orv
