// The global session's members: lazy services, translation, durations, colours and fault reports.
#include "CGlobalSettings.h"

#include "DurationText.h"

#include "CErrorStack.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "FaultLogFile.h"
#include "SystemValues.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "system/FaultLog.h"
#include "system/MachineInfo.h"
#include "system/SaveFile.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace qvShell {

namespace {

// The module name given with each error that leaves a member of this class, and the source of the
// error WriteFaultLog throws.
const QString MODULE = QStringLiteral("CGlobalSettings");

// Gives the procedure name under which an interface member reports its errors: "sysColor" becomes
// "IQuorvaleGlobalSession_sysColor". Helpers such as StartTranslator report their plain names
// instead.
QString member(const char* name)
{
    return QStringLiteral("IQuorvaleGlobalSession_") + QLatin1String(name);
}

// Empty, Null and text of nothing but spaces all come out as an empty string, so callers need one
// isEmpty() test to fall back to their default.
QString settingText(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

// Decimal digits, or "&H" and hexadecimal digits read as a 32-bit pattern; else type mismatch.
int32_t colourNumber(const QString& text)
{
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        bool ok = false;
        // Read as unsigned because system colours have the top bit set, which a signed 32-bit
        // conversion would refuse: "&H8000000F" is 2147483663 here and becomes -2147483633 in the
        // cast below. "&H" with no digits after it fails the conversion.
        const uint32_t pattern = text.mid(2).toUInt(&ok, 16);
        if (!ok)
            throw com::ComError(com::ERR_TYPE_MISMATCH, qvcommon::componentName());
        return static_cast<int32_t>(pattern);
    }
    return vb::CLng(QVariant(text));
}

// The shell's pointing hand for clickable controls: black outline, white fill, clear around.
QPixmap pointingHand()
{
    QPixmap hand(32, 32);
    // A new pixmap has undefined content, so the clear background has to be filled in before
    // drawing.
    hand.fill(Qt::transparent);
    QPainter p(&hand);
    // With smoothing off and coordinates on half pixels, the one-pixel pen gives crisp lines.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(11.5, 1.5, 5, 15), 2, 2); // the pointing finger
    outline.addRoundedRect(QRectF(16.5, 10.5, 4, 8), 2, 2); // folded fingers
    outline.addRoundedRect(QRectF(20.5, 11.5, 4, 8), 2, 2);
    outline.addRoundedRect(QRectF(6.5, 13.5, 5, 7), 2, 2);   // the thumb
    outline.addRoundedRect(QRectF(8.5, 15.5, 16, 14), 3, 3); // the palm
    // The five shapes overlap or touch. Merging them first leaves one outer contour; drawn singly,
    // each would show its edges inside the hand.
    p.drawPath(outline.simplified());
    // The merge also removed the edges between the fingers, so two short lines put them back.
    p.drawLine(QPointF(16.5, 16.5), QPointF(16.5, 19.5));
    p.drawLine(QPointF(20.5, 16.5), QPointF(20.5, 19.5));
    return hand;
}

const QString FAULT_QUESTION = QStringLiteral("Quorvale has encountered an unexpected problem.\r\n"
                                              "\r\n"
                                              "Please help us to track and fix this issue by using the\r\n"
                                              "Quorvale Fault Manager to register the details in our database.\r\n"
                                              "\r\n"
                                              "Would you like to open the Quorvale Fault Manager now?");
// Shown when the fault report itself fails: by RaiseException for an exception on the way, and by
// WriteFaultLog when the program does not start.
const QString FAULT_MANAGER_FAILED =
    QStringLiteral("A problem has occurred but Quorvale is unable to invoke the Fault Manager which "
                   "suggests there are some significant issues with the installation of Quorvale.");

} // namespace

CGlobalSettings::CGlobalSettings() = default;

// TerminateSession passes errors on, and an exception that leaves a destructor ends the process,
// so it is swallowed here. If the session was terminated before, the second call just clears
// members that are already empty.
CGlobalSettings::~CGlobalSettings()
{
    try {
        TerminateSession();
    } catch (...) {
    }
}

// Creates the settings server at first use and keeps it. After TerminateSession the next call
// creates a new one, so members fetch it through here instead of reading settings_ directly.
com::ComPtr<IQValeSettingsMgr> CGlobalSettings::settingsManager()
{
    try {
        if (!settings_)
            settings_ = com::CreateObject<IQValeSettingsMgr>(QStringLiteral("qvSettings.CServer"));
        return settings_;
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, QStringLiteral("Settings"));
    }
}

QVariant CGlobalSettings::sysColor(int32_t inSysColorType)
{
    try {
        // An unknown colour type gives an Empty value, not an error. The check also guards the
        // index into the table below, whose five rows must match the range from SYSCOLOR_HIGHLIGHT
        // to SYSCOLOR_HEADINGS.
        if (inSysColorType < SYSCOLOR_HIGHLIGHT || inSysColorType > SYSCOLOR_HEADINGS)
            return QVariant();
        // The display is asked once and the answer kept, even across TerminateSession.
        if (!lowColour_) {
            const auto system = com::CreateObject<qvAPI::ICSystem>(qvAPI::CLSID_CSystem);
            lowColour_ = system->Is256Colors();
        }
        // One row for each colour type in the order of the constants: the first column is for
        // normal displays, the second for those with 256 colours. Just the first two rows differ
        // between them.
        static const char* const defaults[5][2] = {{"&HCFE0D6", "&HFFFF"},
                                                   {"&HE0E0E0", "&HFFFFFF"},
                                                   {"&H8000000F", "&H8000000F"},
                                                   {"&H8000000F", "&H8000000F"},
                                                   {"&H00808000", "&H00808000"}};
        const QString fallback = QLatin1String(defaults[inSysColorType - SYSCOLOR_HIGHLIGHT][*lowColour_ ? 1 : 0]);
        // The fallback is used twice: the settings server gets it as the default, and it also
        // steps in when the stored text is blank. With nothing stored, the highlight colour on a
        // normal display is "&HCFE0D6", returned as 13623510.
        const QString text = settingText(settingsManager()->GetUserSetting(this, inSysColorType, fallback));
        return colourNumber(text.isEmpty() ? fallback : text);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("sysColor"));
    }
}

// The value is stored as given. Parsing happens in sysColor, so malformed "&H" text shows up
// there, at the next read, as a type mismatch.
void CGlobalSettings::setSysColor(int32_t inSysColorType, const QVariant& RHS)
{
    try {
        settingsManager()->SaveUserSetting(this, inSysColorType, RHS);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("sysColor"));
    }
}

// Drawn at first use and kept until TerminateSession; a later call draws it again. The returned
// copy is cheap, as pixmaps share their data.
QPixmap CGlobalSettings::IconClickable()
{
    try {
        if (!iconClickable_)
            iconClickable_ = pointingHand();
        return *iconClickable_;
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("IconClickable"));
    }
}

// Called once for each level an error passes on its way up. Every level adds its frame to the
// error stack, and the outermost one closes the chain and offers to log it. Nothing is thrown from
// here, because this is where failures end up: a problem in the reporting itself becomes a message
// box.
void CGlobalSettings::RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                     const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                     const QString& inErrorDesc, int32_t inLineNum, QVariantList& vDiagnostics)
{
    try {
        if (!errors_)
            errors_ = com::make<CErrorStack, IQuorvaleErrorHandler>();
        const bool verbose = cLineArgs_.contains(QLatin1String("ERRVERBOSE"));
        errors_->RaiseException(inRaiseType, inComponent, inComponentVersion, inModule, inProcedure, inErrorNumber,
                                inErrorDesc, inLineNum, QVariant(vDiagnostics), verbose);
        // Inner levels stop after adding their frame. In a chain of three the first two raises
        // return here and the third asks the question, so the user sees it once.
        if (inRaiseType != RAISE_OUTERMOST)
            return;
        if (vb::MsgBox(FAULT_QUESTION, vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton1,
                       QStringLiteral("Quorvale Exception Manager")) == vb::vbYes) {
            // Tied to this block, so it ends with the log writing, also when WriteFaultLog throws.
            vb::HourglassGuard hourglass;
            WriteFaultLog();
        }
        // The outermost raise has already closed its own chain; this drops frames added while the
        // message box or the log writing ran. The finished report stays readable through Errors(),
        // since a reset leaves its fields alone.
        errors_->ResetErrorStacks();
    } catch (...) {
        // Also reached when the log could not be saved. The inner try covers a failure of the
        // message box, after which there is nobody left to tell.
        try {
            vb::Screen::setMousePointer(vb::vbDefault);
            vb::MsgBox(FAULT_MANAGER_FAILED, vb::vbOKOnly, QStringLiteral("Quorvale"));
        } catch (...) {
        }
    }
}

void CGlobalSettings::StartTranslator()
{
    try {
        if (!translator_) {
            const auto object = com::CreateObject(QStringLiteral("qvTranslator.CServer"));
            // The object may not offer the translator interface; then translating_ keeps its value
            // and default texts are used.
            if (const auto translator = object.as<IQuorvaleTranslator>()) {
                // The translator is kept just when it says it is translating; otherwise it is
                // released at the end of this block.
                translating_ = translator->IsTranslating(this);
                if (translating_)
                    translator_ = translator;
            }
        }
        // Set even when there is nothing to translate, so that later labels do not create the
        // server again. An exception above skips this line, and the next label makes a new
        // attempt.
        translatorStarted_ = true;
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, QStringLiteral("StartTranslator"));
    }
}

namespace {
// "%T" is the product's name; "&" is doubled so that menus and labels show it.
QString withReplacements(QString text)
{
    // Applies to translated and default texts alike: "About %T & more" becomes "About Quorvale &&
    // more". A text that arrives with "&&" leaves with four.
    text.replace(QLatin1String("%T"), QLatin1String("Quorvale"));
    text.replace(QLatin1String("&"), QLatin1String("&&"));
    return text;
}
} // namespace

QString CGlobalSettings::TranslateLabel(const QString& inDefaultText)
{
    try {
        if (!translatorStarted_)
            StartTranslator();
        // After TerminateSession the translator is gone while its flags stay: defaults then.
        const QString answer = translating_ && translator_ ? translator_->TranslateLabel(inDefaultText) : QString();
        // An empty answer stands for both cases, no active translator and a translator without a
        // text for this label.
        return withReplacements(answer.isEmpty() ? inDefaultText : answer);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("TranslateLabel"));
    }
}

QString CGlobalSettings::TranslateMessage(const QString& inID, const QString& inDefaultText, const QString& inComponent)
{
    try {
        if (!translatorStarted_)
            StartTranslator();
        // The translator looks a message up by its ID and component and does not see the default
        // text, which comes in below when the answer is empty.
        const QString answer =
            translating_ && translator_ ? translator_->TranslateMessage(inID, inComponent) : QString();
        return withReplacements(answer.isEmpty() ? inDefaultText : answer);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("TranslateMessage"));
    }
}

// Shared by DurationFormat and sysDurationFormat. It has no handler of its own, so an error is
// reported under the member that called it.
QString CGlobalSettings::durationSetting()
{
    return settingText(settingsManager()->GetUserSetting(this, SystemSetting(SETTING_DURATION_FORMAT)));
}

int32_t CGlobalSettings::DurationFormat()
{
    try {
        const QString text = durationSetting();
        // Without a setting the format is 1. Text that is not a number raises an error instead of
        // falling back.
        return text.isEmpty() ? 1 : vb::CLng(QVariant(text));
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("DurationFormat"));
    }
}

void CGlobalSettings::setDurationFormat(int32_t RHS)
{
    try {
        settingsManager()->SaveUserSetting(this, SystemSetting(SETTING_DURATION_FORMAT), RHS);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("DurationFormat"));
    }
}

QString CGlobalSettings::sysDurationFormat(float nHours)
{
    try {
        // The setting is read on each call, so a change through setDurationFormat takes effect
        // with the next text. The default of 1 is the same as in DurationFormat and has to stay in
        // step with it.
        const QString text = durationSetting();
        const int32_t format = text.isEmpty() ? 1 : vb::CLng(QVariant(text));
        return qvcommon::durationText(nHours, format);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("sysDurationFormat"));
    }
}

com::ComPtr<IQValeSettingsMgr> CGlobalSettings::Settings()
{
    try {
        return settingsManager();
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("Settings"));
    }
}

// Lets go of the services and the cached icon. The settings manager, the error stack and the icon
// come back at their next use. The translator does not, because translatorStarted_ stays set.
void CGlobalSettings::TerminateSession()
{
    try {
        iconClickable_.reset();
        translator_ = nullptr;
        settings_ = nullptr;
        db_ = nullptr;
        errors_ = nullptr;
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("TerminateSession"));
    }
}

com::ComPtr<IQuorvaleErrorHandler> CGlobalSettings::Errors()
{
    try {
        // The same object that RaiseException fills, so a caller reads the report of the latest
        // closed chain here. Before any error it is a fresh stack with empty fields.
        if (!errors_)
            errors_ = com::make<CErrorStack, IQuorvaleErrorHandler>();
        return errors_;
    } catch (...) {
        // No error stack to report to: the error goes on under the member's name.
        const com::ComError e = com::currentError();
        throw com::ComError(e.number(), member("Errors"), e.description());
    }
}

void CGlobalSettings::setSysFirstDayOfWeek(const QString& RHS)
{
    try {
        // Val reads the leading number and ignores what follows, so "2 (Monday)" is stored as "2"
        // and text that starts with no number as "0".
        firstDayOfWeek_ = QString::number(vb::Val(RHS), 'g', 15);
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, member("sysFirstDayOfWeek"));
    }
}

void CGlobalSettings::WriteFaultLog()
{
    QString dataFolder;
    // The data folder is a detail of the report. Without a database, or when it fails to answer,
    // the field stays empty and the log is still written.
    try {
        if (db_)
            dataFolder = db_->DBFolder();
    } catch (...) {
    }
    const auto errors = Errors();
    // The fields carry no names, so their order is what tells them apart. An unknown value has to
    // stay as an empty entry, or those after it would move up.
    const QStringList fields{dataFolder,
                             errors->Component() + QStringLiteral(" [") + errors->ComponentVersion() + QLatin1Char(']'),
                             errors->Source(),
                             QString::number(errors->LineNumber()),
                             QString::number(errors->ErrNumber()),
                             errors->ErrDesc(),
                             errors->ErrDiag(),
                             errors->CallStack()};
    const QString log = QDir(sys::faultLogFolder()).filePath(qvcommon::faultLogName());
    QString why;
    // When called from RaiseException, this error ends in its handler, which shows the failure
    // message; the fault manager is then not started.
    if (!sys::saveWhole(log, qvcommon::faultLogBytes(fields.join(qvcommon::shellFieldSeparator())), false, &why))
        throw com::ComError(com::ERR_PERMISSION_DENIED, MODULE,
                            QStringLiteral("%1 (%2): %3").arg(com::errorText(com::ERR_PERMISSION_DENIED), log, why));
    // Started after the log is saved. A failed start is reported but not thrown, as the details
    // are already on disk.
    if (!LaunchFaultManager())
        vb::MsgBox(FAULT_MANAGER_FAILED, vb::vbOKOnly, QStringLiteral("Quorvale"));
}

// The result says whether the program could be started, not how it ended.
bool CGlobalSettings::LaunchFaultManager()
{
    // Started by its file name in the program folder, with no arguments, not waited for; its end
    // is collected while the shell runs.
    const QString folder = com::programFolder();
    return sys::startProgram(QDir(folder).filePath(QStringLiteral("qvFaultMgr")), {}, folder);
}

QString CGlobalSettings::WEBROOT()
{
    try {
        QString root =
            qvcommon::systemValue(isIDE_ ? QStringLiteral("TestWebRoot") : QStringLiteral("WebRoot"), QString());
        // A root that is set gets a closing slash, so callers can append a page name directly:
        // "host/app" becomes "host/app/". A missing root stays empty, as a lone slash would look
        // like a valid one.
        if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        return root;
    } catch (...) {
        qvcommon::reraiseThrough(this, MODULE, QStringLiteral("WEBROOT"));
    }
}

} // namespace qvShell
