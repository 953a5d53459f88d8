#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/resources/TmxReadDetail.h"

namespace eng::tmxdetail {

namespace {
// Whole numbers of up to 15 digits (what maps hold) read by hand, with the same result as
// strtoll and strtod give for them: both were most of the cost of reading a map's objects.
bool parseShortWhole(const char* text, long long& out) {
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* digits = p;
    long long v = 0;
    while (*p >= '0' && *p <= '9' && p - digits < 15) v = v * 10 + (*p++ - '0');
    if (p == digits || *p != '\0')
        return false;
    out = negative ? -v : v;
    return true;
}

bool parseInt(const char* text, long long& out) {
    if (parseShortWhole(text, out))
        return true;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end != text && end && *end == '\0' && errno != ERANGE;
}

bool parseDouble(const char* text, double& out) {
    // "-0" is the one whole number whose double keeps a sign the integer loses.
    if (long long whole = 0; !(text[0] == '-' && text[1] == '0') && parseShortWhole(text, whole)) {
        out = static_cast<double>(whole);
        return true;
    }
    char* end = nullptr;
    out = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end != text && end && *end == '\0';
}
}  // namespace

bool intAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attr, int& out,
                  std::string& error) {
    if (!attr)
        return true;
    long long v = 0;
    if (!parseInt(attr.value(), v) || v < INT_MIN || v > INT_MAX) {
        error = std::string("<") + node.name() + "> has a bad " + attr.name() + " \"" +
                attr.value() + "\"";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool floatAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attr, float& out,
                    std::string& error) {
    if (!attr)
        return true;
    double v = 0;
    if (!parseDouble(attr.value(), v)) {
        error = std::string("<") + node.name() + "> has a bad " + attr.name() + " \"" +
                attr.value() + "\"";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool intAttribute(const pugi::xml_node& node, const char* name, int& out, std::string& error) {
    return intAttribute(node, node.attribute(name), out, error);
}

bool floatAttribute(const pugi::xml_node& node, const char* name, float& out, std::string& error) {
    return floatAttribute(node, node.attribute(name), out, error);
}

namespace {
// Class members nest; real files stay shallow, hostile ones must not exhaust the stack.
constexpr int kMaxClassDepth = 32;

bool readListAt(const pugi::xml_node& list, TmxPropertyTable& out, std::string& error, int depth);

bool readPropertiesAt(const pugi::xml_node& parent, TmxPropertyTable& out, std::string& error,
                      int depth) {
    if (depth > kMaxClassDepth) {
        error = "class properties nested too deep";
        return false;
    }
    return readListAt(parent.child("properties"), out, error, depth);
}

bool readListAt(const pugi::xml_node& list, TmxPropertyTable& out, std::string& error, int depth) {
    if (!list)
        return true;  // most objects and tiles
    // Counted first: the table is allocated once. Every child counts (nothing but
    // <property> elements stands there in practice), saving a name comparison per child.
    std::size_t count = 0;
    for (pugi::xml_node prop = list.first_child(); prop; prop = prop.next_sibling()) ++count;
    out.reserve(count);
    for (pugi::xml_node prop = list.first_child(); prop; prop = prop.next_sibling()) {
        if (std::strcmp(prop.name(), "property") != 0)
            continue;
        // One walk over the attributes instead of a search for each (the first of a name
        // counts, as a search would find it).
        pugi::xml_attribute nameAttribute, typeAttribute, valueAttribute;
        for (pugi::xml_attribute a = prop.first_attribute(); a; a = a.next_attribute()) {
            const char* key = a.name();
            // The first letter tells the three apart before a whole comparison confirms it.
            if (key[0] == 'n' && !nameAttribute && std::strcmp(key, "name") == 0)
                nameAttribute = a;
            else if (key[0] == 't' && !typeAttribute && std::strcmp(key, "type") == 0)
                typeAttribute = a;
            else if (key[0] == 'v' && !valueAttribute && std::strcmp(key, "value") == 0)
                valueAttribute = a;
        }
        std::string name = nameAttribute.value();
        const char* type = typeAttribute.value();
        // Multi-line strings are written as element text instead of a value attribute.
        const char* text = valueAttribute ? valueAttribute.value() : prop.text().get();
        auto bad = [&](const char* what) {
            error = "property \"" + name + "\" has a bad " + what + " value \"" + text + "\"";
            return false;
        };
        auto is = [type](const char* kind) { return std::strcmp(type, kind) == 0; };
        Value value;
        if (*type == '\0') {
            value = Value(std::string(text));  // most properties: plain text
        } else if (is("int") || is("object")) {
            long long v = 0;
            if (*text == '\0' && is("object"))
                v = 0;
            else if (!parseInt(text, v) || v < INT_MIN || v > INT_MAX)
                return bad(type);
            value = Value(static_cast<int>(v));
        } else if (is("float")) {
            double v = 0;
            if (!parseDouble(text, v))
                return bad("float");
            value = Value(v);
        } else if (is("bool")) {
            if (std::strcmp(text, "true") == 0)
                value = Value(true);
            else if (std::strcmp(text, "false") == 0)
                value = Value(false);
            else
                return bad("bool");
        } else if (is("class")) {
            TmxPropertyTable members;
            if (!readPropertiesAt(prop, members, error, depth + 1))
                return false;
            value = Value(members.toValueMap());
        } else {
            value = Value(std::string(text));
        }
        out.append(std::move(name), std::move(value));
    }
    out.resolveRepeats();
    return true;
}
}  // namespace

bool readProperties(const pugi::xml_node& parent, TmxPropertyTable& out, std::string& error) {
    return readPropertiesAt(parent, out, error, 0);
}

bool readPropertyList(const pugi::xml_node& list, TmxPropertyTable& out, std::string& error) {
    return readListAt(list, out, error, 0);
}

}  // namespace eng::tmxdetail
