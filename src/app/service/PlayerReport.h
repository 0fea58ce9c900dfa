#pragma once
#include <optional>
#include <string>

namespace orv {

// What the statistics host is told about one playback of the live player: the first buffer, each
// stall and the time played. The player sets the flags as the stream's load state changes and
// calls reportStat and reportStatPlayTime at its moments. Times come from the main loop's clock.
// Main thread.
class PlayerReport {
public:
    PlayerReport(const std::optional<std::string>& hashId, const std::optional<std::string>& mediaId);
    static PlayerReport initWithHashid(const std::optional<std::string>& hashId, const std::optional<std::string>& mediaId) {
        return PlayerReport(hashId, mediaId);
    }

    void setKFirstBufferErrorCode(int code) { kFirstBufferErrorCode_ = code; }
    void setIsFirstBufferSuc(bool v) { isFirstBufferSuc_ = v; }
    void setIsBuffering(bool v) { isBuffering_ = v; }
    void setIsBufferSuc(bool v) { isBufferSuc_ = v; }
    void setIsSeeking(bool v) { isSeeking_ = v; }
    void setBeginStallDate(double date) { beginStallDate_ = date; }

    // After the first buffer and after each stall.
    void reportStat();
    // At a pause or the end. Each report covers the time and the stalls since the one before.
    void reportStatPlayTime();

    const std::string& reportHashID() const { return reportHashID_; }
    const std::string& reportMediaID() const { return reportMediaID_; }
    double beginPlayDate() const { return beginPlayDate_; }
    int kFirstBufferErrorCode() const { return kFirstBufferErrorCode_; }
    bool isFirstBufferSuc() const { return isFirstBufferSuc_; }
    bool isFirstBufferPosted() const { return isFirstBufferPosted_; }
    bool isBuffering() const { return isBuffering_; }
    bool isBufferSuc() const { return isBufferSuc_; }
    bool isSeeking() const { return isSeeking_; }
    std::optional<double> beginStallDate() const { return beginStallDate_; }
    int totalNumOfStalls() const { return totalNumOfStalls_; }
    float totalTimeOfStalls() const { return totalTimeOfStalls_; }
    bool isShouldReportStuck() const { return isShouldReportStuck_; }

private:
    void privateReportStatFBuffer(int code);
    void privateReportStatStuck();
    static double now();

    std::string reportHashID_;
    std::string reportMediaID_;
    double beginPlayDate_;
    int kFirstBufferErrorCode_ = -1;
    bool isFirstBufferSuc_ = false;
    bool isFirstBufferPosted_ = false;
    bool isBuffering_ = false;
    bool isBufferSuc_ = false;
    bool isSeeking_ = false;
    std::optional<double> beginStallDate_;
    int totalNumOfStalls_ = 0;
    float totalTimeOfStalls_ = 0;
    bool isShouldReportStuck_ = false;
};

}  // namespace orv
