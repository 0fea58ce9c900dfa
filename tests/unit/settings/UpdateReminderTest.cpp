/*
 * Hands ready-made results straight to the reminder's RequestFinish, without a network, and checks
 * what the user then sees: an alert with notes, a plain alert, a toast or nothing. The reminder is
 * taken from the settings screen that SetUp shows, so its toasts land on that screen's view. The
 * usual order is an answer, an advance so that the alert is up, then a tap on one of its buttons;
 * an address opened by the tap is read from the fixture's list.
 */
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "app/network/RequestEntity.h"
#include "app/service/UpdateRequestEntity.h"
#include "app/shell/UIUpdateAlertView.h"
#include "app/shell/UpdateReminder.h"
#include "ui/ImageView.h"
#include "ui/TextView.h"

namespace {

using orv::RequestEntity;
using orv::RequestError;

// Builds the result of a successful check. The request state stays at its default, which the
// reminder takes as success. For the three texts nullopt means the field is missing, while ""
// means it came but is empty. The address is given percent-encoded.
std::shared_ptr<RequestEntity> answer(std::optional<std::string> version, std::optional<std::string> desc,
                                      std::optional<std::string> url) {
    auto record = std::make_shared<orv::UpdateRequestEntity>();
    record->setVersion(std::move(version));
    record->setDesc(std::move(desc));
    record->setUrl(std::move(url));
    auto result = std::make_shared<RequestEntity>();
    result->setRRequestType(5);
    result->setRReturnObj(record);
    return result;
}

// Builds a result that ended without a record. Without a kind no error is attached at all, which
// is a case of its own below.
std::shared_ptr<RequestEntity> ended(int state, std::optional<RequestError::Kind> kind = std::nullopt) {
    auto result = std::make_shared<RequestEntity>();
    result->setRRequestType(5);
    result->setRRequestState(state);
    if (kind) result->setRError(RequestError{"x", 0, "x", *kind});
    return result;
}

std::string breaks(int n) { return std::string(static_cast<size_t>(n), '\n'); }

// Adds the reminder of a shown settings screen and a way to tap the front alert's buttons.
class UpdateReminderTest : public settings::SettingsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because showSettings() works on what it prepares, and the
        // reminder exists once the screen does.
        SettingsTest::SetUp();
        showSettings();
        reminder = screen->updateReminder();
    }
    // Taps the button of the front alert with that title.
    void tapAlertButton(const std::string& title) {
        auto shown = alerts();
        // ASSERT and FAIL leave this helper alone; the calling test is marked as failed but runs
        // on.
        ASSERT_FALSE(shown.empty());
        // The last alert in the list is the one in front.
        ui::AlertView* alert = shown.back();
        for (int i = 0; i < alert->numberOfButtons(); ++i)
            if (alert->buttonTitleAtIndex(i) == title) {
                // Sends the event a finger lifted inside the button would send, so the alert's own
                // handling runs. The helper returns at once, as the tap may take the alert down.
                alert->buttonAtIndex(i)->sendActionsForControlEvents(ui::TouchUpInside);
                return;
            }
        FAIL() << "no button " << title;
    }
    std::shared_ptr<orv::UpdateReminder> reminder;
};

// The message holds nothing but line breaks that make room for the notes: three to start with and
// one for each break in the notes, at most seven more. Notes with 2 breaks give 3 + 2 = 5, notes
// with 10 give 3 + 7 = 10.
TEST_F(UpdateReminderTest, AnAnswerWithNotesShowsTheNotesAlertWithRoomForAtMostSevenMoreLines) {
    struct Case { int notesBreaks; int messageBreaks; };
    const Case cases[] = {{0, 0}, {2, 2}, {10, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notesBreaks);
        std::string notes = "第一行";
        for (int i = 0; i < c.notesBreaks; ++i) notes += "\n修复问题" + std::to_string(i);
        reminder->RequestFinish(answer("1.1.0", notes, "http%3A%2F%2Fh%2Fd"));
        advance(1);
        auto shown = alerts();
        ASSERT_EQ(shown.size(), 1u);
        auto* alert = dynamic_cast<orv::UIUpdateAlertView*>(shown[0]);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "新版本1.1.0");
        EXPECT_EQ(alert->message(), "\n\n\n" + breaks(c.messageBreaks));
        // The cancel index belongs to the update button, not to the one that puts it off, so code
        // that goes by this index must not read it as a refusal.
        EXPECT_EQ(alert->cancelButtonIndex(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "以后再说");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "立即更新");
        // The limit of seven touches the message alone; the text view keeps the notes in full.
        EXPECT_EQ(alert->textView()->text(), notes);
        EXPECT_FALSE(alert->textBackgroundImageView()->hidden());
        EXPECT_EQ(toast(), "");
        // The alert has to be answered before the next case, since a new alert is dropped while
        // another one stands.
        tapAlertButton("以后再说");
        advance(1);
        EXPECT_TRUE(alerts().empty());
    }
    EXPECT_TRUE(opened.empty());
}

// The notes decide the kind of alert. Empty notes give the plain one with its fixed title and
// message; notes without a version give the notes title with nothing after it.
TEST_F(UpdateReminderTest, EmptyNotesGiveThePlainAlertAndAMissingVersionIsEmptyText) {
    reminder->RequestFinish(answer(std::nullopt, "", "http%3A%2F%2Fh%2Fd"));
    advance(1);
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    // The failed cast proves the plain kind, as the special alert would also pass for an
    // AlertView.
    EXPECT_FALSE(dynamic_cast<orv::UIUpdateAlertView*>(shown[0]));
    EXPECT_EQ(shown[0]->title(), "检查更新");
    EXPECT_EQ(shown[0]->message(), "检查到新版本，建议立即更新");
    EXPECT_EQ(shown[0]->cancelButtonIndex(), 1);
    tapAlertButton("以后再说");
    advance(1);

    reminder->RequestFinish(answer(std::nullopt, "说明", std::nullopt));
    advance(1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "新版本");
}

// Refused means the server did answer, and is shown as being up to date. Transport, Malformed and
// a failure without an error share the loading message, and a cancelled request stays silent.
TEST_F(UpdateReminderTest, FailuresTellARefusalFromAnAnswerThatNeverCameAndACancelShowsNothing) {
    struct Case { std::shared_ptr<RequestEntity> result; const char* toastText; };
    const Case cases[] = {
        {ended(RequestEntity::kStateFailure, RequestError::Kind::Refused), "已经是最新版本"},
        {ended(RequestEntity::kStateFailure, RequestError::Kind::Transport), "数据加载失败，请稍候重试"},
        {ended(RequestEntity::kStateFailure, RequestError::Kind::Malformed), "数据加载失败，请稍候重试"},
        {ended(RequestEntity::kStateFailure), "数据加载失败，请稍候重试"},
        {ended(RequestEntity::kStateCancelled), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toastText);
        reminder->RequestFinish(c.result);
        ui::View* over = nullptr;
        EXPECT_EQ(toast(&over), c.toastText);
        // An empty expected text means no toast, so there is no view to compare.
        if (*c.toastText) {
            EXPECT_EQ(over, screen->view().get());
        }
        EXPECT_TRUE(alerts().empty());
        // Lets the toast run out; otherwise the cancelled case would still find the text of the
        // case before it.
        advance(3);
    }
}

// Everything follows the height of the notes area. The alert is 112 points taller (60 + 112 = 172,
// 177 + 112 = 289) and the buttons start 5 points below the area, which begins at 49: 49 + 60 + 5
// = 114 and 49 + 177 + 5 = 231.
TEST_F(UpdateReminderTest, TheNotesAreaAndButtonsFollowTheNotesHeightUpTo177) {
    struct Case { int lines; double area, alertHeight, buttonY; };
    // Two 18-point lines are 60 points with the text view's insets; thirty are far more than 177.
    const Case cases[] = {{2, 60, 172, 114}, {30, 177, 289, 231}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // Built directly and not through RequestFinish, so that the font can be chosen before the
        // text is set and the alert shown.
        auto alert = orv::UIUpdateAlertView::create("新版本1.1.0", "\n\n\n", reminder, "以后再说", "立即更新");
        alert->textView()->setFont(gfx::Font::system(18));
        std::string notes = "1";
        for (int i = 1; i < c.lines; ++i) notes += "\n" + std::to_string(i + 1);
        alert->setTextViewText(notes);
        alert->show();
        // The reminder given to create() holds the limited height once the alert has been shown.
        EXPECT_EQ(reminder->realTextViewHeight(), c.area);
        EXPECT_EQ(alert->frame().height(), c.alertHeight);
        EXPECT_EQ(alert->textView()->frame(), (gfx::Rect{11, 49, 262, c.area}));
        EXPECT_EQ(alert->textBackgroundImageView()->frame(), alert->textView()->frame());
        for (int i = 0; i < alert->numberOfButtons(); ++i) EXPECT_EQ(alert->buttonAtIndex(i)->frame().y(), c.buttonY);
        // It scrolls, but takes no typing.
        EXPECT_FALSE(alert->textView()->becomeFirstResponder());
        // Closed without animation so the next size starts with no alert standing.
        alert->dismissWithClickedButtonIndex(0, false);
        advance(1);
    }
}

TEST_F(UpdateReminderTest, UpdateOpensTheDecodedAddressOnceAndLaterOpensNothing) {
    // The three escapes at the end are the UTF-8 bytes of one character, so decoding has to join
    // them and not treat them one by one.
    reminder->RequestFinish(answer("1.1.0", "说明", "http%3A%2F%2F127.0.0.1%3A1%2Fdemo%2Fdownload%3Fv%3D%E4%B8%AD"));
    advance(1);
    EXPECT_EQ(reminder->updateUrl(), "http://127.0.0.1:1/demo/download?v=中");
    tapAlertButton("以后再说");
    advance(1);
    EXPECT_TRUE(opened.empty());
    // The flag is true while an alert waits for its answer and false again after either button, as
    // the second half shows.
    EXPECT_FALSE(reminder->isBackground());

    reminder->RequestFinish(answer("1.1.0", "说明", "http%3A%2F%2Fh%2Fd"));
    advance(1);
    EXPECT_TRUE(reminder->isBackground());
    tapAlertButton("立即更新");
    EXPECT_TRUE(alerts().empty());   // dismissed at once, without the fade
    // One entry proves both that the tap opened the address once and that the address put off
    // earlier was not opened.
    EXPECT_EQ(opened, std::vector<std::string>{"http://h/d"});
    EXPECT_FALSE(reminder->isBackground());
}

// Two addresses have a scheme that is not opened, one has an escape that is not hexadecimal (%ZZ),
// and one stops after two bytes of a three-byte character. They all end alike: the alert closes,
// with no toast and nothing opened.
TEST_F(UpdateReminderTest, AnAddressThatCannotBeOpenedOnlyClosesTheAlert) {
    const char* urls[] = {"file%3A%2F%2F%2Fetc%2Fpasswd", "javascript%3Aalert(1)", "http%3A%2F%2Fh%2F%ZZ", "%E4%B8"};
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        reminder->RequestFinish(answer("1.1.0", "说明", url));
        advance(1);
        tapAlertButton("立即更新");
        advance(1);
        EXPECT_TRUE(alerts().empty());
        EXPECT_EQ(toast(), "");
    }
    // The list collects over the whole loop, so one check at the end covers the four addresses.
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateReminderTest, WithoutAnAddressATapOnlyClosesAndTheNextAlertStaysUp) {
    reminder->RequestFinish(answer("1.1.0", "说明", std::nullopt));
    advance(1);
    // A missing address leaves the stored one unset, not empty.
    EXPECT_FALSE(reminder->updateUrl());
    tapAlertButton("立即更新");
    advance(1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_TRUE(opened.empty());

    // The tap before this must leave nothing behind that would close the next alert by itself.
    reminder->RequestFinish(answer("1.2.0", "说明", std::nullopt));
    advance(1);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "新版本1.2.0");
}

// The first alert wins. The second answer has empty notes and would bring the plain alert with
// another title, so the title tells which of the two is left.
TEST_F(UpdateReminderTest, ASecondAlertWhileTheFirstIsUnansweredGoesAtOnce) {
    reminder->RequestFinish(answer("1.1.0", "说明", "http%3A%2F%2Fh%2Fd"));
    advance(1);
    reminder->RequestFinish(answer("1.2.0", "", "http%3A%2F%2Fh%2Fd"));
    advance(1);
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "新版本1.1.0");
}

}  // namespace
