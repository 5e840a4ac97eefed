// CFiles: path compaction and document launch; these two calls fill the library's session slot.
#include "CFiles.h"

#include "mShared.h"

#include "system/DocumentLauncher.h"
#include "system/PathCompaction.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QWidget>

namespace qvAPI {

namespace {
// Shortens a path to the width of a control and opens documents through the platform. Both public
// calls store the caller's session first, so that a failure further on can be reported to it. They
// differ in how they fail: compaction gives back the path it has, while launching reports and
// raises.
constexpr int32_t scalePixels = 3;
constexpr int32_t showDefault = 10;
} // namespace

QString CFiles::CompactPath(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* hDCForm, int32_t inFormScaleMode,
                            float nControlWidth, const QString& sFilePath)
{
    QString path = sFilePath;
    try {
        mShared::setSession(obj);
        // Any other scale mode is taken as twips. At 15 twips per pixel, a width of 1500 gives 100
        // - 5 = 95 pixels.
        const double width =
            inFormScaleMode == scalePixels ? nControlWidth - 5.0 : nControlWidth / vb::Screen::twipsPerPixelX() - 5.0;
        // Without a form the application's font is measured.
        const QFontMetrics metrics = hDCForm ? hDCForm->fontMetrics() : QFontMetrics(QApplication::font());
        // Halves go to the even number, so 94.5 becomes 94.
        path = sys::compactPath(path, metrics, int(vb::roundHalfEven(width)));
        return mShared::TrimNulls(path);
    } catch (...) {
        return path; // as far as it got
    }
}

void CFiles::DocLaunch(const com::ComPtr<IQuorvaleGlobalSession>& obj, QWidget* nhWnd, const QString& sDoc)
{
    try {
        mShared::setSession(obj);
        LaunchDocument(nhWnd, sDoc, QDir::currentPath(), showDefault);
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("DocLaunch"));
    }
}

bool CFiles::LaunchDocument(QWidget*, const QString& sFile, const QString& sDirectory, int32_t)
{
    try {
        return sys::openDocument(sFile, sDirectory);
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("LaunchDocument"));
    }
}

} // namespace qvAPI
