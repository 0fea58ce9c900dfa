/*
 * Holds stateless helpers for the media type table, the network status, error texts, the
 * unwrapping of server answers and a device check.
 */
#include "app/utility/Utility.h"

#include "sys/Files.h"
#include "sys/Reachability.h"

namespace orv {

const std::vector<std::shared_ptr<MediaTypeShowEntity>>& Utility::getMediaInfoArray() {
    static const std::vector<std::shared_ptr<MediaTypeShowEntity>> table{
        MediaTypeShowEntity::initWithType("orvaline", "Orvaline", "", 0),
    };
    return table;
}

std::shared_ptr<MediaTypeShowEntity> Utility::getMediaShowEntityByIndex(int index) {
    // Matches the typeID, not the position in the table; an index without an entry, such as 1,
    // gives null.
    for (const auto& entry : getMediaInfoArray())
        if (entry->typeID() == index) return entry;
    return nullptr;
}

unsigned Utility::getNetWorkStatus() {
    int status = sys::Reachability::forInternet()->currentStatus();
    // A direct cast would turn -1 into a huge unsigned number, so negative values become 0.
    return status < 0 ? 0u : static_cast<unsigned>(status);
}

std::string Utility::getNetWorkRequestErrorMessageWithCode(int code) {
    return code == 1 ? "网络不可用，请检查后重试" : "数据加载失败，请稍候重试";
}

std::optional<sys::Json> Utility::verifyResponseString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto json = sys::parseJson(*text);
    if (!json || !json->is_object()) return std::nullopt;
    auto ret = json->find("return");
    // An answer counts only when "return" is the text "succ"; sign-in answers use "True" instead
    // and would fail here.
    if (ret == json->end() || !ret->is_string() || ret->get<std::string>() != "succ") return std::nullopt;
    auto data = json->find("data");
    // Only a missing or null "data" is refused; an empty list or false is handed back as a valid
    // result.
    if (data == json->end() || data->is_null()) return std::nullopt;
    return *data;
}

bool Utility::isJailbroken(const std::string& root) {
    // Either path is enough, and both are looked up below root.
    return sys::Files::exists(root + "/Applications/Cydia.app") || sys::Files::isDirectory(root + "/User/Applications");
}

}  // namespace orv
