// A child process writes a cache file, the sign-in file and the user defaults in a loop, each round
// a different self-checking content, and is killed with SIGKILL at random moments. After every
// kill each file reads as one whole round, never older than the last kill's, and the temporary
// files the kills leave behind are never read and never pile up: the next start removes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/service/ChannelEntity.h"
#include "app/service/ServiceBase.h"
#include "app/shell/LoginInfoFile.h"
#include "app/utility/FilePath.h"
#include "sys/Paths.h"
#include "sys/Settings.h"
#include "sys/UserDefaults.h"

namespace {

using orv::ChannelEntity;
using orv::LoginInfoFile;

constexpr int kEntries = 400;   // big enough that a kill often lands inside a write

std::string cachePath() { return *orv::FilePath::defaultPath().getChannelListPath(); }
std::string loginPath() { return sys::Paths::shared().documents() + "/loginInfo.plist"; }
std::string defaultsPath() { return sys::Paths::shared().preferences() + "/defaults.json"; }
std::string nameOf(long round) { return "频道 " + std::to_string(round) + std::string(40, 'x'); }

// Round by round, each file holds the round's number in every one of its parts.
[[noreturn]] void writeForever(long round) {
    sys::Paths::reload();   // what the program does as it starts
    std::filesystem::create_directories(std::filesystem::path(cachePath()).parent_path());
    for (;; ++round) {
        sys::Json channels = sys::Json::array();
        for (int i = 0; i < kEntries; ++i) channels.push_back({{"id", std::to_string(round)}, {"name", nameOf(round)}});
        auto list = std::make_shared<ChannelEntity>();
        list->loadFromDic(sys::Json{{"content", channels}});
        orv::ServiceBase::writeCacheWithEntity(orv::EntityBase::ArchiveRoot(list), cachePath());

        LoginInfoFile::Dictionary login;
        LoginInfoFile::setText(login, "uid", std::to_string(round));
        LoginInfoFile::setText(login, "username", std::string(20 * kEntries, 'a') + std::to_string(round));
        LoginInfoFile::write(loginPath(), login);

        auto& defaults = sys::UserDefaults::standardUserDefaults();
        defaults.setStringArray("votedids", std::vector<std::string>(kEntries, std::to_string(round)));
        defaults.synchronize();
    }
}

// The round a file holds, after checking that all of it is that round's; -1 before the first
// write, -2 for a file that is not whole.
long cacheRound() {
    ChannelEntity::declaredClass();   // as the program does before it reads its caches
    if (!std::filesystem::exists(cachePath())) return -1;
    auto root = orv::ServiceBase::readCacheWithFilePath(cachePath());
    if (!root) return -2;
    auto list = std::dynamic_pointer_cast<ChannelEntity>(std::get<orv::RecordPtr>(*root));
    if (!list || list->channelList().size() != kEntries) return -2;
    long round = std::stol(list->channelList()[0]->cid().value_or("-3"));
    for (const auto& c : list->channelList())
        if (c->cid() != std::to_string(round) || c->name() != nameOf(round)) return -2;
    return round;
}

long loginRound() {
    if (!std::filesystem::exists(loginPath())) return -1;
    auto login = LoginInfoFile::read(loginPath());
    if (!login) return -2;
    auto uid = LoginInfoFile::textFor(*login, "uid");
    if (!uid || LoginInfoFile::textFor(*login, "username") != std::string(20 * kEntries, 'a') + *uid) return -2;
    return std::stol(*uid);
}

long defaultsRound() {
    if (!std::filesystem::exists(defaultsPath())) return -1;
    auto ids = sys::UserDefaults(defaultsPath()).stringArray("votedids");
    if (!ids || ids->size() != kEntries) return -2;
    for (const auto& id : *ids)
        if (id != ids->front()) return -2;
    return std::stol(ids->front());
}

int leftovers() {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sys::Settings::shared().dataDir()))
        count += entry.path().filename().string().find(".tmp-") != std::string::npos;
    return count;
}

pid_t startWriter(long round) {
    pid_t child = ::fork();
    if (child == 0) writeForever(round);
    return child;
}

TEST(FilesSurviveAKill, EveryFileIsOneWholeRoundAndLeftoversGo) {
    std::random_device device;
    unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> wait(1, 40);

    long cache = -1, login = -1, defaults = -1;
    int mostLeftovers = 0;
    // Forty kills at least, and more until one lands inside a write: under a slow build most can
    // fall between writes.
    for (int kill = 0; kill < 40 || (mostLeftovers == 0 && kill < 400); ++kill) {
        pid_t child = startWriter(std::max({cache, login, defaults}) + 1);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        long c = cacheRound(), l = loginRound(), d = defaultsRound();
        ASSERT_GE(c, cache) << "cache file after kill " << kill;
        ASSERT_GE(l, login) << "sign-in file after kill " << kill;
        ASSERT_GE(d, defaults) << "defaults after kill " << kill;
        cache = c, login = l, defaults = d;
        // Each writer has at most one write under way; the earlier kills' leftovers are gone.
        int left = leftovers();
        ASSERT_LE(left, 3) << "after kill " << kill;
        mostLeftovers = std::max(mostLeftovers, left);
    }
    EXPECT_GT(std::min({cache, login, defaults}), 0) << "the writer never got round";
    EXPECT_GT(mostLeftovers, 0) << "no kill landed inside a write: the check proved nothing";

    sys::Paths::reload();   // the next start
    EXPECT_EQ(leftovers(), 0);
    EXPECT_EQ(cacheRound(), cache);
}

}  // namespace
