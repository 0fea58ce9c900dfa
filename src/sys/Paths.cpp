/*
 * Works out four root folders from the data-dir setting or, when that is empty, from the
 * environment, and creates them as the object is built. The first call of shared() builds the one
 * instance under a mutex, so the settings must be parsed before it; later changes show only after
 * reload().
 */
#include "sys/Paths.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "sys/Files.h"
#include "sys/Settings.h"

namespace sys {

namespace {
std::mutex pathsMutex;
std::unique_ptr<Paths> current;

// An empty variable counts as unset. With HOME=/home/u and no XDG_CACHE_HOME the result is
// /home/u/.cache; without HOME it is relative to the working directory.
std::string xdg(const char* variable, const char* fallback) {
    if (const char* v = std::getenv(variable); v && *v) return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + fallback;
}
}  // namespace

Paths::Paths() {
    std::string dataDir = Settings::shared().dataDir();
    if (!dataDir.empty()) {
        temporary_ = dataDir + "/tmp";
        documents_ = dataDir + "/Documents";
        caches_ = dataDir + "/Caches";
        preferences_ = dataDir + "/Preferences";
    } else {
        std::string cache = xdg("XDG_CACHE_HOME", "/.cache") + "/orvaline";
        temporary_ = cache + "/tmp";
        documents_ = xdg("XDG_DATA_HOME", "/.local/share") + "/orvaline/Documents";
        caches_ = cache + "/Caches";
        preferences_ = xdg("XDG_CONFIG_HOME", "/.config") + "/orvaline";
    }
    Files::makeDirectories(temporary_, 0700);
    ::chmod(temporary_.c_str(), 0700);
    Files::makeDirectories(documents_);
    Files::makeDirectories(caches_);
    Files::makeDirectories(preferences_);
    // Before anything reads or writes below the roots: a write that a kill cut short left its
    // temporary file behind, and nothing else would ever remove it.
    for (const auto* root : {&temporary_, &documents_, &caches_, &preferences_}) Files::removeLeftovers(*root);
}

const Paths& Paths::shared() {
    std::lock_guard lock(pathsMutex);
    if (!current) current.reset(new Paths());
    return *current;
}

// Destroys the previous object, so references obtained earlier from shared() must not be used
// afterwards.
void Paths::reload() {
    std::lock_guard lock(pathsMutex);
    current.reset(new Paths());
}

}  // namespace sys
