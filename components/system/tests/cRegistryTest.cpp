// cRegistry and clsRegistry on a temporary registry store.
#include "qvAPI.h"

#include "ComErrors.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "registry/RegistryStore.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qvAPI;

namespace {

// Runs both registry classes against a temporary store and checks values, types, error numbers and
// exact message texts. Most tests aim the shared object at an address, act, and read back through
// the same object; store and storedType go around it to the raw store where the object's own
// conversions would hide the facts. Since reading changes the object's type, the order of the
// checks matters in several places. The last test blocks the store to follow an error from
// modRegistry through the session to the caller.
const int32_t E_SET_VALUE = static_cast<int32_t>(0x800469A9);
// Raised when the list does not consist of complete Name/Text/Command groups.
const int32_t E_ASSOC_LIST = static_cast<int32_t>(0x800469AC);
// Raised when the class has no key directly under the root the object is aimed at.
const int32_t E_ASSOC_CLASS = static_cast<int32_t>(0x800469AD);

using qvtest::raisedError;

class cRegistryTest : public qvtest::Test {
protected:
    // The fixture is built anew for each test, so address, type and default never carry over from
    // one test to the next.
    com::ComPtr<IcRegistry> reg = com::CreateObject<IcRegistry>(CLSID_cRegistry);

    // Sets the address alone and leaves type and default as they were. Without a value name it
    // aims at the key's unnamed default value.
    void aim(ERegistryClassConstants root, const QString& section, const QString& value = QString())
    {
        reg->setClassKey(root);
        reg->setSectionKey(section);
        reg->setValueKey(value);
    }
    // Stores raw bytes of any type, as another program would.
    void store(uint32_t root, const QString& section, const QString& name, uint32_t type, const QByteArray& data)
    {
        // Going past cRegistry makes it possible to store types that setValue refuses, such as
        // REG_MULTI_SZ.
        registry::RegistryKey k;
        ASSERT_EQ(registry::RegistryKey::create(root, section, k), registry::Ok);
        ASSERT_EQ(k.setValue(name, type, data), registry::Ok);
    }
    uint32_t storedType(const QString& section, const QString& name)
    {
        registry::RegistryKey k;
        // The start value is no registry type, so a query that fills nothing in cannot pass for
        // REG_SZ.
        uint32_t type = 99;
        QByteArray data;
        registry::RegistryKey::open(registry::CurrentUser, section, k);
        k.queryValue(name, type, data);
        return type;
    }
};

TEST_F(cRegistryTest, ValuesWrittenAndReadBackByType)
{
    // written and type go in, read and stored must come out; the two differ where the class
    // converts, as with 42 under REG_SZ, which comes back as the text "42".
    struct Case {
        ERegistryValueTypes type;
        QVariant written;
        QVariant read;
        ERegistryValueTypes stored;
    } cases[] = {
        {REG_SZ, QString("abc"), QString("abc"), REG_SZ},
        {REG_SZ, QString(""), QString(""), REG_SZ},
        {REG_SZ, 42, QString("42"), REG_SZ},
        {REG_SZ, true, QString("True"), REG_SZ},
        {REG_DWORD, 123456, 123456, REG_DWORD},
        {REG_DWORD, QVariant::fromValue<int16_t>(-5), -5, REG_DWORD},
        {REG_DWORD_BIG_ENDIAN, 7, 7, REG_DWORD}, // written as REG_DWORD for both types
        {REG_BINARY, QByteArray("\x01\x00\x02", 3), QByteArray("\x01\x00\x02", 3), REG_BINARY},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Each case gets its own name, v0 to v7, so no case can read what an earlier one left.
        const QString name = QString("v%1").arg(i++);
        aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm\\Quorvale", name);
        reg->setValueType(c.type);
        reg->setValue(c.written);
        // Clears the type so that the one checked after reading must have come from the store.
        reg->setValueType(REG_NONE);
        EXPECT_EQ(reg->Value(), c.read) << name.toStdString();
        EXPECT_EQ(reg->ValueType(), c.stored) << name.toStdString();
    }
}

TEST_F(cRegistryTest, TextWithPercentSignsComesBackAsWrittenUnlessExpandable)
{
    // With the variable set, an unwanted expansion would change the text and be noticed.
    qputenv("QV_TEMP", "/tmp/x");
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm\\Quorvale", "1030");
    for (const char* text : {"50%", "%QV_TEMP%", "%%", "a%b%", "/home/%QV_TEMP%/data"}) {
        reg->setValueType(REG_SZ);
        reg->setValue(QString(text));
        // Looks at the stored type directly, because a REG_EXPAND_SZ entry would be expanded when
        // read.
        EXPECT_EQ(storedType("SOFTWARE\\Wexholm\\Quorvale", "1030"), uint32_t(REG_SZ)) << text;
        EXPECT_EQ(reg->Value(), QString(text));
    }
    // The same kind of text under the expandable type does have its variable replaced, giving
    // /tmp/x/data.
    reg->setValueType(REG_EXPAND_SZ);
    reg->setValue(QString("%QV_TEMP%/data"));
    EXPECT_EQ(reg->Value(), QString("/tmp/x/data"));
    EXPECT_EQ(reg->ValueType(), REG_EXPAND_SZ);
}

TEST_F(cRegistryTest, StoredTypesReadAsTheirBytesExactly)
{
    const QString key = "SOFTWARE\\Other";
    // Four characters, two of them NUL. All four must come back, where an ordinary text would end
    // at its first NUL.
    store(registry::CurrentUser, key, "multi", REG_MULTI_SZ,
          registry::stringData(QString("a") + QChar(0) + "b" + QChar(0)));
    store(registry::CurrentUser, key, "big", REG_DWORD_BIG_ENDIAN, QByteArray("\x01\x02\x03\x04", 4));
    store(registry::CurrentUser, key, "bin", REG_BINARY, QByteArray("xyz"));
    store(registry::CurrentUser, key, "link", REG_LINK, QByteArray("\x05", 1));
    store(registry::CurrentUser, key, "empty", REG_SZ, QByteArray());
    aim(HKEY_CURRENT_USER, key, "multi");
    EXPECT_EQ(reg->Value(), QString("a") + QChar(0) + "b" + QChar(0));
    EXPECT_EQ(reg->ValueType(), REG_MULTI_SZ);
    reg->setValueKey("big");
    // The bytes 01 02 03 04 read with the highest first are 0x01020304, which is 16909060; the
    // opposite order would give 67305985.
    EXPECT_EQ(reg->Value(), 16909060);
    reg->setValueKey("bin");
    EXPECT_EQ(reg->Value(), QByteArray("xyz")); // three bytes, no fourth
    // Stored as "link": value names are found regardless of case.
    reg->setValueKey("LINK");
    EXPECT_EQ(reg->Value(), QByteArray("\x05", 1));
    EXPECT_EQ(reg->ValueType(), REG_LINK);
    reg->setValueKey("empty");
    // A value of zero bytes still exists, so it reads as an empty text and not as the invalid
    // default.
    EXPECT_EQ(reg->Value(), QString(""));
}

TEST_F(cRegistryTest, MissingValuesGiveTheDefaultAndKeepTheType)
{
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Nothing\\Here", "x");
    // A type other than the initial one, so the later check can tell that failed reads leave it
    // alone.
    reg->setValueType(REG_BINARY);
    EXPECT_FALSE(reg->Value().isValid());
    reg->setDefault(QString("fallback"));
    EXPECT_EQ(reg->Value(), QString("fallback"));
    // The default belongs to the object and not to the address, so it still applies after aiming
    // elsewhere.
    aim(HKEY_CURRENT_USER, "SOFTWARE", "nothing");
    EXPECT_EQ(reg->Value(), QString("fallback"));
    EXPECT_EQ(reg->ValueType(), REG_BINARY);
    // Reading under a root that does not exist also gives the default, whereas a write there
    // raises an error.
    aim(ERegistryClassConstants(0), "", "");
    EXPECT_EQ(reg->Value(), QString("fallback"));
}

TEST_F(cRegistryTest, FailedWritesRaiseAndStoreNothing)
{
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm", "n");
    reg->setValueType(REG_DWORD);
    // A known good value that the refused writes below must leave in place.
    reg->setValue(5);
    // A value the type cannot hold is refused, not dropped silently.
    com::ComError e = raisedError([&] { reg->setValue(QString("six")); });
    EXPECT_EQ(e.number(), E_SET_VALUE);
    EXPECT_EQ(e.source(), "qvAPI.cRegistry");
    // The root appears as a signed number: HKEY_CURRENT_USER is 0x80000001, which is -2147483647
    // in 32 bits.
    EXPECT_EQ(e.description(),
              "Failed to set registry value Key: '-2147483647',Section: 'SOFTWARE\\Wexholm',Key: 'n' to value: 'six'");
    // A fraction is refused rather than rounded to 2.
    EXPECT_EQ(raisedError([&] { reg->setValue(1.5); }).number(), E_SET_VALUE);
    EXPECT_EQ(reg->Value(), 5);
    EXPECT_EQ(reg->ValueType(), REG_DWORD);

    // Neither REG_NONE nor REG_MULTI_SZ can be written, although a stored REG_MULTI_SZ can be
    // read.
    reg->setValueType(REG_NONE);
    EXPECT_EQ(raisedError([&] { reg->setValue(1); }).number(), E_SET_VALUE);
    reg->setValueType(REG_MULTI_SZ);
    EXPECT_EQ(raisedError([&] { reg->setValue(QString("a")); }).number(), E_SET_VALUE);
    reg->setValueType(REG_BINARY);
    e = raisedError([&] { reg->setValue(QString("text")); });
    // The number depends on the cause: data that is no byte array gives 26001, an empty byte array
    // the subscript error.
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(raisedError([&] { reg->setValue(QByteArray()); }).number(), com::ERR_SUBSCRIPT);
    // Has to be checked before the next read, which sets the type back to the stored REG_DWORD.
    EXPECT_EQ(reg->ValueType(), REG_BINARY); // a failing write leaves it
    EXPECT_EQ(reg->Value(), 5);

    reg->setValueKey("t");
    reg->setValueType(REG_SZ);
    EXPECT_EQ(raisedError([&] { reg->setValue(QVariant::fromValue(nullptr)); }).number(), 94); // Null has no text
    // The refused Null left no value behind, not even an empty one.
    EXPECT_FALSE(reg->Value().isValid());

    aim(ERegistryClassConstants(0), "SOFTWARE", "x");
    reg->setValueType(REG_SZ);
    e = raisedError([&] { reg->setValue(QString("v")); });
    // Here the key itself cannot be had, which gives 26001 instead of the number for a failed
    // value.
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Failed to set registry value Key: '0',Section: 'SOFTWARE',Key: 'x' to value: 'v'");
}

// A store on a full disk: the write fails saying so and naming the store; the old value stays.
TEST_F(cRegistryTest, AWriteOnAFullDiskSaysSoAndNamesTheStore)
{
    qvtest::SmallDisk disk(512 * 1024);
    // Leaves the test out where the small disk could not be mounted.
    SKIP_UNLESS_MOUNTED(disk);
    const QString store = disk.path("registry.sqlite");
    // Moves the store to the small disk, and has to happen before the first write.
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(store));
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm", "Notes");
    reg->setValueType(REG_SZ);
    // Written while there is still room, so the store, the key and a value to preserve all exist
    // before the disk is filled.
    reg->setValue(QString("old"));
    disk.fill(0);
    // The same full disk gives two numbers: in an existing key it is the value that fails, in a
    // new section the creation of the key.
    const struct {
        const char* what;
        QString section;
        int32_t number;
    } cases[] = {{"a value", "SOFTWARE\\Wexholm", E_SET_VALUE}, {"a new key", "SOFTWARE\\Wexholm\\New", 26001}};
    // A short text might still fit into space the store's file already has; 204800 characters are
    // meant to need more.
    const QString big(200 * 1024, QChar(u'n'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        aim(HKEY_CURRENT_USER, c.section, "Notes");
        const com::ComError e = raisedError([&] { reg->setValue(big); });
        EXPECT_EQ(e.number(), c.number);
        // The description contains the whole long value, so the failure output is limited to its
        // last 120 characters.
        EXPECT_TRUE(e.description().endsWith("' to value: '" + big + "': Disk full (" + store + ")"))
            << e.description().right(120).toStdString();
    }
    // The last case left the object aimed at the new section, so it is aimed at the old value
    // again.
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm", "Notes");
    EXPECT_EQ(reg->Value(), "old");
}

TEST_F(cRegistryTest, KeysAreCreatedTestedAndDeletedOnlyWithoutSubkeys)
{
    aim(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wexholm\\Quorvale\\Components\\qvRecorder");
    EXPECT_FALSE(reg->KeyExists());
    // One call creates the whole path, including the parents that did not exist yet.
    EXPECT_TRUE(reg->CreateKey());
    EXPECT_TRUE(reg->KeyExists());
    // The same section under another root is a different key and was not created.
    reg->setClassKey(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg->KeyExists());
    for (auto root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        // An empty section means the root itself, which exists even in a fresh store.
        aim(root, "");
        EXPECT_TRUE(reg->KeyExists());
    }
    aim(ERegistryClassConstants(0), "X");
    EXPECT_FALSE(reg->KeyExists());
    com::ComError e = raisedError([&] { reg->CreateKey(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(), "Failed to create registry Key: 'X");

    aim(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wexholm\\Quorvale\\Components");
    // Components still holds qvRecorder, and a key with subkeys is not deleted.
    e = raisedError([&] { reg->DeleteKey(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.source(), "qvAPI.cRegistry");
    EXPECT_EQ(e.description(),
              "Failed to delete registry Key: '-2147483646',Section: 'SOFTWARE\\Wexholm\\Quorvale\\Components");
    // The key was created as qvRecorder, so this also shows that section names ignore case.
    reg->setSectionKey("SOFTWARE\\Wexholm\\Quorvale\\Components\\QVRECORDER");
    EXPECT_TRUE(reg->DeleteKey());
    reg->setSectionKey("SOFTWARE\\Wexholm\\Quorvale\\Components");
    // The same call that failed above succeeds once the subkey is gone.
    EXPECT_TRUE(reg->DeleteKey());
    EXPECT_FALSE(reg->KeyExists());
}

TEST_F(cRegistryTest, DeleteValueAndItsErrors)
{
    aim(HKEY_CURRENT_USER, "SOFTWARE\\Wexholm\\Quorvale", "1030");
    reg->setValueType(REG_SZ);
    reg->setValue(QString("/data"));
    EXPECT_TRUE(reg->DeleteValue());
    EXPECT_FALSE(reg->Value().isValid());
    // Deleting a value that is already gone is an error, unlike reading it.
    com::ComError e = raisedError([&] { reg->DeleteValue(); });
    EXPECT_EQ(e.number(), 26001);
    EXPECT_EQ(e.description(),
              "Failed to delete registry Key: '-2147483647',Section: 'SOFTWARE\\Wexholm\\Quorvale',Key: '1030");
    // With the key itself missing, the failure comes at opening and has its own text.
    reg->setSectionKey("SOFTWARE\\Missing");
    e = raisedError([&] { reg->DeleteValue(); });
    EXPECT_EQ(e.description(), "Failed to open key '-2147483647',Section: 'SOFTWARE\\Missing' for delete access");
}

TEST_F(cRegistryTest, EnumerationsInCreationOrder)
{
    // Filled with junk so that the checks show both results being overwritten, not merely left
    // untouched.
    QStringList names{"junk"};
    int32_t count = 9;
    aim(HKEY_LOCAL_MACHINE, "SOFTWARE\\Missing");
    // A missing key counts as an empty list: the call succeeds with a count of 0.
    EXPECT_TRUE(reg->EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());
    names = {"junk"};
    EXPECT_TRUE(reg->EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());

    // The names are not in alphabetical order, so a sorted result would fail. Writing a value is
    // enough to create each subkey.
    for (const char* c : {"qvRecorder", "Alpha", "qvSearch"}) {
        aim(HKEY_LOCAL_MACHINE, QString("SOFTWARE\\Wexholm\\Quorvale\\Components\\") + c, "Startup");
        reg->setValueType(REG_SZ);
        reg->setValue(QString("1"));
    }
    for (const char* v : {"Zulu", "Echo", ""}) {
        aim(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wexholm\\Quorvale\\Components", v);
        // No type is set in this loop: the object still holds REG_SZ from the one before.
        reg->setValue(QString("x"));
    }
    EXPECT_TRUE(reg->EnumerateSections(names, count));
    // Subkeys and values are counted apart, three of each in the same key.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, QStringList({"qvRecorder", "Alpha", "qvSearch"}));
    EXPECT_TRUE(reg->EnumerateValues(names, count));
    EXPECT_EQ(count, 3);
    // The unnamed default value is listed too, as an empty name.
    EXPECT_EQ(names, QStringList({"Zulu", "Echo", ""}));
}

TEST_F(cRegistryTest, ExeAssociationsWriteBothClassTrees)
{
    // The path has blanks around it, the extension has no dot, and the menu texts are empty, so
    // the checks below cover trimming, the added dot and the built-in texts.
    reg->CreateEXEAssociation("  /opt/qv/qvShell  ", "Quorvale.Vale", "Quorvale data", "qvd", "", true, "", false, "",
                              true, "", 0);
    // Checked before the helper below is used, since that aims the object elsewhere.
    EXPECT_EQ(reg->ClassKey(), HKEY_LOCAL_MACHINE);
    auto read = [&](ERegistryClassConstants root, const QString& section) {
        aim(root, section, "");
        return reg->Value().toString();
    };
    // Both trees must hold the same seven texts; in the machine's tree they sit under
    // SOFTWARE\Classes.
    for (const auto& [root, prefix] :
         {std::pair{HKEY_CLASSES_ROOT, QString()}, std::pair{HKEY_LOCAL_MACHINE, QString("SOFTWARE\\Classes\\")}}) {
        EXPECT_EQ(read(root, prefix + ".qvd"), "Quorvale.Vale");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale"), "Quorvale data");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale\\shell\\open"), "&Open");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale\\shell\\open\\command"), "\"/opt/qv/qvShell\" \"%1\"");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale\\shell\\print\\command"), "\"/opt/qv/qvShell\" /p \"%1\"");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale\\shell\\add"), "&Install qvd");
        EXPECT_EQ(read(root, prefix + "Quorvale.Vale\\DefaultIcon"), "\"/opt/qv/qvShell\",0");
    }
    aim(HKEY_CLASSES_ROOT, "Quorvale.Vale\\shell\\new");
    // Support for "new" was switched off, so not even its key may exist.
    EXPECT_FALSE(reg->KeyExists());

    auto fresh = com::CreateObject<IcRegistry>(CLSID_cRegistry);
    // A path that already has quotes must not get a second pair.
    fresh->CreateEXEAssociation("\"/opt/qv/qvShell\"", "Quoted", "", "qvq");
    aim(HKEY_CLASSES_ROOT, "Quoted\\shell\\open\\command", "");
    EXPECT_EQ(reg->Value(), QString("\"/opt/qv/qvShell\" \"%1\""));

    // Right after the association the object points at the machine's tree.
    QVariantList six{"edit", "&Edit", "qv /e %1", "view", "&View", "qv /v %1"};
    // The machine's tree has the class under SOFTWARE\Classes\Quoted and not directly under the
    // root, so the lookup of "Quoted" fails until the root is changed.
    EXPECT_EQ(raisedError([&] { fresh->CreateAdditionalEXEAssociations("Quoted", six); }).number(), E_ASSOC_CLASS);
    fresh->setClassKey(HKEY_CLASSES_ROOT);
    // Six entries make two groups of name, text and command: edit and view.
    fresh->CreateAdditionalEXEAssociations("Quoted", six);
    aim(HKEY_CLASSES_ROOT, "Quoted\\shell\\view\\command");
    EXPECT_EQ(reg->Value(), QString("qv /v %1"));
    reg->setSectionKey("Quoted\\shell\\edit");
    EXPECT_EQ(reg->Value(), QString("&Edit"));
    // Four entries leave an incomplete second group, so the list is refused.
    QVariantList four{"a", "b", "c", "d"};
    const com::ComError e = raisedError([&] { fresh->CreateAdditionalEXEAssociations("Quoted", four); });
    EXPECT_EQ(e.number(), E_ASSOC_LIST);
    EXPECT_EQ(e.description(),
              "Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
}

class clsRegistryTest : public qvtest::Test {};

TEST_F(clsRegistryTest, UserTextsUnderTheMakersKey)
{
    auto user = com::CreateObject<IclsRegistry>("qvAPI.clsRegistry");
    QString name = "LastUser";
    // A name never written gives an empty text and no error.
    EXPECT_EQ(user->reg_GetUserKey(name), "");
    user->reg_SetUserKey(name, 1234);
    EXPECT_EQ(user->reg_GetUserKey(name), "1234");
    auto reg = com::CreateObject<IcRegistry>(CLSID_cRegistry);
    reg->setClassKey(HKEY_CURRENT_USER);
    reg->setSectionKey("SOFTWARE\\Wexholm");
    // Written as "LastUser"; the other class finds it in lower case and sees the number stored as
    // text.
    reg->setValueKey("lastuser");
    EXPECT_EQ(reg->Value(), QString("1234"));
    EXPECT_EQ(reg->ValueType(), REG_SZ);
    reg->setValueKey("Count");
    // Puts a number into the same key through the other class, to show that reg_GetUserKey turns a
    // stored REG_DWORD into text.
    reg->setValueType(REG_DWORD);
    reg->setValue(77);
    name = "Count";
    EXPECT_EQ(user->reg_GetUserKey(name), "77");
}

TEST_F(clsRegistryTest, StoreFailureIsReportedThroughTheSessionSlotAndPrefixed)
{
    // A folder where the store file should be: the store cannot be opened.
    QDir().mkpath(env.path("blocked.sqlite"));
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(env.path("blocked.sqlite")));
    // Kept under its concrete type for access to frames(); the pointer below gives the library the
    // same object as an interface.
    auto test = com::make<qvtest::TestSession>();
    com::ComPtr<IQuorvaleGlobalSession> session(test.get());
    auto files = com::CreateObject<ICFiles>(CLSID_CFiles);
    files->CompactPath(session, nullptr, 3, 300, "/short"); // hands the library its session

    auto user = com::CreateObject<IclsRegistry>(CLSID_clsRegistry);
    QString name = "x";
    const com::ComError e = raisedError([&] { user->reg_GetUserKey(name); });
    EXPECT_EQ(e.number(), com::SYSTEM_ERROR);
    EXPECT_EQ(e.source(), "WINAPI:clsRegistry:reg_GetUserKey().");
    EXPECT_EQ(e.description(), "RegOpenKeyEx() failed (ERRNO = 1016) with strKeyName := SOFTWARE\\Wexholm");
    // One failure makes one report: modRegistry reports it, and clsRegistry only extends the
    // source of the error passing through.
    ASSERT_EQ(test->frames().size(), 1);
    const qvtest::Frame& f = test->frames()[0];
    EXPECT_EQ(f.raiseType, RAISE_INNER);
    EXPECT_EQ(f.component, "qvAPI");
    EXPECT_EQ(f.version, "2.0.17");
    EXPECT_EQ(f.module, "modRegistry:");
    // The report names the inner procedure, while the error the caller receives names
    // reg_GetUserKey.
    EXPECT_EQ(f.procedure, "RegistryGetKeyValue");
    EXPECT_EQ(f.number, com::SYSTEM_ERROR);

    const com::ComError w = raisedError([&] { user->reg_SetUserKey("x", "v"); });
    EXPECT_EQ(w.source(), "WINAPI:clsRegistry:reg_SetUserKey().");
    EXPECT_EQ(w.description(), "RegCreateKeyEx FAILED (ERRCODE = 1016) where strKeyName := SOFTWARE\\Wexholm");
    EXPECT_EQ(test->frames().size(), 2);

    // An unreadable store is not passed off as an empty list.
    auto reg = com::CreateObject<IcRegistry>(CLSID_cRegistry);
    reg->setClassKey(HKEY_LOCAL_MACHINE);
    QStringList names;
    int32_t count = 0;
    EXPECT_EQ(raisedError([&] { reg->EnumerateSections(names, count); }).number(), int32_t(0x800469AA));
    // On the same blocked store KeyExists answers false where the enumeration raises an error.
    EXPECT_FALSE(reg->KeyExists());
    files->CompactPath(nullptr, nullptr, 3, 300, "/short"); // the slot lets the session go
}

} // namespace
