#pragma once
#include <string>
#include <vector>

namespace ui {

// What the web view keeps of a page: blocks of text runs, links and form fields. Scripts, styles
// and everything else a simple page can do without are dropped.
struct WebViewDocument {
    struct Run {
        std::string text;     // whitespace already collapsed
        int link = -1;        // index into links, or -1
        bool bold = false;
        int input = -1;       // a visible form field in the flow instead of text, or -1
    };
    struct Block {
        enum class Kind { Paragraph, Heading, ListItem, Preformatted };
        Kind kind = Kind::Paragraph;
        int level = 0;        // 1..6 for headings
        std::vector<Run> runs;
    };
    struct Link {
        std::string href;
    };
    struct Form {
        std::string action;
        std::string method = "get";   // lower case: "get" or "post"
    };
    struct Input {
        std::string type;     // "text", "password", "hidden" or "submit"
        std::string name;
        std::string value;
        int form = -1;        // index into forms, or -1 for a field outside any form
    };

    std::string title;
    std::vector<Block> blocks;
    std::vector<Link> links;
    std::vector<Form> forms;
    std::vector<Input> inputs;

    // Parses HTML (any encoding already turned into UTF-8). Never fails: what cannot be read is
    // left out.
    static WebViewDocument fromHtml(const std::string& html);
    // A page that shows a body as it is (JSON, plain text), line by line.
    static WebViewDocument fromText(const std::string& text);

    // Every text of the page as shown, blocks separated by newlines (field values excluded).
    std::string text() const;
};

}  // namespace ui
