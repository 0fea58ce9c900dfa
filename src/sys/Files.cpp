#include "sys/Files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace sys::Files {

namespace fs = std::filesystem;

namespace {
std::atomic<unsigned long long> changes{0};
template <typename Result>
Result counted(Result result) {
    changes.fetch_add(1, std::memory_order_release);
    return result;
}
}  // namespace

unsigned long long changeCount() { return changes.load(std::memory_order_acquire); }

std::optional<std::string> read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

static bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryTail = 6;   // the XXXXXX of mkstemp

// A name writeTemporary makes: the target's name, the mark and six letters or digits.
bool isTemporaryName(std::string_view name) {
    if (name.size() <= kTemporaryMark.size() + kTemporaryTail) return false;
    std::string_view tail = name.substr(name.size() - kTemporaryTail);
    for (char c : tail)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return name.substr(name.size() - kTemporaryTail - kTemporaryMark.size(), kTemporaryMark.size()) == kTemporaryMark;
}
}  // namespace

std::optional<std::string> writeTemporary(const std::string& path, std::string_view data, Durability durability) {
    std::string temp = path + std::string(kTemporaryMark) + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return std::nullopt;
    ::fchmod(fd, 0644);
    bool ok = writeAll(fd, data);
    if (ok && durability == Durability::UserData) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    return temp;
}

bool commitTemporary(const std::string& temporaryPath, const std::string& path) {
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    return counted(true);
}

void removeLeftovers(const std::string& folder) {
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && isTemporaryName(it->path().filename().native()))
            ::unlink(it->path().c_str());
    }
}

// Swaps the new file in and removes the old one. ext4 writes back a file's data before a rename
// that replaces another file (so that a crash cannot leave an empty file), which costs most of a
// millisecond per write; swapping the two names skips that while a reader still finds the old
// file or the new one whole. A cache file cut short by a crash only reads as a miss.
static bool exchangeTemporary(const std::string& temporaryPath, const std::string& path) {
    struct stat old {};
    // Only a file is swapped out: a folder in the way must fail the write as a rename does.
    if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return commitTemporary(temporaryPath, path);
    if (::syscall(SYS_renameat2, AT_FDCWD, temporaryPath.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
        return commitTemporary(temporaryPath, path);   // no old file, or a file system without swaps
    ::unlink(temporaryPath.c_str());   // now the old file
    return counted(true);
}

// Renews the file's modification time when it holds exactly data. One read of a byte more than
// data tells both the size and the bytes.
static bool renewIfHolding(const std::string& path, std::string_view data) {
    // Non-blocking, so a pipe in the way cannot hold the caller; a folder fails its read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    std::string held(data.size() + 1, '\0');
    size_t got = 0;
    bool atEnd = false;
    while (got < held.size()) {
        ssize_t n = ::read(fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR) continue;
        atEnd = n == 0;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    bool same = atEnd && got == data.size() && std::string_view(held.data(), got) == data &&
                ::futimens(fd, nullptr) == 0;
    ::close(fd);
    return same;
}

bool writeAtomically(const std::string& path, std::string_view data, Durability durability) {
    // Most answers repeat the last one: a cache file that already holds them is only made new
    // again, which costs a read instead of creating, swapping and removing a file.
    if (durability == Durability::Cache && renewIfHolding(path, data)) return true;
    auto temp = writeTemporary(path, data, durability);
    if (!temp) return false;
    if (durability == Durability::Cache) return exchangeTemporary(*temp, path);
    if (!commitTemporary(*temp, path)) return false;
    if (durability == Durability::UserData) {
        // The rename itself must reach the disk too, or a crash can bring back the old file.
        auto dir = fs::path(path).parent_path();
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool makeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::path current;
    for (const auto& part : fs::path(path)) {
        current /= part;
        if (current.empty() || fs::is_directory(current, ec)) continue;
        if (::mkdir(current.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    return fs::is_directory(path, ec);
}

bool copy(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return counted(!ec);
}

bool remove(const std::string& path) {
    std::error_code ec;
    return counted(fs::remove(path, ec));
}

std::optional<double> modificationTime(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
}

std::optional<Stamp> stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Stamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                 static_cast<long long>(st.st_size),
                 static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

}  // namespace sys::Files
