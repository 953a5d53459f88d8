/*
 * Exercises object lifetime, value conversion, seeded random numbers and the log sink. The
 * lifetime tests count live Tracked objects while the shared autorelease pool drains, so they
 * depend on what else that pool holds. The Value tests pin what happens to input that does not fit
 * the requested type: it turns into zero, an empty container or the nearest limit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

using namespace eng;

namespace {
// Counts its live instances, so a test can tell that an object was really destroyed without
// touching the object. create() hands the initial reference to the pool, which means the caller
// owns nothing unless it retains.
struct Tracked : Ref {
    static int alive;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static Tracked* create() { return static_cast<Tracked*>((new Tracked)->autorelease()); }
};
int Tracked::alive = 0;
}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    // Start from an empty pool, so that the drain below releases just the two objects made here.
    AutoreleasePool::current().drain();
    Tracked* loose = Tracked::create();
    RefPtr<Tracked> kept = Tracked::create();
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    EXPECT_EQ(Tracked::alive, 2);
    // This frees loose, which is a dangling pointer from here on; kept loses only the pool's
    // reference and goes from 2 to 1.
    AutoreleasePool::current().drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1);
    RefPtr<Tracked> copy = kept;
    EXPECT_EQ(kept->getReferenceCount(), 2);
    kept.reset();
    copy.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, ObjectsAutoreleasedWhileDrainingAreReleasedToo) {
    struct Chain : Ref {
        // Runs inside drain() and adds a new object to the pool being emptied, so one pass over
        // the original entries would leave that object behind.
        ~Chain() override { Tracked::create(); }
    };
    (new Chain)->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(Value, ConversionsFollowTextRules) {
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_FALSE(Value("True").asBool());
    EXPECT_EQ(Value("42").asInt(), 42);
    // The fraction is cut towards zero: rounding or flooring would both give -4.
    EXPECT_EQ(Value("-3.7").asInt(), -3);
    EXPECT_FLOAT_EQ(Value("2.5").asFloat(), 2.5f);
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value("abc").asInt(), 0);
    EXPECT_TRUE(Value().isNull());
    ValueMap m{{"k", Value(ValueVector{Value(1), Value("x")})}};
    Value v(m);
    EXPECT_EQ(v.asValueMap().at("k").asValueVector()[1].asString(), "x");
    EXPECT_TRUE(Value(3).asValueMap().empty());
}

TEST(Random, SeededSourcesRepeatAndStayInRange) {
    Random a(123), b(123);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
    for (int i = 0; i < 1000; ++i) {
        const int v = a.nextInt(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
        const float f = a.nextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    // An empty range has no valid result, so 0 comes back by convention. Bounds of nextInt, by
    // contrast, are both inclusive, which makes (5, 5) a range of one value.
    EXPECT_EQ(a.nextBelow(0), 0u);
    EXPECT_EQ(a.nextInt(5, 5), 5);
}

TEST(Log, SinkReceivesTaggedLines) {
    std::string seen;
    auto old = setLogSink([&](LogLevel, std::string_view tag, std::string_view msg) {
        seen = std::string(tag) + ":" + std::string(msg);
    });
    ENG_LOG_DEBUG("NativeInterface", "windowSize %f x %f", 320.0, 480.0);
    // Put the old sink back before seen goes out of scope, because the lambda writes to it by
    // reference.
    setLogSink(old);
    EXPECT_EQ(seen, "NativeInterface:windowSize 320.000000 x 480.000000");
}

TEST(Value, NumberConversionsSaturateInsteadOfOverflowing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting a floating-point number outside the range of int is undefined in C++, so asInt
    // has to test the limits before it casts. NaN compares false with both limits and needs its
    // own case.
    const struct {
        const char* what;
        Value value;
        int expected;
    } cases[] = {
        {"3e38 as float", Value(3e38f), INT_MAX},
        {"-3e38 as float", Value(-3e38f), INT_MIN},
        {"infinity", Value(inf), INT_MAX},
        {"minus infinity", Value(-inf), INT_MIN},
        {"NaN", Value(nan), 0},
        {"1e300 as double", Value(1e300), INT_MAX},
        {"just below the top", Value(2147483647.0), INT_MAX},
        {"just past the bottom", Value(-2147483649.0), INT_MIN},
        {"a big text", Value("99999999999"), INT_MAX},
        {"a big negative text", Value("-1e30"), INT_MIN},
        {"nan text", Value("nan"), 0},
        {"an ordinary text", Value("-12.9"), -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.asInt(), c.expected);
    }
    // A double too large for a float becomes infinity, not undefined behaviour.
    EXPECT_EQ(Value(1e300).asFloat(), inf);
    // NaN equals itself as a stored value, so it survives a round trip through a store.
    EXPECT_EQ(Value(nan), Value(nan));
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()),
              Value(std::numeric_limits<double>::quiet_NaN()));
    // NaN converts to the int 0, yet as a stored value it stays distinct from zero.
    EXPECT_NE(Value(nan), Value(0.0f));
}
