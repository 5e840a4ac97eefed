// Class id and class interface of the HTTP form post helper.
#pragma once

#include "com/Unknown.h"

#include <QString>

namespace qvINet {

inline constexpr com::Guid CLSID_CServer{"{0FF7C2D1-C4CF-4C24-B118-8D13E9FCFD26}"};

struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{3898F8D9-870F-4E85-B608-364753366C2C}"};
    // True when the request was sent and the reply read; sResponse gets the reply or a failure text.
    virtual bool Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest, QString& sResponse,
                      const QString& sAgentID = QString()) = 0;
    virtual QString EncodeStr(const QString& sIN) = 0;
};

} // namespace qvINet
