// The texts of a closed chain's report, in the one format the error stack and its test double share.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace qvcommon {

// One frame of a chain as its report names it.
struct ReportFrame {
    QString component, version, module, procedure;
};

// The texts of a chain's report.
struct ReportText {
    QString source;      // "module:procedure()" of the first frame
    QString diagnostics; // each diagnostic value followed by CR LF
    QString callStack;   // "(n) component[version] :module:procedure()" and CR LF per frame, first frame first
};

// A frame's diagnostics as texts: a list of values, one value, or none (Empty or Null).
inline QStringList diagnosticTexts(const QVariant& vDiagnostics)
{
    QStringList texts;
    if (!vDiagnostics.isValid() || vDiagnostics.isNull())
        return texts;
    const QVariantList list =
        vDiagnostics.canConvert<QVariantList>() ? vDiagnostics.toList() : QVariantList{vDiagnostics};
    for (const QVariant& d : list)
        texts.append(d.toString());
    return texts;
}

// The report of a chain of at least one frame and the diagnostics of its first report.
inline ReportText reportText(const QList<ReportFrame>& frames, const QStringList& diagnostics)
{
    const QString crlf = QStringLiteral("\r\n");
    ReportText text;
    if (!frames.isEmpty())
        text.source = frames.first().module + QLatin1Char(':') + frames.first().procedure + QStringLiteral("()");
    for (const QString& d : diagnostics)
        text.diagnostics += d + crlf;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const ReportFrame& f = frames.at(i);
        text.callStack +=
            QStringLiteral("(%1) %2[%3] :%4:%5()").arg(i + 1).arg(f.component, f.version, f.module, f.procedure) + crlf;
    }
    return text;
}

} // namespace qvcommon
