// Start-up flags under HKEY_LOCAL_MACHINE "SOFTWARE\Wexholm\Quorvale\Components" on a temporary registry store.
#include "TestEnv.h"
#include "TestSession.h"
#include "qvComponentManager.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "registry/RegistryStore.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Checks which components count as start-up components and how registering one changes the
// registry. The tests write component keys directly through the registry store, then call the
// manager and compare its list or read the stored value back. All names lie under this one key,
// which does not exist until a test or the manager creates it.
const QString COMPONENTS = QStringLiteral("SOFTWARE\\Wexholm\\Quorvale\\Components");

class StartupComponents : public qvtest::Test {
protected:
    com::ComPtr<qvtest::TestSession> session = com::make<qvtest::TestSession>();
    com::ComPtr<qvComponentManager::ICServer> cm =
        com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);

    // A component key, with a "Startup" value when type is not NoneType.
    void component(const QString& name, uint32_t type = registry::NoneType, const QByteArray& data = {})
    {
        registry::RegistryKey k;
        ASSERT_EQ(registry::RegistryKey::create(registry::LocalMachine, COMPONENTS + '\\' + name, k), registry::Ok);
        if (type != registry::NoneType) {
            ASSERT_EQ(k.setValue("Startup", type, data), registry::Ok);
        }
    }
    bool keyExists(const QString& path)
    {
        // Any failure to open counts as absent, not only a missing key.
        registry::RegistryKey k;
        return registry::RegistryKey::open(registry::LocalMachine, path, k) == registry::Ok;
    }
};

QByteArray dword(uint32_t n)
{
    // Four bytes, lowest first: 1 becomes 01 00 00 00.
    QByteArray data(4, '\0');
    qToLittleEndian(n, data.data());
    return data;
}

TEST_F(StartupComponents, FlaggedComponentsInTheRegistrysOrder)
{
    EXPECT_TRUE(cm->StartupComponents(session).isEmpty()); // no "Components" key yet

    component("zeta", registry::StringType, registry::stringData("1"));
    component("off", registry::StringType, registry::stringData("0"));
    component("unflagged");
    component("numbered", registry::DWordType, dword(1));
    component("alpha", registry::StringType, registry::stringData("1"));
    component("spaced", registry::StringType, registry::stringData(" 1"));
    // The order is that of creation, not of the alphabet. A text "1" and a DWORD 1 both count as
    // set, while "0", a missing value and " 1" with its leading blank do not.
    EXPECT_EQ(cm->StartupComponents(session), QStringList({"zeta", "numbered", "alpha"}));
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(StartupComponents, RegisteredComponentIsListedNext)
{
    component("qvFirst", registry::StringType, registry::stringData("1"));
    cm->RegisterAsStartupObject(session, "qvToDoList");
    cm->RegisterAsStartupObject(session, "qvFirst"); // already there: stays where it is
    EXPECT_EQ(cm->StartupComponents(session), QStringList({"qvFirst", "qvToDoList"}));

    registry::RegistryKey k;
    ASSERT_EQ(registry::RegistryKey::open(registry::LocalMachine, COMPONENTS + "\\qvToDoList", k), registry::Ok);
    uint32_t type = 0;
    QByteArray data;
    ASSERT_EQ(k.queryValue("Startup", type, data), registry::Ok);
    // Registration must write a text value, although a DWORD would be listed as well.
    EXPECT_EQ(type, uint32_t(registry::StringType));
    EXPECT_EQ(registry::stringFromData(data), "1");
}

TEST_F(StartupComponents, NameThatIsNoSingleKeyIsRefused)
{
    // The first name would climb two levels from the components key and land in
    // SOFTWARE\Wexholm\Run; the others hold a separator or are empty.
    for (const QString& name : {QString("..\\..\\Run\\evil"), QString("a\\b"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        session->errors().clearFrames();
        int32_t number = 0;
        try {
            cm->RegisterAsStartupObject(session, name);
        } catch (const com::ComError& e) {
            number = e.number();
        }
        EXPECT_EQ(number, com::ERR_INVALID_CALL);
        // Ends the test when the count is wrong, so the index below stays in range.
        ASSERT_EQ(session->frames().size(), 1);
        EXPECT_EQ(session->frames()[0].procedure, "RegisterAsStartupObject");
    }
    // Even the parent key must be absent: a name is refused before anything is created.
    EXPECT_FALSE(keyExists(COMPONENTS));
    EXPECT_FALSE(keyExists("SOFTWARE\\Wexholm\\Run"));
}

} // namespace
