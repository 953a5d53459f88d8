/*
 * Parses the text of a stage map into a Design and checks that its grids fit together. The parser
 * splits the text into lines and walks them with one shared cursor: run() takes a statement line,
 * and the readers for grids, legends and groups go on from there through their closing "end".
 * Problems are collected while reading continues, so one pass can report several. The grids are
 * checked after the last line, when the legend is complete, which lets a legend stand below the
 * grid that uses it. A Design is returned only if this run added no error.
 */
#include "WardMap.h"

#include <cstdlib>
#include <sstream>

namespace ward {

// Taken from the first row alone; checkGrids reports an error when another row has a different
// length.
int Design::width() const {
    return cells.rows.empty() ? 0 : static_cast<int>(cells.rows.front().size());
}

int Design::height() const {
    return static_cast<int>(cells.rows.size());
}

std::string Error::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Each entry gives the prop name, the tile properties besides "img", and whether a wall lies under
// it. Name and properties together must equal a tile's property set exactly, as Tileset::prop
// compares them, so 'c' and 'C' pick different chair tiles. The map is built on the first call and
// lives until the program ends; the parser works on a copy.
const std::map<char, Symbol>& builtinLegend() {
    static const std::map<char, Symbol> legend = {
        {'G', {"main_goal", {}, false}},
        {'T', {"main_trap", {}, false}},
        {'I', {"main_item", {}, false}},
        {'K', {"main_key", {}, false}},
        {'P', {"main_plant", {}, false}},
        {'p', {"main_plant", {{"ghost", "true"}}, false}},
        {'M', {"main_mouth_1", {}, false}},
        {'H', {"main_hand_1", {}, false}},
        {'B', {"main_blood_1", {}, false}},
        {'b', {"main_blood_2", {}, false}},
        {'R', {"main_mirror_1", {}, false}},
        {'W', {"main_side_window", {}, true}},
        {'w', {"main_side_window", {{"flipX", "true"}}, true}},
        {'Z', {"main_side_thunder", {}, true}},
        {'z', {"main_side_thunder", {{"flipX", "true"}}, true}},
        {'E', {"main_bed", {}, false}},
        {'O', {"main_operating_1", {}, false}},
        {'o', {"main_operating_2", {}, false}},
        {'Q', {"main_operating_3", {}, false}},
        {'S', {"main_stretcher", {}, false}},
        {'F', {"main_ghost_face", {}, false}},
        {'c', {"main_chair", {}, false}},
        {'C', {"main_chair", {{"offset", "2"}}, false}},
        {'j', {"main_chair", {{"offset", "3"}}, false}},
        {'J', {"main_chair", {{"flipX", "true"}}, false}},
        {'A', {"main_art", {}, false}},
        {'a', {"main_art", {{"offset", "2"}}, false}},
        {'X', {"main_switch_hint_1", {}, false}},
        {'Y', {"main_switch_hint_2", {}, false}},
        {'l', {"main_locker_1", {{"left", "empty"}, {"right", "empty"}}, false}},
        {'m', {"main_locker_1", {{"left", "mob"}, {"right", "none"}}, false}},
        {'e', {"main_locker_1", {{"left", "enemy_1"}, {"right", "empty"}}, false}},
    };
    return legend;
}

namespace {

// Characters with a fixed meaning on the cell grid; a legend cannot take them.
bool isReservedCell(char c) {
    return c == '#' || c == '.' || c == '_';
}

// Cuts at the first "//" wherever it stands, so a property value cannot contain one. The single
// "/" between path points is untouched.
std::string stripComment(const std::string& line) {
    const auto at = line.find("//");
    return at == std::string::npos ? line : line.substr(0, at);
}

// Also drops '\r', so that text with Windows line ends gives grid rows of the right width.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Succeeds only if the whole word is a number: "2.5" passes, "3x" does not. `out` is written even
// when a non-empty word fails, so callers go by the result and not by the value.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

class Parser {
  public:
    Parser(const std::string& file, const std::string& text, std::vector<Error>& errors)
        : file_(file), errors_(errors) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
        design_.file = file;
        design_.legend = builtinLegend();
    }

    std::optional<Design> run() {
        // The caller's list may already hold errors, so success means that the count did not grow,
        // not that the list is empty.
        const std::size_t before = errors_.size();
        while (next_ < lines_.size()) {
            // Taken before the cursor moves on; line numbers in messages start at 1.
            const int lineNo = static_cast<int>(next_) + 1;
            const auto w = words(stripComment(lines_[next_++]));
            if (w.empty())
                continue;
            statement(w, lineNo);
        }
        if (design_.cells.rows.empty())
            error(0, "no \"cells\" grid");
        // Has to follow the loop: rooms may come before "cells", and a later legend may still
        // define symbols.
        checkGrids();
        if (errors_.size() != before)
            return std::nullopt;
        return design_;
    }

  private:
    void error(int line, const std::string& message) { errors_.push_back({file_, line, message}); }

    // A known word with the wrong number of arguments fails its condition and ends up in the last
    // branch as an unknown statement.
    void statement(const std::vector<std::string>& w, int line) {
        const std::string& head = w[0];
        if (head == "seed" && w.size() == 2) {
            double v = 0;
            if (!parseNumber(w[1], v))
                error(line, "seed needs a number");
            // Fractions are cut off, so "seed 7.9" gives 7.
            design_.seed = static_cast<int>(v);
        } else if (head == "cells") {
            // The repeated grid is still read after the error. Otherwise its rows would be taken
            // for statements and each would raise an error of its own.
            if (!design_.cells.rows.empty())
                error(line, "a second \"cells\" grid");
            design_.cells = grid(w, line);
        } else if (head == "room") {
            design_.rooms.push_back(grid(w, line));
        } else if (head == "thunder") {
            if (design_.thunder)
                error(line, "a second \"thunder\" grid");
            design_.thunder = grid(w, line);
        } else if (head == "legend" && w.size() == 1) {
            legend();
        } else if (head == "group" && w.size() >= 2) {
            // The name is the second word; key=value words after it become the group's properties.
            group(w, line);
        } else if (head == "player" && w.size() == 3) {
            // Shorthand for a whole group: "player 3 4" gives a group "player" with one point
            // object "start" at column 3, row 4. It takes no "end".
            Group g;
            g.name = "player";
            g.line = line;
            Object o;
            o.name = "start";
            o.line = line;
            if (!parseNumber(w[1], o.col) || !parseNumber(w[2], o.row))
                error(line, "player needs a column and a row");
            g.objects.push_back(o);
            design_.groups.push_back(g);
        } else {
            error(line, "unknown statement \"" + head + "\"");
        }
    }

    // Reads "key=value" words from `from` on; anything else is an error.
    std::map<std::string, std::string> properties(const std::vector<std::string>& w,
                                                  std::size_t from, int line) {
        std::map<std::string, std::string> out;
        for (std::size_t i = from; i < w.size(); ++i) {
            // Splits at the first '=', so a value may contain more of them: "a=b=c" gives key "a"
            // and value "b=c". "a=" is accepted with an empty value, "=b" is refused for lack of a
            // key, and a repeated key keeps its last value.
            const auto eq = w[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                error(line, "expected key=value, found \"" + w[i] + "\"");
                // Goes on to the next word, so that one line can report several bad words.
                continue;
            }
            out[w[i].substr(0, eq)] = w[i].substr(eq + 1);
        }
        return out;
    }

    // Lines up to "end": the rows of a grid, read without their surrounding blanks.
    Grid grid(const std::vector<std::string>& head, int line) {
        Grid g;
        g.line = line;
        g.properties = properties(head, 1, line);
        while (next_ < lines_.size()) {
            const int rowLine = static_cast<int>(next_) + 1;
            const std::string row = trim(stripComment(lines_[next_++]));
            // Compared after comments and blanks are gone, so an indented "end" or one with a
            // remark behind it closes the grid as well.
            if (row == "end")
                return g;
            if (!row.empty()) {
                // Both lists grow together, so rowLines[r] is the source line of rows[r] even when
                // blank or comment lines lie between the rows.
                g.rows.push_back(row);
                g.rowLines.push_back(rowLine);
            }
        }
        error(line, "\"" + head[0] + "\" has no \"end\"");
        return g;
    }

    // "X = name key=value ... [wall]" lines up to "end".
    void legend() {
        while (next_ < lines_.size()) {
            const int line = static_cast<int>(next_) + 1;
            auto w = words(stripComment(lines_[next_++]));
            if (w.empty())
                continue;
            if (w.size() == 1 && w[0] == "end")
                return;
            if (w.size() < 3 || w[0].size() != 1 || w[1] != "=") {
                error(line, "a legend line reads: X = name [key=value ...] [wall]");
                continue;
            }
            if (isReservedCell(w[0][0])) {
                error(line, std::string("'") + w[0][0] + "' cannot be redefined");
                continue;
            }
            Symbol s;
            s.img = w[2];
            // "wall" is taken off before the properties are read, because as a word without '=' it
            // would be reported as an error there.
            if (w.back() == "wall") {
                s.onWall = true;
                w.pop_back();
            }
            s.extras = properties(w, 3, line);
            // Replaces an existing symbol as a whole; the extras of a built-in entry are not
            // merged in. For "q = main_chair offset=2" the entry for 'q' has img "main_chair" and
            // the one extra.
            design_.legend[w[0][0]] = s;
        }
        error(0, "\"legend\" has no \"end\"");
    }

    void group(const std::vector<std::string>& head, int line) {
        Group g;
        g.name = head[1];
        g.line = line;
        g.properties = properties(head, 2, line);
        // Kept across the whole group, so several "path" lines form one numbered run.
        int pathPoints = 0;
        while (next_ < lines_.size()) {
            const int lineNo = static_cast<int>(next_) + 1;
            const auto w = words(stripComment(lines_[next_++]));
            if (w.empty())
                continue;
            if (w.size() == 1 && w[0] == "end") {
                // The group is stored only here, on its "end"; reaching the end of the text first
                // leaves it out and raises an error.
                design_.groups.push_back(g);
                return;
            }
            if (w[0] == "path") {
                pathPoints = path(w, lineNo, pathPoints, g);
                continue;
            }
            object(w, lineNo, g);
        }
        error(line, "group \"" + g.name + "\" has no \"end\"");
    }

    // "path c r / c r / ..." numbers its points on from the group's last path point.
    int path(const std::vector<std::string>& w, int line, int count, Group& g) {
        std::vector<std::string> numbers;
        // Runs one step past the last word, so the final point is closed without a "/" behind it.
        // "path 3 4 / 5 6" gives "1" at (3, 4) and "2" at (5, 6), and the next path line in the
        // group begins at "3". The "/" must stand as a word of its own, and a trailing one is an
        // error because an empty point follows it.
        for (std::size_t i = 1; i <= w.size(); ++i) {
            if (i == w.size() || w[i] == "/") {
                if (numbers.size() != 2) {
                    error(line, "each path point is a column and a row, points split by /");
                    return count;
                }
                Object o;
                o.name = std::to_string(++count);
                o.line = line;
                // The results can be ignored: each word passed parseNumber before it was put in
                // the list.
                parseNumber(numbers[0], o.col);
                parseNumber(numbers[1], o.row);
                g.objects.push_back(o);
                numbers.clear();
                continue;
            }
            double v = 0;
            if (!parseNumber(w[i], v)) {
                error(line, "path point \"" + w[i] + "\" is not a number");
                return count;
            }
            numbers.push_back(w[i]);
        }
        return count;
    }

    // "name col row [w h] [key=value ...]".
    void object(const std::vector<std::string>& w, int line, Group& g) {
        Object o;
        o.name = w[0];
        o.line = line;
        std::vector<double> numbers;
        std::size_t i = 1;
        // Takes numbers until the first word that is not one; properties start there. "door 4 7 2
        // 1 type=3" is a rectangle of 2 x 1 cells at column 4, row 7, with one property.
        for (double v = 0; i < w.size() && parseNumber(w[i], v); ++i) numbers.push_back(v);
        if (numbers.size() != 2 && numbers.size() != 4) {
            error(line, "object \"" + o.name + "\" needs a column and a row, or a rectangle");
            return;
        }
        o.col = numbers[0];
        o.row = numbers[1];
        if (numbers.size() == 4) {
            o.w = numbers[2];
            o.h = numbers[3];
            // Sizes of zero mark a point in Object, so a written rectangle has to be larger than
            // that in both directions.
            if (o.w <= 0 || o.h <= 0)
                error(line, "object \"" + o.name + "\" has an empty rectangle");
        }
        o.properties = properties(w, i, line);
        g.objects.push_back(o);
    }

    // The TMX writer indexes the cell rows by height and width and looks symbols up without a
    // fallback, so the equal shapes and known symbols enforced here are what it builds on. The
    // characters in room and thunder grids are not checked here but when their layers are written.
    void checkGrids() {
        const int width = design_.width();
        auto checkShape = [&](const Grid& g, const std::string& what) {
            if (g.rows.size() != design_.cells.rows.size())
                error(g.line, what + " has " + std::to_string(g.rows.size()) + " rows, \"cells\" " +
                                  std::to_string(design_.cells.rows.size()));
            for (std::size_t r = 0; r < g.rows.size(); ++r)
                if (static_cast<int>(g.rows[r].size()) != width)
                    error(g.rowLines[r], what + " row " + std::to_string(r) + " is " +
                                             std::to_string(g.rows[r].size()) + " wide, not " +
                                             std::to_string(width));
        };
        checkShape(design_.cells, "\"cells\"");
        for (const Grid& g : design_.rooms) checkShape(g, "a \"room\" grid");
        if (design_.thunder)
            checkShape(*design_.thunder, "the \"thunder\" grid");
        for (std::size_t r = 0; r < design_.cells.rows.size(); ++r)
            for (char c : design_.cells.rows[r])
                if (!isReservedCell(c) && !design_.legend.count(c))
                    error(design_.cells.rowLines[r],
                          std::string("unknown symbol '") + c + "' in row " + std::to_string(r));
    }

    std::string file_;
    // The caller's list, held by reference; messages are appended to whatever it already contains.
    std::vector<Error>& errors_;
    std::vector<std::string> lines_;
    // Index of the next unread line. Whoever reads a line advances it, which is how a block reader
    // hands control back just after its "end".
    std::size_t next_ = 0;
    Design design_;
};

}  // namespace

std::optional<Design> parseDesign(const std::string& file, const std::string& text,
                                  std::vector<Error>& errors) {
    return Parser(file, text, errors).run();
}

}  // namespace ward
