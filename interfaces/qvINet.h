// qvINet: the HTTP form post class, its class id and interface.
#pragma once

#include "com/Unknown.h"

#include <QString>

namespace qvINet {

inline constexpr com::Guid CLSID_CServer{"{0FF7C2D1-C4CF-4C24-B118-8D13E9FCFD26}"};

struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{3898F8D9-870F-4E85-B608-364753366C2C}"};
    virtual bool Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest,
                      QString& sResponse, const QString& sAgentID = QString()) = 0;
    virtual QString EncodeStr(const QString& sIN) = 0;
};

}  // namespace qvINet
