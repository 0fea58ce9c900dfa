#pragma once
#include <string>

namespace orv {

// Base URLs of the service's hosts, from the settings ("rest-host", "list-host"), without a
// trailing "/" so the request paths can follow directly.
class ServiceHosts {
public:
    static std::string restHost();
    static std::string listHost();
};

}  // namespace orv
