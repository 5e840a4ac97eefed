// The data-file connection, reported under module "mMain".
#include "EstablishDBaseConnection.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "SystemValues.h"

#include "com/Factory.h"
#include "wbnDatabase.h"

namespace qvcommon {

namespace {
// Replaces the session's open database with the one at a given path. The old connection is
// released, a server object opens the file, and the result is stored in the session before its UID
// and folder are set.
const QString MODULE = QStringLiteral("mMain");
} // namespace

QString parentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A bare "QUORVALE.DAT" has no slash and gives an empty folder.
    if (slash < 0)
        return QString();
    // "/data/QUORVALE.DAT" gives "/data"; in "/QUORVALE.DAT" the slash is at 0, where left(0)
    // would lose the root.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

void EstablishDBaseConnection(const QString& path)
{
    try {
        const auto s = session();
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
        // The old connection goes first: the file is opened exclusively.
        if (s->sysDB())
            s->setSysDB(nullptr);
        const auto server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
        s->setSysDB(server->ConnectToDatabase(s->Errors(), path, QString(), dataFilePassword()));
        const auto db = s->sysDB();
        db->setUID(QStringLiteral("1"));
        db->setDBFolder(parentFolder(path));
    } catch (...) {
        reraise(MODULE, QStringLiteral("EstablishDBaseConnection"));
    }
}

} // namespace qvcommon
