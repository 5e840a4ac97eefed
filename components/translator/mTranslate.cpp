// The choice of the translation file: program folder, documents folder or none.
#include "mTranslate.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "vb/Conversion.h"

#include <QDir>
#include <QFileInfo>

namespace qvTranslate {

namespace {
// Turns the user's setting into the path of an existing translation file. An empty setting or 2
// means the program folder and 1 the documents folder; other values, or a folder without the file,
// give an empty path. Failures leave as errors, so an empty path always means no translation.
const QString MODULE = QStringLiteral("mTranslate:");
const QString FILE_NAME = QStringLiteral("QVALETEXT.INI");
} // namespace

QString TranslationFile()
{
    try {
        const auto session = qvcommon::session();
        // A missing session and a session without settings both end as a null here and raise the
        // same error.
        const auto settings = session ? session->Settings() : nullptr;
        if (!settings)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        const QString setting =
            settings->GetUserSetting(session, session->SystemSetting(SETTING_TRANSLATION_FILE)).toString().trimmed();
        QString folder;
        if (setting.isEmpty()) {
            folder = com::programFolder();
        } else {
            // Text that is no number, such as "text", turns translation off instead of raising an
            // error.
            const auto number = vb::numberFromText(setting);
            if (!number)
                return QString();
            if (*number == 1) {
                auto shell = com::CreateObject<qvAPI::ICShell>(QStringLiteral("qvAPI.CShell"));
                folder = shell->GetShellFolderPath(session->MDI(), qvAPI::CSIDL_PERSONAL, qvAPI::CSIDL_FLAG_NONE);
                // A documents folder that cannot be found is no file, not the root's.
                if (folder.isEmpty())
                    return QString();
            } else if (*number == 2) {
                folder = com::programFolder();
            } else {
                return QString();
            }
        }
        const QString path = QDir(folder).filePath(FILE_NAME);
        // isFile is false for a missing path and also for a folder of that name.
        return QFileInfo(path).isFile() ? path : QString();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("TranslationFile"));
    }
}

} // namespace qvTranslate
