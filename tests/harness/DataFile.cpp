// The test data file, made by the engine and opened by class name as the shell opens it.
#include "DataFile.h"

#include "com/Factory.h"
#include "dao/Database.h"

namespace qvtest {

DataFile::DataFile(const QString& folder, const QStringList& statements, const QString& name, const QString& password)
    : path_(folder + QLatin1Char('/') + name), password_(password)
{
    auto file = dao::Database::create(path_, password_);
    for (const QString& sql : statements)
        file->execute(sql);
}

com::ComPtr<IwbnDatabase> DataFile::open(const com::ComPtr<IQuorvaleErrorHandler>& errors) const
{
    return com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
        ->ConnectToDatabase(errors, path_, QString(), password_);
}

com::ComPtr<IwbnDatabase> DataFile::openFor(IQuorvaleGlobalSession& session,
                                            const com::ComPtr<IQuorvaleErrorHandler>& errors) const
{
    auto db = open(errors);
    session.setSysDB(db);
    return db;
}

} // namespace qvtest
