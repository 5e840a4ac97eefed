// qvINet.CServer: one form-encoded HTTP POST, and the encoding of texts for it.
#pragma once

#include "qvINet.h"

#include "com/Unknown.h"

namespace qvINet {

class CServer : public com::ComObject<ICServer> {
public:
    bool Post(const QString& sWebSite, const QString& sScriptPage, const QString& sRequest, QString& sResponse,
              const QString& sAgentID = QString()) override;
    QString EncodeStr(const QString& sIN) override;

private:
};

} // namespace qvINet
