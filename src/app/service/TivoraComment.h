#pragma once
#include <optional>
#include <string>

#include "app/service/EntityBase.h"

namespace orv {

// One comment of a live channel. The live screen also makes one itself (content and uid set,
// uname empty) so that a posted comment shows at once.
class TivoraComment : public EntityBase {
public:
    TivoraComment() : EntityBase(declaredClass()) {}
    static const RecordClass& declaredClass();

    const std::optional<std::string>& content() const { return content_; }
    void setContent(std::optional<std::string> v) { content_ = std::move(v); }
    // A numeric id arrives as its decimal text, so it compares with the signed-in user's id.
    const std::optional<std::string>& uid() const { return uid_; }
    void setUid(std::optional<std::string> v) { uid_ = std::move(v); }
    const std::optional<std::string>& uname() const { return uname_; }
    void setUname(std::optional<std::string> v) { uname_ = std::move(v); }

private:
    std::optional<std::string> content_;
    std::optional<std::string> uid_;
    std::optional<std::string> uname_;
};

}  // namespace orv
