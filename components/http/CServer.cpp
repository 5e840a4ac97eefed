// qvINet.CServer: one form-encoded HTTP POST, and the encoding of texts for it.
#include "CServer.h"

#include "CWininetDLL.h"

#include "com/Component.h"

namespace qvINet {

namespace {
const QString MODULE = QStringLiteral("CServer");
// The longest text EncodeStr takes.
constexpr qsizetype MAX_ENCODE_CHARS = 32766;
} // namespace

bool CServer::Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest, QString& sResponse,
                   const QString& /*sAgentID*/)
{
    // The agent is always the library's own name; the only caller passes an empty text.
    try {
        CWininetDLL inet;
        return inet.Post(sWebSite, sScriptPage, sRequest, sResponse);
    } catch (...) {
        const com::ComError e = com::currentError();
        throw com::ComError(e.number(), QStringLiteral("%1.%2.Post:%3").arg(com::componentName(), MODULE, e.source()),
                            e.description());
    }
}

QString CServer::EncodeStr(const QString& sIN)
{
    if (sIN.size() > MAX_ENCODE_CHARS)
        throw com::ComError(com::ERR_OVERFLOW, QStringLiteral("%1.%2.EncodeStr").arg(com::componentName(), MODULE));
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = sIN.toUtf8(); // the system's code page
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

} // namespace qvINet

QV_CLASS_TABLE(QV_CLASS("qvINet.CServer", qvINet::CLSID_CServer, qvINet::CServer))
