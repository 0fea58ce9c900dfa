/*
 * Plays short scripted tours against tiny headless apps and judges them by what they leave behind:
 * the result's flag and message, the PNG shots and tour.log. Most tests write a script and start
 * an app's delegate through HeadlessHost::play. Scripts that should be refused go straight to
 * TourPlayer, and single lines to TourCommand::parse. Errors are matched by script name and line
 * number, so adding or removing a script line shifts the numbers the checks expect. The tap and
 * pixel positions in the tests are worked out from the frames the screens set, so the two have to
 * change together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "gfx/ImageCodec.h"
#include "host/HeadlessHost.h"
#include "support/TestEnvironment.h"
#include "sys/Files.h"
#include "sys/RunLoop.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The second screen: a caption and a red box under the bar.
class SecondScreen : public ui::ViewController {
public:
    std::string className() const override { return "SecondScreen"; }
    void viewDidLoad() override {
        // The top edge is left out, so the view begins below the bars and not under them. The
        // test's pixel positions rest on this: y 100 here is y 164 in the window.
        setEdgesForExtendedLayout(ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight);
        view()->setBackgroundColor(gfx::Color::white());
        auto label = std::make_shared<ui::Label>(gfx::Rect{20, 20, 280, 30});
        // The tour asks for 第二页 alone, so it also shows that part of a caption is enough for a
        // match.
        label->setText("第二页 second page");
        view()->addSubview(label);
        auto box = std::make_shared<ui::View>(gfx::Rect{20, 100, 100, 50});
        box->setBackgroundColor(gfx::Color::rgb(255, 0, 0));
        view()->addSubview(box);
    }
};

// The first screen: a button that pushes the second.
class FirstScreen : public ui::ViewController {
public:
    std::string className() const override { return "FirstScreen"; }
    void viewDidLoad() override {
        setEdgesForExtendedLayout(ui::RectEdgeLeft | ui::RectEdgeBottom | ui::RectEdgeRight);
        view()->setBackgroundColor(gfx::Color::white());
        // This title is the one place where 首页 appears, so the tour's first expect-text has to
        // find text in the bar as well as in the view.
        navigationItem().setTitle("首页");
        // Runs from x 60 to 260 and y 200 to 244 in the view, which is y 264 to 308 in the window.
        // The tour's tap at 160 286 therefore lands in its middle.
        auto button = std::make_shared<ui::Button>(gfx::Rect{60, 200, 200, 44});
        button->setTitle("Next", ui::StateNormal);
        button->setTitleColor(gfx::Color::black(), ui::StateNormal);
        button->setBackgroundColor(gfx::Color::lightGray());
        button->addTarget(
            [weak = weakSelf<FirstScreen>()](ui::Control&) {
                // The button keeps this closure and the screen's view keeps the button, so a
                // strong capture would form a cycle and the screen would never be freed. The push
                // is animated, which is why the tour waits 0.6 s before it looks for the second
                // screen.
                if (auto self = weak.lock()) self->navigationController()->pushViewController(
                    std::make_shared<SecondScreen>(), true);
            },
            ui::TouchUpInside);
        view()->addSubview(button);
    }
};

class Delegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        window->setRootViewController(std::make_shared<ui::NavigationController>(std::make_shared<FirstScreen>()));
        window->makeKeyAndVisible();
        return true;
    }
    // Held here so that the window lives on after launching returns. LateDelegate also reaches it
    // to add its caption.
    std::shared_ptr<ui::Window> window;
};

class TourTest : public ::testing::Test {
protected:
    std::string writeTour(const std::string& text) {
        std::string path = folder + "/test.tour";
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before the path is handed out. Opening truncates, so a second call in
        // one test replaces the first script.
        std::ofstream(path) << text;
        return path;
    }
    // Has to stay above out, which is built from it: members are initialised in the order they are
    // declared. Google Test makes a new fixture for each test, so both are set up again each time.
    std::string folder = test::freshFolder("tour");
    std::string out = folder + "/out";
};

TEST_F(TourTest, TapPushesTheNextScreenAndShotsShowIt) {
    auto tour = writeTour(
        "# push and look\n"
        "expect-screen FirstScreen\n"
        "expect-text 首页\n"
        "shot first\n"
        "tap 160 286\n"
        "wait 0.6\n"
        "expect-screen SecondScreen\n"
        "expect-text 第二页\n"
        "shot second\n");
    auto result = host::HeadlessHost::play(std::make_shared<Delegate>(), tour, out);
    // Stops here on failure, because the checks below read files that a broken tour may not have
    // written.
    ASSERT_TRUE(result.ok) << result.message;

    auto png = gfx::ImageCodec::decodeFile(out + "/second.png");
    ASSERT_TRUE(png.has_value());
    // The 320 by 568 point window is drawn at two pixels a point, hence the factor 2 in the colour
    // lookups below.
    EXPECT_EQ(png->pixelWidth(), 640);
    EXPECT_EQ(png->pixelHeight(), 1136);
    // The box sits 100 points under the top of the content, which starts below the 64-point bars.
    auto inside = png->colorAt(2 * 70, 2 * (64 + 125));
    // (70, 125) is the middle of the box, which spans 20 to 120 across and 100 to 150 down. With
    // the bars added that is window y 189, so pixel (140, 378). White would pass the red check as
    // well, so green has to be low too.
    EXPECT_GT(inside.r, 0.9);
    EXPECT_LT(inside.g, 0.1);
    // The same row, 80 points to the right of the box's edge at x 120. High green tells the white
    // ground from the red box.
    auto beside = png->colorAt(2 * 200, 2 * (64 + 125));
    EXPECT_GT(beside.g, 0.9) << "white around the box";
    EXPECT_TRUE(sys::Files::exists(out + "/first.png"));

    auto log = sys::Files::read(out + "/tour.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("test.tour:5 tap 160 286 -> ok"), std::string::npos) << *log;
}

TEST_F(TourTest, UnmetExpectationNamesTheLineAndStopsTheTour) {
    auto tour = writeTour(
        "wait 0.1\n"
        "shot before\n"
        "expect-text Goodbye\n"
        "shot after\n");
    auto result = host::HeadlessHost::play(std::make_shared<Delegate>(), tour, out);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("test.tour:3"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("\"Goodbye\""), std::string::npos) << result.message;
    // "Next" is the first screen's button title and appears nowhere in the script, so it can only
    // have come from the text found on screen.
    EXPECT_NE(result.message.find("Next"), std::string::npos) << "it says what is on screen: " << result.message;
    // The pair brackets the failure: before.png shows that the lines ahead of it ran, and the
    // absence of after.png shows that the one behind it did not.
    EXPECT_TRUE(sys::Files::exists(out + "/before.png"));
    EXPECT_FALSE(sys::Files::exists(out + "/after.png"));
    auto log = sys::Files::read(out + "/tour.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("test.tour:3 expect-text Goodbye -> FAILED"), std::string::npos) << *log;
}

TEST_F(TourTest, BadLinesFailBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each entry pairs a malformed line with a piece of the message it must produce. "tap 10"
    // lacks its Y, for instance, and "shot ../escape" has a name that would lead out of the output
    // folder.
    const Case cases[] = {{"tap 10", "tap takes X Y"},
                          {"wait soon", "wait takes seconds"},
                          {"shot ../escape", "shot takes one name"},
                          {"rotate sideways", "rotate takes landscape or portrait"},
                          {"network 5g", "network takes none, cellular or wifi"},
                          {"fly 1 2", "unknown command"},
                          {"notification {broken", "notification takes a JSON object"}};
    for (const auto& c : cases) {
        auto tour = writeTour(std::string("shot early\n\n") + c.line + "\n");
        // No delegate is started here, since a script that fails its check needs no app.
        auto result = host::TourPlayer(out).play(tour);
        EXPECT_FALSE(result.ok) << c.line;
        EXPECT_NE(result.message.find("test.tour:3: "), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_FALSE(sys::Files::exists(out + "/early.png")) << "nothing ran: " << c.line;
    }
}

// A field that takes keyboard text, and a clipped strip whose hidden caption must not count.
class InputScreen : public ui::ViewController {
public:
    class Field : public ui::View {
    public:
        using View::View;
        bool canBecomeFirstResponder() const override { return true; }
        void insertText(const std::string& text) override { typed += text; }
        // Appends a mark instead of removing a character, so typed becomes a record of the calls
        // in their order. A real deletion would hide whether the backspace arrived.
        void deleteBackward() override { typed += "<bs>"; }
        std::string typed;
    };
    std::string className() const override { return "InputScreen"; }
    void viewDidLoad() override {
        field = std::make_shared<Field>(gfx::Rect{0, 100, 320, 40});
        view()->addSubview(field);
        // The strip is 40 points high and its caption starts at y 60 inside it, so clipping cuts
        // the caption off entirely. Without clipping it would be drawn at window y 260 and count
        // as visible.
        auto strip = std::make_shared<ui::View>(gfx::Rect{0, 200, 320, 40});
        strip->setClipsToBounds(true);
        auto caption = std::make_shared<ui::Label>(gfx::Rect{0, 60, 320, 30});
        caption->setText("clipped away");
        strip->addSubview(caption);
        view()->addSubview(strip);
    }
    // The tour types without tapping the field first, so the field has to take the focus itself
    // once the screen is up.
    void viewDidAppear(bool) override { field->becomeFirstResponder(); }
    std::shared_ptr<Field> field;
};

class InputDelegate : public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions&) override {
        window = std::make_shared<ui::Window>(ui::Screen::mainScreen().bounds());
        screen = std::make_shared<InputScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Captures this bare, so the delegate must be alive whenever the handler runs. The test
        // keeps its own shared_ptr across the tour, and reads the counter through it afterwards.
        app.setScrollToTopHandler([this](ui::Window&) { ++statusTaps; });
        return true;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<InputScreen> screen;
    int statusTaps = 0;
};

TEST_F(TourTest, KeyboardTextReachesTheFirstResponderAndTheStatusBarTakesItsTaps) {
    auto tour = writeTour(
        "type 你好 world\n"
        "key backspace\n"
        "key return\n"
        "tap 160 10\n"
        "tap 160 300\n");
    auto delegate = std::make_shared<InputDelegate>();
    auto result = host::HeadlessHost::play(delegate, tour, out);
    ASSERT_TRUE(result.ok) << result.message;
    // The return key arrives as an inserted "\n", while backspace goes through deleteBackward and
    // leaves its mark.
    EXPECT_EQ(delegate->screen->field->typed, "你好 world<bs>\n");
    // Of the two taps, y 10 falls in the status bar and y 300 far below it, so a count of 2 would
    // mean that ordinary taps reach the handler too.
    EXPECT_EQ(delegate->statusTaps, 1);

    auto hidden = writeTour("expect-text clipped away\n");
    EXPECT_FALSE(host::TourPlayer(out).play(hidden).ok) << "a caption outside its clipping strip is not visible";
}

// A caption that changes after a while, as an answer over the network would change it.
class LateDelegate : public Delegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ui::LaunchOptions& options) override {
        // Comes first because it creates the window that the caption is added to.
        Delegate::applicationDidFinishLaunchingWithOptions(app, options);
        caption = std::make_shared<ui::Label>(gfx::Rect{20, 300, 280, 30});
        caption->setText("loading");
        window->addSubview(caption);
        // The change is run by the main run loop, so wait-for has to let that loop turn while it
        // polls. A wait that merely blocked would never see the new text.
        sys::RunLoop::main().performAfterDelay<ui::Label>(0.3, caption, [](ui::Label& l) { l.setText("节目已到 arrived"); });
        return true;
    }
    std::shared_ptr<ui::Label> caption;
};

TEST_F(TourTest, WaitForPollsUntilTheTextShowsOrItsTimeRunsOut) {
    // The first line must run before the 0.3 s are up. The second waits through the change, the
    // third gives no time and finds its text already there, and the fourth can never succeed, so
    // it fails after 0.2 s and the last shot is not taken.
    auto tour = writeTour(
        "expect-text loading\n"
        "wait-for 节目已到 5\n"
        "wait-for arrived\n"
        "wait-for never shown 0.2\n"
        "shot after\n");
    auto result = host::HeadlessHost::play(std::make_shared<LateDelegate>(), tour, out);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("test.tour:4: "), std::string::npos) << result.message;
    // The quotes close before the number, which shows that 0.2 was split off as the time and not
    // searched for as text.
    EXPECT_NE(result.message.find("\"never shown\" within 0.2 s"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("arrived"), std::string::npos) << "it says what is on screen: " << result.message;
    EXPECT_FALSE(sys::Files::exists(out + "/after.png"));
    auto log = sys::Files::read(out + "/tour.log");
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(log->find("test.tour:2 wait-for 节目已到 5 -> ok"), std::string::npos) << *log;
}

TEST_F(TourTest, WaitForAndFaultLinesAreCheckedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        // An empty string marks a line that should parse.
        const char* says;
        double seconds;   // of a good line; 0 for a bad one
        const char* text;
    };
    // A number at the end of wait-for is its time, so "wait-for 5" has no text left and is
    // refused. With no number the time is 10 s. Only the last word is tried as the time: "20:00
    // 晚间 2.5" gives 2.5 and keeps 20:00, and the runs of spaces inside the text stay as written.
    const Case cases[] = {{"wait-for", "wait-for takes a text", 0, ""},
                          {"wait-for 5", "wait-for takes a text", 0, ""},
                          {"wait-for ready -1", "at most 600 seconds", 0, ""},
                          {"wait-for ready 601", "at most 600 seconds", 0, ""},
                          {"fault", "fault takes clear or one query", 0, ""},
                          {"fault path=/a status=500", "fault takes clear or one query", 0, ""},
                          {"wait-for 直  播", "", 10, "直  播"},
                          {"wait-for 20:00    晚间 2.5", "", 2.5, "20:00    晚间"},
                          {"fault clear", "", 0, "clear"}};
    for (const auto& c : cases) {
        // Holds either an error message or the parsed commands, so asking for the wrong one gives
        // a null pointer, which the assertions catch before it is used.
        auto parsed = host::TourCommand::parse(c.line, "t.tour");
        if (*c.says) {
            auto* error = std::get_if<std::string>(&parsed);
            ASSERT_TRUE(error) << c.line;
            EXPECT_NE(error->find(c.says), std::string::npos) << *error;
            continue;
        }
        auto* commands = std::get_if<std::vector<host::TourCommand>>(&parsed);
        ASSERT_TRUE(commands && commands->size() == 1) << c.line;
        EXPECT_EQ(commands->front().text, c.text) << c.line;
        // "fault clear" has no time, so its numbers are left unchecked.
        if (c.seconds > 0) {
            EXPECT_EQ(commands->front().numbers, std::vector<double>{c.seconds}) << c.line;
        }
    }
}

}  // namespace
