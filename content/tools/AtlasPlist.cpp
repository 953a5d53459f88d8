/*
 * Turns an atlas description into plist text and reads such a file back. The writer builds the XML
 * as a string, while the reader walks a pugixml tree in which a key and its value are neighbouring
 * siblings. Rectangles, points and sizes travel as brace text such as "{{0,0},{30,50}}", which
 * rectText makes and numbersIn takes apart. A missing key comes out of valueFor as a null node
 * with empty text, so the reader detects it by counting the numbers it got.
 */
#include "AtlasPlist.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <vector>

namespace content {

namespace {

// %g drops trailing zeros, so 12.5 gives "12.5" and 3.0 gives "3"; six significant digits are
// kept.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string rectText(const PixelRect& r) {
    return "{{" + num(r.x) + "," + num(r.y) + "},{" + num(r.w) + "," + num(r.h) + "}}";
}

// Pulls every number out of "{{a,b},{c,d}}"-like text, spaces allowed.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    std::string token;
    auto flush = [&] {
        if (!token.empty()) {
            out.push_back(std::stod(token));
            token.clear();
        }
    };
    // A character that cannot belong to a number ends the token: "{{2,4},{30,50}}" gives 2, 4, 30,
    // 50. The letter e and the plus sign count as number characters because %g can print an
    // exponent.
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == '+') {
            token += c;
        } else {
            flush();
        }
    }
    // Text that ends in a digit has no closing character to push its last number.
    flush();
    return out;
}

pugi::xml_node valueFor(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string(k.child_value()) == key) {
            // pugixml's default parse drops comments and blank text between elements, so the next
            // sibling is the value element.
            return k.next_sibling();
        }
    }
    return {};
}

}  // namespace

std::string writeAtlasPlist(const AtlasDescription& atlas) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
    // The map iterates in name order, so equal descriptions give equal text.
    for (const auto& [name, f] : atlas.frames) {
        out << "\t\t<key>" << name << "</key>\n\t\t<dict>\n"
            << "\t\t\t<key>frame</key>\n\t\t\t<string>" << rectText(f.frame) << "</string>\n"
            << "\t\t\t<key>offset</key>\n\t\t\t<string>{" << num(f.offsetX) << "," << num(f.offsetY)
            << "}</string>\n"
            << "\t\t\t<key>rotated</key>\n\t\t\t<" << (f.rotated ? "true" : "false") << "/>\n"
            << "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>" << rectText(f.sourceColorRect)
            << "</string>\n"
            << "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{" << f.sourceW << "," << f.sourceH
            << "}</string>\n\t\t</dict>\n";
    }
    out << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
        << "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
        << "\t\t<key>realTextureFileName</key>\n\t\t<string>" << atlas.textureFileName
        << "</string>\n"
        << "\t\t<key>size</key>\n\t\t<string>{" << atlas.textureW << "," << atlas.textureH
        << "}</string>\n"
        << "\t\t<key>textureFileName</key>\n\t\t<string>" << atlas.textureFileName
        << "</string>\n\t</dict>\n</dict>\n</plist>\n";
    return out.str();
}

// error may be null and is written on failure alone. One bad frame discards the frames read before
// it.
std::optional<AtlasDescription> readAtlasPlist(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<AtlasDescription> {
        if (error) {
            *error = path + ": " + why;
        }
        return std::nullopt;
    };
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) {
        return fail("not readable XML");
    }
    // child() on a null node gives another null node, so a wrong root element is caught by the
    // test below.
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueFor(root, "frames");
    pugi::xml_node meta = valueFor(root, "metadata");
    if (!frames || !meta) {
        return fail("no frames or metadata dictionary");
    }
    AtlasDescription atlas;
    if (std::string(valueFor(meta, "format").child_value()) != "2") {
        return fail("metadata format is not 2");
    }
    atlas.textureFileName = valueFor(meta, "textureFileName").child_value();
    auto size = numbersIn(valueFor(meta, "size").child_value());
    if (atlas.textureFileName.empty() || size.size() != 2) {
        return fail("metadata lacks textureFileName or size");
    }
    atlas.textureW = static_cast<int>(size[0]);
    atlas.textureH = static_cast<int>(size[1]);
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling();
        AtlasFrame f;
        auto fr = numbersIn(valueFor(d, "frame").child_value());
        auto off = numbersIn(valueFor(d, "offset").child_value());
        auto scr = numbersIn(valueFor(d, "sourceColorRect").child_value());
        auto ss = numbersIn(valueFor(d, "sourceSize").child_value());
        // A missing key leaves its vector empty and fails here. The rotated key is not counted:
        // without it the frame reads as unrotated.
        if (fr.size() != 4 || off.size() != 2 || scr.size() != 4 || ss.size() != 2) {
            return fail(std::string("frame ") + k.child_value() + " lacks a format-2 key");
        }
        f.frame = {int(fr[0]), int(fr[1]), int(fr[2]), int(fr[3])};
        // A plist boolean is an empty element, so its value is the node's name and not its text.
        f.rotated = std::string(valueFor(d, "rotated").name()) == "true";
        f.offsetX = off[0];
        f.offsetY = off[1];
        f.sourceColorRect = {int(scr[0]), int(scr[1]), int(scr[2]), int(scr[3])};
        f.sourceW = int(ss[0]);
        f.sourceH = int(ss[1]);
        // A repeated name overwrites the earlier frame.
        atlas.frames[k.child_value()] = f;
    }
    return atlas;
}

}  // namespace content
