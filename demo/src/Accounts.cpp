/*
 * Holds the demo service's accounts and converts user names to codes and back. load fills the
 * table from JSON, and accountOf and nameOf read it. A name not in the table still gets an
 * account, computed from the name alone, but nameOf cannot find that one by its uid. codeFor and
 * usernameOf need no table, as the code is the name itself in hexadecimal.
 */
#include "Accounts.h"

#include <cstdint>

namespace demo {

std::optional<std::string> Accounts::load(const sys::Json& json, Accounts& into) {
    if (!json.is_object() || !json.value("users", sys::Json()).is_array()) return "accounts: no \"users\" list";
    Accounts accounts;
    for (auto& user : json["users"]) {
        if (!user.is_object() || !user.value("username", sys::Json()).is_string() ||
            !user.value("uid", sys::Json()).is_string() || !user.value("name", sys::Json()).is_string())
            return "accounts: a user needs \"username\", \"uid\" and \"name\" texts";
        accounts.users_[user["username"].get<std::string>()] = {user["uid"].get<std::string>(), user["name"].get<std::string>()};
    }
    // Replaced only after every user has passed, so a failed load leaves the caller's accounts as
    // they were.
    into = std::move(accounts);
    return std::nullopt;
}

Account Accounts::accountOf(const std::string& username) const {
    auto found = users_.find(username);
    if (found != users_.end()) return found->second;
    std::uint32_t hash = 2166136261u;   // FNV-1a: the same name always gets the same uid
    for (unsigned char c : username) hash = (hash ^ c) * 16777619u;
    // The uid falls between 30000 and 89999; the empty name gives 46261.
    return {std::to_string(30000 + hash % 60000), username};
}

std::string Accounts::nameOf(const std::string& uid) const {
    for (auto& [username, account] : users_)
        if (account.uid == uid) return account.name;
    return {};
}

// Two digits per byte, high half first: "ab" becomes "6162".
std::string Accounts::codeFor(const std::string& username) {
    static const char digits[] = "0123456789abcdef";
    std::string code;
    for (unsigned char c : username) {
        code += digits[c >> 4];
        code += digits[c & 15];
    }
    return code;
}

std::optional<std::string> Accounts::usernameOf(const std::string& code) {
    // The limit of 512 digits means a name of at most 256 bytes. Capital hex digits are refused
    // too, as codeFor writes small ones.
    if (code.empty() || code.size() % 2 || code.size() > 512) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string name;
    for (size_t i = 0; i < code.size(); i += 2) {
        int high = nibble(code[i]), low = nibble(code[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        name += static_cast<char>(high * 16 + low);
    }
    return name;
}

}  // namespace demo
