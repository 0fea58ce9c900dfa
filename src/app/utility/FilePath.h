#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Where the program keeps its files: response caches under the temporary root, the filter
// history under Documents. Each path is root + directory + "/" + file id + ".dat", and the
// directory exists by the time the path is handed out.
//
// File ids come from the server (channel ids over plain HTTP), so an id that could leave its
// directory (anything but letters, digits, "_", "-" and ".", or a leading ".") gives no path,
// which callers treat like a missing file.
class FilePath {
public:
    static constexpr std::string_view kTempKey = "PATH_Directory_AppTemp";
    static constexpr std::string_view kDocKey = "PATH_Directory_AppDoc";

    static FilePath& defaultPath();   // roots from sys::Paths, read once
    FilePath(const std::string& temporaryRoot, const std::string& documentsRoot);

    const std::map<std::string, std::string, std::less<>>& pathDic() const { return pathDic_; }

    std::optional<std::string> getCachePathWithDir(const std::optional<std::string>& dir,
                                                   const std::optional<std::string>& infoID) const;
    std::optional<std::string> getDocumentPathWithDir(const std::optional<std::string>& dir,
                                                      const std::optional<std::string>& infoID) const;
    bool createDirForNoExist(const std::string& directory) const;

    std::optional<std::string> getChannelListPath() const;
    std::optional<std::string> getChannelItemPath(const std::string& channelId) const;
    std::optional<std::string> getVote(const std::string& channelId) const;
    std::optional<std::string> getComment(const std::string& channelId, const std::string& page) const;
    std::optional<std::string> getFilterPath(const std::string& mediaType) const;
    std::optional<std::string> getListPageSportTypePath(const std::string& mediaType) const;
    std::optional<std::string> getFilterHistoryPath(const std::string& mediaType) const;

    static bool isSafeFileId(std::string_view infoID);

private:
    std::optional<std::string> pathUnder(std::string_view rootKey, const std::optional<std::string>& dir,
                                         const std::optional<std::string>& infoID) const;

    std::map<std::string, std::string, std::less<>> pathDic_;
};

}  // namespace orv
