/*
 * Checks the conversion from standard UTF-8 to the form Java's JNI string functions read, through
 * a table of inputs and exact output bytes. Plain text passes unchanged, zero bytes and code
 * points beyond U+FFFF are rewritten, and malformed input becomes U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/jni/ModifiedUtf8.h"

using host::toModifiedUtf8;

TEST(ModifiedUtf8, ConvertsWhatJavaReadsDifferently) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string modified;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The emoji U+1F631 less 0x10000 is 0xF631, which splits into the surrogates D83D and DE31,
    // three bytes each. A sequence cut short gives one replacement, but overlong forms give one
    // per byte.
    const Case cases[] = {
        {"ascii", "T_Start", "T_Start"},
        {"two bytes", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"three bytes", "\xE3\x81\x9F\xE3\x81\x99", "\xE3\x81\x9F\xE3\x81\x99"},
        {"emoji as two surrogates", "\xF0\x9F\x98\xB1", "\xED\xA0\xBD\xED\xB8\xB1"},
        {"last code point", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF"},
        {"zero", std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"stray continuation", "a\x80z", "a" + replacement + "z"},
        {"impossible byte", "\xFF", replacement},
        {"cut short", "\xE3\x81", replacement},
        {"cut short at the end of a word", "\xF0\x9F\x98 ok", replacement + " ok"},
        {"overlong zero", "\xC0\x80", replacement + replacement},
        {"overlong slash", "\xE0\x80\xAF", replacement + replacement + replacement},
        {"encoded surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toModifiedUtf8(c.utf8), c.modified);
    }
}
