#pragma once

// A small variant for properties and event data: map properties, plist contents, custom events.

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueVector = std::vector<Value>;

class Value {
  public:
    enum class Type { Null, Bool, Int, Float, Double, String, Map, Vector };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueMap v);
    Value(ValueVector v);

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Conversions follow the usual text rules: "true" and non-zero numbers are true;
    // numeric strings parse; anything unconvertible gives the type's zero.
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Empty when the value holds no map / vector.
    const ValueMap& asValueMap() const;
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    ValueVector& asValueVector();

    bool operator==(const Value& other) const;

  private:
    std::variant<std::monostate, bool, int, float, double, std::string, ValueMap, ValueVector>
        data_;
};

}  // namespace eng
