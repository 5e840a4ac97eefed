// Label and message translation from the translation file.
#pragma once

#include "com/Unknown.h"

#include <QString>

struct IQuorvaleGlobalSession;

struct IQuorvaleTranslator : com::IUnknown {
    static constexpr com::Guid IID{"{5D4402C7-E5C5-4098-834C-9E3B9B84846C}"};
    // Asked first; the other members only after it answered true.
    virtual bool IsTranslating(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // The translation, or the empty text.
    virtual QString TranslateLabel(const QString& inText) = 0;
    virtual QString TranslateMessage(const QString& oINID, const QString& inComponent) = 0;
};
