// Text functions: positions, compare modes, limits and their errors.
#include "vb/Strings.h"
#include "VbTestSupport.h"

#include <gtest/gtest.h>

using vbtest::errorOf;

// Checks the text functions by direct calls on short literals, against either a result or an error
// number. Positions count from 1 and 0 means not found. A length beyond the text is cut to fit,
// while a zero start or a negative length raises error 5, which errorOf picks up from the call in
// its lambda. The tests share no state, so their order does not matter.
TEST(VbStrings, TrimTakesSpacesOnly)
{
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    // Tabs and line ends count as text and stay, and so do the spaces inside them.
    EXPECT_EQ(vb::Trim("\t a \n"), "\t a \n");
    EXPECT_EQ(vb::LTrim("  a  "), "a  ");
    EXPECT_EQ(vb::RTrim("  a  "), "  a");
    EXPECT_EQ(vb::Trim("   "), "");
}

TEST(VbStrings, InStrAndInStrRev)
{
    // Each row is start, text, sought text, compare mode and position. The position counts from
    // the beginning of the text even when the search starts later: from 4 the p is found at 6. An
    // empty sought text is found at the start itself, and a start past the end gives 0, not an
    // error.
    const std::tuple<int, const char*, const char*, int, int> cases[] = {
        {1, "XXpXXpXXPXXP", "P", vb::vbTextCompare, 3},   {4, "XXpXXpXXPXXP", "P", vb::vbTextCompare, 6},
        {1, "XXpXXpXXPXXP", "P", vb::vbBinaryCompare, 9}, {1, "abc", "", vb::vbBinaryCompare, 1},
        {2, "abc", "", vb::vbBinaryCompare, 2},           {1, "", "a", vb::vbBinaryCompare, 0},
        {5, "abc", "a", vb::vbBinaryCompare, 0},          {1, "abc", "W", vb::vbBinaryCompare, 0},
    };
    for (const auto& [start, s, f, cmp, expected] : cases)
        EXPECT_EQ(vb::InStr(start, s, f, cmp), expected) << s << " / " << f << " from " << start;
    EXPECT_EQ(errorOf([] { vb::InStr(0, "abc", "a"); }), 5);
    EXPECT_EQ(vb::InStrRev("a.b.c", "."), 4);
    // The search runs backwards from position 3, so it meets the point at 2 and not the one at 4.
    EXPECT_EQ(vb::InStrRev("a.b.c", ".", 3), 2);
    EXPECT_EQ(vb::InStrRev("abcabc", "BC", -1, vb::vbTextCompare), 5);
    // The later "bc" covers 5 and 6, beyond 4, so the one at 2 is taken.
    EXPECT_EQ(vb::InStrRev("abcabc", "bc", 4), 2); // a match must end by `start`
    EXPECT_EQ(vb::InStrRev("abc", "x"), 0);
    EXPECT_EQ(errorOf([] { vb::InStrRev("abc", "a", 0); }), 5);
}

TEST(VbStrings, MidLeftRightAndTheirLimits)
{
    EXPECT_EQ(vb::Mid("Mid Function Demo", 5, 8), "Function");
    EXPECT_EQ(vb::Mid("abc", 2), "bc");
    // A start just past the end gives an empty text; only a start below 1 is an error.
    EXPECT_EQ(vb::Mid("abc", 4), "");
    EXPECT_EQ(vb::Mid("abc", 2, 99), "bc");
    EXPECT_EQ(vb::Left("abc", 5), "abc");
    EXPECT_EQ(vb::Right("abc", 2), "bc");
    EXPECT_EQ(vb::Len("abc"), 3);
    // QStringLiteral keeps the nulls inside the text; a conversion from a plain C string would
    // stop at the first.
    EXPECT_EQ(vb::beforeNull(QStringLiteral("ab\0cd\0")), "ab");
    EXPECT_EQ(vb::beforeNull(QString(QChar(0)) + "x"), "");
    EXPECT_EQ(vb::beforeNull("abc"), "abc");
    EXPECT_EQ(errorOf([] { vb::Mid("abc", 0); }), 5);
    EXPECT_EQ(errorOf([] { vb::Mid("abc", 1, -2); }), 5);
    EXPECT_EQ(errorOf([] { vb::Left("abc", -1); }), 5);
    EXPECT_EQ(errorOf([] { vb::Right("abc", -1); }), 5);
}

TEST(VbStrings, CaseAndProperCase)
{
    EXPECT_EQ(vb::UCase("abc Ä"), "ABC Ä");
    EXPECT_EQ(vb::LCase("ABC"), "abc");
    // A capital follows a space, tab or line end, but not an apostrophe or hyphen, and runs of
    // blanks are kept.
    const std::pair<const char*, const char*> proper[] = {
        {"DURATION FORMAT", "Duration Format"},
        {"hello  world", "Hello  World"},
        {"o'neil-smith", "O'neil-smith"},
        {"line\none", "Line\nOne"},
        {"tab\tx", "Tab\tX"},
        {"", ""},
    };
    for (const auto& [in, out] : proper)
        EXPECT_EQ(vb::StrConv(in, vb::vbProperCase), QString::fromUtf8(out));
    EXPECT_EQ(vb::StrConv("ab", vb::vbUpperCase), "AB");
    EXPECT_EQ(errorOf([] { vb::StrConv("ab", 64); }), 5);
}

TEST(VbStrings, ReplaceSpaceStringStrComp)
{
    EXPECT_EQ(vb::Replace("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(vb::Replace("aXbxc", "x", "_", 1, -1, vb::vbTextCompare), "a_b_c");
    EXPECT_EQ(vb::Replace("aXbXc", "X", "_", 1, 1), "a_bXc");
    // From position 3 the text is "bXc", so the leading "aX" is missing from the result.
    EXPECT_EQ(vb::Replace("aXbXc", "X", "_", 3), "b_c"); // the result starts at `start`
    EXPECT_EQ(vb::Replace("abc", "", "_"), "abc");
    // Inserted text is not searched again, or this would never end.
    EXPECT_EQ(vb::Replace("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(errorOf([] { vb::Replace("a", "a", "b", 0); }), 5);
    EXPECT_EQ(vb::Space(3), "   ");
    // Only the first character is repeated, which is why an empty text raises an error below.
    EXPECT_EQ(vb::String(3, "xyz"), "xxx");
    EXPECT_EQ(vb::String(2, 65), "AA");
    EXPECT_EQ(errorOf([] { vb::Space(-1); }), 5);
    EXPECT_EQ(errorOf([] { vb::String(2, ""); }), 5);
    // Binary order compares codes, a (97) after B (66); text order ignores case, so the sign
    // flips.
    EXPECT_EQ(vb::StrComp("a", "B"), 1);
    EXPECT_EQ(vb::StrComp("a", "B", vb::vbTextCompare), -1);
    EXPECT_EQ(vb::StrComp("ABC", "abc", vb::vbTextCompare), 0);
}

TEST(VbStrings, SplitAndJoin)
{
    EXPECT_EQ(vb::Split("a;b;;c", ";"), QStringList({"a", "b", "", "c"}));
    // The limit counts pieces, and the last one keeps the rest with its separators.
    EXPECT_EQ(vb::Split("a;b;c", ";", 2), QStringList({"a", "b;c"}));
    EXPECT_EQ(vb::Split("aXbxc", "x", -1, vb::vbTextCompare), QStringList({"a", "b", "c"}));
    EXPECT_EQ(vb::Split("a b"), QStringList({"a", "b"}));
    // An empty text gives no pieces at all, not one empty piece.
    EXPECT_TRUE(vb::Split("", ";").isEmpty());
    EXPECT_EQ(vb::Split("abc", ""), QStringList({"abc"}));
    EXPECT_EQ(vb::Join({"a", "b"}, ";"), "a;b");
    EXPECT_EQ(vb::Join({"a", "b"}), "a b");
}

TEST(VbStrings, AscAndChrUseTheWesternCodePage)
{
    EXPECT_EQ(vb::Asc("A"), 65);
    // The euro sign is 128 in the code page but 0x20AC in Unicode, so Asc and AscW differ here.
    EXPECT_EQ(vb::Asc("€"), 128);
    EXPECT_EQ(vb::Asc("é"), 233);
    EXPECT_EQ(vb::Chr(128), "€");
    EXPECT_EQ(vb::Chr(9), "\t");
    EXPECT_EQ(vb::Chr(233), "é");
    EXPECT_EQ(vb::AscW("€"), 0x20AC);
    EXPECT_EQ(vb::ChrW(0x20AC), "€");
    EXPECT_EQ(errorOf([] { vb::Asc(""); }), 5);
    // A code page character is a single byte, so 255 is the highest code.
    EXPECT_EQ(errorOf([] { vb::Chr(256); }), 5);
}
