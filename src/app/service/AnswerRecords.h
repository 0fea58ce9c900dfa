#pragma once
#include <memory>
#include <optional>
#include <string>

namespace orv {

class ServiceBase;

// The record classes that answer the request road, by role. Naming a class here also registers
// it, so its cache files can be read back before any answer of that kind was decoded.
class AnswerRecords {
public:
    static std::optional<std::string> comments();
    static std::optional<std::string> votes();
    static std::optional<std::string> channels();
    static std::optional<std::string> programmes();
    static std::optional<std::string> update();
    static std::optional<std::string> videoListPage();
    // Services with their own record building, other than the base and update services.
    static std::shared_ptr<ServiceBase> service(const std::string& className);
};

}  // namespace orv
