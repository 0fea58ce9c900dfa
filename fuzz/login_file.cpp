// The sign-in file as it may be found on disk (a property list edited, cut short or foreign): the
// reader refuses it or reads a dictionary that writes and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/shell/LoginInfoFile.h"

namespace {
bool same(const orv::LoginInfoFile::Dictionary& a, const orv::LoginInfoFile::Dictionary& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].text != b[i].text || (!a[i].text && a[i].rawValue != b[i].rawValue))
            return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using orv::LoginInfoFile;
    auto dictionary = LoginInfoFile::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!dictionary) return 0;
    (void)LoginInfoFile::textFor(*dictionary, "uid");
    auto again = LoginInfoFile::parse(LoginInfoFile::serialize(*dictionary));
    if (!again || !same(*dictionary, *again)) std::abort();
    // A sign-in rewrites its two texts and must keep the rest.
    LoginInfoFile::setText(*dictionary, "uid", "20006");
    LoginInfoFile::setText(*dictionary, "username", "a<b>&\"c\"");
    auto written = LoginInfoFile::parse(LoginInfoFile::serialize(*dictionary));
    if (!written || !same(*dictionary, *written)) std::abort();
    return 0;
}
