#pragma once
#include <fstream>
#include <optional>
#include <string>

#include "host/HostInput.h"
#include "host/TourCommand.h"

namespace host {

struct TourResult {
    bool ok = false;
    std::string message;   // for a failure: the file, the line and what went wrong
};

// Plays a tour on the running program: the whole file is checked first, then each command runs
// on the main loop (steady clock) in turn. Writes "<NAME>.png" per shot and "tour.log" (one line
// per command) into the output folder.
class TourPlayer {
public:
    explicit TourPlayer(std::string outDir);
    TourResult play(const std::string& tourPath);
    TourResult playText(const std::string& text, const std::string& fileName);
    // A line in tour.log between the commands' own (what the program did that no shot shows).
    void note(const std::string& line) { writeLog(line); }

    // How long a tap's finger stays down, and how often a drag reports a move.
    static constexpr double tapHold = 0.05;
    static constexpr double dragStep = 1.0 / 60;

private:
    std::optional<std::string> run(const TourCommand& command);
    static void runLoopFor(double seconds);
    void writeLog(const std::string& line);

    std::string out_;
    std::ofstream log_;
    HostInput input_;
};

}  // namespace host
