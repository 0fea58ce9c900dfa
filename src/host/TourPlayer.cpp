/*
 * Drives the program from a text script. play() reads the file; playText() opens the log in the
 * output folder, parses the text and hands the commands one by one to run(), which acts through
 * HostInput, the Application or the demo service. The main loop is drained after a command, so the
 * next one meets a program that has handled its pending work. The first command to return an error
 * text ends the tour, and that text goes into the result's message. A launch callback, when given,
 * is held back until the fault commands at the head of the tour have run.
 */
#include "host/TourPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/Compositor.h"
#include "host/ScreenInspector.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "sys/RunLoop.h"
#include "sys/Settings.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace host {

namespace {
// What the key window shows, for the message of an unmet expectation.
std::string onScreen() {
    // Texts are joined with " | ": "Menu" and "Play" give "(on screen: Menu | Play)". With no key
    // window, or no text in it, the message says "nothing".
    auto* window = ui::Application::shared().keyWindow();
    std::string seen;
    if (window) {
        for (auto& t : ScreenInspector::visibleTexts(*window)) seen += (seen.empty() ? "" : " | ") + t;
    }
    return "(on screen: " + (seen.empty() ? std::string("nothing") : seen) + ")";
}

// A missing key window counts as "not shown" rather than as an error, so wait-for can start
// polling before a window is up.
bool showsText(const std::string& text) {
    auto* window = ui::Application::shared().keyWindow();
    return window && ScreenInspector::showsText(*window, text);
}

// Arms or clears a fault of the demo service behind the REST host; an error text when the
// service is not there or refuses.
std::optional<std::string> switchFault(const std::string& query) {
    // Trailing slashes are dropped because the paths below bring their own: "host//" leads to
    // "host/demo/fault/clear". A value made of slashes alone ends up empty and is refused like an
    // unset one.
    std::string host = sys::Settings::shared().restHost();
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) return "no REST host is set";
    sys::HttpRequest request;
    // The query is appended as written, without encoding, so the tour has to spell it in URL form.
    request.url = host + (query == "clear" ? "/demo/fault/clear" : "/demo/fault?" + query);
    request.timeout = 5;
    request.useCookies = false;
    auto response = sys::Http::shared().perform(request);
    if (response.failed()) return "no answer from " + request.url + ": " + response.error->description;
    auto json = sys::parseJson(response.text);
    // Gives an empty string for a body that is not a JSON object and for a key that is absent or
    // not a string, so the checks below need no error handling of their own.
    auto text = [&](const char* key) -> std::string {
        if (!json || !json->is_object() || !json->contains(key) || !(*json)[key].is_string()) return {};
        return (*json)[key].get<std::string>();
    };
    // Success rests on this text alone: a JSON true does not count, and the HTTP status is merely
    // quoted in the refusal.
    if (text("return") == "True") return std::nullopt;
    std::string why = text("errinfo");
    return "the demo service refused (status " + std::to_string(response.status) + (why.empty() ? "" : ": " + why) +
           ")";
}
}  // namespace

TourPlayer::TourPlayer(std::string outDir) : out_(std::move(outDir)) {}

void TourPlayer::runLoopFor(double seconds) {
    // The condition is never true, so the loop keeps turning for the full time instead of ending
    // early.
    sys::RunLoop::main().runUntil([] { return false; }, seconds);
    sys::RunLoop::main().runUntilIdle();
}

void TourPlayer::writeLog(const std::string& line) {
    // Lines are dropped until playText() has opened the log, which also holds for note(). The
    // flush keeps the log complete up to the last command if the program dies.
    if (log_.is_open()) log_ << line << "\n" << std::flush;
}

TourResult TourPlayer::play(const std::string& tourPath, const std::function<void()>& launch) {
    auto text = sys::Files::read(tourPath);
    // This failure comes before the log is opened, so it is reported in the result alone.
    if (!text) return {false, tourPath + ": cannot read the tour"};
    return playText(*text, tourPath, launch);
}

TourResult TourPlayer::playText(const std::string& text, const std::string& fileName,
                                const std::function<void()>& launch) {
    if (out_.empty() || !sys::Files::makeDirectories(out_)) return {false, "cannot make the output folder \"" + out_ + "\""};
    // Opened before parsing, so that a bad tour leaves its message in the log too.
    log_.open(out_ + "/tour.log", std::ios::trunc);
    if (!log_) return {false, "cannot write " + out_ + "/tour.log"};
    auto parsed = TourCommand::parse(text, fileName);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        writeLog("bad tour: " + *error);
        return {false, *error};
    }
    const auto& commands = std::get<std::vector<TourCommand>>(parsed);
    // Leading faults run before the launch, so that the program's first requests already meet
    // them. With "fault A", "fault B", "shot x" the launch comes just before the shot; a fault
    // further down runs in its place.
    auto firstAfterLaunch = std::find_if(commands.begin(), commands.end(),
                                         [](const TourCommand& c) { return c.name != "fault"; });
    // An empty callback means there is nothing to start: the program counts as running already.
    bool launched = !launch;
    sys::RunLoop::main().runUntilIdle();
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        const auto& command = *it;
        if (!launched && it == firstAfterLaunch) {
            launch();
            sys::RunLoop::main().runUntilIdle();
            launched = true;
        }
        auto error = run(command);
        sys::RunLoop::main().runUntilIdle();
        std::string where = fileName + ":" + std::to_string(command.line);
        if (error) {
            // Reads like: a.tour:3: the front screen is none: "expect-screen X".
            std::string message = where + ": " + *error + ": \"" + command.source + "\"";
            writeLog(where + " " + command.source + " -> FAILED: " + *error);
            return {false, message};
        }
        writeLog(where + " " + command.source + " -> ok");
    }
    // A tour of nothing but faults still starts the program.
    if (!launched) {
        // An empty tour gets here as well, since it has no command to launch before.
        launch();
        sys::RunLoop::main().runUntilIdle();
    }
    return {true, {}};
}

// Returns the bare reason of a failure; playText() adds file, line and source. The numbers are
// indexed unchecked, so the parser must have supplied as many as the command uses. A name that
// matches no branch ends as a success, so a new command needs a branch here too.
std::optional<std::string> TourPlayer::run(const TourCommand& c) {
    auto& app = ui::Application::shared();
    const auto& n = c.name;
    if (n == "wait") {
        runLoopFor(c.numbers[0]);
    } else if (n == "tap") {
        gfx::Point p{c.numbers[0], c.numbers[1]};
        input_.touchDown(p);
        // The loop runs while the finger is down, so timers started by the touch can fire before
        // it lifts.
        runLoopFor(tapHold);
        input_.touchUp(p);
    } else if (n == "drag") {
        gfx::Point a{c.numbers[0], c.numbers[1]}, b{c.numbers[2], c.numbers[3]};
        double duration = c.numbers.size() > 4 ? c.numbers[4] : 0.3;
        // Rounded up, so that the moves come no further apart than dragStep: 0.11 s is 6.6 steps
        // and becomes 7. A very short drag still gets two moves.
        int steps = std::max(2, int(std::ceil(duration / dragStep)));
        input_.touchDown(a);
        for (int i = 1; i <= steps; ++i) {
            runLoopFor(duration / steps);
            // t reaches exactly 1 at the last step, so the final move is already at the end point
            // when the finger lifts there.
            double t = double(i) / steps;
            input_.touchMoved({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        input_.touchUp(b);
    } else if (n == "type") {
        input_.insertText(c.text);
    } else if (n == "key") {
        if (c.text == "return") input_.pressReturn();
        else input_.pressBackspace();
    } else if (n == "rotate") {
        HostInput::rotate(c.text == "landscape");
    } else if (n == "network") {
        HostInput::setNetwork(c.text);
    } else if (n == "background") {
        HostInput::enterBackground();
    } else if (n == "foreground") {
        HostInput::enterForeground();
    } else if (n == "shot") {
        auto frame = Compositor::frame();
        // The moment the frame was drawn, before the picture is encoded, on the system's monotonic
        // clock: a process that started the program can set it against the moment of its start.
        char drawn[96];
        std::snprintf(drawn, sizeof drawn, "drawn %.6f", std::chrono::duration<double>(
                                                             std::chrono::steady_clock::now().time_since_epoch())
                                                             .count());
        // An extra log line ahead of the command's "ok" line; it is written even if saving the
        // picture then fails.
        writeLog("shot " + c.text + " " + drawn);
        std::string path = out_ + "/" + c.text + ".png";
        if (!frame.writePng(path)) return "cannot write " + path;
    } else if (n == "expect-text") {
        // Looks once, without waiting; text that arrives later needs wait-for.
        if (!showsText(c.text)) return "no visible text contains \"" + c.text + "\" " + onScreen();
    } else if (n == "wait-for") {
        // Answers over HTTP take their own time: each turn of the loop may have brought the text.
        if (!sys::RunLoop::main().runUntil([&] { return showsText(c.text); }, c.numbers[0])) {
            char seconds[32];
            // "%g" keeps the number short: 10 prints as "10", where std::to_string would give
            // "10.000000".
            std::snprintf(seconds, sizeof seconds, "%g", c.numbers[0]);
            return "no visible text contained \"" + c.text + "\" within " + seconds + " s " + onScreen();
        }
    } else if (n == "fault") {
        if (auto error = switchFault(c.text)) return *error;
    } else if (n == "expect-screen") {
        // The class name must match in full, unlike expect-text, which accepts a part of a text.
        std::string front = app.keyWindow() ? ScreenInspector::frontScreenClass(*app.keyWindow()) : "";
        if (front != c.text) return "the front screen is " + (front.empty() ? std::string("none") : front);
    } else if (n == "device-token") {
        if (!ui::Application::parseDeviceToken(c.text)) return "not a device token";
        // Stored before registering, so the new token is in the settings by the time registration
        // runs.
        sys::Settings::shared().set("device-token", c.text);
        app.registerForRemoteNotificationTypes(app.enabledRemoteNotificationTypes());
    } else if (n == "notification") {
        app.receiveRemoteNotification(*sys::parseJson(c.text));
    }
    return std::nullopt;
}

}  // namespace host
