#pragma once

// The properties of one map element (map, layer, group, object, tile, tileset): a handful
// each, kept in file order in one array. A hash map per element was most of a map's load;
// looking a name up among a few costs less than hashing it.
//
// Asked by name it answers as a map of unique names would: a name given twice holds the value
// written last, in the place of the first. Entries are pairs, so code written for a ValueMap
// (`it->second`, `[name, value]`) reads it unchanged.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace eng {

class TmxPropertyTable {
  public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    void reserve(std::size_t count) { entries_.reserve(count); }

    // end() when absent.
    const_iterator find(std::string_view name) const;
    // Null when absent.
    const Value* findValue(std::string_view name) const;
    std::size_t count(std::string_view name) const { return findValue(name) ? 1 : 0; }
    bool contains(std::string_view name) const { return findValue(name) != nullptr; }
    // Throws std::out_of_range when absent.
    const Value& at(std::string_view name) const;
    // The value of the name, a null one appended first when absent.
    Value& operator[](std::string_view name);
    // Appends without looking for the name: resolveRepeats() must follow before the table
    // is read, so that a file of many properties is not read in quadratic time.
    void append(std::string name, Value value);
    // Each repeated name keeps the value appended last, in the place of its first entry.
    void resolveRepeats();
    // The names of `over` with their values, replacing those of the same name.
    void merge(TmxPropertyTable&& over);

    // Names in no particular order, as nested class members and event data carry them.
    ValueMap toValueMap() const;

    // The same names with the same values, whatever their order.
    bool operator==(const TmxPropertyTable& other) const;

  private:
    Value* findMutable(std::string_view name);

    std::vector<Entry> entries_;
};

}  // namespace eng
