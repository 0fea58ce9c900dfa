// The tour's "fault" lines against a real demo service on loopback.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "Service.h"
#include "host/TourPlayer.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Settings.h"

namespace {

// GoogleTest builds a new fixture for each test, so a fault armed in one test's service can't
// reach another's. Within a test the service keeps its faults between calls of play, which is why
// statusOf can see them after a tour has ended.
class TourFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        sys::Settings::shared().set("rest-host", service.restBase());
    }
    host::TourResult play(const std::string& text) {
        std::string path = folder + "/fault.tour";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the player opens it. Each call overwrites the previous tour.
        std::ofstream(path) << text;
        return host::TourPlayer(folder + "/out").play(path);
    }
    // Each call is a real request, so it uses up one count of an armed fault.
    long statusOf(const std::string& path) {
        sys::HttpRequest request;
        request.url = service.restBase() + path;
        return sys::Http::shared().perform(request).status;
    }
    std::string folder = test::freshFolder("tour-fault");
    demo::Service service;
    // The faults below name this path without its query and still hit it.
    const std::string channels = "/rest/channel/all?cli=iphone";
};

TEST_F(TourFaultTest, AnArmedFaultHitsTheNextRequestAndClearRemovesIt) {
    auto armed = play("fault path=/rest/channel/all&status=503\n");
    ASSERT_TRUE(armed.ok) << armed.message;
    EXPECT_EQ(statusOf(channels), 503);
    EXPECT_EQ(statusOf(channels), 200) << "used up by one request";

    // With times=5 the fault would still be armed for the next request, so a 200 afterwards can
    // only come from the clear.
    auto cleared = play("fault path=/rest/channel/all&status=500&times=5\nfault clear\n");
    ASSERT_TRUE(cleared.ok) << cleared.message;
    EXPECT_EQ(statusOf(channels), 200);
}

TEST_F(TourFaultTest, ARefusedQueryOrAMissingServiceFailsTheTourAtThatLine) {
    struct Case {
        const char* tour;
        const char* says;
    };
    // The leading "wait 0" puts the refused line second, so the ":2:" checked below proves the
    // message counts lines.
    const Case cases[] = {{"wait 0\nfault path=/rest/channel/all\n", "a fault needs"},
                          {"wait 0\nfault status=500\n", "path must start with /"},
                          {"wait 0\nfault path=/demo/log&status=500\n", "cannot be faulted"}};
    for (const auto& c : cases) {
        auto result = play(c.tour);
        EXPECT_FALSE(result.ok) << c.tour;
        EXPECT_NE(result.message.find("fault.tour:2: "), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("refused (status 400"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
    EXPECT_EQ(statusOf(channels), 200);

    service.stop();
    // The shot follows the failing line, so its missing picture shows that the tour stopped there.
    auto gone = play("wait 0\nfault clear\nshot never\n");
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.message.find("fault.tour:2: no answer from"), std::string::npos) << gone.message;
    EXPECT_FALSE(sys::Files::exists(folder + "/out/never.png"));

    sys::Settings::shared().set("rest-host", "");
    auto unset = play("fault clear\n");
    EXPECT_NE(unset.message.find("fault.tour:1: no REST host is set"), std::string::npos) << unset.message;
}

}  // namespace
