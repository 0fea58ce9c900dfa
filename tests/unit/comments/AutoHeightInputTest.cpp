/*
 * Drives the growing comment input the way a user would, by sending keys, pastes and line breaks
 * to its inner text view, and then compares text, heights, toast and delegate calls. A recorder
 * set as the delegate notes what it is told and gives the answers a test has chosen. Time moves
 * only when a test advances it, which is how toasts and scroll indicators come to their end. Text
 * set through the input itself does not pass the length filter, so tests use that to begin at or
 * beyond the limit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommentsFixture.h"
#include "app/live/UIAutoHeightInput.h"
#include "app/utility/ModelessAlert.h"
#include "ui/Label.h"
#include "ui/TextEditing.h"

namespace {

using comments::CommentsTest;
using comments::repeat;
using orv::UIAutoHeightInput;
using ui::TextRange;

// Counts and stores the calls in the order they arrive. The two answers it gives, returnAnswer and
// allowBegin, are plain members that a test changes between actions.
class InputRecorder : public orv::UIAutoHeightInputDelegate {
public:
    std::optional<bool> returnAnswer;   // none: as a delegate without the operation
    int returnsAsked = 0, changes = 0;
    // (the input's height when told, the height it is about to take)
    std::vector<std::pair<double, double>> willChange;
    std::vector<double> didChange;
    std::vector<std::string> events;
    std::optional<bool> autoHeightInputShouldReturn(UIAutoHeightInput&) override {
        ++returnsAsked;
        return returnAnswer;
    }
    void autoHeightInputDidChange(UIAutoHeightInput&) override { ++changes; }
    void autoHeightInputWillChangeHeight(UIAutoHeightInput& input, double height) override {
        // The frame is read during the call, so the pair shows whether the input still had its old
        // height when the delegate was told.
        willChange.push_back({input.frame().height(), height});
    }
    void autoHeightInputDidChangeHeight(UIAutoHeightInput&, double height) override { didChange.push_back(height); }
    bool autoHeightInputShouldBeginEditing(UIAutoHeightInput&) override {
        events.push_back("shouldBegin");
        return allowBegin;
    }
    void autoHeightInputDidBeginEditing(UIAutoHeightInput&) override { events.push_back("didBegin"); }
    void autoHeightInputDidEndEditing(UIAutoHeightInput&) override { events.push_back("didEnd"); }
    void autoHeightInputDidChangeSelection(UIAutoHeightInput&) override { events.push_back("selection"); }
    // Decides whether editing may begin; the question is recorded in either case.
    bool allowBegin = true;
};

class AutoHeightInputTest : public CommentsTest {
protected:
    // As the comment bar makes it: 237 wide on the 320-point screen, at most 5 lines, system 13.
    std::shared_ptr<UIAutoHeightInput> makeInput() {
        // The height of 30 asked for here does not last: with this font one line needs 32, and the
        // input takes that as its minimum.
        auto input = UIAutoHeightInput::initWithFrame({9, 8, 237, 30});
        input->setMaximumNumberOfLines(5);
        input->setFont(gfx::Font::system(13));
        input->setPlaceholder("请输入评论");
        input->setDelegate(recorder);
        return input;
    }
    std::shared_ptr<InputRecorder> recorder = std::make_shared<InputRecorder>();
};

enum class Action { Type, Backspace, Return, Paste };

TEST_F(AutoHeightInputTest, TheFilterKeepsTheTextWithinSeventyUnits) {
    const std::string s69 = repeat("好", 69), s70 = repeat("好", 70);
    struct Case {
        const char* name;
        std::string text;
        std::optional<TextRange> selection;
        Action action;
        std::string input;
        std::optional<bool> returnAnswer;
        std::string expected;
        bool toast;
        int returnsAsked;
    };
    // Length is counted in UTF-16 units, so an emoji after 69 would make 71 and is refused. Input
    // that does not fit is dropped whole: a paste of 100 leaves nothing, not the first 70.
    // Selected text still counts, so typing over 3 of 70 units is refused although 68 would
    // remain. For a return, true means the delegate dealt with it, false lets it in even as unit
    // 71, and no answer leaves it to the length. An empty input does not ask.
    const std::vector<Case> cases = {
        {"backspace in an empty input", "", {}, Action::Backspace, "", {}, "", false, 0},
        {"69 and one more", s69, {}, Action::Type, "a", {}, s69 + "a", false, 0},
        {"70 and one more", s70, {}, Action::Type, "a", {}, s70, true, 0},
        {"backspace at 70", s70, {}, Action::Backspace, "", {}, s69, false, 0},
        {"typing over 3 selected at 70", s70, TextRange{10, 3}, Action::Type, "a", {}, s70, true, 0},
        {"pasting 100 into an empty input", "", {}, Action::Paste, repeat("好", 100), {}, "", true, 0},
        {"an emoji after 69", s69, {}, Action::Type, "😀", {}, s69, true, 0},
        {"return the delegate handles", s69, {}, Action::Return, "", true, s69, false, 1},
        {"return the delegate lets in at 70", s70, {}, Action::Return, "", false, s70 + "\n", false, 1},
        {"return left to the length at 69", s69, {}, Action::Return, "", {}, s69 + "\n", false, 1},
        {"return left to the length at 70", s70, {}, Action::Return, "", {}, s70, true, 1},
        {"return while empty", "", {}, Action::Return, "", true, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = makeInput();
        input->setText(c.text);
        if (c.selection) input->setSelectedRange(*c.selection);
        *recorder = InputRecorder{};
        // The answer is set after the recorder has been wiped, as the wipe would erase it. Because
        // the text was set before the wipe, the counts below belong to the action alone.
        recorder->returnAnswer = c.returnAnswer;
        auto& view = *input->internalTextView();
        switch (c.action) {
            case Action::Type: view.insertText(c.input); break;
            case Action::Backspace: view.deleteBackward(); break;
            case Action::Return: view.insertText("\n"); break;
            case Action::Paste: view.paste(c.input); break;
        }
        EXPECT_EQ(input->text(), c.expected);
        EXPECT_EQ(toastText(), c.toast ? "限70字" : "");
        // A change is reported once when the text really differs, and not at all for input that
        // was refused or had no effect.
        EXPECT_EQ(recorder->changes, c.expected != c.text ? 1 : 0);
        EXPECT_EQ(recorder->returnsAsked, c.returnsAsked);
        // Without this the toast of one case could still be found by the next, which may expect
        // none.
        advance(3);   // the toast goes
    }
}

TEST_F(AutoHeightInputTest, TheLimitToastStandsTwentyFivePointsAboveTheScreensCentreForTwoSeconds) {
    for (double height : {480.0, 568.0}) {
        SCOPED_TRACE(height);
        useScreen(height);
        auto input = makeInput();
        input->setText(repeat("好", 70));
        input->internalTextView()->insertText("a");
        auto alert = orv::TivPrompt::sharedInstance()->modeAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->superview(), window.get());
        // The text box lies inside the alert, so its frame is converted before it is compared with
        // positions on the screen.
        gfx::Rect box = alert->convertRect(alert->textView()->frame(), nullptr);
        EXPECT_DOUBLE_EQ(box.midX(), 160);
        // On the 480-point screen this is 240 - 25 = 215, on the 568-point one 284 - 25 = 259.
        EXPECT_DOUBLE_EQ(box.midY(), height / 2 - 25);
        // The two seconds are bracketed: the toast is still there at 1.9 and gone at 2.1.
        advance(1.9);
        EXPECT_EQ(alert->superview(), window.get());
        advance(0.2);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(AutoHeightInputTest, ATextOverTheLimitIsCutBeforeACharacterItWouldSplit) {
    auto input = makeInput();
    input->setText(repeat("x", 69) + "😀" + "yy");   // the emoji takes units 70 and 71
    ASSERT_EQ(ui::text::utf16Length(input->text()), 73u);
    // The insertion is refused, and the text already there is cut to the limit as well. A cut
    // after unit 70 would go through the middle of the emoji, so it falls back to 69 and the emoji
    // goes entirely.
    input->internalTextView()->insertText("a");
    EXPECT_EQ(input->text(), repeat("x", 69));
    // Text with half a character left in it would not come back unchanged from this call.
    EXPECT_EQ(ui::text::validUtf8(input->text()), input->text());

    input->setText(repeat("x", 68) + "😀" + "yy");    // the emoji is units 69 and 70: it stays
    // Here 68 + 2 makes exactly 70, so the cut lies behind the emoji and only "yy" is lost.
    input->internalTextView()->insertText("a");
    EXPECT_EQ(input->text(), repeat("x", 68) + "😀");
}

TEST_F(AutoHeightInputTest, GrowsLineByLineUpToFourLinesThenScrolls) {
    auto input = makeInput();
    // Each line adds 16 points to a fixed 16, so one line makes 32 and four make 80. A maximum of
    // 5 therefore gives the height of four lines.
    EXPECT_EQ(input->minimumHeight(), 32);
    EXPECT_EQ(input->maximumHeight(), 80);
    EXPECT_DOUBLE_EQ(input->frame().height(), 32);
    auto& view = *input->internalTextView();

    struct Step {
        const char* typed;
        double height;
        bool scrolls;
    };
    // Scrolling comes on with the fourth line, when the height reaches its maximum, and not only
    // once a line no longer fits. The inner view is 8 points lower than the input at every step,
    // while the background image keeps the full height.
    const Step growing[] = {{"1", 32, false}, {"\n2", 48, false}, {"\n3", 64, false}, {"\n4", 80, true}};
    for (const auto& step : growing) {
        SCOPED_TRACE(step.typed);
        view.insertText(step.typed);
        EXPECT_DOUBLE_EQ(input->frame().height(), step.height);
        EXPECT_DOUBLE_EQ(view.frame().height(), step.height - 8);
        EXPECT_DOUBLE_EQ(input->textViewBackgroundImage()->frame().height(), step.height);
        EXPECT_EQ(view.scrollEnabled(), step.scrolls);
    }
    EXPECT_TRUE(view.indicatorsVisible());   // the flash as scrolling came on
    advance(1);
    EXPECT_FALSE(view.indicatorsVisible());
    view.insertText("\n5");
    view.insertText("\n6");
    // The fifth and sixth lines leave the height alone; from here on the content moves inside the
    // view.
    EXPECT_DOUBLE_EQ(input->frame().height(), 80);
    EXPECT_TRUE(view.scrollEnabled());
    EXPECT_FALSE(view.indicatorsVisible());   // flashed once only
    // The last line is in sight: the offset followed the caret.
    EXPECT_GT(view.contentOffset().y, view.minimumContentOffset().y);

    // Six deletions take away three digits and three line breaks, turning "1" to "6" back into "1"
    // to "3". That is below the maximum, so scrolling ends and the offset returns to the top.
    for (int i = 0; i < 6; ++i) view.deleteBackward();   // back to three lines
    EXPECT_DOUBLE_EQ(input->frame().height(), 64);
    EXPECT_FALSE(view.scrollEnabled());
    EXPECT_DOUBLE_EQ(view.contentOffset().y, view.minimumContentOffset().y);
}

TEST_F(AutoHeightInputTest, TheDelegateHearsTheNewHeightWhileTheOldFrameStands) {
    auto input = makeInput();
    // Setting up the input may already have reported heights; only those of the insertion below
    // are of interest.
    recorder->willChange.clear();
    input->internalTextView()->insertText("1\n2");
    ASSERT_FALSE(recorder->willChange.empty());
    // Two lines arrive in one insertion, and the last report gives 32 as the standing height and
    // 48 as the coming one.
    EXPECT_EQ(recorder->willChange.back(), (std::pair<double, double>{32, 48}));
    EXPECT_TRUE(recorder->didChange.empty());   // animated: no did-change

    input->setAnimateHeightChange(false);
    input->internalTextView()->insertText("\n3");
    // Without animation the same report comes first, and the delegate is also told afterwards that
    // the height has become 64.
    EXPECT_EQ(recorder->willChange.back(), (std::pair<double, double>{48, 64}));
    EXPECT_EQ(recorder->didChange, (std::vector<double>{64}));
}

TEST_F(AutoHeightInputTest, ClearingReturnsToOneLineAndThePlaceholder) {
    auto input = makeInput();
    EXPECT_EQ(input->placeholderLabel()->text(), "请输入评论");
    EXPECT_DOUBLE_EQ(input->placeholderLabel()->alpha(), 1);
    input->internalTextView()->insertText("一\n二\n三");
    // The placeholder is faded out while there is text and is not removed, so clearing the input
    // only has to make it visible again.
    EXPECT_DOUBLE_EQ(input->placeholderLabel()->alpha(), 0);
    EXPECT_DOUBLE_EQ(input->frame().height(), 64);
    input->clearText();
    EXPECT_EQ(input->text(), "");
    EXPECT_DOUBLE_EQ(input->frame().height(), 32);
    EXPECT_DOUBLE_EQ(input->placeholderLabel()->alpha(), 1);
}

TEST_F(AutoHeightInputTest, ANewFontMeasuresBothLimitsAgain) {
    auto input = makeInput();
    // Only the font changes. The line limit set earlier stays at 5, and both heights are measured
    // anew: 32 + 16 = 48 for one line and 4 * 32 + 16 = 144 for four.
    input->setFont(gfx::Font::system(26));   // lines of 32 points
    EXPECT_EQ(input->minimumHeight(), 48);
    EXPECT_EQ(input->maximumHeight(), 4 * 32 + 16);
    EXPECT_EQ(input->maximumNumberOfLines(), 5);
    EXPECT_EQ(UIAutoHeightInput::lineSample(1), "-");
    // The sample for 4 has three lines, one fewer than its number, in keeping with a maximum of 5
    // that measures four lines.
    EXPECT_EQ(UIAutoHeightInput::lineSample(4), "-\n|W|\n|W|");
}

TEST_F(AutoHeightInputTest, TheTextViewKeepsItsTopInsetAndABoundedBottom) {
    auto input = makeInput();
    auto& view = *input->internalTextView();
    EXPECT_EQ(view.contentInset(), (gfx::EdgeInsets{-4, 0, -4, 0}));   // asked (-6, 0, -4, 0)
    struct Case {
        gfx::EdgeInsets asked, applied;
    };
    // The top is -4 whatever is asked, and left and right pass unchanged. A bottom of 12 or 0 is
    // kept, but one of 20 is replaced by 4, so a large bottom inset cannot push the text up.
    const Case cases[] = {
        {{0, 0, 20, 0}, {-4, 0, 4, 0}},
        {{10, 3, 12, 5}, {-4, 3, 12, 5}},
        {{-4, 0, 0, 0}, {-4, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        view.setContentInset(c.asked);
        EXPECT_EQ(view.contentInset(), c.applied);
    }
}

TEST_F(AutoHeightInputTest, EditingEventsAndPropertiesPassThrough) {
    auto input = makeInput();
    // The input joins the window before it is asked to take the focus.
    window->addSubview(input);
    input->setTextColor(gfx::Color::rgb(221, 221, 221));
    EXPECT_EQ(input->internalTextView()->textColor(), gfx::Color::rgb(221, 221, 221));
    input->setReturnKeyType(ui::ReturnKeyType::Send);
    EXPECT_EQ(input->internalTextView()->returnKeyType(), ui::ReturnKeyType::Send);
    EXPECT_TRUE(input->internalTextView()->enablesReturnKeyAutomatically());

    recorder->allowBegin = false;
    // A delegate that refuses stops the whole step: the input does not get the focus and no
    // keyboard appears.
    EXPECT_FALSE(input->becomeFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    recorder->allowBegin = true;
    // Drops the "shouldBegin" of the refused try, so the list compared at the end covers the
    // successful session only.
    recorder->events.clear();
    EXPECT_TRUE(input->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    input->setText("评论");
    input->setSelectedRange({0, 1});
    EXPECT_TRUE(input->resignFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // Setting the text and then the selection yields a single selection event between the
    // beginning and the end of editing.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"shouldBegin", "didBegin", "selection", "didEnd"}));
}

}  // namespace
