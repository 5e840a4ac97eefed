// The settings manager's registry scopes, defaults, the registry transaction and its schema patch.
#include "qvSettings.h"

#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "registry/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

// Drives the settings manager through its interfaces and reads the registry store directly where
// the stored type or exact text matters. The fixture gives each test its own manager and session,
// and the tests build up state step by step, so the order of saves within one test is part of what
// it checks. Failed calls are expected to leave a frame in the session, which is why some tests
// also look at the frame list.
const QString KEY_PATH = QStringLiteral("SOFTWARE\\Wexholm\\Quorvale");

class Settings : public qvtest::Test {
protected:
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<IQValeSettingsMgr> mgr = com::CreateObject<IQValeSettingsMgr>(QStringLiteral("qvSettings.CServer"));

    QString user(int32_t n) { return mgr->GetUserSetting(session, n).toString(); }

    // The stored type and text of a value, straight from the store.
    std::pair<uint32_t, QString> stored(uint32_t root, int32_t n)
    {
        // Goes round the manager, whose getters trim the text and hide the stored type. The two
        // failure texts tell a missing key from a missing value when an expectation fails.
        registry::RegistryKey key;
        if (registry::RegistryKey::open(root, KEY_PATH, key) != registry::Ok)
            return {0, QStringLiteral("<no key>")};
        uint32_t type = 0;
        QByteArray data;
        if (key.queryValue(QString::number(n), type, data) != registry::Ok)
            return {0, QStringLiteral("<no value>")};
        return {type, registry::stringFromData(data)};
    }
};

TEST_F(Settings, ScopesDefaultsAndTrimming)
{
    // Never saved: Empty, or the default exactly as passed.
    EXPECT_FALSE(mgr->GetUserSetting(session, SETTING_DURATION_FORMAT).isValid());
    // The default comes back with its own type, here an Int and not the text "1", and its blanks
    // are not trimmed as a stored value's would be.
    const QVariant one = mgr->GetUserSetting(session, SETTING_DURATION_FORMAT, 1);
    EXPECT_EQ(one.typeId(), QMetaType::Int);
    EXPECT_EQ(one.toInt(), 1);
    EXPECT_EQ(mgr->GetUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral(" d ")).toString(), " d ");

    // A value of blanks only counts as missing after trimming, so the default 1 answers although
    // the registry does hold a value.
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("   "));
    EXPECT_EQ(mgr->GetUserSetting(session, SETTING_DURATION_FORMAT, 1).toInt(), 1);
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral(" 2 "));
    EXPECT_EQ(mgr->GetUserSetting(session, SETTING_DURATION_FORMAT, 1).toString(), "2");
    // The number goes in as an int and is stored as text; user settings are written as strings
    // whatever type the caller passes.
    mgr->SaveUserSetting(session, SYSCOLOR_HIGHLIGHT, 16777215);
    EXPECT_EQ(stored(registry::CurrentUser, SYSCOLOR_HIGHLIGHT),
              std::make_pair(uint32_t(registry::StringType), QString("16777215")));
    // The setting number is used as the value's name as it is, sign included, so -5 is stored
    // under "-5".
    mgr->SaveUserSetting(session, -5, QStringLiteral("negative"));
    EXPECT_EQ(stored(registry::CurrentUser, -5).second, "negative");

    // The machine's settings are apart; a missing one is the empty text.
    const QVariant missing = mgr->GetSystemSetting(session, SETTING_DURATION_FORMAT);
    EXPECT_EQ(missing.typeId(), QMetaType::QString);
    EXPECT_EQ(missing.toString(), "");
    mgr->SaveSystemSetting(session, SETTING_DURATION_FORMAT, QStringLiteral(" machine "));
    EXPECT_EQ(mgr->GetSystemSetting(session, SETTING_DURATION_FORMAT).toString(), "machine");
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "2");
    // Missing settings are ordinary results, so nothing may have been reported to the session by
    // now.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(Settings, RollbackRestoresNewestFirstAndOnlyUserSettings)
{
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("1"));
    mgr->REGBeginTrans();
    // Two saves of one setting overwrite first 1 and then 2. Undoing them newest first writes 2
    // and then 1, which ends at the value from before the transaction; the other order would end
    // at 2.
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("2"));
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("3"));
    mgr->SaveUserSetting(session, SETTING_TRANSLATION_FILE, QStringLiteral("2"));
    // Saved inside the transaction but in the machine's scope, so the rollback below must leave it
    // alone.
    mgr->SaveSystemSetting(session, 7, QStringLiteral("kept"));
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "3");
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "1");
    // A setting new in the transaction stays as an empty text, which reads like a missing one.
    EXPECT_EQ(stored(registry::CurrentUser, SETTING_TRANSLATION_FILE),
              std::make_pair(uint32_t(registry::StringType), QString()));
    // The value left behind is empty text, and the getter treats that as missing, so the caller
    // still gets the default 2.
    EXPECT_EQ(mgr->GetUserSetting(session, SETTING_TRANSLATION_FILE, 2).toInt(), 2);
    EXPECT_EQ(mgr->GetSystemSetting(session, 7).toString(), "kept");

    // The log is gone: a second rollback changes nothing.
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("4"));
    // No transaction is open here. If the first rollback had kept its log, this one would turn 4
    // back into 1.
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "4");
}

TEST_F(Settings, CommitKeepsAndASecondBeginLeavesTheOpenTransaction)
{
    // Commit and rollback without an open transaction must pass quietly; a throw here would end
    // the test.
    mgr->REGCommitTrans();
    mgr->REGRollback();
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("1"));
    mgr->REGBeginTrans();
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("2"));
    try {
        // Transactions do not nest: the second begin raises an error, and the one already open
        // goes on with its log.
        mgr->REGBeginTrans();
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::SYSTEM_ERROR);
        EXPECT_EQ(e.description(), "Already started a Registry Transaction!");
    }
    // Exactly one frame for the one failed call, naming the interface method as the procedure. The
    // commit and rollback at the start added none.
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames()[0].component, "qvSettings");
    EXPECT_EQ(session->frames()[0].module, "CServer");
    EXPECT_EQ(session->frames()[0].procedure, "IQValeSettingsMgr_REGBeginTrans");
    // Getting 1 back proves that the refused begin did not clear the entry logged before it.
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "1");

    mgr->REGBeginTrans();
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("5"));
    mgr->REGCommitTrans();
    // The commit dropped the log, so this rollback finds nothing to undo and 5 stays.
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "5");
}

// A rollback whose replay fails keeps the transaction and its log, so it can be run again.
TEST_F(Settings, AFailedRollbackKeepsTheTransactionAndItsLog)
{
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("1"));
    mgr->REGBeginTrans();
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("2"));
    const QString store = registry::registryStorePath();
    {
        // Both the store and its write-ahead log are locked, so the replay has nowhere to write.
        // The inner scope ends the locks before the second rollback, which needs a writable store.
        qvtest::Immutable lockedWal(store + QStringLiteral("-wal"));
        qvtest::Immutable locked(store);
        // Not every system or account can make files immutable, and without the lock the rollback
        // would succeed and the test would prove nothing.
        if (!locked.active())
            GTEST_SKIP() << "no immutable files here";
        EXPECT_THROW(mgr->REGRollback(), com::ComError);
    }
    // The failed replay must not have changed the value either.
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "2");
    EXPECT_THROW(mgr->REGBeginTrans(), com::ComError); // still open
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "1");
}

// A value stored as a number before is overwritten as a text inside a transaction, not dropped.
TEST_F(Settings, SaveInsideTransactionOverANumberValueWritesTheText)
{
    // Writes the number past the manager, because the manager itself saves text only.
    registry::RegistryKey key;
    ASSERT_EQ(registry::RegistryKey::create(registry::CurrentUser, KEY_PATH, key), registry::Ok);
    // Hex 2a followed by three zero bytes is 42 with the lowest byte first. The length has to be
    // given, since a plain C string would end at the first zero.
    const QByteArray four("\x2a\0\0\0", 4);
    ASSERT_EQ(key.setValue(QStringLiteral("1100"), registry::DWordType, four), registry::Ok);
    mgr->REGBeginTrans();
    mgr->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("two"));
    EXPECT_EQ(stored(registry::CurrentUser, SETTING_DURATION_FORMAT),
              std::make_pair(uint32_t(registry::StringType), QString("two")));
    // The log keeps the old number as text, so the setting reads "42" again.
    mgr->REGRollback();
    EXPECT_EQ(user(SETTING_DURATION_FORMAT), "42");
}

TEST_F(Settings, SchemaPatchCreatesOptions)
{
    auto generator = mgr.as<IQuorvaleSchemaGenerator>();
    ASSERT_TRUE(generator);
    auto first = generator->SchemaPatches(session);
    auto second = generator->SchemaPatches(session);
    // Each call builds its own list, so a caller that changes one does not affect the next.
    EXPECT_NE(first.get(), second.get());
    for (const auto& list : {first, second}) {
        ASSERT_EQ(list->Count(), 1);
        auto patch = list->Item(1);
        ASSERT_EQ(patch->Count(), 3);
        // Items count from 1, and their order matters: the index and the first row need the table
        // to exist.
        EXPECT_EQ(patch->Item(1)->SQL(), "CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255));");
        EXPECT_EQ(patch->Item(2)->SQL(), "CREATE INDEX idxPK ON OPTIONS (OptionID) WITH PRIMARY;");
        EXPECT_EQ(patch->Item(3)->SQL(), "INSERT INTO OPTIONS (OptionID, OptionValue) VALUES (1,'11796403');");
    }
}

} // namespace
