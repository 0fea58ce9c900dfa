/*
 * Turns HTML or plain text into a flat list of blocks made of text runs, with links, forms and
 * inputs in side lists that the runs refer to by index. The Gumbo parser builds the tree, and one
 * recursive walk fills the current block, closing it at block boundaries. The link, form and bold
 * state in force is held in members which the walk saves on entering an element and restores on
 * leaving it. Reading the page back as text goes over the finished blocks in order.
 */
#include "ui/WebViewDocument.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ui {

namespace {

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A missing attribute and an empty one both give an empty string. Where the difference matters,
// the caller must ask Gumbo directly.
std::string attribute(const GumboElement& element, const char* name) {
    const GumboAttribute* attr = gumbo_get_attribute(&element.attributes, name);
    return attr ? attr->value : "";
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f'; }

// Walks the tree once, collapsing whitespace the way a browser does for normal flow.
class Builder {
public:
    WebViewDocument doc;

    void walk(const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            addText(node->v.text.text);
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            walkChildren(node->v.document.children);
            return;
        }
        const GumboElement& element = node->v.element;
        switch (element.tag) {
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_NOSCRIPT:
        case GUMBO_TAG_TEMPLATE:
        case GUMBO_TAG_SELECT:
        case GUMBO_TAG_TEXTAREA:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_OBJECT:
        case GUMBO_TAG_SVG:
            // Returning without a walk drops the whole subtree, so neither scripts nor fallback
            // content turn up as page text.
            return;
        case GUMBO_TAG_TITLE:
            doc.title = collapsed(textOf(node));
            return;
        case GUMBO_TAG_BR:
            // endBlock keeps the kind and level, so the text after a line break goes on as the
            // same sort of block. Two breaks in a row leave no blank block, because empty blocks
            // are not stored.
            endBlock();
            return;
        case GUMBO_TAG_INPUT:
            addInput(element);
            return;
        case GUMBO_TAG_A: {
            // The outer link is put back after the children. An anchor without an href adds no
            // link, and its text keeps whatever link was already in force.
            int saved = link_;
            std::string href = attribute(element, "href");
            if (!href.empty()) {
                doc.links.push_back({href});
                link_ = static_cast<int>(doc.links.size()) - 1;
            }
            walkChildren(element.children);
            link_ = saved;
            return;
        }
        case GUMBO_TAG_B:
        case GUMBO_TAG_STRONG: {
            bool saved = bold_;
            bold_ = true;
            walkChildren(element.children);
            bold_ = saved;
            return;
        }
        case GUMBO_TAG_FORM: {
            int saved = form_;
            WebViewDocument::Form form;
            form.action = attribute(element, "action");
            // Any method other than "post", including a missing one, becomes "get", so later code
            // has just two values to tell apart.
            form.method = lower(attribute(element, "method")) == "post" ? "post" : "get";
            doc.forms.push_back(form);
            form_ = static_cast<int>(doc.forms.size()) - 1;
            // Ending the block on both sides keeps the form's contents from sharing a line with
            // the text around it.
            endBlock();
            walkChildren(element.children);
            endBlock();
            form_ = saved;
            return;
        }
        case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3:
        case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
            // The level relies on Gumbo numbering H1 to H6 in sequence: for H3 it is 1 + 2 = 3.
            blockElement(node, WebViewDocument::Block::Kind::Heading, 1 + (element.tag - GUMBO_TAG_H1));
            return;
        case GUMBO_TAG_LI:
            blockElement(node, WebViewDocument::Block::Kind::ListItem, 0);
            return;
        case GUMBO_TAG_PRE:
            blockElement(node, WebViewDocument::Block::Kind::Preformatted, 0);
            return;
        case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
        case GUMBO_TAG_TABLE: case GUMBO_TAG_TR: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE:
        case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_CENTER:
        case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_DD: case GUMBO_TAG_NAV: case GUMBO_TAG_MAIN:
        case GUMBO_TAG_FIELDSET: case GUMBO_TAG_HR: case GUMBO_TAG_BODY:
            blockElement(node, WebViewDocument::Block::Kind::Paragraph, 0);
            return;
        default:
            // Inline and unknown elements add no structure of their own; their text joins the
            // current block.
            walkChildren(element.children);
            return;
        }
    }

    void finish() {
        endBlock();
    }

private:
    void walkChildren(const GumboVector& children) {
        for (unsigned i = 0; i < children.length; ++i) walk(static_cast<const GumboNode*>(children.data[i]));
    }

    static std::string textOf(const GumboNode* node) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) return node->v.text.text;
        if (node->type != GUMBO_NODE_ELEMENT) return {};
        std::string text;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) text += textOf(static_cast<const GumboNode*>(children.data[i]));
        return text;
    }

    // Used for the title, which is not part of a block. A space is written when the next word
    // arrives, so leading and trailing white space vanish: "  a \n b " gives "a b".
    static std::string collapsed(const std::string& text) {
        std::string out;
        bool space = false;
        for (char c : text) {
            if (isSpace(c)) {
                space = true;
                continue;
            }
            if (space && !out.empty()) out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    void blockElement(const GumboNode* node, WebViewDocument::Block::Kind kind, int level) {
        // Text after a nested block goes on in the kind of the enclosing block.
        auto outerKind = current_.kind;
        int outerLevel = current_.level;
        bool outerPre = pre_;
        // Closes what the enclosing element has gathered so far, before the kind changes. A list
        // item holding "a", a paragraph "b" and then "c" gives three blocks: list item, paragraph,
        // list item.
        endBlock();
        current_.kind = kind;
        current_.level = level;
        pre_ = kind == WebViewDocument::Block::Kind::Preformatted;
        walkChildren(node->v.element.children);
        // Must come before the outer kind is restored, or the last text of this element would be
        // stored under the enclosing kind.
        endBlock();
        pre_ = outerPre;
        current_.kind = outerKind;
        current_.level = outerLevel;
    }

    void addText(const char* raw) {
        std::string text;
        // Preformatted text is taken as it is, with line breaks and repeated spaces.
        if (pre_) {
            text = raw;
        } else {
            for (const char* p = raw; *p; ++p) {
                if (isSpace(*p)) {
                    // One space between words; none at the start of a block or after a space.
                    if (!pendingSpace_ && !(blockEmpty() && text.empty())) pendingSpace_ = true;
                    continue;
                }
                // A space waits until something follows it, even across nodes: "a " followed by a
                // bold "b" gives the runs "a" and " b". White space at the end of a block is
                // therefore never written.
                if (pendingSpace_) {
                    text += ' ';
                    pendingSpace_ = false;
                }
                text += *p;
            }
        }
        if (text.empty()) return;
        auto& runs = current_.runs;
        // Text joins the last run when link and weight are the same and that run is not a field.
        // This keeps text split over several nodes in one run.
        if (!runs.empty() && runs.back().input < 0 && runs.back().link == link_ && runs.back().bold == bold_)
            runs.back().text += text;
        else
            runs.push_back({text, link_, bold_, -1});
    }

    bool blockEmpty() const { return current_.runs.empty(); }

    void addInput(const GumboElement& element) {
        std::string type = lower(attribute(element, "type"));
        if (type.empty() || type == "email" || type == "tel" || type == "search" || type == "url" || type == "number")
            type = "text";
        // Other types, such as checkboxes, are left out of the document altogether, so they are
        // neither drawn nor submitted.
        if (type != "text" && type != "password" && type != "hidden" && type != "submit") return;
        WebViewDocument::Input input{type, attribute(element, "name"), attribute(element, "value"), form_};
        // The default label applies when the value attribute is missing; an explicitly empty value
        // stays empty.
        if (type == "submit" && !gumbo_get_attribute(&element.attributes, "value")) input.value = "提交";
        doc.inputs.push_back(input);
        // A hidden input is already in doc.inputs and will be sent with its form, but it gets no
        // run, so it takes no place on the page.
        if (type == "hidden") return;
        // A field's run has no text to carry the waiting space, so the space gets a run of its own
        // before it.
        if (pendingSpace_) {
            addSpaceRun();
            pendingSpace_ = false;
        }
        current_.runs.push_back({"", -1, false, static_cast<int>(doc.inputs.size()) - 1});
    }

    void addSpaceRun() { current_.runs.push_back({" ", link_, bold_, -1}); }

    void endBlock() {
        pendingSpace_ = false;
        // Kind and level are copied before the block is moved away, then given to the fresh one,
        // so a block ended halfway through an element continues in the same style.
        auto kind = current_.kind;
        int level = current_.level;
        if (!current_.runs.empty()) {
            if (kind != WebViewDocument::Block::Kind::Preformatted) {
                auto& last = current_.runs.back();
                while (last.input < 0 && !last.text.empty() && last.text.back() == ' ') last.text.pop_back();
            }
            doc.blocks.push_back(std::move(current_));
        }
        current_ = {};
        current_.kind = kind;
        current_.level = level;
    }

    WebViewDocument::Block current_;
    // -1 stands for outside any link or form; otherwise these are indexes into doc.links and
    // doc.forms.
    int link_ = -1;
    int form_ = -1;
    bool bold_ = false;
    bool pre_ = false;
    bool pendingSpace_ = false;
};

}  // namespace

WebViewDocument WebViewDocument::fromHtml(const std::string& html) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    Builder builder;
    if (output) {
        builder.walk(output->document);
        builder.finish();
        // The tree can be freed here because the builder has copied every string it needs. If
        // Gumbo returns no output, the document stays empty.
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
    // doc is a member of a local object, so without std::move it would be copied.
    return std::move(builder.doc);
}

// The text becomes one preformatted run, which keeps its line breaks. Empty text gives a document
// without blocks.
WebViewDocument WebViewDocument::fromText(const std::string& text) {
    WebViewDocument doc;
    Block block;
    block.kind = Block::Kind::Preformatted;
    block.runs.push_back({text, -1, false, -1});
    if (!text.empty()) doc.blocks.push_back(block);
    return doc;
}

std::string WebViewDocument::text() const {
    std::string out;
    for (const auto& block : blocks) {
        // The line break goes in front of a block, and not until something has been written, so
        // the text never starts with an empty line.
        if (!out.empty()) {
            // The space before a field ends a line when the field is left out.
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
        }
        for (const auto& run : block.runs) {
            if (run.input >= 0) {
                const Input& input = inputs[static_cast<size_t>(run.input)];
                // A submit button contributes its label. What is typed into other fields,
                // passwords included, stays out of the text.
                if (input.type == "submit") out += input.value;
                continue;
            }
            out += run.text;
        }
    }
    // Does for the last block what the loop does between blocks: "Name: " before a field ends as
    // "Name:". Closing spaces of preformatted text are kept.
    if (!blocks.empty() && blocks.back().kind != Block::Kind::Preformatted)
        while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace ui
