/*
 * Stores properties in one vector and finds names by scanning it from the front. Bulk reading
 * appends without checking and then settles duplicates in a single pass, which merging two tables
 * reuses. Until that pass has run, a lookup of a repeated name gives its first value instead of
 * its last.
 */
#include "engine/resources/TmxPropertyTable.h"

#include <stdexcept>
#include <unordered_map>

namespace eng {

namespace {
// Up to this many entries, repeats are found by comparing each with those before it.
constexpr std::size_t kLinearLimit = 16;
}  // namespace

TmxPropertyTable::const_iterator TmxPropertyTable::find(std::string_view name) const {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == name)
            return it;
    return entries_.end();
}

const Value* TmxPropertyTable::findValue(std::string_view name) const {
    const auto it = find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

Value* TmxPropertyTable::findMutable(std::string_view name) {
    for (Entry& entry : entries_)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

const Value& TmxPropertyTable::at(std::string_view name) const {
    if (const Value* value = findValue(name))
        return *value;
    throw std::out_of_range("no property \"" + std::string(name) + "\"");
}

// Adding an absent name may reallocate the vector, so references and iterators taken earlier must
// not be used afterwards.
Value& TmxPropertyTable::operator[](std::string_view name) {
    if (Value* value = findMutable(name))
        return *value;
    return entries_.emplace_back(std::string(name), Value()).second;
}

void TmxPropertyTable::append(std::string name, Value value) {
    entries_.emplace_back(std::move(name), std::move(value));
}

void TmxPropertyTable::resolveRepeats() {
    const std::size_t n = entries_.size();
    // Nearly every table repeats nothing: that is told without allocating.
    if (n <= kLinearLimit) {
        // At 16 entries this is at most 120 comparisons. Finding one repeat is enough to go on to
        // the full pass.
        bool any = false;
        for (std::size_t i = 1; i < n && !any; ++i)
            for (std::size_t j = 0; j < i && !any; ++j)
                any = entries_[j].first == entries_[i].first;
        if (!any)
            return;
    }
    // The keys view the names inside the entries, so the loop below moves values only and leaves
    // every name where it is.
    std::unordered_map<std::string_view, std::size_t> firstOf;
    firstOf.reserve(n);
    std::vector<bool> repeated(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        const auto [it, added] = firstOf.try_emplace(entries_[i].first, i);
        if (!added) {
            // The index stays that of the first entry, so a=1, b=2, a=3 becomes a=3, b=2.
            entries_[it->second].second = std::move(entries_[i].second);
            repeated[i] = true;
        }
    }
    firstOf.clear();  // its keys view the names about to move
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!repeated[i]) {
            // Survivors slide down over the gaps in their old order; the test avoids moving an
            // entry onto itself.
            if (kept != i)
                entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    entries_.resize(kept);
}

void TmxPropertyTable::merge(TmxPropertyTable&& over) {
    if (entries_.empty()) {
        entries_ = std::move(over.entries_);
        return;
    }
    entries_.reserve(entries_.size() + over.entries_.size());
    // Placed after the existing entries, these count as the later values, so they win while a name
    // already present keeps its place.
    for (Entry& entry : over.entries_) entries_.push_back(std::move(entry));
    over.entries_.clear();
    resolveRepeats();
}

ValueMap TmxPropertyTable::toValueMap() const {
    return ValueMap(entries_.begin(), entries_.end());
}

bool TmxPropertyTable::operator==(const TmxPropertyTable& other) const {
    // With equal sizes and no repeated names, finding each of our entries in the other table is
    // enough; no check the other way is needed.
    if (size() != other.size())
        return false;
    for (const Entry& entry : entries_) {
        const Value* theirs = other.findValue(entry.first);
        if (!theirs || !(*theirs == entry.second))
            return false;
    }
    return true;
}

}  // namespace eng
