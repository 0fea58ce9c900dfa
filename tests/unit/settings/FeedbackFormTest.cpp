/*
 * Checks the feedback form from the rules for its input to the fate of its requests: contact
 * types, server answers, frames, scrolling while editing, length limits, the checks before
 * sending, and the address that is built. The fixture reaches the form by tapping its row in the
 * settings screen and keeps a strong pointer to it. Answers come either straight through a relay
 * or from real requests to a local service. Animations and delays move with advance(), while
 * network traffic needs the main loop to run, so tests of late answers use both. The host setting
 * and the network override are shared state and have to be in place before the form sends.
 */
#include <gtest/gtest.h>

#include "Service.h"
#include "SettingsFixture.h"
#include "app/shell/FeedbackRequestRelay.h"
#include "app/shell/NewFeedbackViewController.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

using orv::NewFeedbackViewController;

TEST(ContactType, EmailMobileQqOrNothing) {
    struct Case { const char* contact; const char* type; };
    // Eleven digits are a mobile number only with an accepted prefix; 17012345678 is refused and
    // does not fall back to "qq", whose accepted samples have five and ten digits and no leading
    // zero. The dot in an address must be a real dot, as "ab@mailXcom" shows, and digits must be
    // ASCII, so full-width ones give nothing.
    const Case cases[] = {
        {"fan@example.com", "email"}, {"12345@example.cn", "email"}, {"a.b-c_d@mail.example.org", "email"},
        {"a@b.com", ""},              {"ab@mailXcom", ""},           {"fan@example.c", ""},
        {"13812345678", "mobile"},    {"18900000000", "mobile"},     {"14700000000", "mobile"},
        {"1,123456789", ""},          {"17012345678", ""},           {"138123456789", ""},
        {"12345", "qq"},              {"1234567890", "qq"},          {"01234567", ""},
        {"1234", ""},                 {"", ""},                      {"１２３４５", ""},
        {"fan@例子.com", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NewFeedbackViewController::getContactType(c.contact), c.type) << c.contact;
    // A matcher that recurses for each character could run out of stack on such input; it has to
    // come back with no type like any other bad contact.
    EXPECT_EQ(NewFeedbackViewController::getContactType(std::string(100000, '1')), "");
}

TEST(FeedbackAnswer, OnlyTrueIsAccepted) {
    struct Case { const char* text; bool accepted; };
    // Only a JSON object whose "return" is the string "True" counts. The boolean true, the bare
    // word and an array holding the word are all refused, and text that is not JSON must give
    // false.
    const Case cases[] = {{R"({"return":"True"})", true},  {R"({"return":"succ"})", false},
                          {R"({"return":"False"})", false}, {R"({"return":true})", false},
                          {"True", false},                  {"<html>500</html>", false},
                          {"", false},                      {R"(["True"])", false}};
    for (const auto& c : cases) EXPECT_EQ(NewFeedbackViewController::isAcceptedAnswer(c.text), c.accepted) << c.text;
}

class FeedbackFormTest : public settings::SettingsTest {
protected:
    void open(const shell::ScreenKind& kind = shell::kTallRetina) {
        useScreen(kind);
        showSettings();
        tapRow("意见反馈");
        advance(1);
        // The form is taken from the top of the stack once the push has had time to finish. A
        // failing ASSERT_TRUE leaves only this helper, not the test that called it.
        form = std::dynamic_pointer_cast<NewFeedbackViewController>(stack->viewControllers().back());
        ASSERT_TRUE(form);
    }
    // The relay that the form's answers would come through, as the HTTP client would call it.
    void answerWith(const std::string& text) {
        // The status is always 200, so the text alone decides how the form reacts.
        sys::HttpResult result;
        result.response.status = 200;
        result.response.text = text;
        std::make_shared<orv::FeedbackRequestRelay>(form)->requestFinished(result);
        advance(0.1);
    }
    // Keeps the form alive even after it has left the stack; tests about a destroyed form must
    // reset it themselves.
    std::shared_ptr<NewFeedbackViewController> form;
};

TEST_F(FeedbackFormTest, FramesAndRestingContentBySize) {
    struct Case { shell::ScreenKind kind; gfx::Rect problem, contact, button; gfx::Size content; bool keyboard; };
    const Case cases[] = {
        {shell::kTallRetina, {10, 42, 302, 103}, {17, 198, 291, 41}, {10, 238, 300, 42}, {320, 578}, true},
        {shell::kShortRetina, {10, 43, 302, 147}, {17, 243, 300, 43}, {10, 300, 300, 42}, {320, 420}, false},
        {shell::kShort, {10, 43, 302, 147}, {17, 243, 300, 43}, {10, 300, 300, 42}, {320, 420}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name);
        open(c.kind);
        EXPECT_EQ(form->navigationItem().title(), "问题反馈");
        EXPECT_EQ(form->txtProblemContent()->frame(), c.problem);
        // The placeholder lies exactly over its input, so the hint appears where the typed text
        // will be.
        EXPECT_EQ(form->txtProblemContentPlaceHolder()->frame(), c.problem);
        EXPECT_EQ(form->txtContact()->frame(), c.contact);
        EXPECT_EQ(form->button()->frame(), c.button);
        EXPECT_EQ(form->scrollView()->contentSize(), c.content);
        EXPECT_EQ(form->scrollView()->frame(), (gfx::Rect{0, -1, 320, c.kind.height - 63}));
        // Only the tall screen opens the keyboard by itself.
        EXPECT_EQ(form->txtProblemContent()->isEditing(), c.keyboard);
    }
}

// The content grows to 595 as soon as a field gets the focus, which makes room for the scroll to
// 190. After the contact ends, the size returns only once the scroll back is over: it is still 595
// at 0.15 and 420 by 0.35. The problem field gives the size back at once.
TEST_F(FeedbackFormTest, SmallScreenScrollsToTheFieldBeingEditedAndBackInTwoSteps) {
    open(shell::kShortRetina);
    auto& scroll = *form->scrollView();
    ASSERT_TRUE(form->txtContact()->becomeFirstResponder());
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{320, 595}));
    advance(0.5);
    EXPECT_EQ(scroll.contentOffset(), (gfx::Point{0, 190}));

    form->txtContact()->insertText("\n");   // Return: the field ends editing
    EXPECT_FALSE(form->txtContact()->isEditing());
    advance(0.15);
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{320, 595}));   // the content waits for the scroll back
    advance(0.2);
    EXPECT_EQ(scroll.contentOffset(), (gfx::Point{0, 0}));
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{320, 420}));

    ASSERT_TRUE(form->txtProblemContent()->becomeFirstResponder());
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{320, 595}));
    form->txtProblemContent()->insertText("\n");
    EXPECT_FALSE(form->txtProblemContent()->isEditing());
    // Return ends the editing and is not inserted, so the text stays empty.
    EXPECT_EQ(form->txtProblemContent()->text(), "");
    EXPECT_EQ(scroll.contentSize(), (gfx::Size{320, 420}));
}

TEST_F(FeedbackFormTest, TheContentStaysLargeWhileTheProblemIsEditedAfterTheContact) {
    open(shell::kShortRetina);
    ASSERT_TRUE(form->txtContact()->becomeFirstResponder());
    ASSERT_TRUE(form->txtProblemContent()->becomeFirstResponder());   // the contact's editing ends
    // Ending the contact's editing would shrink the content after a delay, as the test before
    // shows. Waiting 1 goes well past that delay and proves that the newer editing keeps the large
    // size.
    advance(1);
    EXPECT_EQ(form->scrollView()->contentSize(), (gfx::Size{320, 595}));
}

TEST_F(FeedbackFormTest, PlaceholdersHideWhileTheirInputsHoldText) {
    open();
    // No focus call is needed here, because the tall screen starts with this field being edited;
    // the contact field has to be given the focus first.
    form->txtProblemContent()->insertText("卡");
    EXPECT_TRUE(form->txtProblemContentPlaceHolder()->hidden());
    form->txtProblemContent()->deleteBackward();
    EXPECT_FALSE(form->txtProblemContentPlaceHolder()->hidden());
    ASSERT_TRUE(form->txtContact()->becomeFirstResponder());
    form->txtContact()->insertText("1");
    EXPECT_TRUE(form->txtContactPlaceHolder()->hidden());
    form->txtContact()->deleteBackward();
    EXPECT_FALSE(form->txtContactPlaceHolder()->hidden());
}

TEST_F(FeedbackFormTest, EditsAreMeasuredByTheWholeTextWhereverTheyHappen) {
    open();
    struct Case { const char* what; bool contact; size_t length; ui::TextRange range; std::string text; size_t after; };
    // The limits are 300 UTF-16 units for the problem and 30 for the contact, measured on the text
    // as it would be after the edit. Replacing 20 of 300 by 15 gives 295 and passes, while one
    // more unit anywhere gives 301 and is refused. A paste that does not fit is dropped whole: 😀
    // alone takes two units, so 299 stays 299 rather than taking a part.
    const Case cases[] = {
        {"one more at the end", false, 300, {300, 0}, "a", 300},
        {"one in the middle", false, 300, {150, 0}, "a", 300},
        {"20 replaced by 15", false, 300, {280, 20}, std::string(15, 'b'), 295},
        {"a pasted text that fills up", false, 290, {10, 0}, std::string(10, 'c'), 300},
        {"an emoji counts two", false, 299, {299, 0}, "⚽️😀", 299},
        {"contact: one more at the end", true, 30, {30, 0}, "1", 30},
        {"contact: one in the middle", true, 30, {3, 0}, "1", 30},
        {"contact: 5 replaced by 3", true, 30, {0, 5}, "abc", 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string start(c.length, 'x');
        if (c.contact) {
            ASSERT_TRUE(form->txtContact()->becomeFirstResponder());
            form->txtContact()->setText(start);
            // The range refers to the text just set, so it must come after setText; paste then
            // replaces what is selected.
            form->txtContact()->setSelectedRange(c.range);
            form->txtContact()->paste(c.text);
            EXPECT_EQ(ui::text::utf16Length(form->txtContact()->text()), c.after);
        } else {
            ASSERT_TRUE(form->txtProblemContent()->becomeFirstResponder());
            form->txtProblemContent()->setText(start);
            form->txtProblemContent()->setSelectedRange(c.range);
            form->txtProblemContent()->paste(c.text);
            EXPECT_EQ(ui::text::utf16Length(form->txtProblemContent()->text()), c.after);
        }
    }
}

TEST_F(FeedbackFormTest, SendingChecksTheNetworkThenTheProblemThenTheContact) {
    sys::Settings::shared().set("rest-host", "http://127.0.0.1:9");
    open();
    struct Case { int network; const char* problem; const char* contact; const char* toastText; };
    // Each case also breaks the rules that are checked later, so the toast shows which check comes
    // first. The first one has no network, no problem text and a bad contact, and must report the
    // network.
    const Case cases[] = {
        {0, "", "bad", "网络不可用，请检查后重试"},
        {2, "", "bad", "请输入问题描述"},
        {2, "画面卡顿", "bad contact", "请输入正确的联系方式"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toastText);
        sys::Reachability::setOverride(c.network);
        form->txtProblemContent()->setText(c.problem);
        form->txtContact()->setText(c.contact);
        form->onClick(*form->button());
        ui::View* over = nullptr;
        EXPECT_EQ(toast(&over), c.toastText);
        EXPECT_EQ(over, form->view().get());
        // Zero means that no request was started.
        EXPECT_EQ(form->request(), 0u);
        EXPECT_FALSE(form->txtProblemContent()->isEditing());
        // Lets this toast go away before the next case looks for its own.
        advance(3);
    }
    sys::Reachability::setOverride(2);
    // An empty contact is allowed, unlike a malformed one, so with a problem text and a network
    // the form sends without a toast.
    form->txtContact()->setText("");
    form->onClick(*form->button());
    EXPECT_EQ(toast(), "");
    EXPECT_NE(form->request(), 0u);
}

TEST_F(FeedbackFormTest, TheAddressEscapesEveryValueInTheServersOrder) {
    sys::Settings::shared().set("rest-host", "http://h");
    // The contact comes before the problem although the function takes them the other way round. A
    // space becomes %20 and not a plus sign, a real plus becomes %2B, and 中 is written as its
    // three UTF-8 bytes. Left unescaped, & or # would cut the problem short.
    EXPECT_EQ(NewFeedbackViewController::feedbackURL("a&b=c#d+e 中", "x@y.cn", "email"),
              "http://h/rest/user/feedback/?contact=x%40y.cn&problem=a%26b%3Dc%23d%2Be%20%E4%B8%AD"
              "&contactType=email&ver=1.0.2&cli=iphone");
    // Empty values keep their keys in the address.
    EXPECT_EQ(NewFeedbackViewController::feedbackURL("p", "", ""),
              "http://h/rest/user/feedback/?contact=&problem=p&contactType=&ver=1.0.2&cli=iphone");
}

TEST_F(FeedbackFormTest, TrueCoversTheFormWithTheThankYouPicture) {
    struct Case { shell::ScreenKind kind; bool centred; };
    for (const auto& c : {Case{shell::kShortRetina, false}, Case{shell::kTallRetina, true}}) {
        SCOPED_TRACE(c.kind.name);
        open(c.kind);
        // The refused answers go to the same form before the accepted one, so a cover put up by
        // any of them would be caught here.
        for (const char* other : {R"({"return":"succ"})", R"({"return":"False"})", "<html>oops</html>"}) {
            answerWith(other);
            EXPECT_FALSE(form->coverView()) << other;
        }
        answerWith(R"({"return":"True"})");
        auto cover = form->coverView();
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->superview(), form->view().get());
        // The last subview is drawn in front, so the cover hides the whole form.
        EXPECT_EQ(form->view()->subviews().back(), cover);
        EXPECT_EQ(cover->frame(), form->view()->bounds());
        ASSERT_EQ(cover->subviews().size(), 1u);
        gfx::Rect picture = cover->subviews()[0]->frame();
        EXPECT_EQ(picture.size, (gfx::Size{320, 416}));
        EXPECT_EQ(picture.x(), 0);
        // The picture keeps its height of 416. On the tall screen the spare height is split evenly
        // above and below; on the short one it starts at the top.
        EXPECT_EQ(picture.y(), c.centred ? (cover->bounds().height() - 416) / 2 : 0);
    }
}

TEST_F(FeedbackFormTest, ATransportFailureToastsInFrontOfEveryScreen) {
    sys::Settings::shared().set("rest-host", "http://127.0.0.1:9");   // connection refused
    open();
    form->txtProblemContent()->setText("没有声音");
    form->onClick(*form->button());
    // The failure arrives through the main loop some time after the click, so the toast has to be
    // awaited.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return !toast().empty(); }, 20));
    ui::View* over = nullptr;
    EXPECT_EQ(toast(&over), "数据提交失败，请稍后重试");
    // This toast stands over the window, while those of the input checks stand over the form's own
    // view.
    EXPECT_EQ(over, window.get());
    EXPECT_FALSE(form->coverView());
}

TEST_F(FeedbackFormTest, AClosedFormHearsNoneOfItsRequests) {
    demo::Service service;
    // start() yields something true when it fails, hence the negated check.
    ASSERT_FALSE(service.start());
    sys::Settings::shared().set("rest-host", service.restBase());
    open();
    std::weak_ptr<NewFeedbackViewController> weak = form;
    form->txtProblemContent()->setText("第一次");
    form->onClick(*form->button());
    form->txtProblemContent()->setText("第二次");
    // The second click is not swallowed while the first request may still be out; the service is
    // expected to log two.
    form->onClick(*form->button());
    form->goBack();
    advance(1);
    // Both are answered "True"; neither reaches the form, still alive here, nor shows anything.
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return service.log()["feedback"].size() == 2; }, 20));
    // The condition never holds, so the loop runs for the full 0.3. The service logs a request
    // before the client has necessarily handled the answer, and this gives late answers time to
    // arrive.
    sys::RunLoop::main().runUntil([] { return false; }, 0.3);
    advance(1);
    EXPECT_FALSE(form->coverView());
    EXPECT_EQ(toast(), "");
    form.reset();
    advance(1);
    // With the test's own pointer gone, nothing else, such as a request or a delayed call, may
    // keep the form alive.
    EXPECT_TRUE(weak.expired());
}

TEST_F(FeedbackFormTest, AFormGoneWhileItsRequestsAreOnTheWireIsNotTouched) {
    demo::Service service;
    ASSERT_FALSE(service.start());
    sys::Settings::shared().set("rest-host", service.restBase());
    sys::HttpRequest slow;
    // Tells the service to hold back its next two feedback answers by 0.3, so both requests are
    // still out when the form goes away. This call has to complete before the first click.
    slow.url = service.restBase() + "/demo/fault?path=/rest/user/feedback/&delay=0.3&times=2";
    ASSERT_EQ(sys::Http::shared().perform(slow).status, 200);
    open();
    std::weak_ptr<NewFeedbackViewController> weak = form;
    form->txtProblemContent()->setText("第一次");
    form->onClick(*form->button());
    form->txtProblemContent()->setText("第二次");
    form->onClick(*form->button());
    form->goBack();
    // Unlike the test before, the form is released at once, so the answers find no form at all.
    form.reset();
    advance(1);
    // Checked before waiting for the service, which shows that pending requests do not own the
    // form.
    EXPECT_TRUE(weak.expired());
    ASSERT_TRUE(sys::RunLoop::main().runUntil([&] { return service.log()["feedback"].size() == 2; }, 20));
    sys::RunLoop::main().runUntil([] { return false; }, 0.3);
    advance(1);
    EXPECT_EQ(toast(), "");
}

}  // namespace
