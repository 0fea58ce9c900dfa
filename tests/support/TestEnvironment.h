#pragma once
#include <string>

namespace test {

// The fresh data folder of this test process (also its XDG folders).
const std::string& dataDir();
// A TCP port on 127.0.0.1 that nothing listens on right now.
int freePort();
// A fresh empty folder below this process's data folder.
std::string freshFolder(const std::string& name);

}  // namespace test
