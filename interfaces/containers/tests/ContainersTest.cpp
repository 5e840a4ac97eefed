// The schema-patch containers as the generators and the schema manager use them.
#include "ComErrors.h"
#include "QuorvaleSchema.h"

#include "com/ComError.h"
#include "com/Factory.h"

#include <gtest/gtest.h>

namespace {

// Each call creates a new object, so no two entries in these tests share a statement.
com::ComPtr<DDLObject> statement(const QString& sql)
{
    auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
    ddl->setSQL(sql);
    return ddl;
}

using qvtest::errorOf;

TEST(Containers, PatchesKeepTheirOrderAndStatementsComeBackUnchanged)
{
    auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 0);

    // The outer blanks, the bar, the doubled quote and the final semicolon would show up any
    // trimming, splitting or unescaping on the way through the containers.
    const QStringList first{QStringLiteral("CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255));"),
                            QStringLiteral("  INSERT INTO OPTIONS VALUES (1,'a|b''c')  ")};
    auto patch1 = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
    for (const auto& sql : first)
        patch1->Add(statement(sql));
    auto patch2 = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
    patch2->Add(statement(QStringLiteral("DROP TABLE X")));
    list->Add(patch1);
    list->Add(patch2);

    ASSERT_EQ(list->Count(), 2);
    // Compares identity, not content: the list must hand back the very patch that was added. The
    // next check passes the position as a double, so 2.0 has to find item 2.
    EXPECT_TRUE(list->Item(1).sameObject(patch1));
    EXPECT_TRUE(list->Item(QVariant(2.0)).sameObject(patch2));
    auto got = list->Item(1);
    ASSERT_EQ(got->Count(), 2);
    // Items count from 1 but the string list from 0, hence i + 1.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(got->Item(i + 1)->SQL(), first[i]);
}

TEST(Containers, BadPositionsAndEmptyItemsAreRefused)
{
    auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
    patch->Add(statement(QStringLiteral("A")));
    // With one statement stored, only position 1 is valid: 0 and -1 fall below it and 2 just past
    // it. An empty index fails by its type, an unknown text as a key, each with its own error
    // number.
    struct Case {
        QVariant index;
        int32_t number;
    } cases[] = {{0, com::ERR_SUBSCRIPT},
                 {2, com::ERR_SUBSCRIPT},
                 {-1, com::ERR_SUBSCRIPT},
                 {QVariant(), com::ERR_TYPE_MISMATCH},
                 {QStringLiteral("nokey"), com::ERR_INVALID_CALL}};
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { patch->Item(c.index); }), c.number) << c.index.toString().toStdString();
    EXPECT_EQ(errorOf([&] { patch->Add(nullptr); }), com::ERR_OBJECT_NOT_SET);
    // The refused null item must leave the patch as it was.
    EXPECT_EQ(patch->Count(), 1);
}

TEST(Containers, KeysFindItemsWithoutRegardToCaseAndRemoveDropsOne)
{
    auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
    patch->Add(statement(QStringLiteral("A")), QStringLiteral("first"));
    patch->Add(statement(QStringLiteral("B")));
    EXPECT_EQ(patch->Item(QStringLiteral("FIRST"))->SQL(), QStringLiteral("A"));
    // Differs from the stored key "first" only in case, so it counts as a duplicate.
    EXPECT_EQ(errorOf([&] { patch->Add(statement(QStringLiteral("C")), QStringLiteral("First")); }),
              com::ERR_DUPLICATE_KEY);
    // Removing position 1 closes the gap: B moves from 2 to 1.
    patch->Remove(1);
    ASSERT_EQ(patch->Count(), 1);
    EXPECT_EQ(patch->Item(1)->SQL(), QStringLiteral("B"));
}

} // namespace
