// qvTranslator.CServer: every lookup reads the chosen file anew through clsINI.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslate.h"

#include "com/Component.h"

namespace qvTranslate {

namespace {
// Finds the translation file for a session and answers label and message lookups from it.
// IsTranslating comes first: it stores the session, gets the path and hands it to the clsINI
// object behind m_INI. Until that has happened m_INI is null and lookups return an empty text.
const QString MODULE = QStringLiteral("CServer:");
} // namespace

bool CServer::IsTranslating(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        // Must precede TranslationFile, which takes no argument and reads the session stored here.
        qvcommon::setSession(obj);
        const QString path = TranslationFile();
        if (path.isEmpty())
            return false;
        INI().setINIFile(path);
        return true;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleTranslator_IsTranslating"));
    }
}

// Asked before IsTranslating chose a file, there is nothing to read and no file is made.
QString CServer::TranslateLabel(const QString& inText)
{
    try {
        if (!m_INI)
            return QString();
        return INI().GetKeyValue(QStringLiteral("labels"), inText);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleTranslator_TranslateLabel"));
    }
}

QString CServer::TranslateMessage(const QString& oINID, const QString& inComponent)
{
    try {
        if (!m_INI)
            return QString();
        // The component name is the section and the message number the key: "12" from "qvSessions"
        // is found under [QVSESSIONS].
        return INI().GetKeyValue(inComponent, oINID);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleTranslator_TranslateMessage"));
    }
}

// Creates the object on first use. Lookups test m_INI before calling this, so they never create it
// themselves.
qvcommon::clsINI& CServer::INI()
{
    try {
        if (!m_INI)
            m_INI = std::make_unique<qvcommon::clsINI>();
        return *m_INI;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("INI"));
    }
}

} // namespace qvTranslate

QV_CLASS_TABLE(QV_CLASS("qvTranslator.CServer", qvTranslate::CLSID_CServer, qvTranslate::CServer))
