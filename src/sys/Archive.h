#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sys/Json.h"

namespace sys {

// The record archive: CBOR through nlohmann-json. A record is a map tagged with its class name
// under kClassKey, its fields in declaration order; the root is a record or a list of records.
// The archive knows nothing of the records themselves: callers build the tree and read it back.
//
// Plain values (dictionaries from the server, parameters) may hold any key, so their keys are
// escaped on the way in (a leading "$" is doubled) and unescaped on the way out; a map that
// carries an unescaped kClassKey is therefore always a record.
//
// Reading accepts only the class names the caller allows, at most kMaxDepth nested lists and
// maps and kMaxBytes of input, and only the CBOR items the writers produce (isArchiveShaped);
// anything else (corrupt bytes, a foreign class, a wrong shape) yields none. Nothing here throws.
class Archive {
public:
    using Tree = nlohmann::ordered_json;   // what is written: keeps the fields in order
    using ClassFilter = std::function<bool(std::string_view className)>;

    static constexpr std::string_view kClassKey = "$class";
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    static constexpr int kMaxDepth = 32;

    // A record node with only its class tag; the caller adds the fields.
    static Tree record(std::string_view className);
    // A plain value for the tree, its keys escaped.
    static Tree plain(const Json& value);
    // The plain value back from a read tree, its keys unescaped.
    static Json unplain(const Json& value);
    static Json unplain(Json&& value);
    // The class name of a read node when it is a record.
    static std::optional<std::string_view> classOf(const Json& node);

    // None when the root is neither a record nor a list of records, or the result would be
    // one that read() refuses.
    static std::optional<std::string> write(const Tree& root);

    class Writer;
    static std::optional<Json> read(std::string_view bytes, const ClassFilter& allowed);
};

// Writes an archive straight from the caller's records, without building a tree first. Records
// are written as maps of unknown length, so a record's fields need not be counted first.
// Usage: beginRecord(name), then key()/value pairs, endRecord(); lists: beginList(n) ... endList().
class Archive::Writer {
public:
    void beginRecord(std::string_view className);
    void endRecord();
    void beginList(std::size_t count);
    void endList();
    void key(std::string_view name);
    void text(std::string_view value);
    void plain(const Json& value);   // escaped like Archive::plain
    // None when the archive would be refused by read(): too deep, too big, not a record root.
    std::optional<std::string> finish();

private:
    void head(unsigned major, std::uint64_t value);
    void enter();
    void plainAt(const Json& value, int depth);

    bool mayPlaceValue();

    std::string out_;
    int depth_ = 0;
    bool started_ = false;
    bool rootIsList_ = false;
    bool failed_ = false;
};

}  // namespace sys
