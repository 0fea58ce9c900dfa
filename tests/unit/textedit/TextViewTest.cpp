/*
 * Drives text views and text fields through their public editing calls and watches what delegates,
 * control events and keyboard notifications report. An edit is first put to the delegate, and only
 * when allowed does it change the text, move the caret and get reported. The later tests follow
 * first responder status, which raises and lowers one shared keyboard, so that keyboard's state
 * has to be reset between tests. Positions and lengths are in UTF-16 units throughout, so an emoji
 * outside the basic plane counts as two.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sys/Clock.h"
#include "sys/NotificationCenter.h"
#include "sys/RunLoop.h"
#include "ui/EventDispatcher.h"
#include "ui/Keyboard.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

using ui::TextRange;

// One question put to a delegate: the range to be replaced and the text meant to go there.
// Comparing whole values lets a test check both at once.
struct Asked {
    TextRange range;
    std::string replacement;
    bool operator==(const Asked&) const = default;
};

// A delegate that allows every edit unless told otherwise; for Return it answers returnAnswer, or
// leaves the question to the default answer when that is empty (as a delegate without it would).
class Recorder : public ui::TextViewDelegate {
public:
    bool allow = true;
    std::optional<bool> returnAnswer;
    std::vector<Asked> asked;
    int changes = 0, selections = 0;
    // Holds only the begin and end of editing, in the order they arrive, so a test can compare the
    // whole sequence.
    std::vector<std::string> events;
    bool textViewShouldChangeTextInRange(ui::TextView& v, TextRange range, const std::string& replacement) override {
        // Recorded before the answer is worked out, so refused edits show up as well.
        asked.push_back({range, replacement});
        // A replacement of exactly one line break counts as Return, and allow has no say in it.
        // Longer text that contains a break, such as "two\nthree", is answered by allow.
        if (replacement == "\n") {
            return returnAnswer ? *returnAnswer : TextViewDelegate::textViewShouldChangeTextInRange(v, range, replacement);
        }
        return allow;
    }
    void textViewDidChange(ui::TextView&) override { ++changes; }
    void textViewDidChangeSelection(ui::TextView&) override { ++selections; }
    void textViewDidBeginEditing(ui::TextView&) override { events.push_back("didBegin"); }
    void textViewDidEndEditing(ui::TextView&) override { events.push_back("didEnd"); }
};

// Type and Commit end in the same insertText call. They are separate only so that the table says
// which situation a row stands for.
enum class Action { Type, Backspace, Return, Paste, Commit };

TEST(TextViewEditingTest, EveryEditIsAskedFirstAndARefusalChangesNothing) {
    struct Case {
        const char* name;
        const char* text;
        TextRange selection;
        Action action;
        const char* input;
        bool allow;
        std::optional<bool> returnAnswer;
        const char* expected;
        TextRange expectedSelection;
        std::optional<Asked> asked;
        int changes;
    };
    // In the Return rows allow is set against the expected outcome, which proves that returnAnswer
    // or the default decides. Ranges count UTF-16 units: "a😀" is 3 long, so Backspace with the
    // caret at 3 asks about {1, 2} and leaves the caret at 1. With a selection, Backspace asks
    // about the selection itself.
    const Case cases[] = {
        {"insertion at the end", "abc", {3, 0}, Action::Type, "d", true, {}, "abcd", {4, 0}, Asked{{3, 0}, "d"}, 1},
        {"insertion in the middle", "abcd", {2, 0}, Action::Type, "X", true, {}, "abXcd", {3, 0}, Asked{{2, 0}, "X"}, 1},
        {"typing refused", "abc", {1, 0}, Action::Type, "X", false, {}, "abc", {1, 0}, Asked{{1, 0}, "X"}, 0},
        {"backspace on empty text is asked, changes nothing", "", {0, 0}, Action::Backspace, "", true, {}, "", {0, 0},
         Asked{{0, 0}, ""}, 0},
        {"backspace refused", "abc", {3, 0}, Action::Backspace, "", false, {}, "abc", {3, 0}, Asked{{2, 1}, ""}, 0},
        {"backspace takes a whole emoji", "a😀", {3, 0}, Action::Backspace, "", true, {}, "a", {1, 0},
         Asked{{1, 2}, ""}, 1},
        {"backspace deletes the selection", "abcdef", {1, 3}, Action::Backspace, "", true, {}, "aef", {1, 0},
         Asked{{1, 3}, ""}, 1},
        {"return answered yes", "ab", {2, 0}, Action::Return, "", false, true, "ab\n", {3, 0}, Asked{{2, 0}, "\n"}, 1},
        {"return answered no", "ab", {2, 0}, Action::Return, "", true, false, "ab", {2, 0}, Asked{{2, 0}, "\n"}, 0},
        {"return left to the default", "ab", {1, 0}, Action::Return, "", false, {}, "a\nb", {2, 0},
         Asked{{1, 0}, "\n"}, 1},
        {"paste over a selection", "hello world", {6, 5}, Action::Paste, "there", true, {}, "hello there", {11, 0},
         Asked{{6, 5}, "there"}, 1},
        {"paste refused", "hello world", {6, 5}, Action::Paste, "there", false, {}, "hello world", {6, 5},
         Asked{{6, 5}, "there"}, 0},
        {"input method commit of Chinese text", "评", {1, 0}, Action::Commit, "论很精彩", true, {}, "评论很精彩",
         {5, 0}, Asked{{1, 0}, "论很精彩"}, 1},
        {"a surrogate pair counts as two", "ab", {1, 0}, Action::Type, "😀", true, {}, "a😀b", {3, 0},
         Asked{{1, 0}, "😀"}, 1},
        {"after an emoji, positions count it as two", "😀c", {2, 0}, Action::Type, "x", true, {}, "😀xc", {3, 0},
         Asked{{2, 0}, "x"}, 1},
    };
    for (const auto& c : cases) {
        auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 100});
        auto recorder = std::make_shared<Recorder>();
        // Text and selection are in place before the delegate is attached, so the recorder sees
        // only the edit under test.
        view->setText(c.text);
        view->setSelectedRange(c.selection);
        view->setDelegate(recorder);
        recorder->allow = c.allow;
        recorder->returnAnswer = c.returnAnswer;
        switch (c.action) {
            case Action::Type:
            case Action::Commit: view->insertText(c.input); break;
            case Action::Backspace: view->deleteBackward(); break;
            case Action::Return: view->insertText("\n"); break;
            case Action::Paste: view->paste(c.input); break;
        }
        EXPECT_EQ(view->text(), c.expected) << c.name;
        EXPECT_EQ(view->selectedRange(), c.expectedSelection) << c.name;
        // One edit means exactly one question, even when it is refused or has nothing to delete.
        // This is an ASSERT because the next line reads element 0.
        ASSERT_EQ(recorder->asked.size(), 1u) << c.name;
        EXPECT_EQ(recorder->asked[0], *c.asked) << c.name;
        EXPECT_EQ(recorder->changes, c.changes) << c.name;
        // Compares against the byte length of the expected text, which is zero exactly when the
        // text is empty.
        EXPECT_EQ(view->hasText(), std::string(c.expected).size() > 0) << c.name;
    }
}

TEST(TextViewEditingTest, ChangesFromCodeAreNotReportedAndReadOnlyViewsRefuseEditing) {
    auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 100});
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    view->setText("from code");
    EXPECT_EQ(recorder->changes, 0);
    // Setting text puts the caret behind it: "from code" is 9 units long.
    EXPECT_EQ(view->selectedRange(), (TextRange{9, 0}));
    // A range reaching past the end is cut to the text: from 4 only 9 - 4 = 5 units are left.
    view->setSelectedRange({4, 100});
    EXPECT_EQ(view->selectedRange(), (TextRange{4, 5}));
    // A single report for setText and setSelectedRange together, although both moved the
    // selection.
    EXPECT_EQ(recorder->selections, 1);

    // A view that is not editable drops insertions and deletions before the delegate is asked, so
    // asked stays empty below.
    view->setEditable(false);
    EXPECT_FALSE(view->becomeFirstResponder());
    view->insertText("x");
    view->deleteBackward();
    EXPECT_EQ(view->text(), "from code");
    EXPECT_TRUE(recorder->asked.empty());
}

TEST(TextViewEditingTest, AReturnKeyEnabledOnlyWithTextSendsNoReturnWhileEmpty) {
    struct Case {
        bool automatic;
        const char* text;
        size_t asked;
        const char* expected;
    };
    // With the automatic setting and no text, Return is dropped without a question. The other two
    // rows reach the delegate, whose returnAnswer is empty, so the default answer lets the line
    // break in.
    const Case cases[] = {{true, "", 0, ""}, {true, "a", 1, "a\n"}, {false, "", 1, "\n"}};
    for (const auto& c : cases) {
        auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 100});
        auto recorder = std::make_shared<Recorder>();
        view->setText(c.text);
        view->setDelegate(recorder);
        view->setEnablesReturnKeyAutomatically(c.automatic);
        view->insertText("\n");
        EXPECT_EQ(recorder->asked.size(), c.asked) << c.automatic << " '" << c.text << "'";
        EXPECT_EQ(view->text(), c.expected) << c.automatic << " '" << c.text << "'";
    }
}

TEST(TextViewLayoutTest, ContentSizeAndSizeThatFitsUseEightPointInsets) {
    auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 40});
    view->setFont(gfx::Font::system(13));   // lines of 16 points
    struct Case {
        const char* text;
        double height;
    };
    // Height is 8 points above, 8 below and 16 for each line: one line gives 32, two give 48, four
    // give 80. Empty text still takes up one line.
    const Case cases[] = {{"", 32}, {"-", 32}, {"-\n|W|", 48}, {"-\n|W|\n|W|\n|W|", 80}};
    for (const auto& c : cases) {
        view->setText(c.text);
        // The fitted size keeps the offered width of 200 however short the text is, and the
        // offered height of 40 does not limit the result.
        EXPECT_EQ(view->sizeThatFits({200, 40}), (gfx::Size{200, c.height})) << c.text;
        EXPECT_EQ(view->contentSize().height, c.height) << c.text;
    }
    // A long word-wrapped line takes as many lines as it needs in the width left by the insets.
    view->setText(std::string(200, 'W'));
    // Takes off the two 8-point insets and divides by the line height. The run of W has no blanks,
    // so it can only wrap by being broken inside the word.
    double lines = (view->contentSize().height - 16) / 16;
    EXPECT_GT(lines, 5);
    EXPECT_EQ(view->sizeThatFits({400, 40}).height < view->sizeThatFits({200, 40}).height, true);
}

// Counts the offsets it is asked for, as a view that adjusts its insets with each one does.
class OffsetWatcher : public ui::TextView {
public:
    using TextView::TextView;
    std::vector<double> asked;
    void setContentOffset(gfx::Point offset) override {
        // Noted before passing the call on, so the list shows the requests themselves, whatever
        // offset the base class ends up with.
        asked.push_back(offset.y);
        TextView::setContentOffset(offset);
    }
};

// The view is 64 points high, which three lines fill exactly. The fourth makes the content 80
// high, so the view has to scroll by 16, and it must do so through the virtual setContentOffset
// for subclasses to notice.
TEST(TextViewLayoutTest, TypingPastTheBottomScrollsToTheCaretThroughSetContentOffset) {
    auto view = std::make_shared<OffsetWatcher>(gfx::Rect{0, 0, 200, 64});
    view->setFont(gfx::Font::system(13));
    view->setText("one");
    view->insertText("\n");
    // The top inset plus one line of 16 points puts the caret at 24.
    EXPECT_EQ(view->caretRect().y(), 8 + 16);   // at the start of the new second line
    view->insertText("two\nthree");
    EXPECT_TRUE(view->asked.empty());   // three lines still fit: 3 x 16 + 16
    view->insertText("\nfour");
    ASSERT_FALSE(view->asked.empty());
    // The caret's line (the fourth) ends 8 points above the bottom of the view.
    EXPECT_EQ(view->contentOffset().y, 4 * 16 + 16 - 64);
    // In numbers: the fourth line ends at 8 + 64 = 72, the inset adds 8, and the offset takes away
    // 16, which leaves 64, the view's own height.
    EXPECT_EQ(view->caretRect().maxY() + 8 - view->contentOffset().y, 64);

    view->setScrollEnabled(false);
    // Forgets the earlier scrolling, so that anything found afterwards comes from the fifth line.
    view->asked.clear();
    view->insertText("\nfive");
    EXPECT_TRUE(view->asked.empty());
}

// Records the keyboard's show and hide notifications for the tests below, beginning each test with
// the keyboard reset.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keyboard is shared by the whole process, so one left up by an earlier test would
        // keep the next show notification from being expected at the right moment.
        ui::Keyboard::shared().reset();
        auto& center = sys::NotificationCenter::defaultCenter();
        for (const char* name : {ui::Keyboard::willShowNotification, ui::Keyboard::willHideNotification}) {
            // The callback captures this, so it may run only while the fixture is alive.
            center.addObserver(owner, name, nullptr, [this](const sys::Notification& n) {
                seen.push_back(n.name);
                ends.push_back(n.info<gfx::Rect>(ui::Keyboard::frameEndUserInfoKey).value_or(gfx::Rect{}));
                // A missing duration becomes -1, which cannot be mistaken for the 0.25 the test
                // expects.
                durations.push_back(n.info<double>(ui::Keyboard::animationDurationUserInfoKey).value_or(-1));
            });
        }
    }
    std::shared_ptr<int> owner = std::make_shared<int>();
    // This and the next two lists grow together, so one index describes the same notification in
    // all three.
    std::vector<std::string> seen;
    std::vector<gfx::Rect> ends;
    std::vector<double> durations;
};

TEST_F(KeyboardTest, FirstResponderChangesShowAndHideTheKeyboard) {
    auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 100});
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    gfx::Rect screen = ui::Screen::mainScreen().bounds();

    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    ASSERT_EQ(seen, (std::vector<std::string>{ui::Keyboard::willShowNotification}));
    // The end frame of a show is a strip 216 points high along the bottom edge of the screen.
    EXPECT_EQ(ends[0], (gfx::Rect{0, screen.height() - 216, screen.width(), 216}));
    EXPECT_EQ(durations[0], 0.25);

    // Moving to a text field keeps the keyboard up and says nothing.
    auto field = std::make_shared<ui::TextField>(gfx::Rect{0, 0, 200, 30});
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(view->isFirstResponder());
    // The field takes over first responder status, which ends editing in the text view without
    // resignFirstResponder being called on it by the test.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"didBegin", "didEnd"}));
    EXPECT_EQ(seen.size(), 1u);

    ASSERT_TRUE(field->resignFirstResponder());
    ASSERT_EQ(seen, (std::vector<std::string>{ui::Keyboard::willShowNotification, ui::Keyboard::willHideNotification}));
    // On hiding, the strip keeps its size but starts at the screen's height, just out of sight
    // below the bottom edge.
    EXPECT_EQ(ends[1], (gfx::Rect{0, screen.height(), screen.width(), 216}));
    EXPECT_EQ(durations[1], 0.25);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(KeyboardTest, ATapStartsEditingAndTypedTextReachesTheFirstResponder) {
    auto root = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 480});
    auto view = std::make_shared<ui::TextView>(gfx::Rect{10, 100, 300, 100});
    view->setText("已有");
    root->addSubview(view);
    ui::EventDispatcher dispatcher(root);
    // The point is in root coordinates and lies inside the view, which spans 10 to 310 across and
    // 100 to 200 down. Down and up happen at the same spot 0.05 apart, so they make a tap and not
    // a drag.
    dispatcher.touchDown(1, {50, 150}, 1);
    dispatcher.touchUp(1, {50, 150}, 1.05);
    ASSERT_TRUE(view->isFirstResponder());
    EXPECT_EQ(seen.size(), 1u);
    // The caret lands behind the two existing characters, so the text typed below is appended.
    EXPECT_EQ(view->selectedRange(), (TextRange{2, 0}));

    // The hosts send typed text, commits, Return and Backspace to whoever is first responder.
    auto first = ui::Responder::firstResponder();
    // The cast makes both sides pointers to the Responder base, so the comparison is about the
    // same object.
    ASSERT_EQ(first.get(), static_cast<ui::Responder*>(view.get()));
    first->insertText("文字");
    first->deleteBackward();
    // Two characters were typed and Backspace took back the second.
    EXPECT_EQ(view->text(), "已有文");
}

TEST_F(KeyboardTest, ADelegateCanKeepEditingFromStartingOrEnding) {
    // Both answers start as no. The test switches them on one at a time to show that each is asked
    // at its own moment.
    class Stubborn : public ui::TextViewDelegate {
    public:
        bool begin = false, end = false;
        bool textViewShouldBeginEditing(ui::TextView&) override { return begin; }
        bool textViewShouldEndEditing(ui::TextView&) override { return end; }
    };
    auto view = std::make_shared<ui::TextView>(gfx::Rect{0, 0, 200, 100});
    auto stubborn = std::make_shared<Stubborn>();
    view->setDelegate(stubborn);
    EXPECT_FALSE(view->becomeFirstResponder());
    // A refused start must not raise the keyboard either.
    EXPECT_TRUE(seen.empty());
    stubborn->begin = true;
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_FALSE(view->resignFirstResponder());
    EXPECT_TRUE(view->isFirstResponder());
    // Still only the show notification: a refused end leaves the keyboard up as well as the
    // responder in place.
    EXPECT_EQ(seen.size(), 1u);
    stubborn->end = true;
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(seen.size(), 2u);
}

// Limits where inserted text may end and decides whether Return is accepted, keeping a list of the
// changes it was asked about.
class FieldRecorder : public ui::TextFieldDelegate {
public:
    size_t limit = 30;
    bool returns = true;
    std::vector<Asked> asked;
    bool textFieldShouldChangeCharactersInRange(ui::TextField&, TextRange range, const std::string& s) override {
        asked.push_back({range, s});
        // Adds the start of the range to the length of the new text. With a limit of 5, an emoji
        // at 4 gives 6 and is refused, while "!" at 4 gives 5 and passes.
        return range.location + ui::text::utf16Length(s) <= limit;
    }
    bool textFieldShouldReturn(ui::TextField&) override { return returns; }
};

TEST(TextFieldTest, EditsAskFirstPostTheChangeAndReturnEndsEditing) {
    auto field = std::make_shared<ui::TextField>(gfx::Rect{0, 0, 200, 41});
    field->setFont(gfx::Font::system(15));   // 18-point line
    // The line is centred in the height: (41 - 18) / 2 = 11.5.
    EXPECT_EQ(field->textRect(), (gfx::Rect{0, 11.5, 200, 18}));

    auto recorder = std::make_shared<FieldRecorder>();
    recorder->limit = 5;
    field->setDelegate(recorder);
    std::vector<std::string> events;
    field->addTarget([&](ui::Control&) { events.push_back("began"); }, ui::EditingDidBegin);
    field->addTarget([&](ui::Control&) { events.push_back("changed"); }, ui::EditingChanged);
    field->addTarget([&](ui::Control&) { events.push_back("end"); }, ui::EditingDidEnd);
    field->addTarget([&](ui::Control&) { events.push_back("exit"); }, ui::EditingDidEndOnExit);
    auto owner = std::make_shared<int>();
    int posted = 0;
    sys::NotificationCenter::defaultCenter().addObserver(owner, ui::TextField::textDidChangeNotification, field.get(),
                                                         [&](const sys::Notification&) { ++posted; });

    field->setText("from");   // from code: nothing is told
    EXPECT_EQ(posted, 0);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("😀");   // 4 + 2 units > 5: refused
    EXPECT_EQ(field->text(), "from");
    field->insertText("!");
    EXPECT_EQ(field->text(), "from!");
    // Selects "from", so the paste replaces it and leaves the "!" behind it.
    field->setSelectedRange({0, 4});
    field->paste("a\nb");     // one line: the break becomes a space
    EXPECT_EQ(field->text(), "a b!");
    // The delegate is asked about the text as it will be inserted, with the line break already
    // turned into a space.
    EXPECT_EQ(recorder->asked.back(), (Asked{{0, 4}, "a b"}));
    // Only "!" and the paste were posted. The refused emoji and setText added nothing.
    EXPECT_EQ(posted, 2);

    // When the delegate declines Return, the field goes on editing and no exit event is sent.
    recorder->returns = false;
    field->insertText("\n");
    EXPECT_TRUE(field->isFirstResponder());
    recorder->returns = true;
    field->insertText("\n");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "a b!");
    // An accepted Return sends the exit event before editing ends.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "changed", "exit", "end"}));
    // The three are the refused emoji, "!" and the paste.
    EXPECT_EQ(recorder->asked.size(), 3u);   // Return is never asked as a change
    // There is no fixture here to do it, so the test itself puts the shared keyboard back for
    // those that follow.
    ui::Keyboard::shared().reset();
}

}  // namespace
