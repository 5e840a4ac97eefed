// CWininetDLL: the connection and request of one post, kept under the system's name; on libcurl.
#include "CWininetDLL.h"

#include "mInetLimits.h"

#include "com/ComError.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>

#include <mutex>

namespace qvINet {

namespace {
const QString MODULE = QStringLiteral("CWininetDLL");

// The caller gets these texts in sResponse together with a false result, not as an exception.
const QString FAILED_CONNECT = QStringLiteral("Failed to connect to server.");
const QString FAILED_POST = QStringLiteral("Failed to post response to html or script page.");
const char* const AGENT = "qvINet";
// A reply beyond this is no answer of a script page; the post is given up.
constexpr qsizetype MAX_REPLY_BYTES = 64 * 1024 * 1024;

// Spaces and control characters have no place in an address; they would let a text
// reach the request line or the headers.
bool isCleanAddressText(const QString& s)
{
    // CR, LF, tab and space all fall in the range up to 0x20. An empty text passes, which lets
    // InetConnect take an empty proxy; an empty server name is refused there separately.
    for (const QChar c : s)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// libcurl may deliver the body in several pieces, each size * count bytes long. Returning any
// number other than n makes it abort the transfer.
size_t appendReply(char* data, size_t size, size_t count, void* target)
{
    auto* reply = static_cast<QByteArray*>(target);
    const size_t n = size * count;
    // The sum is checked before appending, so the buffer never grows past the limit; a reply of
    // exactly 64 MiB still fits.
    if (reply->size() + static_cast<qsizetype>(n) > MAX_REPLY_BYTES)
        return 0; // ends the transfer with a write error
    reply->append(data, static_cast<qsizetype>(n));
    return n;
}

void initCurlOnce()
{
    // The flag holds for the whole process, so posts starting on several threads run the global
    // setup once and wait for it to finish.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CWininetDLL::~CWininetDLL()
{
    Disconnect();
}

// Connects, posts and disconnects in one call, so each post has its own handle. Network failures
// come back as false with a text; exceptions are left for errors such as a handle that can't be
// created.
bool CWininetDLL::Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest, QString& sResponse)
{
    // Tells the handler below which phase failed: an error while sending gets the source
    // "CWininetDLL.Post(PostRequest):" plus its own source.
    QString step = QStringLiteral("InetConnect");
    try {
        bool ok = false;
        if (!InetConnect(sWebSite, QString())) {
            sResponse = FAILED_CONNECT;
        } else {
            step = QStringLiteral("PostRequest");
            bool complete = false;
            switch (PostRequest(sScriptPage, sRequest, sResponse, complete)) {
            case Outcome::Replied:
                // A 404 or a broken-off reply gives false here, yet sResponse keeps the body that
                // came.
                ok = complete;
                break;
            case Outcome::NotConnected:
                sResponse = FAILED_CONNECT;
                break;
            case Outcome::NotSent:
                sResponse = FAILED_POST;
                break;
            }
        }
        Disconnect();
        return ok;
    } catch (...) {
        const com::ComError e = com::currentError();
        Disconnect();
        throw com::ComError(e.number(), QStringLiteral("%1.Post(%2):%3").arg(MODULE, step, e.source()),
                            e.description());
    }
}

// Only checks the address and prepares the handle; the network is first used in PostRequest. Each
// false return comes before the handle exists.
bool CWininetDLL::InetConnect(const QString& sServerName, const QString& sProxy)
{
    // A bare host name is an https address; only http and https are spoken.
    if (sServerName.isEmpty() || !isCleanAddressText(sServerName) || !isCleanAddressText(sProxy))
        return false;
    const QString address =
        sServerName.contains(QLatin1String("://")) ? sServerName : QStringLiteral("https://") + sServerName;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return false;

    initCurlOnce();
    m_hRequest = curl_easy_init();
    if (!m_hRequest)
        throw com::ComError(com::ERR_OUT_OF_MEMORY, QStringLiteral("%1.InetConnect").arg(MODULE));
    // Dropping the lone "/" keeps the page's own leading slash from being doubled.
    m_origin = url.adjusted(QUrl::RemovePath).toEncoded();
    if (!sProxy.isEmpty())
        curl_easy_setopt(m_hRequest, CURLOPT_PROXY, sProxy.toUtf8().constData());
    return true;
}

CWininetDLL::Outcome CWininetDLL::PostRequest(const QString& sScriptPage, const QString& sRequest, QString& sResponse,
                                              bool& bComplete)
{
    sResponse.clear();
    bComplete = false;
    if (!isCleanAddressText(sScriptPage))
        return Outcome::NotSent;
    // "receive.asp" and "/receive.asp" name the same page.
    const QString page = sScriptPage.startsWith(QLatin1Char('/')) ? sScriptPage : QLatin1Char('/') + sScriptPage;
    const QUrl url(QString::fromLatin1(m_origin) + page, QUrl::StrictMode);
    if (!url.isValid())
        return Outcome::NotSent;
    const QByteArray target = url.toEncoded();
    const QByteArray body = sRequest.toUtf8(); // the system's code page
    const InetLimits limits = readInetLimits();

    // Loopback never goes through a proxy; the user's own exceptions stay.
    QByteArray noProxy = qgetenv("no_proxy");
    if (noProxy.isEmpty())
        noProxy = qgetenv("NO_PROXY");
    noProxy += noProxy.isEmpty() ? "localhost,127.0.0.1,::1" : ",localhost,127.0.0.1,::1";

    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // An empty value removes libcurl's own "Expect: 100-continue", which would make larger posts
    // wait for an interim answer.
    headers = curl_slist_append(headers, "Expect:");
    QByteArray reply;
    CURL* h = m_hRequest;
    curl_easy_setopt(h, CURLOPT_URL, target.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the data, so body must live until
    // curl_easy_perform returns.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_USERAGENT, AGENT);
    // A redirect is not followed; its 3xx status reaches the check at the end and counts as a
    // failure.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalMs));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendReply);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &reply);
    const QByteArray trustFile = QFile::encodeName(readInetTrustFile());
    if (!trustFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, trustFile.constData());

    const CURLcode rc = curl_easy_perform(h);
    // The header list is not copied either, so it can be freed only after the transfer.
    curl_slist_free_all(headers);

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (status == 0) {
        // No status line: either the server was never reached or it did not answer.
        curl_off_t connected = 0, secured = 0;
        curl_easy_getinfo(h, CURLINFO_CONNECT_TIME_T, &connected);
        curl_easy_getinfo(h, CURLINFO_APPCONNECT_TIME_T, &secured);
        const bool https = m_origin.startsWith("https:");
        // A time of 0 means that phase never finished. A refused port leaves connected at 0; a
        // rejected certificate leaves secured at 0 although the socket was open. Both count as not
        // connected, while a server that accepts and stays silent gives NotSent.
        if (connected == 0 || (https && secured == 0))
            return Outcome::NotConnected;
        return Outcome::NotSent;
    }
    sResponse = QString::fromUtf8(reply);
    // The status alone is not enough: a 200 reply cut off midway still has status 200, but rc
    // reports the break.
    bComplete = rc == CURLE_OK && status >= 200 && status < 300;
    return Outcome::Replied;
}

void CWininetDLL::Disconnect()
{
    // Resetting the handle to null makes a second call harmless, as when the destructor follows a
    // finished Post.
    if (m_hRequest) {
        curl_easy_cleanup(m_hRequest);
        m_hRequest = nullptr;
    }
}

} // namespace qvINet
