// CFiles: a path compacted to fit a label, and opening a document with its program.
#pragma once

#include "qvAPI.h"

namespace qvAPI {

class CFiles : public com::ComObject<ICFiles> {
public:
    QString CompactPath(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* hDCForm, int32_t inFormScaleMode,
                        float nControlWidth, const QString& sFilePath) override;
    void DocLaunch(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* nhWnd, const QString& sDoc) override;

private:
    bool LaunchDocument(QWidget* inWindow, const QString& sFile, const QString& sDirectory, int32_t inShowMode);

    const QString ClassName_ = QStringLiteral("CFiles");
};

} // namespace qvAPI
