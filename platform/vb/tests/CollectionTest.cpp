// Collection: positions, keys without regard to case, before/after, and its errors.
#include "vb/Collection.h"
#include "VbTestSupport.h"

#include <gtest/gtest.h>

using vbtest::errorOf;

namespace {
// Checks the 1-based, ordered collection through its public calls: a sequence of adds, reads and
// removals, with the error numbers a wrong call raises. This helper copies the elements in
// iteration order, so one comparison covers the whole order. The steps in a test build on one
// another, so moving one changes the positions the later ones expect.
QStringList items(const vb::Collection<QString>& c)
{
    QStringList out;
    for (const QString& s : c)
        out << s;
    return out;
}
} // namespace

TEST(VbCollection, AddsByPositionAndKey)
{
    vb::Collection<QString> c;
    c.Add("b", "KB");
    c.Add("d");
    c.Add("a", "ka", 1);                // before position 1
    c.Add("c", "kc", QVariant(), "kb"); // after key "kb"
    c.Add("e", "", QVariant(), 4);      // after the last
    EXPECT_EQ(items(c), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(c.Count(), 5);
    EXPECT_EQ(c.Item(1), "a");
    EXPECT_EQ(c.Item("kb"), "b");
    // A variant holding text is looked up as a key, one holding a number as a position.
    EXPECT_EQ(c.Item(QVariant("KC")), "c");
    EXPECT_EQ(c.Item(QVariant(2)), "b");
    EXPECT_TRUE(c.Exists("Ka"));
    EXPECT_FALSE(c.Exists("kd"));
    EXPECT_EQ(c.keyAt(2), "KB");
    // Item gives a reference, so the assignment changes the stored element.
    c.Item("ka") = "A";
    EXPECT_EQ(c.Item(1), "A");
}

TEST(VbCollection, RemovesAndRaisesTheRunTimesErrors)
{
    vb::Collection<int> c;
    c.Add(1, "one");
    c.Add(2, "two");
    c.Add(3);
    c.Remove("ONE");
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1), 2);
    c.Remove(QVariant(2));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_FALSE(c.Exists("one"));
    c.Add(1, "one"); // a removed key is free again
    // Keys are compared without regard to case, so "TWO" collides with "two".
    EXPECT_EQ(errorOf([&] { c.Add(9, "TWO"); }), 457);
    EXPECT_EQ(errorOf([&] { c.Item("missing"); }), 5);
    EXPECT_EQ(errorOf([&] { c.Item(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.Item(3); }), 9);
    EXPECT_EQ(errorOf([&] { c.Remove(5); }), 9);
    EXPECT_EQ(errorOf([&] { c.Remove("missing"); }), 5);
    // Giving both a before and an after position is refused, even though position 1 exists.
    EXPECT_EQ(errorOf([&] { c.Add(9, "", 1, 1); }), 5);
    EXPECT_EQ(errorOf([&] { c.Add(9, "", "missing"); }), 5);
    EXPECT_EQ(errorOf([&] { c.Add(9, "", 7); }), 9);
    EXPECT_EQ(c.Count(), 2); // failed adds leave nothing behind
}
