/*
 * Converts between trees of class-tagged records and CBOR bytes under one set of rules: the root
 * is a record or a list of records, containers nest at most kMaxDepth deep, and the bytes stay
 * within kMaxBytes. Bytes come from write(), which encodes a finished tree, or from Writer, which
 * emits them piece by piece. read() checks the shape first, then builds the tree through
 * TreeBuilder, which puts class names to the caller's filter. Free-form JSON enters through
 * plain() and leaves through unplain(), which escape and restore keys starting with "$" so that
 * they are not mistaken for the format's own.
 */
#include "sys/Archive.h"

#include "sys/ArchiveShape.h"

#include <cstring>
#include <vector>

namespace sys {

namespace {

bool startsWithDollar(std::string_view key) { return !key.empty() && key.front() == '$'; }

// One more "$" is put in front, so "$a" becomes "$$a" and "$" becomes "$$". Other keys stay as
// they are.
std::string escapeKey(const std::string& key) { return startsWithDollar(key) ? "$" + key : key; }

// Undoes escapeKey(): "$$a" gives "$a". A key with a single "$" was not made by escapeKey() and is
// left alone.
std::string unescapeKey(const std::string& key) {
    return key.size() >= 2 && key[0] == '$' && key[1] == '$' ? key.substr(1) : key;
}

// Looks at this node alone; records nested inside it are not examined.
bool isRecordTree(const Archive::Tree& node) {
    if (!node.is_object()) return false;
    auto it = node.find(Archive::kClassKey);
    return it != node.end() && it->is_string();
}

// Deeper than read() accepts means the archive could never be read back.
bool withinDepth(const Archive::Tree& node, int depth) {
    // Scalars add no level. The root container counts as depth 1, which matches the stack limit in
    // TreeBuilder::open().
    if (!node.is_structured()) return true;
    // Tested before descending, so this recursion is bounded by the same limit.
    if (depth > Archive::kMaxDepth) return false;
    for (const auto& child : node)
        if (!withinDepth(child, depth + 1)) return false;
    return true;
}

// Builds the tree while reading, so that the depth limit stops the reader before it recurses
// further and every map is checked as soon as it closes.
class TreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The filter is kept by reference and must outlive the builder.
    explicit TreeBuilder(const Archive::ClassFilter& allowed) : allowed_(allowed) {}

    Json root;

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(number_integer_t value) { return add(value); }
    bool number_unsigned(number_unsigned_t value) { return add(value); }
    bool number_float(number_float_t value, const string_t&) { return add(value); }
    bool string(string_t& value) { return add(std::move(value)); }
    bool binary(binary_t&) { return false; }   // never written by us

    // The announced size is ignored: a container grows as its elements arrive, not by what the
    // input claims.
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool end_object() {
        Json* map = stack_.back();
        stack_.pop_back();
        // The class is checked at the closing of the map because its key may stand anywhere among
        // the fields. A map without one is plain data and passes. A class that is not a string, an
        // empty filter or a refusal by the filter stops the whole read.
        auto it = map->find(Archive::kClassKey);
        if (it == map->end()) return true;
        return it->is_string() && allowed_ && allowed_(it->get_ref<const std::string&>());
    }
    bool key(string_t& name) {
        // Record fields never start with "$" and plain keys that did were escaped to "$$".
        if (startsWithDollar(name) && name != Archive::kClassKey && !(name.size() >= 2 && name[1] == '$'))
            return false;
        // Creates the entry the next value will fill. If a key comes twice, the later value
        // replaces the earlier one, and end_object() sees the final class.
        slot_ = &(*stack_.back())[name];
        return true;
    }
    // Returning false makes sax_parse() report failure, which read() turns into an empty result.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Stores a value at the root, at the end of the open array or in the slot of the last key, and
    // returns where it now lives. Those addresses stay valid on stack_ because only the innermost
    // container grows, and its finished children are no longer on the stack.
    template <class Value>
    Json* place(Value&& value) {
        if (stack_.empty()) {
            root = Json(std::forward<Value>(value));
            done_ = true;
            return &root;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.emplace_back(std::forward<Value>(value));
            return &top.back();
        }
        *slot_ = Json(std::forward<Value>(value));
        return slot_;
    }
    template <class Value>
    bool add(Value&& value) {
        // done_ is set as soon as the root is placed, even while it is still open, so the empty
        // stack is needed to recognise a second root.
        if (stack_.empty() && done_) return false;
        place(std::forward<Value>(value));
        return true;
    }
    bool open(Json::value_t type) {
        if (stack_.empty() && done_) return false;
        // Checked before the push: with kMaxDepth containers open, one more is refused.
        if (static_cast<int>(stack_.size()) >= Archive::kMaxDepth) return false;
        stack_.push_back(place(Json(type)));
        return true;
    }

    const Archive::ClassFilter& allowed_;
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
    bool done_ = false;
};

}  // namespace

Archive::Tree Archive::record(std::string_view className) {
    Tree node = Tree::object();
    node[std::string(kClassKey)] = std::string(className);
    return node;
}

// Copies JSON into a tree, escaping keys at all levels. Kinds without a case of their own, such as
// binary, become null.
Archive::Tree Archive::plain(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object: {
        Tree out = Tree::object();
        for (const auto& [key, child] : value.items()) out[escapeKey(key)] = plain(child);
        return out;
    }
    case Json::value_t::array: {
        Tree out = Tree::array();
        for (const auto& child : value) out.push_back(plain(child));
        return out;
    }
    case Json::value_t::string: return value.get_ref<const std::string&>();
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return value.get<Json::number_integer_t>();
    case Json::value_t::number_unsigned: return value.get<Json::number_unsigned_t>();
    case Json::value_t::number_float: return value.get<Json::number_float_t>();
    default: return nullptr;
    }
}

// Copying inverse of plain(), for a caller that keeps its value.
Json Archive::unplain(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto& [key, child] : value.items()) out[unescapeKey(key)] = unplain(child);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const auto& child : value) out.push_back(unplain(child));
        return out;
    }
    return value;
}

// Same result as the copying overload, but reuses the storage: children are converted in place,
// and a map is rebuilt only if one of its keys starts with "$".
Json Archive::unplain(Json&& value) {
    if (value.is_object()) {
        auto& map = value.get_ref<Json::object_t&>();
        bool escaped = false;
        for (auto& [key, child] : map) {
            child = unplain(std::move(child));
            escaped = escaped || startsWithDollar(key);
        }
        // The explicit move matters: value is a named reference here, and returning it plainly
        // could copy the whole tree.
        if (!escaped) return std::move(value);
        Json out = Json::object();
        for (auto& [key, child] : map) out[unescapeKey(key)] = std::move(child);
        return out;
    }
    if (value.is_array()) {
        for (auto& child : value) child = unplain(std::move(child));
    }
    return std::move(value);
}

// The view points into the node's own string, so it is good only while the node lives unchanged.
std::optional<std::string_view> Archive::classOf(const Json& node) {
    if (!node.is_object()) return std::nullopt;
    auto it = node.find(kClassKey);
    if (it == node.end() || !it->is_string()) return std::nullopt;
    return std::string_view(it->get_ref<const std::string&>());
}

std::optional<std::string> Archive::write(const Tree& root) {
    bool shaped = isRecordTree(root);
    if (!shaped && root.is_array()) {
        // An empty list passes, as it holds nothing that is not a record.
        shaped = true;
        for (const auto& element : root) shaped = shaped && isRecordTree(element);
    }
    // The depth is checked before encoding, since to_cbor() recurses through the tree.
    if (!shaped || !withinDepth(root, 1)) return std::nullopt;
    try {
        std::string bytes;
        Tree::to_cbor(root, bytes);
        if (bytes.size() > kMaxBytes) return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Json> Archive::read(std::string_view bytes, const ClassFilter& allowed) {
    if (bytes.empty() || bytes.size() > kMaxBytes) return std::nullopt;
    // The library's reader recurses before our builder sees anything: only a shape it reads
    // within our depth bound may reach it.
    if (!isArchiveShaped(bytes, kMaxDepth)) return std::nullopt;
    TreeBuilder builder(allowed);
    try {
        // The last argument is strict mode: bytes left over after the root make the read fail.
        if (!Json::sax_parse(bytes.begin(), bytes.end(), &builder, Json::input_format_t::cbor, true))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    Json& root = builder.root;
    // The filter has already judged the class names while the tree was built; what remains is that
    // the root, or the elements of a root list, have a class at all.
    bool shaped = classOf(root).has_value();
    if (!shaped && root.is_array()) {
        shaped = true;
        for (const auto& element : root) shaped = shaped && classOf(element).has_value();
    }
    if (!shaped) return std::nullopt;
    // root is a reference into the builder, so without the move the tree would be copied.
    return std::move(root);
}

// CBOR major types.
namespace {
constexpr unsigned kUnsigned = 0, kNegative = 1, kText = 3, kArray = 4, kMap = 5;
constexpr char kIndefiniteMap = '\xbf', kBreak = '\xff', kFalse = '\xf4', kTrue = '\xf5', kNull = '\xf6',
               kDouble = '\xfb';
}  // namespace

// Writes a CBOR head: the major type in the top three bits, then the value in the shortest form.
// Below 24 it fits in the first byte; otherwise 24 to 27 there announce 1, 2, 4 or 8 bytes,
// highest first. Unsigned 10 is 0a, and 500 is 19 01 f4.
void Archive::Writer::head(unsigned major, std::uint64_t value) {
    char m = static_cast<char>(major << 5);
    auto bigEndian = [this](std::uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    if (value < 24) {
        out_.push_back(static_cast<char>(m | value));
    } else if (value <= 0xff) {
        out_.push_back(static_cast<char>(m | 24));
        bigEndian(value, 1);
    } else if (value <= 0xffff) {
        out_.push_back(static_cast<char>(m | 25));
        bigEndian(value, 2);
    } else if (value <= 0xffffffffu) {
        out_.push_back(static_cast<char>(m | 26));
        bigEndian(value, 4);
    } else {
        out_.push_back(static_cast<char>(m | 27));
        bigEndian(value, 8);
    }
}

void Archive::Writer::enter() {
    started_ = true;
    // Failure is sticky: later calls may still append bytes, but finish() will not hand them out.
    if (++depth_ > kMaxDepth) failed_ = true;
}

// The root is a record or a list of records: nothing else may stand there.
bool Archive::Writer::mayPlaceValue() {
    // Depth 0 is outside the root, and depth 1 of a root list is the place for records alone.
    if (depth_ == 0 || (rootIsList_ && depth_ == 1)) failed_ = true;
    return !failed_;
}

// A record is a map of indefinite length, so its fields need not be counted beforehand. enter()
// must come before the class key, because text() refuses to write at depth 0.
void Archive::Writer::beginRecord(std::string_view className) {
    if (!started_ && depth_ == 0) rootIsList_ = false;
    enter();
    out_.push_back(kIndefiniteMap);
    key(kClassKey);
    text(className);
}

void Archive::Writer::endRecord() {
    out_.push_back(kBreak);
    --depth_;
}

// The count goes into the head and is not compared with what follows, so the caller must write
// exactly that many elements. A list directly inside the root list fails in mayPlaceValue().
void Archive::Writer::beginList(std::size_t count) {
    if (depth_ == 0 && !started_) rootIsList_ = true;
    else mayPlaceValue();
    enter();
    head(kArray, count);
}

// No byte is written: the count in the head already tells where the list ends.
void Archive::Writer::endList() { --depth_; }

// The name is not escaped, so a field must not start with "$"; read() would reject it.
void Archive::Writer::key(std::string_view name) { text(name); }

void Archive::Writer::text(std::string_view value) {
    if (!mayPlaceValue()) return;
    head(kText, value.size());
    out_.append(value);
}

void Archive::Writer::plain(const Json& value) {
    if (mayPlaceValue()) plainAt(value, depth_);
}

// Writes the same form as the static plain() without building a tree. The depth is passed along
// instead of changing depth_, which counts the open records and lists.
void Archive::Writer::plainAt(const Json& value, int depth) {
    if (failed_) return;
    switch (value.type()) {
    case Json::value_t::object:
        if (depth + 1 > kMaxDepth) failed_ = true;
        head(kMap, value.size());
        for (const auto& [k, child] : value.get_ref<const Json::object_t&>()) {
            std::string_view name = k;
            // The length must include the added "$": key "$a" is written as 63 followed by "$$a".
            head(kText, name.size() + (startsWithDollar(k) ? 1 : 0));
            if (startsWithDollar(k)) out_.push_back('$');
            out_.append(name);
            plainAt(child, depth + 1);
        }
        return;
    case Json::value_t::array:
        if (depth + 1 > kMaxDepth) failed_ = true;
        head(kArray, value.size());
        for (const auto& child : value) plainAt(child, depth + 1);
        return;
    case Json::value_t::string: {
        const auto& t = value.get_ref<const std::string&>();
        head(kText, t.size());
        out_.append(t);
        return;
    }
    case Json::value_t::boolean: out_.push_back(value.get<bool>() ? kTrue : kFalse); return;
    case Json::value_t::number_unsigned: head(kUnsigned, value.get<std::uint64_t>()); return;
    case Json::value_t::number_integer: {
        auto v = value.get<std::int64_t>();
        if (v >= 0) head(kUnsigned, static_cast<std::uint64_t>(v));
        else head(kNegative, static_cast<std::uint64_t>(-(v + 1)));
        return;
    }
    case Json::value_t::number_float: {
        double d = value.get<double>();
        std::uint64_t bits;
        // The bits are copied unchanged and written highest byte first, so 1.0 is fb 3f f0 and six
        // zero bytes.
        std::memcpy(&bits, &d, sizeof bits);
        out_.push_back(kDouble);
        for (int i = 7; i >= 0; --i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
        return;
    }
    default: out_.push_back(kNull); return;
    }
}

// Gives nothing after a failure, with a record or list still open, when nothing was begun, or
// above the size limit. The buffer is moved out, so this is the writer's last call.
std::optional<std::string> Archive::Writer::finish() {
    if (failed_ || depth_ != 0 || !started_ || out_.size() > kMaxBytes) return std::nullopt;
    return std::move(out_);
}

}  // namespace sys
