/*
 * Runs the push registration against a demo service on a free local port and checks when a token
 * is sent and when it is remembered. The service's log counts the registrations, while the "token"
 * user default carries the memory from one registrar object to the next: a token equal to the
 * stored one is not sent again, and a token is stored after an accepted answer. SetUp points the
 * push host at the service and clears that default before a registrar is used.
 */
#include <gtest/gtest.h>

#include "app/service/ConnectPushServer.h"
#include "Service.h"
#include "support/TestEnvironment.h"
#include "sys/Http.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"

namespace {

// The angle brackets and the space make the token need escaping in an address.
constexpr const char* kToken = "<0a1b2c3d 4e5f6071>";

class PushTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(service.start(test::freePort()));
        sys::Settings::shared().set("push-host", service.pushBase());
        // A token left over from an earlier test would count as already registered and keep the
        // first request from being sent.
        defaults().remove("token");
    }
    static sys::UserDefaults& defaults() { return sys::UserDefaults::standardUserDefaults(); }
    size_t registrations() const { return service.log()["push"].size(); }
    // The next registration is answered as given.
    void fault(const std::string& query) {
        // Plants the answer through the service's own control address. The status check makes sure
        // it is in place before a registrar runs.
        sys::HttpRequest request;
        request.url = service.restBase() + "/demo/fault?path=/api/regist.php&" + query;
        ASSERT_EQ(sys::Http::shared().perform(request).status, 200);
    }
    demo::Service service;
};

TEST_F(PushTest, AcceptedTokenIsStoredAndNotSentAgain) {
    orv::ConnectPushServer registrar;
    registrar.setDeviceToken(std::string(kToken));
    registrar.sendDeviceTokenToServer();
    // Read straight after the call, with no run loop between: the registration is complete when
    // the call returns.
    ASSERT_EQ(registrations(), 1u);
    EXPECT_EQ(defaults().string("token"), kToken);
    auto query = service.log()["push"][0]["query"];
    // The log holds the decoded query, so the token compares equal to its raw form.
    EXPECT_EQ(query["devicetoken"], kToken);
    EXPECT_EQ(query["os_type"], "orvapp");
    EXPECT_EQ(query["cli_ver"], "1.0.2");
    EXPECT_EQ(query["dev"], "0");
    EXPECT_EQ(query["sys_ver"], "7.0");

    // A second object stands for the next launch: it has the stored default to go by and nothing
    // from the first registrar.
    orv::ConnectPushServer again;
    again.setDeviceToken(std::string(kToken));
    again.sendDeviceTokenToServer();
    EXPECT_EQ(registrations(), 1u);

    again.setDeviceToken(std::string("<ffff0000>"));   // a new token after a restore
    again.sendDeviceTokenToServer();
    EXPECT_EQ(registrations(), 2u);
    EXPECT_EQ(defaults().string("token"), "<ffff0000>");
}

// Acceptance takes both a status of 200 and the body "succ". The cases break one of the two at a
// time: the right status with "fail", then the right body with 500 and 404.
TEST_F(PushTest, RefusedOrFailedRegistrationsStoreNothing) {
    struct Case { const char* fault; };
    const Case cases[] = {{"status=200&body=fail"}, {"status=500&body=succ"}, {"status=404&body=succ"}};
    for (const auto& c : cases) {
        fault(c.fault);
        orv::ConnectPushServer registrar;
        registrar.setDeviceToken(std::string(kToken));
        registrar.sendDeviceTokenToServer();
        EXPECT_FALSE(defaults().string("token")) << c.fault;
    }
    // A body fault answers before the push host's handler runs, so none of them was recorded.
    EXPECT_EQ(registrations(), 0u);
    // The next launch sends again, and this time it is accepted.
    orv::ConnectPushServer registrar;
    registrar.setDeviceToken(std::string(kToken));
    registrar.sendDeviceTokenToServer();
    EXPECT_EQ(defaults().string("token"), kToken);
    EXPECT_EQ(registrations(), 1u);
}

TEST_F(PushTest, TransportErrorStoresNothing) {
    // A port that was just found free has no listener, so the connection itself fails and there is
    // no status to judge.
    sys::Settings::shared().set("push-host", "http://127.0.0.1:" + std::to_string(test::freePort()) + "/api");
    orv::ConnectPushServer registrar;
    registrar.setDeviceToken(std::string(kToken));
    registrar.sendDeviceTokenToServer();
    EXPECT_FALSE(defaults().string("token"));
}

// Tries both forms of having no token: never set, and set to an empty string.
TEST_F(PushTest, MissingTokenIsNeitherSentNorStored) {
    orv::ConnectPushServer registrar;
    registrar.sendDeviceTokenToServer();
    registrar.setDeviceToken(std::string(""));
    registrar.sendDeviceTokenToServer();
    EXPECT_EQ(registrations(), 0u);
    EXPECT_FALSE(defaults().string("token"));
}

// A missing address of the device is written as the text "(null)" and keeps its parameter. In the
// token "<" becomes %3C, the space %20 and ">" %3E.
TEST_F(PushTest, RegistrationURLEscapesTheTokenAndMissingFacts) {
    orv::ConnectPushServer registrar;
    registrar.setMacaddress(std::nullopt);
    registrar.setHardwareInfo("iPhone5.2");
    registrar.setSysVer("7.0.4");
    registrar.setDeviceToken(std::string(kToken));
    EXPECT_EQ(registrar.registrationURL(), service.pushBase() +
                                               "/regist.php?deviceid=(null)&devicetoken=%3C0a1b2c3d%204e5f6071%3E"
                                               "&os_type=orvapp&sys_ver=7.0.4&hardware_info=iPhone5.2&cli_ver=1.0.2&dev=0");
}

}  // namespace
