// The test session, error stack and settings manager.
#include "TestSession.h"

#include "com/ComError.h"

#include "DurationText.h"
#include "ErrorReportText.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include <QLocale>
#include <QPainter>
#include <cmath>

namespace qvtest {

namespace {

// Decimal digits, or "&H" and hexadecimal digits read as a 32-bit pattern.
int32_t colourNumber(const QString& text)
{
    bool ok = false;
    int32_t value = 0;
    // Parsed unsigned and then cast, since a value may have its top bit set: "&H8000000F" is
    // 2147483663, too big for a signed parse, and becomes -2147483633.
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        value = static_cast<int32_t>(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok);
    // Empty text fails both parses too, so a caller whose setting may be absent has to rule that
    // out first.
    if (!ok)
        throw com::ComError(com::ERR_TYPE_MISMATCH, QStringLiteral("TestSession"));
    return value;
}

// An invalid or null variant becomes empty text, which GetUserSetting later treats as not set.
QString settingText(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

QStringList TestErrorStack::procedures() const
{
    QStringList names;
    for (const auto& f : frames_)
        names << f.procedure;
    return names;
}

// Drops the open chain only: the recorded frames and the report of the last closed chain stay
// readable.
void TestErrorStack::ResetErrorStacks()
{
    chain_.reset();
    ++resets_;
}

// Every frame goes into both the lasting record and the open chain. Inner frames stop there, so
// the report getters still show the previous chain; the outermost frame then builds the new report
// from the whole chain and closes it.
void TestErrorStack::RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                    const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                    const QString& inErrorDesc, int32_t inLineNum, const QVariant& vDiagnostics,
                                    bool bVerbose)
{
    Frame f{inRaiseType,   inComponent, inComponentVersion, inModule, inProcedure,
            inErrorNumber, inErrorDesc, inLineNum,          {},       bVerbose};
    f.diagnostics = qvcommon::diagnosticTexts(vDiagnostics);
    frames_.append(f);
    // The first frame after a reset opens the chain, so it is the one whose number and description
    // the report takes.
    if (!chain_)
        chain_.emplace();
    chain_->append(f);
    if (inRaiseType != RAISE_OUTERMOST)
        return;

    // The chain's number, description, line and diagnostics are its first report's.
    const Frame& first = chain_->first();
    component_ = first.component;
    componentVersion_ = first.version;
    lineNumber_ = first.line;
    errNumber_ = first.number;
    errDesc_ = first.description;
    QList<qvcommon::ReportFrame> chain;
    for (const Frame& c : *chain_)
        chain.append({c.component, c.version, c.module, c.procedure});
    const qvcommon::ReportText text = qvcommon::reportText(chain, first.diagnostics);
    source_ = text.source;
    errDiag_ = text.diagnostics;
    callStack_ = text.callStack;
    // Has to come last, because first refers into chain_, which this destroys.
    ResetErrorStacks();
}

// Transactions don't nest: a second begin throws until a commit or rollback clears the snapshot.
// Data-file settings are not part of it.
void TestSettings::REGBeginTrans()
{
    if (saved_)
        throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("Already started a Registry Transaction!"));
    saved_.emplace(user, system);
}

// Saves write straight to the maps, so committing only discards the snapshot; with none open it
// does nothing.
void TestSettings::REGCommitTrans()
{
    saved_.reset();
}

// Puts back both maps together, also removing settings added since the begin; without an open
// transaction the values stay as they are.
void TestSettings::REGRollback()
{
    if (saved_)
        std::tie(user, system) = *saved_;
    saved_.reset();
}

void TestSettings::SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting, const QVariant& vVal)
{
    // An unset optional equals no number, so by default no save fails. The throw precedes the
    // write, leaving the old value in place.
    if (failingUserSave == nSetting)
        throw com::ComError(com::ERR_PERMISSION_DENIED, QString(), QStringLiteral("Permission denied"));
    user[nSetting] = settingText(vVal);
}

// A missing, empty or blank stored text gives the default; with no default given, the result is an
// empty string, not an invalid variant.
QVariant TestSettings::GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting,
                                      const QVariant& vDefaultVal)
{
    const QString stored = user.value(nSetting).trimmed();
    if (!stored.isEmpty())
        return stored;
    return settingText(vDefaultVal);
}

void TestSettings::SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting, const QVariant& vVal)
{
    system[nSetting] = settingText(vVal);
}

QVariant TestSettings::GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting)
{
    return system.value(nSetting).trimmed();
}

void TestSettings::SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting, const QVariant& vVal)
{
    vale[nSetting] = settingText(vVal);
}

// Returned exactly as saved, whereas user and system settings are trimmed on reading.
QVariant TestSettings::GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t nSetting)
{
    return vale.value(nSetting);
}

TestSession::TestSession() : errors_(new TestErrorStack), settings_(new TestSettings) {}

TestSession::~TestSession() = default;

// The colour type doubles as the user setting's number. A type without a default here gives an
// invalid variant, even if setSysColor saved a value for it.
QVariant TestSession::sysColor(int32_t inSysColorType)
{
    static const QMap<int32_t, QString> defaults{{SYSCOLOR_HIGHLIGHT, QStringLiteral("&HCFE0D6")},
                                                 {SYSCOLOR_BUTTON_FACE, QStringLiteral("&HE0E0E0")},
                                                 {SYSCOLOR_SEARCH_PANEL, QStringLiteral("&H8000000F")},
                                                 {SYSCOLOR_SESSION_EDITOR, QStringLiteral("&H8000000F")},
                                                 {SYSCOLOR_HEADINGS, QStringLiteral("&H00808000")}};
    if (!defaults.contains(inSysColorType))
        return {};
    // Asked through Settings(), so a manager given to useSettings answers. With nothing saved, the
    // highlight default "&HCFE0D6" comes back as 13623510.
    const QVariant text = Settings()->GetUserSetting(this, inSysColorType, defaults.value(inSysColorType));
    return colourNumber(text.toString());
}

void TestSession::setSysColor(int32_t inSysColorType, const QVariant& RHS)
{
    Settings()->SaveUserSetting(this, inSysColorType, RHS);
}

QPixmap TestSession::IconClickable()
{
    // Drawn on first use and kept: a QPixmap needs the GUI application to exist, which
    // constructing the session does not.
    if (!icon_) {
        QPixmap hand(32, 32);
        hand.fill(Qt::white);
        QPainter p(&hand);
        p.setPen(Qt::black);
        p.drawRect(10, 4, 6, 24);
        icon_ = hand;
    }
    return *icon_;
}

void TestSession::RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                 const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                 const QString& inErrorDesc, int32_t inLineNum, QVariantList& vDiagnostics)
{
    errors_->RaiseException(inRaiseType, inComponent, inComponentVersion, inModule, inProcedure, inErrorNumber,
                            inErrorDesc, inLineNum, vDiagnostics, cLineArgs_.contains(QLatin1String("ERRVERBOSE")));
    // The error stack has already reset itself for an outermost frame, so one such report through
    // the session raises resets() by two.
    if (inRaiseType == RAISE_OUTERMOST)
        errors_->ResetErrorStacks();
}

int32_t TestSession::DurationFormat()
{
    const QString text = Settings()->GetUserSetting(this, SETTING_DURATION_FORMAT).toString();
    // Unset means format 1; stored text that is no number throws a type mismatch from
    // colourNumber.
    return text.isEmpty() ? 1 : colourNumber(text);
}

void TestSession::setDurationFormat(int32_t RHS)
{
    Settings()->SaveUserSetting(this, SETTING_DURATION_FORMAT, RHS);
}

void TestSession::TerminateSession()
{
    db_ = nullptr;
    ++terminations_;
}

void TestSession::setSysFirstDayOfWeek(const QString& RHS)
{
    // The leading number, blanks anywhere skipped; no number gives 0.
    firstDayOfWeek_ = QString::number(vb::Val(RHS));
}

// The format is read anew on each call, so a changed setting shows in the next text.
QString TestSession::sysDurationFormat(float nHours)
{
    return qvcommon::durationText(nHours, DurationFormat());
}

} // namespace qvtest
