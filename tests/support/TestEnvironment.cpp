/*
 * Gives tests a shared data folder and loopback ports. The folder path is stored once through
 * setDataDir and read by the other functions, so it has to be set before freshFolder builds paths
 * below it.
 */
#include "support/TestEnvironment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "sys/Files.h"

namespace test {

namespace {
std::string dataFolder;
}

void setDataDir(std::string dir) { dataFolder = std::move(dir); }

const std::string& dataDir() { return dataFolder; }

int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads the choice back.
    addr.sin_port = 0;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    // Still 0 when bind failed.
    return port;
}

std::string freshFolder(const std::string& name) {
    static std::atomic<int> counter{0};
    // One counter serves every name, so "tour" then "filter" give "tour-0" and "filter-1".
    std::string path = dataFolder + "/" + name + "-" + std::to_string(counter++);
    std::filesystem::remove_all(path);
    sys::Files::makeDirectories(path);
    return path;
}

}  // namespace test
