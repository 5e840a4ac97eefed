// The schema run: components in name order, each one's missing patches and its new level in one transaction.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "qvComponentManager.h"
#include "wbnDatabase.h"

#include "com/Component.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <QDateTime>

namespace qvSchemaManager {

namespace {
const QString MODULE = QStringLiteral("CServer");

QString whereExtension(const QString& sClassName)
{
    return QStringLiteral(" WHERE Extension = '") + qvcommon::database()->ParseSQLData(sClassName) +
           QStringLiteral("'");
}

} // namespace

void CServer::CreateNewSchema(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        run(obj);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CreateNewSchema"));
    }
}

void CServer::ApplyNewSchemaUpdates(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        run(obj);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ApplyNewSchemaUpdates"));
    }
}

void CServer::HookEvents(const com::ComPtr<IQuorvaleAlertEvents>&) {}

// The first failure ends the run; components after it wait for the next run.
void CServer::run(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    QStringList names;
    {
        auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
        names = manager->Components(obj);
    }
    for (const QString& name : names)
        LoadAndVerifySchemaPatches(name + QStringLiteral(".CServer"));
}

// A level only grows. The patches and the record of the new level are one transaction, so that
// a statement that fails leaves the component's tables and its record as they were, and the
// next run starts again from the same patch.
void CServer::LoadAndVerifySchemaPatches(const QString& sClassName)
{
    try {
        const auto generator = CreateQuorvaleObject(sClassName).as<IQuorvaleSchemaGenerator>();
        if (!generator)
            return;
        const auto list = generator->SchemaPatches(qvcommon::session());
        if (!list)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        const int16_t nPatches = vb::CInt(static_cast<double>(list->Count()));
        const int16_t nLevel = GetSchemaPatchFromDB(sClassName);
        if (nLevel >= nPatches)
            return;
        const auto db = qvcommon::database();
        db->BeginTrans();
        try {
            ApplySchemaPatch(generator, static_cast<int16_t>(nLevel + 1), nPatches);
            RegisterPatchUpdate(sClassName, nPatches);
            db->CommitTrans();
        } catch (...) {
            try {
                db->RollBack();
            } catch (...) {
            }
            throw;
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("LoadAndVerifySchemaPatches"));
    }
}

com::ComPtr<com::IUnknown> CServer::CreateQuorvaleObject(const QString& sClassName)
{
    try {
        return com::CreateObject(sClassName);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CreateQuorvaleObject"), {sClassName});
    }
}

// -1 for a component that has applied nothing.
int16_t CServer::GetSchemaPatchFromDB(const QString& sClassName)
{
    try {
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT PatchNumber FROM SchemaUpdates") + whereExtension(sClassName), wbnReadRecordset);
        if (rs->isEOF())
            return -1;
        return vb::CInt(rs->Fields()->Item(0)->Value());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("GetSchemaPatchFromDB"));
    }
}

// Runs patches nFirstPatch to nLastPatch of a fresh list, so that what runs is what is recorded.
void CServer::ApplySchemaPatch(const com::ComPtr<IQuorvaleSchemaGenerator>& oGenerator, int16_t nFirstPatch,
                               int16_t nLastPatch)
{
    try {
        const auto db = qvcommon::database();
        const auto patches = oGenerator->SchemaPatches(qvcommon::session());
        if (!patches)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        for (int32_t p = nFirstPatch < 1 ? 1 : nFirstPatch; p <= nLastPatch; ++p) {
            const auto patch = patches->Item(p);
            for (int32_t s = 1; s <= patch->Count(); ++s)
                db->UpdateSchema(patch->Item(s));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ApplySchemaPatch"));
    }
}

void CServer::RegisterPatchUpdate(const QString& sClassName, int16_t nPatches)
{
    try {
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral("SELECT * FROM SchemaUpdates") + whereExtension(sClassName), wbnEditRecordset);
        if (rs->isEOF()) {
            rs->AddNew();
            rs->Fields()->Item(QStringLiteral("Extension"))->setValue(sClassName);
        } else {
            rs->Edit();
        }
        rs->Fields()->Item(QStringLiteral("PatchNumber"))->setValue(nPatches);
        rs->Fields()->Item(QStringLiteral("AppliedOn"))->setValue(vb::Now());
        rs->Update();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("RegisterPatchUpdate"));
    }
}

} // namespace qvSchemaManager

QV_CLASS_TABLE(QV_CLASS("qvSchemaManager.CServer", qvSchemaManager::CLSID_CServer, qvSchemaManager::CServer))
