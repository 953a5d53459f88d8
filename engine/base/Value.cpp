/*
 * Turns whatever a property value holds into the type a caller asks for, without changing what is
 * stored. Each scalar getter switches on the held type. Text is read as a number by parseNumber(),
 * and doubles are brought into int's range by saturatedInt(). The container getters hand out
 * references instead: the const ones fall back to shared empty containers, while the non-const
 * ones may replace the stored value.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace eng {

namespace {
// Shared fallbacks for the const getters, which return references and so need an object that
// outlives the call.
const ValueMap kEmptyMap;
const ValueVector kEmptyVector;

// Reads the longest numeric prefix: "12abc" gives 12. When nothing could be read, strtod leaves
// end at the start and the result is 0, as for "abc" or empty text.
double parseNumber(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : v;
}

// Out of int's range a conversion is undefined: the ends of the range are the answer, and
// NaN is 0.
int saturatedInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // The cast drops the fraction towards zero, so -2.7 becomes -2.
    return static_cast<int>(v);
}

// 17 significant digits are enough for a double to be read back unchanged. The price is visible
// rounding: 0.1 is written as 0.10000000000000001, and a whole 2.0 as "2".
std::string formatDouble(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}
}  // namespace

Value::Value(ValueMap v) : data_(std::move(v)) {}
Value::Value(ValueVector v) : data_(std::move(v)) {}

bool Value::asBool() const {
    // The type is the variant's index, so the std::get in each case matches only while Type and
    // the variant list their entries in the same order.
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Int:
            return std::get<int>(data_) != 0;
        case Type::Float:
            return std::get<float>(data_) != 0.0f;
        case Type::Double:
            return std::get<double>(data_) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            // Only the exact lower-case words count; other text goes by its number. "0.5" is true,
            // while "0", "yes" and "TRUE" are false.
            return s == "true" || (s != "false" && parseNumber(s) != 0.0);
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Int:
            return std::get<int>(data_);
        case Type::Float:
            return saturatedInt(std::get<float>(data_));
        case Type::Double:
            return saturatedInt(std::get<double>(data_));
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            int v = 0;
            // from_chars accepts neither leading spaces nor a plus sign, so they are skipped
            // first.
            const char* first = s.data();
            while (first < s.data() + s.size() && (*first == ' ' || *first == '+')) ++first;
            auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
            // Taken only if the whole text is an int. "3.7" stops at the point and "99999999999"
            // is out of range; both go on to the double route, giving 3 and INT_MAX.
            if (ec == std::errc() && ptr == s.data() + s.size())
                return v;
            return saturatedInt(parseNumber(s));
        }
        default:
            return 0;
    }
}

float Value::asFloat() const {
    // NaN fails both range tests below and stays NaN through the cast.
    const double v = asDouble();
    // Beyond float's range the conversion is undefined; infinity is the float that says so.
    if (v > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (v < std::numeric_limits<float>::lowest())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int:
            return std::get<int>(data_);
        case Type::Float:
            return std::get<float>(data_);
        case Type::Double:
            return std::get<double>(data_);
        case Type::String:
            return parseNumber(std::get<std::string>(data_));
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int>(data_));
        case Type::Float:
            return formatDouble(std::get<float>(data_));
        case Type::Double:
            return formatDouble(std::get<double>(data_));
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return {};
    }
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&data_))
        return *m;
    return kEmptyMap;
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&data_))
        return *v;
    return kEmptyVector;
}

// Any other content is discarded: a value holding 5 becomes an empty map. Overload resolution
// picks this version for every non-const Value, even if the caller only means to read.
ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(data_))
        data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

ValueVector& Value::asValueVector() {
    if (!std::holds_alternative<ValueVector>(data_))
        data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

bool Value::operator==(const Value& other) const {
    // A stored NaN is the same value as another NaN, so that it survives a round trip.
    if (const auto* a = std::get_if<float>(&data_))
        if (const auto* b = std::get_if<float>(&other.data_); b && std::isnan(*a) && std::isnan(*b))
            return true;
    if (const auto* a = std::get_if<double>(&data_))
        if (const auto* b = std::get_if<double>(&other.data_);
            b && std::isnan(*a) && std::isnan(*b))
            return true;
    // The variant compares the held type first, so int 1 and double 1.0 differ. Maps and vectors
    // compare their elements through this operator, which carries the NaN rule into nested values.
    return data_ == other.data_;
}

}  // namespace eng
