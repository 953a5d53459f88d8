#pragma once

// Just enough JSON for the tool's output: a value tree and a printer that keeps arrays of
// plain numbers on one line, so tile grids read as grids.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tmxdump {

class Json {
  public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;  // keeps insertion order

    Json() = default;
    Json(bool v) : kind_(Kind::Bool), bool_(v) {}
    Json(int v) : kind_(Kind::Integer), integer_(v) {}
    Json(std::int64_t v) : kind_(Kind::Integer), integer_(v) {}
    Json(std::uint32_t v) : kind_(Kind::Integer), integer_(v) {}
    Json(double v) : kind_(Kind::Real), real_(v) {}
    Json(float v) : kind_(Kind::Real), real_(v) {}
    Json(const char* v) : kind_(Kind::String), string_(v) {}
    Json(std::string v) : kind_(Kind::String), string_(std::move(v)) {}
    Json(Array v) : kind_(Kind::Array), array_(std::move(v)) {}
    Json(Object v) : kind_(Kind::Object), object_(std::move(v)) {}

    std::string dump() const;

  private:
    enum class Kind { Null, Bool, Integer, Real, String, Array, Object };

    void print(std::string& out, int indent) const;
    bool isScalar() const { return kind_ != Kind::Array && kind_ != Kind::Object; }

    // Plain members rather than a variant: one tool, small trees, and no compiler noise.
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::int64_t integer_ = 0;
    double real_ = 0.0;
    std::string string_;
    Array array_;
    Object object_;
};

}  // namespace tmxdump
