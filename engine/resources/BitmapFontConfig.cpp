/*
 * Reads a text font description line by line into a font configuration. Each line is split into a
 * tag and key=value strings; the tag then picks which fields are converted and checked, and a key
 * the line lacks leaves its default in place. The page count from the common line sizes the page
 * table, so that line has to come before the page and char lines, which are checked against it.
 * The first error ends the parse and goes back in the result with an emptied configuration instead
 * of a partly filled one.
 */
#include "engine/resources/BitmapFontConfig.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/resources/FileUtils.h"

namespace eng {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line: a tag, then key=value pairs. Values may be quoted and may be preceded by spaces
// ("id=  32" from writers that pad columns).
struct Line {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> pairs;

    // When a key is repeated on a line, the first one wins. The pointer leads into `pairs` and is
    // good only while the line lives unchanged.
    const std::string* get(std::string_view key) const {
        for (const auto& [k, v] : pairs) {
            if (k == key)
                return &v;
        }
        return nullptr;
    }
};

// Appends to out.pairs without clearing it, so each call needs a fresh Line. A blank line succeeds
// with an empty tag. For "char id=  32 x=5" the tag is "char" and the pairs are id/32 and x/5.
bool parseLine(std::string_view line, Line& out, std::string& error) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && isSpace(line[i])) ++i;
    };
    skip();
    const std::size_t tagStart = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    out.tag = std::string(line.substr(tagStart, i - tagStart));
    while (true) {
        skip();
        if (i >= line.size())
            return true;
        const std::size_t keyStart = i;
        while (i < line.size() && !isSpace(line[i]) && line[i] != '=') ++i;
        std::string key(line.substr(keyStart, i - keyStart));
        // Spaces are allowed before the '=' as well as after it, so "id = 32" reads the same as
        // "id=32".
        skip();
        if (i >= line.size() || line[i] != '=') {
            error = "\"" + key + "\" in a " + out.tag + " line has no value";
            return false;
        }
        ++i;
        skip();
        std::string value;
        // Quotes let a value hold spaces, as in a face name. There is no escape character: the
        // next quote ends the value.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "unterminated quote in a " + out.tag + " line";
                return false;
            }
            value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t valueStart = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            value = std::string(line.substr(valueStart, i - valueStart));
        }
        out.pairs.emplace_back(std::move(key), std::move(value));
    }
}

// The whole text must be one decimal number, so "12px" and an empty value give nothing. The check
// against the int range is what lets the callers narrow the result with a plain cast.
std::optional<long long> toInt(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    return v;
}

// Converts values of one line and words the error for a bad one. It holds references to both the
// line and the error text, so it must not outlive them.
class Reader {
  public:
    Reader(const Line& line, std::string& error) : line_(line), error_(error) {}

    // Absent keys keep the default; a present key that is not a number is an error.
    bool integer(std::string_view key, int& out) {
        const std::string* v = line_.get(key);
        if (!v)
            return true;
        auto n = toInt(*v);
        if (!n) {
            error_ = line_.tag + " " + std::string(key) + " is not a number: \"" + *v + "\"";
            return false;
        }
        out = static_cast<int>(*n);
        return true;
    }
    // Reads `count` comma-separated integers. A comma is required after each item but the last, so
    // "1,2" fails for a count of 4. Items before the bad one are already stored by then; the
    // parser's fail() wipes them with the rest of the configuration.
    bool list(std::string_view key, int* out, int count) {
        const std::string* v = line_.get(key);
        if (!v)
            return true;
        std::size_t start = 0;
        for (int k = 0; k < count; ++k) {
            const std::size_t comma = v->find(',', start);
            auto n = toInt(
                v->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (!n || (k + 1 < count && comma == std::string::npos)) {
                error_ = line_.tag + " " + std::string(key) + " is malformed: \"" + *v + "\"";
                return false;
            }
            out[k] = static_cast<int>(*n);
            start = comma + 1;
        }
        return true;
    }

  private:
    const Line& line_;
    std::string& error_;
};

// The first codepoint fills the upper 32 bits, which keeps the order of a pair significant: 65
// then 86 gets a different key from 86 then 65.
std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | second;
}
}  // namespace

const BitmapFontChar* BitmapFontConfig::getChar(std::uint32_t id) const {
    auto it = chars.find(id);
    return it == chars.end() ? nullptr : &it->second;
}

int BitmapFontConfig::getKerning(std::uint32_t first, std::uint32_t second) const {
    auto it = kerning_.find(kerningKey(first, second));
    return it == kerning_.end() ? 0 : it->second;
}

void BitmapFontConfig::setKerning(std::uint32_t first, std::uint32_t second, int amount) {
    kerning_[kerningKey(first, second)] = amount;
}

BitmapFontResult parseBitmapFont(std::string_view text, const std::string& path) {
    BitmapFontResult result;
    BitmapFontConfig& font = result.config;
    std::string why;
    bool sawCommon = false;
    int lineNumber = 0;
    // Prefixes the reason with the path, and with the line number unless that is 0, then resets
    // the configuration so that no half-read font reaches the caller.
    auto fail = [&](const std::string& reason) {
        result.error =
            path + (lineNumber > 0 ? ": line " + std::to_string(lineNumber) : "") + ": " + reason;
        result.config = BitmapFontConfig{};
        return result;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        Line line;
        if (!parseLine(text.substr(pos, end - pos), line, why))
            return fail(why);
        pos = end + 1;
        Reader r(line, why);
        // Lines whose tag has no branch below, blank ones included, are passed over once they have
        // been split without error.
        if (line.tag == "info") {
            if (const std::string* face = line.get("face"))
                font.face = *face;
            int bold = 0, italic = 0;
            if (!r.integer("size", font.size) || !r.integer("bold", bold) ||
                !r.integer("italic", italic) || !r.list("padding", font.padding, 4) ||
                !r.list("spacing", font.spacing, 2))
                return fail(why);
            font.bold = bold != 0;
            font.italic = italic != 0;
        } else if (line.tag == "common") {
            int pages = 0;
            if (!r.integer("lineHeight", font.lineHeight) || !r.integer("base", font.base) ||
                !r.integer("scaleW", font.scaleW) || !r.integer("scaleH", font.scaleH) ||
                !r.integer("pages", pages))
                return fail(why);
            // Tested before the resize: a negative count would turn into a huge size in the cast,
            // and the upper bound limits what a file can make the table allocate.
            if (pages < 0 || pages > 256)
                return fail("bad page count");
            font.pages.resize(static_cast<std::size_t>(pages));
            sawCommon = true;
        } else if (line.tag == "page") {
            // Starting at -1 lets the range test below catch a page line without an id too.
            int id = -1;
            if (!r.integer("id", id))
                return fail(why);
            if (id < 0 || id >= static_cast<int>(font.pages.size()))
                return fail("page id " + std::to_string(id) + " outside the common page count");
            const std::string* file = line.get("file");
            if (!file)
                return fail("page without a file");
            // An empty path comes back both for a missing file and for a refused one; this flag
            // tells the two apart for the message.
            bool refused = false;
            std::string full = FileUtils::getInstance().resolveContentPath(path, *file, &refused);
            if (full.empty())
                return fail(refused ? "page \"" + *file +
                                          "\" is refused: it must stay inside "
                                          "the resource root"
                                    : "page \"" + *file + "\" not found");
            font.pages[static_cast<std::size_t>(id)] = std::move(full);
        } else if (line.tag == "char") {
            BitmapFontChar c;
            int id = -1;
            if (!r.integer("id", id) || !r.integer("x", c.x) || !r.integer("y", c.y) ||
                !r.integer("width", c.width) || !r.integer("height", c.height) ||
                !r.integer("xoffset", c.xOffset) || !r.integer("yoffset", c.yOffset) ||
                !r.integer("xadvance", c.xAdvance) || !r.integer("page", c.page) ||
                !r.integer("chnl", c.channel))
                return fail(why);
            if (id < 0)
                return fail("char without an id");
            // The page defaults to 0, so a char line without one still needs at least one page.
            // Only the count matters here: the page line itself may follow later.
            if (c.page < 0 || c.page >= static_cast<int>(font.pages.size()))
                return fail("char " + std::to_string(id) + " on a page that does not exist");
            c.id = static_cast<std::uint32_t>(id);
            // A later line for the same id replaces the earlier glyph.
            font.chars[c.id] = c;
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!r.integer("first", first) || !r.integer("second", second) ||
                !r.integer("amount", amount))
                return fail(why);
            if (first < 0 || second < 0)
                return fail("kerning without a pair");
            font.setKerning(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second),
                            amount);
        }
        // "chars" and "kernings" only announce counts.
    }
    // What follows concerns the file as a whole, so the messages should not name the last line
    // read.
    lineNumber = 0;
    if (!sawCommon)
        return fail("no common line");
    // The resize left empty paths in the table, and a slot still empty here had no page line. With
    // 2 pages and only id 0 described, this reports page 1.
    for (std::size_t i = 0; i < font.pages.size(); ++i) {
        if (font.pages[i].empty())
            return fail("page " + std::to_string(i) + " is not described");
    }
    result.ok = true;
    return result;
}

// Passes the resolved path on, since page names are looked up relative to it; the not-found
// message uses the name as the caller gave it.
BitmapFontResult loadBitmapFont(const std::string& filename) {
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(filename);
    auto text = full.empty() ? std::nullopt : files.getStringFromFile(full);
    if (!text) {
        BitmapFontResult result;
        result.error = filename + ": file not found";
        return result;
    }
    return parseBitmapFont(*text, full);
}

}  // namespace eng
