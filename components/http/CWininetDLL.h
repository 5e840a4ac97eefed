// CWininetDLL: the connection and request of one post, kept under the system's name; on libcurl.
#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;

namespace qvINet {

class CWininetDLL {
public:
    CWininetDLL() = default;
    ~CWininetDLL();
    CWininetDLL(const CWininetDLL&) = delete;
    CWininetDLL& operator=(const CWininetDLL&) = delete;

    // True only when the reply has a 2xx status and arrived whole; sResponse holds the reply's
    // body whenever a reply came, else the failure text.
    bool Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest, QString& sResponse);

private:
    enum class Outcome { Replied, NotConnected, NotSent };

    bool InetConnect(const QString& sServerName, const QString& sProxy);
    Outcome PostRequest(const QString& sScriptPage, const QString& sRequest, QString& sResponse, bool& bComplete);
    void Disconnect();
    CURL* m_hRequest = nullptr;
    QByteArray m_origin; // scheme, host and port of the server
};

} // namespace qvINet
