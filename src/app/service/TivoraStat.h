#pragma once
#include <functional>
#include <optional>
#include <string>

namespace orv {

// Statistics reports to the statistics host ("stat-host"): start-up, first buffer, stall and play
// time, each one GET whose query carries everything. Sent and forgotten: nobody reads the answer.
// Main thread.
class TivoraStat {
public:
    // The device facts every report carries, read when a report is made.
    struct Facts {
        std::string dev;                  // model_version_machine, "," in the machine as "."
        std::optional<std::string> mac;
        int networkType = -1;             // 1 Wi-Fi, 2 other reachable, -1 none
        std::string time;                 // whole seconds since 1970
        std::string ip;                   // empty without one
        // Start-up report only.
        std::string screenResolution;     // "1136*640"
        int memory = 0;                   // MiB
        int totalDisk = 0, freeDisk = 0;  // MiB of the documents' file system
        int broken = 0;
    };

    static void reportBootStrap(float seconds, int ok, int btype);
    static void reportFBuffer(const std::optional<std::string>& ih, const std::optional<std::string>& svr, int ok,
                              float bpos, float btm, float drate, const std::optional<std::string>& cl,
                              const std::optional<std::string>& mid, const std::optional<std::string>& eid,
                              const std::optional<std::string>& vid, int vt);
    static void reportStuck(const std::optional<std::string>& ih, const std::optional<std::string>& svr, int ok,
                            float stkpos, float stktm, float drate, const std::optional<std::string>& cl);
    static void reportPlaytm(const std::optional<std::string>& ih, float spos, float epos, float vtm, int pn, float tu,
                             const std::optional<std::string>& cl);
    static void sendReportByURLString(const std::string& url);

    // Device facts.
    static std::string dev();
    static int networkType();
    static std::string getTimeStr();
    static std::string getIPAddressByHostName();
    static std::string screenResolution();
    static int freeMemory();
    static Facts currentFacts();

    // A value as a query component: only letters, digits and ":/.,_-*" stay as they are, so a
    // value cannot add or cut fields. A missing value is "(null)".
    static std::string escapeValue(const std::optional<std::string>& value);
    // The whole URL made safe to send: blanks, quotes, angle brackets, controls and non-ASCII bytes
    // become %XX; the URL's own punctuation (and the escapes already in it) stay.
    static std::string escapeURL(const std::string& url);

    // Tests pin the facts and catch the URLs instead of sending them; none goes back to the real ones.
    static void setFacts(std::optional<Facts> facts);
    static void setSender(std::function<void(const std::string&)> sender);

    static constexpr const char* kClientVersion = "1.0.2";
};

}  // namespace orv
