/*
 * Prints a Json tree as indented text by walking it depth first and appending to one string.
 * Objects and arrays that hold containers spread over several lines, while empty or purely scalar
 * arrays stay on one. Strings and object keys share the same escaping.
 */
#include "Json.h"

#include <cmath>
#include <cstdio>

namespace tmxdump {

namespace {
void escapeInto(std::string& out, const std::string& text) {
    out += '"';
    // The unsigned type matters: with a signed char, UTF-8 bytes from 0x80 up would be negative,
    // pass the test for control characters and be escaped wrongly. Here they go out unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}
}  // namespace

std::string Json::dump() const {
    std::string out;
    print(out, 0);
    out += '\n';
    return out;
}

void Json::print(std::string& out, int indent) const {
    // Children sit two spaces deeper than the bracket that closes them. The opening bracket gets
    // no padding, as it follows its key or the parent's padding.
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    const std::string closePad(static_cast<std::size_t>(indent), ' ');
    switch (kind_) {
        case Kind::Null:
            out += "null";
            break;
        case Kind::Bool:
            out += bool_ ? "true" : "false";
            break;
        case Kind::Integer:
            out += std::to_string(integer_);
            break;
        case Kind::Real: {
            const double v = real_;
            // JSON has no way to write NaN or infinity, so both become null.
            if (!std::isfinite(v)) {
                out += "null";
                break;
            }
            char buf[32];
            // Nine significant digits are enough to restore any float exactly, but a double may
            // lose its last digits. A whole value such as 32.0 prints as 32.
            std::snprintf(buf, sizeof buf, "%.9g", v);
            out += buf;
            break;
        }
        case Kind::String:
            escapeInto(out, string_);
            break;
        case Kind::Array: {
            const Array& a = array_;
            bool scalars = true;
            // A single nested array or object switches the whole array to one element per line. A
            // grid of rows thus puts each row on its own line, and each row, being all scalars,
            // stays in one piece.
            for (const Json& j : a) scalars = scalars && j.isScalar();
            if (a.empty() || scalars) {
                out += '[';
                for (std::size_t i = 0; i < a.size(); ++i) {
                    if (i)
                        out += ", ";
                    a[i].print(out, indent);
                }
                out += ']';
                break;
            }
            out += "[\n";
            for (std::size_t i = 0; i < a.size(); ++i) {
                out += pad;
                a[i].print(out, indent + 2);
                out += i + 1 < a.size() ? ",\n" : "\n";
            }
            out += closePad + "]";
            break;
        }
        case Kind::Object: {
            const Object& o = object_;
            if (o.empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (std::size_t i = 0; i < o.size(); ++i) {
                out += pad;
                escapeInto(out, o[i].first);
                out += ": ";
                o[i].second.print(out, indent + 2);
                out += i + 1 < o.size() ? ",\n" : "\n";
            }
            out += closePad + "}";
            break;
        }
    }
}

}  // namespace tmxdump
