// Fixture settings manager (qvSettings.CServer): user settings in memory, per object.
#include "FixtureLog.h"

#include "com/Component.h"
#include "qvSettings.h"

#include <QMap>

namespace fxSettings {

// Keeps user settings as text in a map that lives and dies with the object, and logs its creation,
// its reads and its release. System and Vale settings are accepted and dropped, and read back as
// empty text. With QV_FX_SETTINGS set to "fail" the object cannot be created at all.
class CServer : public com::ComObject<IQValeSettingsMgr> {
public:
    CServer()
    {
        // Thrown before the log line, and a destructor does not run after its constructor throws,
        // so a failed creation leaves neither "created" nor "released" in the log.
        if (fx::mode("QV_FX_SETTINGS") == QLatin1String("fail"))
            throw com::ComError(com::ERR_CANNOT_CREATE, QStringLiteral("qvSettings.CServer"));
        fx::log(QStringLiteral("settings created"));
    }
    ~CServer() override { fx::log(QStringLiteral("settings released")); }

    void REGBeginTrans() override {}
    void REGCommitTrans() override {}
    void REGRollback() override {}
    void SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting, const QVariant& vVal) override
    {
        user_[nSetting] = vVal.toString();
    }
    QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting,
                            const QVariant& vDefaultVal) override
    {
        fx::log(QStringLiteral("settings read %1").arg(nSetting));
        // A stored value of blanks counts as not stored: saving "  " and reading with default "5"
        // gives "5". Without a valid default the result is empty text.
        const QString stored = user_.value(nSetting).trimmed();
        if (!stored.isEmpty())
            return stored;
        return vDefaultVal.isValid() ? vDefaultVal.toString() : QString();
    }
    void SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t, const QVariant&) override {}
    QVariant GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t) override { return QString(); }
    void SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t, const QVariant&) override {}
    QVariant GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t) override { return QString(); }

private:
    QMap<int32_t, QString> user_;
};

} // namespace fxSettings

QV_CLASS_TABLE(QV_CLASS("qvSettings.CServer", qvSettings::CLSID_CServer, fxSettings::CServer))
