#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sys::Files {

// How much a write must survive. The user's own files (defaults, sign-in, filter history) are
// synced to disk before they replace the old one; cache files can be fetched again, so they skip it.
enum class Durability { Cache, UserData };

std::optional<std::string> read(const std::string& path);
bool writeAtomically(const std::string& path, std::string_view data, Durability durability);
// The two halves of writeAtomically: a temporary file beside the target, then the rename. A crash
// between them leaves the old file whole.
std::optional<std::string> writeTemporary(const std::string& path, std::string_view data, Durability durability);
bool commitTemporary(const std::string& temporaryPath, const std::string& path);
// Removes the temporary files that writes cut short by a crash or a kill left anywhere below
// folder. Only a process that died leaves them, so the program calls this once as it starts.
void removeLeftovers(const std::string& folder);

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool makeDirectories(const std::string& path, unsigned mode = 0755);   // mkdir -p
bool copy(const std::string& from, const std::string& to);
bool remove(const std::string& path);
// Seconds since the Unix epoch of the last modification; none when the file is missing.
std::optional<double> modificationTime(const std::string& path);

// What tells one version of a file from another without reading it: an atomic write (a new
// file renamed over the old) always changes the inode, an edit in place the size or the time.
struct Stamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};
std::optional<Stamp> stamp(const std::string& path);

// Counts the changes this process has made through writeAtomically, commitTemporary, copy and
// remove, each counted once it is done. A reader that keeps a parsed file can skip looking at the
// disk while the count stands; changes from other processes are not counted.
unsigned long long changeCount();

}  // namespace sys::Files
