#include "LiveFixture.h"
#include "app/live/CoverView.h"
#include "app/live/RadioView.h"
#include "sys/Timer.h"

using namespace orv;

namespace {

class ProgrammeRefreshTest : public live::LiveTest {};

// The programme on air runs 20:00 to 21:30; the cover gets it with the next, the radio panel
// with the previous and the next. The refresh is due when the next one starts by the device's
// clock if that lies within the programme, else after its length; never under a minute.
TEST_F(ProgrammeRefreshTest, BothPanelsRefreshWhenTheProgrammeEndsByTheClock) {
    struct Case {
        const char* now;
        const char* current;
        const char* next;
        double seconds;
    };
    const Case cases[] = {
        {"2026-12-30 20:00:00", "2026-12-30 20:00:00", "2026-12-30 21:30:00", 5400},
        {"2026-12-30 20:45:00", "2026-12-30 20:00:00", "2026-12-30 21:30:00", 2700},
        {"2026-12-30 21:29:30", "2026-12-30 20:00:00", "2026-12-30 21:30:00", 60},
        {"2026-12-30 19:00:00", "2026-12-30 20:00:00", "2026-12-30 21:30:00", 5400},   // device behind
        {"2026-12-30 22:00:00", "2026-12-30 20:00:00", "2026-12-30 21:30:00", 5400},   // device ahead
        {"2026-12-30 20:00:00", "2026-12-30 20:00:00", "2026-12-30 20:00:00", 60},     // equal
        {"2026-12-30 20:00:00", "2026-12-30 21:30:00", "2026-12-30 20:00:00", 60},     // reversed
        {"2026-12-30 20:00:00", "20:00", "2026-12-30 21:30:00", 60},                   // unreadable
        {"2026-12-30 20:00:00", "2026-12-30 20:00:00", "", 60},
    };
    for (const auto& c : cases) {
        setWallClock(c.now);
        auto cover = CoverView::init();
        cover->setDataDistribute(std::make_shared<live::RecordingDistribute>());
        cover->RequestFinish(success({{"on air", c.current}, {"next", c.next}}));
        ASSERT_TRUE(cover->timer()) << c.now << " " << c.current;
        EXPECT_DOUBLE_EQ(dueIn(*cover->timer()), c.seconds) << "cover at " << c.now << " " << c.current << "-" << c.next;

        auto panel = RadioView::init();
        panel->setDataDistribute(std::make_shared<live::RecordingDistribute>());
        panel->RequestFinish(success({{"before", "2026-12-30 18:00:00"}, {"on air", c.current}, {"next", c.next}}));
        ASSERT_TRUE(panel->timer()) << c.now;
        EXPECT_DOUBLE_EQ(dueIn(*panel->timer()), c.seconds) << "radio at " << c.now << " " << c.current << "-" << c.next;
    }
}

}  // namespace
