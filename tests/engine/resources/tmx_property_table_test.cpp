/*
 * Builds property tables in two ways, by parsing a one-cell map whose properties are spliced into
 * its XML and by assigning entries directly, then checks lookup, merging and equality on them.
 * Repeated names, missing names and table order are the cases that matter. The lookup and merge
 * tests run once with a handful of entries and once padded with filler, so that a small and a
 * large table must give the same answers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/resources/TmxLoader.h"
#include "engine/resources/TmxPropertyTable.h"

using namespace eng;

namespace {
// The map's own properties as a file lists them.
TmxPropertyTable mapProperties(const std::string& properties) {
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"64\" "
        "tileheight=\"64\"><properties>" +
        properties + "</properties></map>";
    TmxLoadResult result = loadTmxFromMemory(xml, "props.tmx");
    // A failed load is reported here but does not stop the helper, so the caller still gets
    // whatever table the result holds.
    EXPECT_TRUE(result.ok) << result.error;
    return result.map.properties;
}

std::vector<std::string> names(const TmxPropertyTable& table) {
    std::vector<std::string> out;
    for (const auto& [name, value] : table) out.push_back(name);
    return out;
}

std::string property(const std::string& name, const std::string& value,
                     const std::string& type = "") {
    // Nothing is escaped, so names and values must be free of quotes, ampersands and angle
    // brackets. An empty type leaves the attribute out altogether.
    return "<property name=\"" + name + "\"" + (type.empty() ? "" : " type=\"" + type + "\"") +
           " value=\"" + value + "\"/>";
}
}  // namespace

TEST(TmxPropertyTable, AnswersAsAMapOfUniqueNamesWould) {
    // Few properties (compared one by one) and many (through an index): the same answers.
    for (int filler : {0, 40}) {
        SCOPED_TRACE(filler);
        // Seven entries go in apart from the filler, but they hold three distinct names: speed
        // three times with changing types, name twice and hidden once. The last repeats come after
        // the filler, so they must find entries made long before.
        std::string xml = property("speed", "1", "int") + property("name", "ghost") +
                          property("speed", "2.5", "float") + property("hidden", "true", "bool");
        for (int i = 0; i < filler; ++i) xml += property("f" + std::to_string(i), "x");
        xml += property("name", "mob") + property("speed", "3", "int");
        const TmxPropertyTable table = mapProperties(xml);

        // With 40 fillers the table holds 43 entries; with none it holds 3.
        ASSERT_EQ(table.size(), 3u + static_cast<std::size_t>(filler));
        // A repeated name keeps its first place and the value written last, with its type.
        EXPECT_EQ(names(table).front(), "speed");
        EXPECT_EQ(names(table)[1], "name");
        EXPECT_EQ(table.at("speed").getType(), Value::Type::Int);
        EXPECT_EQ(table.at("speed").asInt(), 3);
        EXPECT_EQ(table.at("name").asString(), "mob");
        EXPECT_EQ(table.at("hidden").getType(), Value::Type::Bool);
        if (filler) {
            EXPECT_EQ(table.at("f39").asString(), "x");
        }

        EXPECT_EQ(table.findValue("missing"), nullptr);
        EXPECT_EQ(table.find("missing"), table.end());
        EXPECT_EQ(table.count("missing"), 0u);
        EXPECT_EQ(table.count("name"), 1u);
        EXPECT_THROW((void)table.at("missing"), std::out_of_range);
        // Names are compared whole and with their case.
        EXPECT_EQ(table.findValue("Name"), nullptr);
        EXPECT_EQ(table.findValue("nam"), nullptr);

        const ValueMap map = table.toValueMap();
        EXPECT_EQ(map.size(), table.size());
        // Equal sizes together with every entry found in the map mean that neither side has an
        // entry the other lacks.
        for (const auto& [name, value] : table) EXPECT_EQ(map.at(name), value) << name;
    }
}

TEST(TmxPropertyTable, MergingLetsTheLaterTableWin) {
    for (int filler : {0, 30}) {
        SCOPED_TRACE(filler);
        TmxPropertyTable group;
        group["zone"] = Value("a");
        group["kind"] = Value("group");
        for (int i = 0; i < filler; ++i) group["g" + std::to_string(i)] = Value(i);
        TmxPropertyTable layer;
        layer["kind"] = Value("layer");
        layer["own"] = Value(true);
        // The filler names g0 to g29 stand in both tables with opposite signs, so a merge adds
        // none of them: zone, kind and own plus 30 make 33.
        for (int i = 0; i < filler; ++i) layer["g" + std::to_string(i)] = Value(-i);

        group.merge(std::move(layer));
        EXPECT_EQ(group.size(), 3u + static_cast<std::size_t>(filler));
        EXPECT_EQ(group.at("zone").asString(), "a");
        EXPECT_EQ(group.at("kind").asString(), "layer");
        EXPECT_TRUE(group.at("own").asBool());
        if (filler) {
            EXPECT_EQ(group.at("g29").asInt(), -29);
        }
    }
}

TEST(TmxPropertyTable, TablesAreEqualWhateverTheirOrder) {
    TmxPropertyTable a, b, c;
    a["x"] = Value(1);
    a["y"] = Value("two");
    // The same two entries as in the first table, put in the other way round.
    b["y"] = Value("two");
    b["x"] = Value(1);
    c["x"] = Value(1);
    c["y"] = Value("three");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    c["z"] = Value();
    EXPECT_FALSE(b == c);
}
