#pragma once
#include <string>

namespace sys {

// The roots of the program's files. With --data-dir everything lives below that folder; otherwise
// in the XDG folders. The temporary root is the program's own (mode 0700), never a shared /tmp.
class Paths {
public:
    static const Paths& shared();
    static void reload();   // after the data directory setting changed (tests)

    const std::string& temporary() const { return temporary_; }   // cache archives
    const std::string& documents() const { return documents_; }   // the user's own files
    const std::string& caches() const { return caches_; }         // thumbnails and other caches
    const std::string& preferences() const { return preferences_; }   // the user defaults file

private:
    Paths();
    std::string temporary_, documents_, caches_, preferences_;
};

}  // namespace sys
