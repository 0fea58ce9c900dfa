/*
 * Builds the paths of cache and history files and makes their directories on the way. The named
 * getters only choose a directory and a file id; they go through getCachePathWithDir or
 * getDocumentPathWithDir to pathUnder, which does the work. The two roots are fixed at
 * construction and end in a slash, which pathUnder relies on when it joins the parts.
 */
#include "app/utility/FilePath.h"

#include "sys/Files.h"
#include "sys/Paths.h"

namespace orv {

namespace {
std::string withSlash(std::string root) {
    // The empty test comes first because back() on an empty string is undefined. "/tmp" becomes
    // "/tmp/", and "/tmp/" stays as it is.
    if (root.empty() || root.back() != '/') root += '/';
    return root;
}
}  // namespace

FilePath& FilePath::defaultPath() {
    static FilePath shared(sys::Paths::shared().temporary(), sys::Paths::shared().documents());
    return shared;
}

FilePath::FilePath(const std::string& temporaryRoot, const std::string& documentsRoot) {
    // Both keys must be present: pathUnder uses the result of find without checking it.
    pathDic_.emplace(kTempKey, withSlash(temporaryRoot));
    pathDic_.emplace(kDocKey, withSlash(documentsRoot));
}

bool FilePath::isSafeFileId(std::string_view infoID) {
    // Refuses "." and ".." as well as hidden names. A dot further in is allowed, so "a.b" passes
    // while "a/b" fails below.
    if (!infoID.empty() && infoID.front() == '.') return false;
    for (char c : infoID) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

bool FilePath::createDirForNoExist(const std::string& directory) const {
    return sys::Files::isDirectory(directory) || sys::Files::makeDirectories(directory);
}

// With root "/tmp/", dir "comment" and id "12_3" the result is "/tmp/comment/12_3.dat". The
// directory is made before the id is checked, so a refused id still leaves the directory behind.
// Only the id is checked; dir is used as given, and the getters below pass fixed names.
std::optional<std::string> FilePath::pathUnder(std::string_view rootKey, const std::optional<std::string>& dir,
                                               const std::optional<std::string>& infoID) const {
    if (!dir) return std::nullopt;
    const std::string& root = pathDic_.find(rootKey)->second;
    // A directory that cannot be made still gives the path: the later read or write fails.
    createDirForNoExist(root + *dir);
    if (!infoID || !isSafeFileId(*infoID)) return std::nullopt;
    return root + *dir + "/" + *infoID + ".dat";
}

std::optional<std::string> FilePath::getCachePathWithDir(const std::optional<std::string>& dir,
                                                         const std::optional<std::string>& infoID) const {
    return pathUnder(kTempKey, dir, infoID);
}

std::optional<std::string> FilePath::getDocumentPathWithDir(const std::optional<std::string>& dir,
                                                            const std::optional<std::string>& infoID) const {
    return pathUnder(kDocKey, dir, infoID);
}

std::optional<std::string> FilePath::getChannelListPath() const {
    return getCachePathWithDir("channelList", "channel");
}
std::optional<std::string> FilePath::getChannelItemPath(const std::string& channelId) const {
    return getCachePathWithDir("channelItem", channelId);
}
std::optional<std::string> FilePath::getVote(const std::string& channelId) const {
    return getCachePathWithDir("vote", channelId);
}
std::optional<std::string> FilePath::getComment(const std::string& channelId, const std::string& page) const {
    // Channel "12" and page "3" share the id "12_3", so each page has its own file.
    return getCachePathWithDir("comment", channelId + "_" + page);
}
std::optional<std::string> FilePath::getFilterPath(const std::string& mediaType) const {
    return getCachePathWithDir("Filter", mediaType);
}
std::optional<std::string> FilePath::getListPageSportTypePath(const std::string& mediaType) const {
    return getCachePathWithDir("ListPageSport", mediaType);
}
std::optional<std::string> FilePath::getFilterHistoryPath(const std::string& mediaType) const {
    // The history is the one getter here that uses the Documents root instead of the temporary
    // one.
    return getDocumentPathWithDir("FilterHistory", mediaType);
}

}  // namespace orv
