/*
 * Reads and writes an XML property list whose root is one dictionary, kept as a list of entries in
 * file order. parse moves a Reader over the text and stores the raw markup of each value, plus the
 * decoded text if it is a string. serialize writes the text where there is one and the raw markup
 * otherwise, so values of other kinds survive a read, a setText and a write. When parse meets a
 * structure it cannot follow, it returns none and not the entries read so far.
 */
#include "app/shell/LoginInfoFile.h"

#include "sys/Files.h"
#include "sys/MarkupEscape.h"

namespace orv {

namespace {

// Decodes the five named XML entities: "a&amp;b" becomes "a&b". Another name, a numeric form such
// as "&#38;" or an "&" with no ";" after it fails the whole text.
std::optional<std::string> unescapeXml(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        size_t end = text.find(';', i);
        if (end == std::string::npos) return std::nullopt;
        std::string name = text.substr(i + 1, end - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else return std::nullopt;
        // Stops on the ";", which the loop's own step then passes. Decoded characters are not
        // scanned again, so "&amp;lt;" gives "&lt;" and not "<".
        i = end;
    }
    return out;
}

// A cursor over the text with the few steps a property list needs.
struct Reader {
    // Only a reference, so the text must outlive the Reader.
    const std::string& s;
    size_t pos = 0;

    void skipSpace() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\n' || s[pos] == '\r' || s[pos] == '\t')) ++pos;
    }
    // Skips the XML declaration, the doctype and comments.
    void skipProlog() {
        // Each turn skips one item, so they may come in varying order and number. An unclosed item
        // moves pos to the end of the text, where nothing matches and the loop ends.
        while (true) {
            skipSpace();
            if (s.compare(pos, 2, "<?") == 0) {
                size_t end = s.find("?>", pos);
                pos = end == std::string::npos ? s.size() : end + 2;
            } else if (s.compare(pos, 4, "<!--") == 0) {
                // Comments are tested before the plain "<!" case because they may contain ">",
                // which would end them too early there.
                size_t end = s.find("-->", pos);
                pos = end == std::string::npos ? s.size() : end + 3;
            } else if (s.compare(pos, 2, "<!") == 0) {
                size_t end = s.find('>', pos);
                pos = end == std::string::npos ? s.size() : end + 1;
            } else {
                return;
            }
        }
    }
    // Moves past the token only if it comes next. Leading blanks stay consumed even when the
    // answer is false.
    bool take(const std::string& token) {
        skipSpace();
        if (s.compare(pos, token.size(), token) != 0) return false;
        pos += token.size();
        return true;
    }
    // The name of the element starting here (after "<"), and whether it closes itself.
    std::optional<std::pair<std::string, bool>> openTag() {
        skipSpace();
        if (pos >= s.size() || s[pos] != '<' || s.compare(pos, 2, "</") == 0) return std::nullopt;
        size_t end = s.find('>', pos);
        if (end == std::string::npos) return std::nullopt;
        std::string inside = s.substr(pos + 1, end - pos - 1);
        bool selfClosing = !inside.empty() && inside.back() == '/';
        if (selfClosing) inside.pop_back();
        size_t space = inside.find_first_of(" \t\r\n");
        // Cuts off attributes: plist version="1.0" gives "plist". Without a blank, space is npos
        // and the whole text is the name.
        std::string name = inside.substr(0, space);
        if (name.empty()) return std::nullopt;
        pos = end + 1;
        return std::pair{name, selfClosing};
    }
    // From just after <name>, to just after its matching </name>; the content in between.
    std::optional<std::string> contentUntilClose(const std::string& name) {
        size_t start = pos;
        int depth = 1;
        std::string open = "<" + name, close = "</" + name + ">";
        // Each turn consumes one closing tag after counting the openings before it. In
        // <dict><dict>x</dict></dict>, starting after the first tag, depth goes 1, 2, 1, 0 and the
        // result is <dict>x</dict>.
        while (depth > 0) {
            size_t nextClose = s.find(close, pos);
            if (nextClose == std::string::npos) return std::nullopt;
            size_t nextOpen = s.find(open, pos);
            while (nextOpen != std::string::npos && nextOpen < nextClose) {
                char after = nextOpen + open.size() < s.size() ? s[nextOpen + open.size()] : '\0';
                size_t tagEnd = s.find('>', nextOpen);
                bool self = tagEnd != std::string::npos && s[tagEnd - 1] == '/';
                // The search matches by prefix, so the next character must show that the name ends
                // here. A self-closing tag has no closing tag to wait for and must not raise the
                // depth.
                if ((after == '>' || after == ' ') && !self) ++depth;
                nextOpen = s.find(open, nextOpen + 1);
            }
            --depth;
            pos = nextClose + close.size();
            if (depth == 0) return s.substr(start, nextClose - start);
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<LoginInfoFile::Dictionary> LoginInfoFile::parse(const std::string& xml) {
    Reader r{xml};
    r.skipProlog();
    auto plist = r.openTag();
    if (!plist || plist->first != "plist" || plist->second) return std::nullopt;
    auto dict = r.openTag();
    if (!dict || dict->first != "dict") return std::nullopt;
    Dictionary out;
    // A self-closed <dict/> is a valid empty dictionary, provided </plist> follows.
    if (dict->second) return r.take("</plist>") ? std::optional(out) : std::nullopt;
    while (true) {
        r.skipSpace();
        if (r.take("</dict>")) break;
        if (!r.take("<key>")) return std::nullopt;
        size_t end = xml.find("</key>", r.pos);
        if (end == std::string::npos) return std::nullopt;
        auto key = unescapeXml(xml.substr(r.pos, end - r.pos));
        if (!key) return std::nullopt;
        // 6 is the length of "</key>".
        r.pos = end + 6;
        r.skipSpace();
        size_t valueStart = r.pos;
        auto tag = r.openTag();
        if (!tag) return std::nullopt;
        Entry entry{*key, std::nullopt, {}};
        if (tag->second) {
            // <string/> is an empty text, not a missing one. Other self-closed values, such as
            // <true/>, have no text and live on in rawValue alone.
            if (tag->first == "string") entry.text = "";
        } else {
            auto content = r.contentUntilClose(tag->first);
            if (!content) return std::nullopt;
            if (tag->first == "string") {
                entry.text = unescapeXml(*content);
                if (!entry.text) return std::nullopt;
            }
        }
        // The slice runs from the value's opening tag through its closing tag, for example
        // <integer>5</integer>, so serialize can put it back as it was.
        entry.rawValue = xml.substr(valueStart, r.pos - valueStart);
        out.push_back(std::move(entry));
    }
    if (!r.take("</plist>")) return std::nullopt;
    return out;
}

std::optional<LoginInfoFile::Dictionary> LoginInfoFile::read(const std::string& path) {
    auto text = sys::Files::read(path);
    if (!text) return std::nullopt;
    // The caller gets none both for a file that could not be read and for one that does not parse.
    return parse(*text);
}

std::string LoginInfoFile::serialize(const Dictionary& dictionary) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& entry : dictionary) {
        out += "\t<key>" + sys::escapeMarkup(entry.key) + "</key>\n\t";
        out += entry.text ? "<string>" + sys::escapeMarkup(*entry.text) + "</string>" : entry.rawValue;
        out += "\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

bool LoginInfoFile::write(const std::string& path, const Dictionary& dictionary) {
    return sys::Files::writeAtomically(path, serialize(dictionary), sys::Files::Durability::UserData);
}

std::optional<std::string> LoginInfoFile::textFor(const Dictionary& dictionary, const std::string& key) {
    // The first entry with the key decides, here and in setText. None means that the key is absent
    // or that its value is not a string.
    for (const auto& entry : dictionary)
        if (entry.key == key) return entry.text;
    return std::nullopt;
}

void LoginInfoFile::setText(Dictionary& dictionary, const std::string& key, const std::string& value) {
    for (auto& entry : dictionary)
        if (entry.key == key) {
            // This also turns a value of another kind into a string: rawValue stays in the entry,
            // but serialize prefers the text.
            entry.text = value;
            return;
        }
    // A new key goes to the end and needs no raw markup, since its text is set.
    dictionary.push_back({key, value, {}});
}

}  // namespace orv
