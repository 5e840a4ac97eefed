// The component runtime across real library boundaries.
#include "ComErrors.h"
#include "FixtureInterfaces.h"

#include "TestEnv.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "com/StringTable.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Records the Changed events it gets and answers them by reference as the test has set it up. It
// starts with no references, so tests create it through com::make, and the last release deletes
// it.
struct Sink : com::ComObject<fx::CounterEvents> {
    int calls = 0;
    // A negative number means the value is left as it came.
    int32_t replaceWith = -1;
    bool cancel = false;
    void Changed(int32_t& inNewValue, bool& Cancel) override
    {
        ++calls;
        if (replaceWith >= 0)
            inNewValue = replaceWith;
        // Cancel is only ever set, not cleared, so a refusal by a sink advised earlier survives
        // this one.
        if (cancel)
            Cancel = true;
    }
};

using qvtest::errorOf;

// The odd casing of the name checks that class names match in any case.
TEST(Runtime, CreatesByClassNameAndByClassIdAcrossLibraries)
{
    auto byName = com::CreateObject<fx::INamed>(QStringLiteral("FXALPHA.cserver"));
    EXPECT_EQ(byName->Name(), "fxAlpha 2.4.13");

    auto byId = com::CreateObject<fx::INamed>(fx::CLSID_Beta);
    // fxBeta keeps one fxAlpha counter component-wide and bumps it per call; its text is its own.
    const QString prefix = QStringLiteral("Beta \"quoted\"; semicolon/");
    // The first count is not fixed, as earlier creations and calls in the same process may have
    // moved it; the test reads it and expects the next call to give one more.
    const QString first = byId->Name();
    ASSERT_TRUE(first.startsWith(prefix)) << first.toStdString();
    bool ok = false;
    const int count = first.mid(prefix.size()).toInt(&ok);
    ASSERT_TRUE(ok && count >= 1) << first.toStdString();
    EXPECT_EQ(byId->Name(), prefix + QString::number(count + 1));
}

TEST(Runtime, UnknownClassAndNonComponentLibraryFailWith429)
{
    EXPECT_EQ(errorOf([] { com::CreateObject(QStringLiteral("nothing.CServer")); }), 429);
    // fxPlain.so is found and loaded by the scan, but it is no component, so its class list stays
    // empty and nothing can match.
    EXPECT_EQ(errorOf([] { com::CreateObject(QStringLiteral("fxPlain.CServer")); }), 429);
    EXPECT_EQ(errorOf([] { com::CreateObject(fx::CLSID_Hidden); }), 429);
    EXPECT_EQ(com::ComError(429).description(), "ActiveX component can't create object");
}

TEST(Runtime, ScanListsOnlyComponentsAsComponents)
{
    QStringList components, others;
    for (const auto* lib : com::scanProgramFolder())
        (lib->isComponent ? components : others) << QFileInfo(lib->path).fileName();
    EXPECT_TRUE(components.contains("fxAlpha.so"));
    EXPECT_TRUE(components.contains("fxBeta.so"));
    EXPECT_TRUE(others.contains("fxPlain.so"));
    // The platform library lies in the same folder and is loaded like the rest; without the
    // component exports it counts among the others.
    EXPECT_TRUE(others.contains("libqvplatform.so"));
}

// The folder's listing is kept while the folder stays as it was: a library taken out and put
// back, twice within a moment, is missed and found by the very next creation each time.
TEST(Runtime, CreationSeesTheFolderAsItIsNow)
{
    QDir folder(com::programFolder());
    // Restores the library's name even when an assertion leaves the test halfway, since later
    // tests create fxBeta too. If the name is already back, the rename finds no source file and
    // changes nothing.
    struct PutBack {
        QDir folder;
        ~PutBack() { folder.rename("fxBeta.off", "fxBeta.so"); }
    } putBack{folder};
    ASSERT_NO_THROW(com::CreateObject(fx::CLSID_Beta));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(folder.rename("fxBeta.so", "fxBeta.off"));
        // The library is still loaded at this point, but creation walks only the libraries the
        // scan lists, and a name ending in ".off" is not listed.
        EXPECT_EQ(errorOf([] { com::CreateObject(fx::CLSID_Beta); }), 429);
        ASSERT_TRUE(folder.rename("fxBeta.off", "fxBeta.so"));
        // The scan lists the file again, and its canonical path finds the library already loaded,
        // so it is not opened a second time.
        EXPECT_NO_THROW(com::CreateObject(fx::CLSID_Beta));
    }
}

TEST(Runtime, RoleTestAndIdentity)
{
    auto counter = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
    EXPECT_FALSE(counter.as<fx::INotOffered>());
    auto named = counter.as<fx::INamed>();
    ASSERT_TRUE(named);
    // The two pointers have different interface types, so identity is decided by asking both for
    // IUnknown and comparing the answers.
    EXPECT_TRUE(named.sameObject(counter));
    EXPECT_EQ(counter.as<com::IUnknown>().get(), named.as<com::IUnknown>().get());
    EXPECT_TRUE(counter.as<com::IEventSource>());
}

TEST(Runtime, ObjectDiesExactlyWithItsLastReference)
{
    // Declared outside the block because the object keeps this address and writes to it when it is
    // destroyed.
    bool destroyed = false;
    {
        auto counter = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
        // The probe pointer is a temporary that lets go at the end of this statement, so it does
        // not prolong the object's life.
        counter.as<fx::ILifeProbe>()->setOnDestroy([](void* flag) { *static_cast<bool*>(flag) = true; }, &destroyed);
        com::ComPtr<fx::INamed> second = counter.as<fx::INamed>();
        // The object is now held through its other interface alone; both interfaces share one
        // reference count.
        counter = nullptr;
        EXPECT_FALSE(destroyed);
        second = nullptr;
        EXPECT_TRUE(destroyed);
    }
}

TEST(Runtime, EventsReachEverySinkAndByReferenceAnswersComeBack)
{
    auto counter = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
    auto source = counter.as<com::IEventSource>();
    auto first = com::make<Sink>();
    auto second = com::make<Sink>();
    const int32_t c1 = source->Advise(first.get());
    const int32_t c2 = source->Advise(second.get());

    EXPECT_EQ(counter->Bump(5), 5);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);

    second->replaceWith = 42;
    // Without an answer the bump would give 5 + 1 = 6; the 42 written by the second sink comes
    // back through the reference instead.
    EXPECT_EQ(counter->Bump(1), 42);

    first->cancel = true;
    EXPECT_EQ(counter->Bump(1), 42);

    source->Unadvise(c1);
    source->Unadvise(c2);
    // With both sinks gone nothing replaces or cancels the value, so 42 + 1 stands.
    EXPECT_EQ(counter->Bump(1), 43);
    // One call for each of the three bumps made while it was advised, and none for the fourth.
    EXPECT_EQ(first->calls, 3);

    // A sink without the event interface is refused.
    auto notASink = com::CreateObject(QStringLiteral("fxAlpha.CServer"));
    // The counter raises these events but does not offer their interface itself, so Advise gets
    // null from its query and throws before storing anything.
    EXPECT_EQ(errorOf([&] { source->Advise(notASink.get()); }), 438);
}

TEST(Runtime, AConnectionAdvisesWhileItLivesAndKeepsItsSink)
{
    auto counter = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
    Sink* sink = nullptr;
    {
        auto made = com::make<Sink>();
        // A raw pointer takes no reference, so what keeps the sink alive below is the connection.
        sink = made.get();
        com::EventConnection connection(counter, made);
        made = nullptr; // the connection keeps the sink
        ASSERT_TRUE(connection.connected());
        counter->Bump(1);
        EXPECT_EQ(sink->calls, 1);
        // Moved, it is still one connection; the empty one left behind unadvises nothing.
        com::EventConnection moved = std::move(connection);
        // The move took the cookie and left 0 behind, which is what connected tests and what keeps
        // the old connection's destructor from unadvising.
        EXPECT_FALSE(connection.connected());
        counter->Bump(1);
        EXPECT_EQ(sink->calls, 2);
        // Keeps the sink readable after the block, where the connection drops its own reference.
        sink->AddRef();
    }
    counter->Bump(1);
    EXPECT_EQ(sink->calls, 2); // unadvised at the end
    // A count of 0 shows that the connection let go of its reference; this release also deletes
    // the sink, so it must come last.
    EXPECT_EQ(sink->Release(), 0u);
    // An object without events gives an empty connection.
    EXPECT_FALSE(
        com::EventConnection(com::CreateObject(QStringLiteral("fxBeta.CServer")), com::make<Sink>()).connected());
}

TEST(Runtime, ErrorArrivesWithNumberSourceAndDescription)
{
    auto counter = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
    try {
        counter->Fail();
        // Makes the test fail if Fail returns normally, as the checks below run only for a caught
        // error.
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 1234);
        // The error is thrown in the component's library and caught here by type, so its type and
        // texts must survive the crossing.
        EXPECT_EQ(e.source(), "fxAlpha.CServer");
        EXPECT_EQ(e.description(), "bump refused");
    }
}

TEST(Runtime, StringTableReadableWithoutCreatingObjects)
{
    bool ok = false;
    auto table = com::readStringTable(qvtest::testFolder() + "/fxBeta.so", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0].first, 1001);
    EXPECT_EQ(table[1].second, "Line\nbreak");
    // ok still holds true from the first call, so reading false afterwards shows that this call
    // wrote it.
    com::readStringTable(qvtest::testFolder() + "/libqvplatform.so", &ok);
    EXPECT_FALSE(ok);
}

TEST(Runtime, RunTimeErrorTexts)
{
    struct Case {
        int32_t number;
        const char* text;
    } cases[] = {{5, "Invalid procedure call or argument"},
                 {6, "Overflow"},
                 {9, "Subscript out of range"},
                 {13, "Type mismatch"},
                 {91, "Object variable or With block variable not set"},
                 {429, "ActiveX component can't create object"}};
    for (const auto& c : cases)
        EXPECT_EQ(com::errorText(c.number), c.text) << c.number;
    // Compared as unsigned because 0x8004029A has its top bit set and lies beyond the range of
    // int32_t.
    EXPECT_EQ(uint32_t(com::SYSTEM_ERROR), 0x8004029Au);
}

TEST(Runtime, GuidTextRoundTrips)
{
    constexpr com::Guid g{"{28EF7A5B-DE73-4F80-86A9-E5BED0E680EF}"};
    // Checked while compiling, which proves that the parse itself ran then; data4[7] is the last
    // pair of digits.
    static_assert(g.data1 == 0x28EF7A5B && g.data4[7] == 0xEF);
    EXPECT_EQ(g.toString(), "{28EF7A5B-DE73-4F80-86A9-E5BED0E680EF}");
    // Lower case digits parse to the same fields, so both spellings compare equal.
    EXPECT_EQ(com::Guid::fromString("{28ef7a5b-de73-4f80-86a9-e5bed0e680ef}"), g);
    // Eight characters instead of 38: the length check turns it away before parse is called.
    EXPECT_TRUE(com::Guid::fromString("nonsense").isNull());
}

} // namespace
