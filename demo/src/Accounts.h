#pragma once
#include <map>
#include <optional>
#include <string>

#include "sys/Json.h"

namespace demo {

struct Account {
    std::string uid;
    std::string name;
};

// The demo's stand-in for the micro-blog accounts. Any user name signs in: the known ones get
// their own uid (the data's own comments belong to them); any other gets a stable uid made from
// the name. The sign-in code that travels through the redirect is the name itself, hex-encoded,
// so every page of the chain answers the same however often it is fetched.
class Accounts {
public:
    // From {"users": [{"username", "uid", "name"}, ...]}.
    static std::optional<std::string> load(const sys::Json& json, Accounts& into);

    Account accountOf(const std::string& username) const;
    std::string nameOf(const std::string& uid) const;   // empty for a uid no known user has

    static std::string codeFor(const std::string& username);
    static std::optional<std::string> usernameOf(const std::string& code);   // none for a bad code

private:
    std::map<std::string, Account> users_;
};

}  // namespace demo
