// The sign-in chain as a browser-like client walks it: redirects by hand, each page fetched twice
// as the client's page check does.
#include "DemoFixture.h"

namespace {

class SignInChainTest : public DemoFixture {
protected:
    // Splits an absolute address of the service into host and path, and fetches it.
    httplib::Result fetch(const std::string& address) {
        std::string prefix = "http://";
        EXPECT_EQ(address.rfind(prefix, 0), 0u) << address;
        size_t slash = address.find('/', prefix.size());
        std::string hostPort = address.substr(prefix.size(), slash - prefix.size());
        std::string host = hostPort.substr(0, hostPort.find(':'));
        lastHost = host;
        // The login host is "localhost"; the one listener answers both names.
        httplib::Client c("127.0.0.1", service.port());
        c.set_decompress(false);
        return c.Get(address.substr(slash).c_str(), {{"Host", hostPort}});
    }
    std::string lastHost;
};

TEST_F(SignInChainTest, LoginRedirectsThroughTheLoginHostBackToTheRestHost) {
    std::string start = service.restBase() + "/rest/weibo/login";
    auto first = fetch(start);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 302);
    std::string formAddress = first->get_header_value("Location");
    EXPECT_EQ(formAddress.rfind(service.loginBase() + "/", 0), 0u) << formAddress;
    // A second visit has to lead to the same form address, since the client fetches each page
    // twice. The same holds for the form and the submit below.
    EXPECT_EQ(fetch(start)->get_header_value("Location"), formAddress);

    auto form = fetch(formAddress);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->status, 200);
    EXPECT_EQ(form->get_header_value("Content-Type"), "text/html; charset=utf-8");
    for (const char* part : {"<form action=\"/weibo/authorize/submit\"", "name=\"username\"", "type=\"password\"", "type=\"submit\""})
        EXPECT_NE(form->body.find(part), std::string::npos) << part;
    EXPECT_EQ(fetch(formAddress)->body, form->body);

    // The form is sent as GET to the page's own host.
    std::string submit = service.loginBase() + "/weibo/authorize/submit?client_id=orvaline&username=demo&password=secret";
    // The account is accepted with a redirect to the REST host, not with a page; the Location is
    // the next step of the chain.
    auto sent = fetch(submit);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, 302);
    std::string back = sent->get_header_value("Location");
    EXPECT_EQ(back.rfind(service.restBase() + "/rest/", 0), 0u) << back;
    EXPECT_EQ(fetch(submit)->get_header_value("Location"), back);

    // The address the form leads back to must not be used up by the first fetch: both answers have
    // to be the same successful sign-in.
    for (int time = 0; time < 2; ++time) {
        auto answer = fetch(back);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        auto json = sys::parseJson(answer->body);
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["return"], "True");
        EXPECT_EQ((*json)["uid"], "10001");
        EXPECT_EQ((*json)["name"], "演示观众");
    }
    // A signed-in user's comment carries the name the sign-in gave.
    auto other = fetch(fetch(service.loginBase() + "/weibo/authorize/submit?username=%E8%B7%AF%E4%BA%BA&password=x")
                           ->get_header_value("Location"));
    auto who = *sys::parseJson(other->body);
    // A user name other than the demo account's becomes the display name, decoded from the form's
    // query.
    EXPECT_EQ(who["name"], "路人");
    // The uid is taken from the answer, since only user 10001 is known beforehand. It ties the
    // comment below to this sign-in.
    std::string uid = who["uid"];
    getJson("/rest/comment/report/?cli=iphone&ver=1.0.2&jk=0&ch_id=1&content=hi&uid=" + uid);
    // The newest comment leads the first page, so entry 0 is the one just posted.
    EXPECT_EQ(getJson("/rest/comment/top100/?ch_id=1&pageNum=1")["data"]["content"][0]["uname"], "路人");
}

TEST_F(SignInChainTest, EmptyFormComesBackWithAMessage) {
    auto again = fetch(service.loginBase() + "/weibo/authorize/submit?username=&password=");
    ASSERT_TRUE(again);
    // Empty fields bring the form back with status 200; a redirect here would carry the client on
    // in the chain.
    EXPECT_EQ(again->status, 200);
    EXPECT_NE(again->body.find("<form"), std::string::npos);
    EXPECT_NE(again->body.find("请输入用户名和密码"), std::string::npos);
}

TEST_F(SignInChainTest, AnswersForThePageCheckCases) {
    struct Case {
        std::string address;
        int status;
        std::string returnValue;   // empty: not JSON
    };
    // A failed sign-in on the REST host is still status 200 and says so in "return"; only the
    // expired page is a plain 404.
    const std::vector<Case> cases = {
        {service.restBase() + "/rest/weibo/callback?error=denied", 200, "False"},
        {service.restBase() + "/rest/weibo/denied", 200, "False"},
        {service.restBase() + "/rest/weibo/callback?code=nothex", 200, "False"},
        {service.restBase() + "/rest/weibo/expired", 404, ""},
        // A success served by the login host, which must sign nobody in.
        {service.loginBase() + "/weibo/impostor", 200, "True"},
    };
    for (auto& test : cases) {
        // Fetched twice like the other pages: the second answer must not differ from the first.
        for (int time = 0; time < 2; ++time) {
            auto res = fetch(test.address);
            ASSERT_TRUE(res) << test.address;
            EXPECT_EQ(res->status, test.status) << test.address;
            auto json = sys::parseJson(res->body);
            if (test.returnValue.empty()) {
                // An answer that parses as JSON still passes here if it is no object, because it
                // then has no "return" to read.
                EXPECT_FALSE(json && json->is_object()) << test.address;
            } else {
                ASSERT_TRUE(json) << test.address;
                EXPECT_EQ((*json)["return"], test.returnValue) << test.address;
            }
        }
    }
    // None of these answers may leave a sign-in record, not even the one whose "return" is "True".
    EXPECT_TRUE(service.log()["signin"].empty());
}

}  // namespace
