// qvTranslator.CServer: labels and messages from the translation file chosen by SETTING_TRANSLATION_FILE.
#pragma once

#include "qvTranslate.h"

#include "clsINI.h"

#include <memory>

namespace qvTranslate {

class CServer : public com::ComObject<ICServer, IQuorvaleTranslator> {
public:
    bool IsTranslating(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    QString TranslateLabel(const QString& inText) override;
    QString TranslateMessage(const QString& oINID, const QString& inComponent) override;

private:
    qvcommon::clsINI& INI();
    std::unique_ptr<qvcommon::clsINI> m_INI;
};

} // namespace qvTranslate
