// The menu resource generator of the Linux build: reads a resource script
// (.rc) of MENU statements, the same file the resource compiler links into
// the module on Windows, and writes a C++ source that registers each menu's
// binary template (the MENU resource format LoadMenuIndirectW reads) with the
// layer's resource table.
//
//   menu_rc <input.rc> <output.cpp>
//
// It knows only what the project's scripts use, and refuses anything else
// with the file, the line and what it found:
//   #include "file"         (a header of #define lines, found beside the script)
//   #define NAME number      #pragma once
//   // and /* */ comments
//   NAME-or-number MENU [DISCARDABLE...] BEGIN|{ ... END|}
//   POPUP "text" [, options] BEGIN|{ ... END|}
//   MENUITEM "text", id [, options]      MENUITEM SEPARATOR
//   options: CHECKED GRAYED INACTIVE MENUBARBREAK MENUBREAK HELP
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Compiles menu scripts into C++ source in three stages that main runs in order. Lexer reads the
// whole script and its headers, filling one token list and one table of defines; Parser walks the
// tokens and builds the 16-bit words of each menu; Source prints those words as arrays with code
// to register them. Since lexing ends before parsing begins, a name may be defined below the menu
// that uses it. Parser refers to the token list and the defines without copying them, so both must
// outlive it. Bad input at any stage throws a ScriptError, which main reports before it removes
// the output file.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The default kind is End, so a default-constructed Token serves as the end marker. Only a Number
// uses value; its text is kept as written for error messages.
struct Token {
    enum class Kind { Word, Number, String, Comma, End } kind = Kind::End;
    std::string text;
    long value = 0;
    std::string where;  // file:line
};

// Splits a script into tokens, handling the preprocessor lines itself.
class Lexer {
public:
    // The table belongs to the caller and is filled in place; Parser reads the same one
    // afterwards.
    Lexer(std::map<std::string, long>& defines) : m_defines(defines) {}

    // Appends to tokens and calls itself, through Directive, for an include. With headerOnly set,
    // any line that is neither blank nor a directive is an error, so a header adds defines but no
    // tokens.
    void ReadFile(const std::filesystem::path& path, bool headerOnly) {
        std::ifstream in(path);
        if (!in) throw ScriptError(path.string() + ": cannot be read");
        std::string line;
        int number = 0;
        // Carried from line to line for block comments, but local to one file: a comment left open
        // in a header cannot swallow the script that includes it.
        bool inComment = false;
        while (std::getline(in, line)) {
            ++number;
            const std::string where = path.string() + ":" + std::to_string(number);
            // Comments go before the test for #, so a directive inside a block comment has no
            // effect.
            line = StripComments(line, inComment);
            // "\r" counts as blank because getline leaves it at the end of a line with Windows
            // line ends.
            const size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos) continue;
            if (line[first] == '#') {
                Directive(line.substr(first), path, where);
                continue;
            }
            if (headerOnly) throw ScriptError(where + ": a header may hold only #define lines, found \"" + Trim(line) + "\"");
            Tokenize(line, where);
        }
        if (inComment) throw ScriptError(path.string() + ": a comment is not closed");
    }

    std::vector<Token> tokens;

private:
    static std::string Trim(const std::string& s) {
        const size_t a = s.find_first_not_of(" \t\r");
        const size_t b = s.find_last_not_of(" \t\r");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    }

    // Returns the line without its comments and updates inComment for the next line. Quotes are
    // tracked so that "a//b" stays whole; a doubled quote flips inString twice and so changes
    // nothing.
    static std::string StripComments(const std::string& line, bool& inComment) {
        std::string out;
        bool inString = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    // Steps over the slash as well, so that it cannot begin a new comment.
                    ++i;
                }
                continue;
            }
            if (line[i] == '"') inString = !inString;
            if (!inString && line.compare(i, 2, "//") == 0) break;
            if (!inString && line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
                continue;
            }
            out += line[i];
        }
        return out;
    }

    // Each accepted form returns from its branch; whatever is left, such as a #define without a
    // value or with a third word, reaches the throw at the end.
    void Directive(const std::string& line, const std::filesystem::path& path, const std::string& where) {
        std::istringstream in(line);
        std::string keyword;
        in >> keyword;
        if (keyword == "#pragma") {
            std::string what;
            in >> what;
            if (what == "once") return;
        } else if (keyword == "#define") {
            std::string name, value;
            in >> name >> value;
            std::string rest;
            in >> rest;
            if (!name.empty() && !value.empty() && rest.empty()) {
                // A second #define of a name replaces the first value.
                m_defines[name] = Number(value, where);
                return;
            }
        } else if (keyword == "#include") {
            std::string file;
            in >> file;
            if (file.size() > 2 && file.front() == '"' && file.back() == '"') {
                // The name is taken relative to the file holding the #include, not to the working
                // directory.
                ReadFile(path.parent_path() / file.substr(1, file.size() - 2), true);
                return;
            }
        }
        throw ScriptError(where + ": unknown directive \"" + Trim(line) + "\"");
    }

    // Base 0 lets the prefix choose: "0x10" is 16 and "010" is 8. The upper limit is what fits the
    // 16-bit id word of the template.
    static long Number(const std::string& text, const std::string& where) {
        size_t used = 0;
        long value = 0;
        try {
            value = std::stol(text, &used, 0);
        } catch (const std::exception&) {
            // The text is never empty here, so 0 makes the length test below fail and gives the
            // same error as trailing characters do: "12ab" uses 2 of 4.
            used = 0;
        }
        if (used != text.size() || value < 0 || value > 0xFFFF)
            throw ScriptError(where + ": \"" + text + "\" is no number from 0 to 65535");
        return value;
    }

    void Tokenize(const std::string& line, const std::string& where) {
        for (size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (c == ',') {
                tokens.push_back(Token{Token::Kind::Comma, ",", 0, where});
                ++i;
            } else if (c == '"') {
                tokens.push_back(Token{Token::Kind::String, ReadString(line, i, where), 0, where});
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // Takes letters too, so that "0x1F" is one token and "12ab" is refused as a whole
                // instead of splitting into a number and a word.
                const size_t start = i;
                while (i < line.size() && std::isalnum(static_cast<unsigned char>(line[i]))) ++i;
                const std::string text = line.substr(start, i - start);
                tokens.push_back(Token{Token::Kind::Number, text, Number(text, where), where});
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '{' || c == '}') {
                const size_t start = i;
                // A brace is a word by itself even without blanks around it, so "{MENUITEM" gives
                // two tokens.
                if (c == '{' || c == '}') {
                    ++i;
                } else {
                    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_')) ++i;
                }
                tokens.push_back(Token{Token::Kind::Word, line.substr(start, i - start), 0, where});
            } else {
                throw ScriptError(where + ": unexpected character '" + std::string(1, c) + "'");
            }
        }
    }

    // A quoted text: "" is a quote, \t a tab, \\ a backslash, \" a quote.
    static std::string ReadString(const std::string& line, size_t& i, const std::string& where) {
        std::string text;
        // Enters with i on the opening quote and leaves it just past the closing one, where
        // Tokenize goes on. A text must end on its own line.
        for (++i; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '"') {
                // A doubled quote must be seen before a single one ends the text: "a""b" gives
                // a"b.
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    text += '"';
                    ++i;
                    continue;
                }
                ++i;
                return text;
            }
            if (c == '\\' && i + 1 < line.size()) {
                const char e = line[++i];
                if (e == 't') {
                    text += '\t';
                } else if (e == '\\' || e == '"') {
                    text += e;
                } else {
                    throw ScriptError(where + ": unknown escape \"\\" + std::string(1, e) + "\"");
                }
                continue;
            }
            text += c;
        }
        throw ScriptError(where + ": a text is not closed");
    }

    std::map<std::string, long>& m_defines;
};

// UTF-8 to UTF-16 code units, as the template stores texts.
void AppendText(std::vector<uint16_t>& out, const std::string& utf8, const std::string& where) {
    // The lead byte tells how many bytes follow and supplies the top bits; each following byte
    // adds six more. C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            throw ScriptError(where + ": a text is not UTF-8");
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + static_cast<size_t>(extra) >= utf8.size() && extra)
            throw ScriptError(where + ": a text is not UTF-8");
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) throw ScriptError(where + ": a text is not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        // Above 0xFFFF a character takes two units: 0x1F600 less 0x10000 is 0xF600, whose upper
        // bits give 0xD83D and lower ten 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
    }
    // Written for an empty text too, since the terminator is what marks where the next item
    // starts.
    out.push_back(0);
}

// Bits of an item's first word. kPopup and kEnd are set by Block from the structure of the script;
// the others come from option words.
constexpr uint16_t kGrayed = 0x0001, kInactive = 0x0002, kChecked = 0x0008, kPopup = 0x0010,
                   kMenuBarBreak = 0x0020, kMenuBreak = 0x0040, kEnd = 0x0080, kHelp = 0x4000;

struct Menu {
    long id = 0;
    std::vector<uint16_t> words;  // the template
};

// A recursive descent parser that looks one token ahead. Words are compared exactly, so keywords
// must be in upper case.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, const std::map<std::string, long>& defines)
        : m_tokens(tokens), m_defines(defines) {}

    std::vector<Menu> Parse() {
        std::vector<Menu> menus;
        while (Peek().kind != Token::Kind::End) {
            Menu menu;
            menu.id = Id(Next());
            Expect("MENU");
            // These words are accepted and dropped; they leave no trace in the template.
            while (Peek().kind == Token::Kind::Word && (Peek().text == "DISCARDABLE" || Peek().text == "MOVEABLE" ||
                                                        Peek().text == "PURE" || Peek().text == "PRELOAD" ||
                                                        Peek().text == "LOADONCALL"))
                Next();
            menu.words = {0, 0};  // version 0, no header extension
            Block(menu.words);
            // Compares the numbers, so two names defined with the same value clash as well. Source
            // names its arrays by this number and needs it to be unique. The position reported is
            // that of the second menu's closing END.
            for (const Menu& other : menus)
                if (other.id == menu.id) throw ScriptError(Previous().where + ": menu " + std::to_string(menu.id) + " is defined twice");
            menus.push_back(std::move(menu));
        }
        return menus;
    }

private:
    // Past the last token this yields m_end, so callers can test the kind without checking bounds.
    const Token& Peek() const { return m_position < m_tokens.size() ? m_tokens[m_position] : m_end; }
    const Token& Previous() const { return m_position ? m_tokens[m_position - 1] : m_end; }
    const Token& Next() {
        // The reference stays valid after the step because the token list does not change during
        // parsing.
        const Token& t = Peek();
        if (m_position < m_tokens.size()) ++m_position;
        return t;
    }

    [[noreturn]] void Fail(const Token& t, const std::string& expected) const {
        const std::string where = t.kind == Token::Kind::End ? std::string("end of script") : t.where;
        const std::string found = t.kind == Token::Kind::End ? std::string("nothing") : "\"" + t.text + "\"";
        throw ScriptError(where + ": expected " + expected + ", found " + found);
    }

    void Expect(const std::string& word) {
        const Token& t = Next();
        // The kind is tested too, so that a quoted "MENU" does not pass for the keyword.
        if (t.kind != Token::Kind::Word || t.text != word) Fail(t, word);
    }

    long Id(const Token& t) const {
        if (t.kind == Token::Kind::Number) return t.value;
        if (t.kind == Token::Kind::Word) {
            auto it = m_defines.find(t.text);
            if (it != m_defines.end()) return it->second;
            throw ScriptError(t.where + ": \"" + t.text + "\" is not defined");
        }
        Fail(t, "an id");
    }

    bool IsOpen(const Token& t) const { return t.kind == Token::Kind::Word && (t.text == "BEGIN" || t.text == "{"); }
    bool IsClose(const Token& t) const { return t.kind == Token::Kind::Word && (t.text == "END" || t.text == "}"); }

    // Collects option words until something that is not one: a token of another kind, a brace or
    // its word form, or the start of the next item. Commas are skipped wherever they stand.
    // "CHECKED, GRAYED" gives 0x0008 | 0x0001, which is 9.
    uint16_t Options() {
        uint16_t flags = 0;
        for (;;) {
            if (Peek().kind == Token::Kind::Comma) {
                Next();
                continue;
            }
            if (Peek().kind != Token::Kind::Word || IsOpen(Peek()) || IsClose(Peek()) || Peek().text == "MENUITEM" ||
                Peek().text == "POPUP")
                return flags;
            const Token& t = Next();
            static const std::map<std::string, uint16_t> kOptions = {
                {"CHECKED", kChecked},       {"GRAYED", kGrayed},       {"INACTIVE", kInactive},
                {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak}, {"HELP", kHelp}};
            auto it = kOptions.find(t.text);
            if (it == kOptions.end()) Fail(t, "a menu item option");
            flags |= it->second;
        }
    }

    // The items of one block; the last one carries MF_END.
    void Block(std::vector<uint16_t>& out) {
        const Token& open = Next();
        if (!IsOpen(open)) Fail(open, "BEGIN");
        // The position of the latest item's flags at this level, SIZE_MAX while there is none. An
        // index is used because out may reallocate as it grows, which would invalidate a pointer.
        size_t lastFlags = SIZE_MAX;
        // If the script ends early, Peek gives the End token, which is no close; the check on t
        // below then fails, so the loop cannot run on.
        while (!IsClose(Peek())) {
            const Token& t = Next();
            if (t.kind != Token::Kind::Word || (t.text != "MENUITEM" && t.text != "POPUP")) Fail(t, "MENUITEM, POPUP or END");
            lastFlags = out.size();
            if (t.text == "POPUP") {
                const Token& text = Next();
                if (text.kind != Token::Kind::String) Fail(text, "the text of the popup");
                // A popup has no id word: flags and text are followed directly by its own items,
                // which the nested Block appends. That call has its own lastFlags, so this level's
                // stays on the popup.
                out.push_back(static_cast<uint16_t>(kPopup | Options()));
                AppendText(out, text.text, text.where);
                Block(out);
                continue;
            }
            if (Peek().kind == Token::Kind::Word && Peek().text == "SEPARATOR") {
                Next();
                out.insert(out.end(), {0, 0, 0});  // no flags, no id, no text
                continue;
            }
            const Token& text = Next();
            if (text.kind != Token::Kind::String) Fail(text, "the text of the item or SEPARATOR");
            const Token& comma = Next();
            if (comma.kind != Token::Kind::Comma) Fail(comma, "\",\"");
            // The script gives text, id, options, but the template wants flags, id, text, so the
            // id is held until the options have been read.
            const long id = Id(Next());
            out.push_back(Options());
            out.push_back(static_cast<uint16_t>(id));
            AppendText(out, text.text, text.where);
        }
        const Token& close = Next();
        if (lastFlags == SIZE_MAX) throw ScriptError(close.where + ": a menu or popup without items");
        // Only after the close is it known which item was last. A menu holding just POPUP "A" with
        // MENUITEM "B", 5 becomes 0 0 144 65 0 128 5 66 0: both levels end, so the popup has 0x10
        // | 0x80 and the item 0x80.
        out[lastFlags] |= kEnd;
    }

    const std::vector<Token>& m_tokens;
    const std::map<std::string, long>& m_defines;
    size_t m_position = 0;
    Token m_end;
};

// The arrays come first because the registration code names them and takes their sizeof, which is
// in bytes. In the generated file a namespace-scope object registers the menus from its
// constructor, during static initialization.
std::string Source(const std::string& script, const std::vector<Menu>& menus) {
    std::ostringstream out;
    out << "// Made by menu_rc from " << script << "; edit the script, not this file.\n"
        << "#include <ResourceTable.h>\n\nnamespace {\n\n";
    for (const Menu& menu : menus) {
        out << "const unsigned short kMenu" << menu.id << "[] = {";
        // Starts a new line before every twelfth word, the first included.
        for (size_t i = 0; i < menu.words.size(); ++i) out << (i % 12 ? " " : "\n    ") << menu.words[i] << ",";
        out << "\n};\n\n";
    }
    out << "struct Registration {\n    Registration() {\n";
    for (const Menu& menu : menus)
        out << "        winapi::RegisterResource(RT_MENU, " << menu.id << ", kMenu" << menu.id << ", sizeof kMenu"
            << menu.id << ");\n";
    out << "    }\n} registration;\n\n}  // namespace\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: menu_rc <input.rc> <output.cpp>\n");
        return 2;
    }
    try {
        std::map<std::string, long> defines;
        Lexer lexer(defines);
        lexer.ReadFile(argv[1], false);
        const std::vector<Menu> menus = Parser(lexer.tokens, defines).Parse();
        // A script without menus is an error, so Source always has at least one array to register.
        if (menus.empty()) throw ScriptError(std::string(argv[1]) + ": holds no MENU");
        // Opened only once the script has parsed. The test after the write also catches a file
        // that could not be opened.
        std::ofstream out(argv[2]);
        out << Source(argv[1], menus);
        if (!out) throw ScriptError(std::string(argv[2]) + ": cannot be written");
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "menu_rc: %s\n", e.what());
        // An output left from an earlier run goes too, so a failed build cannot pick up old menus.
        // The stream is already closed here, as leaving the try block destroyed it.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
