// fAdminPage: the three choices of translation file, "Open FILE" (rebuild and open) and
// "Open FOLDER", and the translation file builder.
#include "fAdminPage.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "QuorvaleSettings.h"
#include "QuorvaleTextSupplier.h"
#include "SystemValues.h"
#include "clsINI.h"
#include "mInfo_FileSys.h"
#include "mSorting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "com/StringTable.h"
#include "profile/ProfileStrings.h"
#include "system/PrivateFiles.h"
#include "system/Temporaries.h"
#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>

namespace qvTranslatorAdmin {

namespace {

const QString MODULE = QStringLiteral("fAdminPage");
const QString FILE_NAME = QStringLiteral("QVALETEXT.INI");
// Used both for the heading written into the file and as the section of the label entries; the two
// must agree for the keys to land under that heading.
const QString LABELS = QStringLiteral("labels");
const QString CRLF = QStringLiteral("\r\n");
const QString LIBRARY_SUFFIX = QStringLiteral(".so");

// The options by number as setting 1200 stores them.
constexpr int TYPE_None = 0, TYPE_Personal = 1, TYPE_Default = 2;

QString inFolder(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// Empty when the folder does not exist, unless `create` makes it.
QString documentsFolder(QWidget* owner, bool create = false)
{
    auto shell = com::CreateObject<qvAPI::ICShell>(qvAPI::CLSID_CShell);
    return shell->GetShellFolderPath(owner, qvAPI::CSIDL_PERSONAL,
                                     create ? qvAPI::CSIDL_FLAG_CREATE : qvAPI::CSIDL_FLAG_NONE);
}

// The file's base name: the library's name without its extension.
QString baseName(const QString& sFileName)
{
    // The result serves twice: with ".CServer" added it is the class to create, and in capitals it
    // is the section heading. "qvTranslatorAdmin.so" gives the section [QVTRANSLATORADMIN].
    return sFileName.endsWith(LIBRARY_SUFFIX, Qt::CaseInsensitive) ? sFileName.chopped(LIBRARY_SUFFIX.size())
                                                                   : QFileInfo(sFileName).completeBaseName();
}

// A text's lines, whatever line ends it holds: each becomes a line of its own in the file.
QStringList linesOf(const QString& text)
{
    // The pair stands first in the pattern so that it counts as one line end: "a\r\nb" gives two
    // lines, not three with an empty one between. An empty text still gives one empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// A label that cannot be a key, written into a comment so that it reads as one line.
QString shownInComment(QString text)
{
    // A break left in the text would end the comment, and the rest of the label would stand on a
    // line without a semicolon, where it could be read as an entry.
    return text.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// Used only when the old file yields no header. Every line starts with a semicolon, so the next
// build reads the block back through ReadHeaderComments and keeps it as it stands, the path line
// included.
QStringList fixedHeader(const QString& path)
{
    const QString rule = QStringLiteral(";---");
    return {rule,
            rule + QStringLiteral("Quorvale Translation File"),
            rule + path,
            rule,
            rule + QStringLiteral("English (Default)"),
            rule + qvcommon::systemValue(QStringLiteral("TranslationPublisher"),
                                         QStringLiteral("Wexholm, https://www.wexholm.example")),
            rule + qvcommon::systemValue(QStringLiteral("SupportMailbox"), QStringLiteral("support@wexholm.example")),
            rule,
            rule + QStringLiteral("Please see Quorvale Help on how to use this file."),
            rule};
}

// Turns a session that is not set into a reported error, so that callers can use the result
// without a null test.
com::ComPtr<IQuorvaleGlobalSession> sessionOrFail()
{
    auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return s;
}

// Puts the path in brackets behind the error's own text. It does not return, so code after a call
// may rely on the condition that was tested.
[[noreturn]] void failOnPath(int32_t number, const QString& path)
{
    throw com::ComError(number, MODULE, QStringLiteral("%1 (%2)").arg(com::errorText(number), path));
}

} // namespace

// Form_Load fills the control pointers, which have no initial value of their own, so it has to run
// before any other member touches a control.
fAdminPage::fAdminPage() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] { Form_Load(); });
}

// Builds and places the controls without captions; SetupPage adds those later, once there is a
// session to work with.
void fAdminPage::Form_Load()
{
    setObjectName(MODULE);
    QFont face(QStringLiteral("Arial"));
    face.setBold(true);
    face.setPointSizeF(8.25);
    setFont(face);
    resize(vb::twipsToPixelsX(9045), vb::twipsToPixelsY(5730));
    QFont heading = face;
    heading.setPointSizeF(9.75);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setFont(heading);
    Label1_->setGeometry(vb::twipsRect(495, 495, 8250, 510));

    struct Option {
        int index, top, width, height;
    };
    // The rows are listed from top to bottom, so option 2 stands on screen above option 1. The
    // index, not the position, is the number that is stored and the place in optTranslator_.
    for (const Option& o : {Option{0, 855, 7350, 285}, Option{2, 1215, 7440, 330}, Option{1, 1620, 7620, 285}}) {
        auto* b = new QRadioButton(this);
        b->setObjectName(QStringLiteral("optTranslator_%1").arg(o.index));
        b->setFont(heading);
        b->setGeometry(vb::twipsRect(630, o.top, o.width, o.height));
        // The number is copied because o refers to an element of a temporary list, which is gone
        // by the time the option is clicked.
        const int index = o.index;
        connect(b, &QRadioButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("optTranslator_Click"),
                                      [this, index] { optTranslator_Click(index); }));
        optTranslator_[o.index] = b;
    }
    optTranslator_[TYPE_None]->setChecked(true);

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFont(heading);
    Frame1_->setGeometry(vb::twipsRect(405, 2205, 8430, 1230));

    lblTranslatorFile_ = new QLabel(Frame1_);
    lblTranslatorFile_->setObjectName(QStringLiteral("lblTranslatorFile"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(9);
    lblTranslatorFile_->setFont(fixed);
    lblTranslatorFile_->setGeometry(vb::twipsRect(135, 315, 8205, 240));

    static const ui::Placement buttons[] = {{"cmdOpen", {135, 765, 1635, 330}},
                                            {"cmdOpenFolder", {1890, 765, 1635, 330}}};
    // The members stand in the same order as the placements above, since the loop pairs them by
    // index; a button added to one array has to be added to the other and to the loop's count.
    ui::CommandButtonX** buttonMembers[] = {&cmdOpen_, &cmdOpenFolder_};
    for (int i = 0; i < 2; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(Frame1_, buttons[i]);
        b->setMousePointer(vb::vbCustom);
        b->setAutoDefault(false);
        *buttonMembers[i] = b;
    }
    connect(cmdOpen_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdOpen_Click"), [this] { cmdOpen_Click(); }));
    connect(cmdOpenFolder_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdOpenFolder_Click"), [this] { cmdOpenFolder_Click(); }));
}

// ---------------------------------------------------------------- page members

bool fAdminPage::IsDirty()
{
    // dirty_ becomes true with the first choice stored while the page is visible, and nothing in
    // this class sets it back.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_IsDirty"), [&] { return dirty_; });
}

QWidget* fAdminPage::hWnd()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_hWnd"), [&] { return this; });
}

QString fAdminPage::PageCaption()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_PageCaption"),
                              [&] { return qvcommon::TRANSMSG(104).toUpper(); });
}

// The recipient may be null: optTranslator_Click tests it before each use.
void fAdminPage::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] { recipient_ = oEventsRecipient; });
}

bool fAdminPage::SaveSettings()
{
    // The choice was stored when it was made.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SaveSettings"), [&] { return true; });
}

void fAdminPage::SetupPage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] {
        auto s = sessionOrFail();
        // This has to happen while the page is still hidden. SetupType ends in
        // optTranslator_Click, which on a visible page would store the choice and report a change
        // the user never made.
        SetupType();
        Label1_->setText(qvcommon::TRANSMSG(106));
        Frame1_->setTitle(vb::StrConv(qvcommon::TRANSMSG(101), vb::vbProperCase));
        optTranslator_[TYPE_None]->setText(vb::StrConv(qvcommon::TRANSLBL(1001), vb::vbProperCase));
        optTranslator_[TYPE_Default]->setText(vb::StrConv(qvcommon::TRANSLBL(1002), vb::vbProperCase));
        optTranslator_[TYPE_Personal]->setText(vb::StrConv(qvcommon::TRANSLBL(1003), vb::vbProperCase));
        const QPixmap hand = s->IconClickable();
        const QColor face = vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE)));
        for (auto [b, text] : {std::pair{cmdOpen_, 102}, std::pair{cmdOpenFolder_, 103}}) {
            if (!hand.isNull())
                b->setMouseIcon(hand);
            b->setBackColor(face);
            b->setCaption(qvcommon::TRANSMSG(text));
        }
    });
}

// ---------------------------------------------------------------- the choice

void fAdminPage::SetupType()
{
    // Finds the option to show. A stored 1 counts only if the file exists in the documents folder;
    // otherwise it is treated as unset. An unset choice becomes 2 when the program folder holds
    // the file, else 0. So a stored 1 without its file may show as 2, while a stored 0 stays 0
    // even if the program folder has a file. The setting itself is not rewritten here.
    qvcommon::reported(MODULE, QStringLiteral("SetupType"), [&] {
        auto s = sessionOrFail();
        QString value =
            s->Settings()->GetUserSetting(s, s->SystemSetting(SETTING_TRANSLATION_FILE)).toString().trimmed();
        qvcommon::CFilesFolders fso;
        if (!value.isEmpty() && vb::Val(value) == TYPE_Personal) {
            // Called without the create flag, so merely showing the page makes no documents
            // folder.
            const QString folder = documentsFolder(s->MDI());
            if (folder.isEmpty() || !fso.FileExists(inFolder(folder, FILE_NAME)))
                value.clear();
        }
        if (value.isEmpty() && fso.FileExists(inFolder(com::programFolder(), FILE_NAME)))
            value = QString::number(TYPE_Default);
        if (value.isEmpty())
            value = QString::number(TYPE_None);
        const auto number = vb::numberFromText(value);
        if (!number)
            throw com::ComError(com::ERR_TYPE_MISMATCH, MODULE, com::errorText(com::ERR_TYPE_MISMATCH));
        // The range is tested before the number is used as an array index: a stored 3 raises error
        // 340 here instead of reading past the three options.
        const int index = vb::CInt(*number);
        if (index < TYPE_None || index > TYPE_Default)
            throw com::ComError(340, MODULE, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        optTranslator_[index]->setChecked(true);
        // Setting the check mark from code does not emit clicked, so the handler is called
        // directly to set the bold font, the path and the frame.
        optTranslator_Click(index);
    });
}

// Its frame is the caller's: the click's (which ends the chain) or SetupType's.
void fAdminPage::optTranslator_Click(int Index)
{
    for (int i = TYPE_None; i <= TYPE_Default; ++i) {
        QFont f = optTranslator_[i]->font();
        f.setBold(i == Index);
        optTranslator_[i]->setFont(f);
    }
    if (Index == TYPE_None) {
        translatorFile_.clear();
        lblTranslatorFile_->clear();
        Frame1_->hide();
    } else {
        // The user's own choice of the documents folder makes it where the account has none
        // yet; one that still cannot be had leaves no file to build or open.
        const QString folder = Index == TYPE_Default ? com::programFolder() : documentsFolder(this, isVisible());
        // An empty path marks that there is no file. BuildTranslationINI and cmdOpenFolder_Click
        // both test for it and raise a path error.
        translatorFile_ = folder.isEmpty() ? QString() : inFolder(folder, FILE_NAME);
        auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
        // The label's own font measures the path it shows.
        lblTranslatorFile_->setText(
            files->CompactPath(qvcommon::session(), lblTranslatorFile_, 1, 8205, translatorFile_));
        Frame1_->show();
    }
    // Everything below is for a choice made by the user. During SetupType the page is not yet
    // visible, so the call ends here with only the display updated.
    if (!isVisible())
        return;
    auto s = sessionOrFail();
    // Stored at once, not in SaveSettings, so keeping or undoing the choice is up to the host.
    s->Settings()->SaveUserSetting(s, s->SystemSetting(SETTING_TRANSLATION_FILE), QString::number(Index));
    // The host is told once, at the first change. The mark is set after the call, so if the
    // recipient throws, the next choice reports again.
    if (!dirty_) {
        if (recipient_)
            recipient_->PageHasBeenChanged(true);
        dirty_ = true;
    }
}

void fAdminPage::cmdOpen_Click()
{
    cmdOpen_->setMousePointer(vb::vbHourglass);
    try {
        // The file is rebuilt on every click before it is opened; if the build throws, nothing is
        // launched.
        BuildTranslationINI();
        auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
        files->DocLaunch(qvcommon::session(), this, translatorFile_);
    } catch (...) {
        // The pointer is put back on the failing path too, and the error is passed on to the
        // guarded slot that called this.
        cmdOpen_->setMousePointer(vb::vbDefault);
        throw;
    }
    cmdOpen_->setMousePointer(vb::vbDefault);
}

void fAdminPage::cmdOpenFolder_Click()
{
    // Only an empty path is refused. The file itself need not exist, as this button opens its
    // folder and builds nothing.
    if (translatorFile_.isEmpty())
        failOnPath(com::ERR_PATH_NOT_FOUND, translatorFile_);
    // The desktop's file manager shows the folder; the path is its one argument, never a command.
    auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
    files->DocLaunch(qvcommon::session(), this, QFileInfo(translatorFile_).absolutePath());
}

// ---------------------------------------------------------------- the builder

QString fAdminPage::ReadHeaderComments()
{
    // Never reports: a read that fails yields what was read.
    QString header;
    try {
        QFile in(translatorFile_);
        if (!in.open(QIODevice::ReadOnly))
            return header;
        // Reads from the top of the file and stops at the first line that is not a comment. A
        // blank line ends the header as well, so the comments the builder writes further down,
        // above the message keys, are not taken for header lines.
        for (bool first = true; !in.atEnd(); first = false) {
            QByteArray line = in.readLine();
            if (line.isEmpty() && in.error() != QFileDevice::NoError)
                break;
            // A byte-order mark tells the encoding; it is no part of the first line.
            if (first && line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            // All line ends are stripped and one CRLF is added back below, so a header with mixed
            // or bare line ends comes out uniform.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            if (!line.startsWith(';'))
                break;
            // Read as the profile functions read a line: UTF-8 where it is valid, else Latin-1.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The decoder is new for each line and the text is decoded before hasError is asked,
            // so one line in Latin-1 does not affect how the others are read.
            const QString text = utf8(line);
            header += (utf8.hasError() ? QString::fromLatin1(line) : text) + CRLF;
        }
    } catch (...) {
    }
    return header;
}

// Any failure to create the class counts as "no", so a library without a usable CServer is skipped
// and the build goes on.
bool fAdminPage::IsCreatable(const QString& sFileName)
{
    try {
        return bool(com::CreateObject(baseName(sFileName) + QStringLiteral(".CServer")));
    } catch (...) {
        return false;
    }
}

// Creates the object again and asks it for the IQValeTextSupplier interface; a class that can be
// created but lacks it gives false.
bool fAdminPage::IsTextSupplier(const QString& sFileName)
{
    try {
        return bool(com::CreateObject(baseName(sFileName) + QStringLiteral(".CServer")).as<IQValeTextSupplier>());
    } catch (...) {
        return false;
    }
}

QString fAdminPage::GetString(HMODULE hModule, const QString& sID)
{
    return qvcommon::reported(MODULE, QStringLiteral("GetString"), [&] {
        // Takes the id with or without the leading "#", so "#105" and "105" load the same string.
        const QString id = sID.startsWith(QLatin1Char('#')) ? sID.mid(1) : sID;
        return FixLFs(mEnumResources::LoadString(hModule, int32_t(vb::Val(id))));
    });
}

// Puts a CR before each LF that has none: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
// A CR standing alone is not changed.
QString fAdminPage::FixLFs(const QString& sText)
{
    return qvcommon::reported(MODULE, QStringLiteral("FixLFs"), [&] {
        QString out;
        out.reserve(sText.size());
        for (qsizetype i = 0; i < sText.size(); ++i) {
            // The test for i == 0 comes first so that a text starting with LF does not read the
            // character before its start.
            if (sText[i] == QLatin1Char('\n') && (i == 0 || sText[i - 1] != QLatin1Char('\r')))
                out += QLatin1Char('\r');
            out += sText[i];
        }
        return out;
    });
}

// Receives the strings of one library from EnumResourcesEx and sorts them into sectionLines_ or
// labelList_. Continue is left alone, so the walk is not stopped from here.
void fAdminPage::EnumResourceSink(HMODULE hModule, const QString& ResName, const QString& ResType, bool&)
{
    qvcommon::reported(MODULE, QStringLiteral("IEnumResources_EnumResourceSink"), [&] {
        // The walk first reports the type itself with an empty name; that report carries no string
        // and is dropped here.
        if (!ResType.startsWith(QLatin1Char('#')) || vb::Val(ResType.mid(1)) != mEnumResources::RT_STRING ||
            ResName.isEmpty())
            return;
        const QString sID = ResName.startsWith(QLatin1Char('#')) ? ResName.mid(1) : ResName;
        const int32_t id = int32_t(vb::Val(sID));
        const QString text = GetString(hModule, sID);
        // The id decides where a text goes. Up to 1000 it is a message of this library: id 12 with
        // "Save\nall" gives ";   Save", ";   all", "12=" and a blank line. From 1001 on it is a
        // label, and the text itself becomes a key in the section shared by all libraries.
        if (id <= 1000) {
            // A message: its default text as comment lines above its key.
            for (const QString& line : linesOf(text))
                sectionLines_ << QStringLiteral(";   ") + line;
            sectionLines_ << QString::number(id) + QLatin1Char('=') << QString();
        } else if (!vb::Trim(text).isEmpty()) {
            labelList_ << text;
        }
    });
}

// Works in stages: check the path, collect the texts of the suppliers, write headings and comments
// to a temporary file, enter keys and old values, then back up and replace. The target is not
// written before the last copy, so an error in an earlier stage leaves it untouched.
void fAdminPage::BuildTranslationINI()
{
    qvcommon::reported(MODULE, QStringLiteral("BuildTranslationINI"), [&] {
        const QString target = translatorFile_;
        if (target.isEmpty())
            failOnPath(com::ERR_PATH_NOT_FOUND, target);
        qvcommon::CFilesFolders fso;
        const QFileInfo targetInfo(target);
        if (!fso.FolderExists(targetInfo.absolutePath()))
            failOnPath(com::ERR_PATH_NOT_FOUND, target);
        // A folder bearing the file's name cannot be replaced by a file, so this is refused before
        // any library is read.
        if (targetInfo.isDir())
            failOnPath(75, target);
        // Asked once and kept, because it decides four things: whether a header is read, old
        // entries are carried over, a backup is made and permissions are copied.
        const bool hadFile = fso.FileExists(target);
        const QString header = hadFile ? ReadHeaderComments() : QString();

        // Every text supplier of the program folder, in the folder's order. Only a library
        // that carries a string table is asked the dearer questions.
        labelList_.clear();
        QStringList body;
        const QString folder = qvcommon::mInfo_FileSys::QualifyPath(com::programFolder());
        for (const QString& entry : qvcommon::mInfo_FileSys::SearchForFiles(folder).split(QLatin1Char(','))) {
            if (entry.isEmpty())
                continue;
            const QString fileName = QFileInfo(entry).fileName();
            bool hasTable = false;
            // Only hasTable is wanted here; the returned texts are dropped, and EnumResourcesEx
            // reads the table again for a library that passes the tests.
            com::readStringTable(folder + fileName, &hasTable);
            if (!hasTable || !qvcommon::mInfo_FileSys::IsDLLActiveX(folder + fileName, false) ||
                !IsCreatable(fileName) || !IsTextSupplier(fileName))
                continue;
            libraryFile_ = fileName;
            // Emptied for each library, as each has its own section. labelList_ is not, since
            // labels are gathered over all of them.
            sectionLines_.clear();
            mEnumResources::EnumResourcesEx(this, folder + fileName);
            body << QString() << QLatin1Char('[') + baseName(fileName).toUpper() + QLatin1Char(']') << sectionLines_;
        }

        QStringList labels = labelList_;
        qvcommon::mSorting::ShellSortString(labels, false);
        QStringList keys, leftOut;
        for (const QString& label : std::as_const(labels)) {
            QStringList& list = profile::isEntryName(label) ? keys : leftOut;
            // Only neighbours are compared, so this relies on the sort putting equal labels side
            // by side: Open, Open, Save gives Open, Save. Each list is compared with its own last
            // entry, so a label going to the other list in between does no harm.
            if (list.isEmpty() || list.back() != label)
                list << label;
        }

        // A kept header ends in CRLF, so splitting it leaves one empty string at the end and two
        // blank lines before [labels]. The number does not grow with later builds, because reading
        // stops at the first blank line.
        QStringList lines = header.isEmpty() ? fixedHeader(target) : header.split(CRLF);
        lines << QString() << QLatin1Char('[') + LABELS + QLatin1Char(']');
        for (const QString& label : std::as_const(leftOut))
            lines << QStringLiteral(";---Left out, this label cannot be a key: ") + shownInComment(label);
        lines << body;

        // Built beside the file and put in its place only when whole: a failure on the way
        // leaves the old file as it was and takes the half-built one away.
        QTemporaryFile output(
            sys::temporaryTemplate(targetInfo.absolutePath(), QStringLiteral("~") + targetInfo.fileName()));
        if (!output.open())
            failOnPath(com::ERR_PERMISSION_DENIED, output.fileTemplate());
        // A new translation file is the user's alone, as the rest of the program's files are.
        output.setPermissions(sys::PRIVATE_FILE);
        const QByteArray bytes = (lines.join(CRLF) + CRLF).toUtf8();
        // The flush makes a write error, such as a full disk, show up here and not at closing,
        // where it would go unnoticed.
        if (output.write(bytes) != bytes.size() || !output.flush())
            throw com::fileError(errno, MODULE, output.fileName());
        // Closed because the steps below work on the file by its name. The file stays until the
        // object is destroyed, which is also when it is removed.
        output.close();

        // The labels as keys, then every entry of the old file into its section, in one write.
        QList<profile::Entry> entries;
        // Each label gets an empty value. An old translation of the same label follows later in
        // the list.
        for (const QString& key : std::as_const(keys))
            entries << profile::Entry{LABELS, key, QString()};
        if (hadFile) {
            qvcommon::clsINI old;
            old.setINIFile(target);
            // Names come separated by null characters, and empty parts are skipped. Sections are
            // taken as found, so entries of a library that is no longer installed are carried over
            // too.
            for (const QString& section : old.GetSections().split(QChar(u'\0'), Qt::SkipEmptyParts))
                for (const QString& key : old.GetKeysInSection(section).split(QChar(u'\0'), Qt::SkipEmptyParts))
                    entries << profile::Entry{section, key, old.GetKeyValue(section, key)};
        }
        profile::writeStrings(output.fileName(), entries);
        if (hadFile) {
            // QVALETEXT.INI is copied to QVALETEXT.BAK before it is overwritten, so the backup
            // holds the file as it was before this build.
            fso.CopyFile(target, inFolder(targetInfo.absolutePath(), targetInfo.completeBaseName() + ".BAK"), true);
            // The rebuilt file is readable by whoever could read the old one, and by nobody else.
            QFile::setPermissions(output.fileName(), QFileInfo(target).permissions());
        }
        // The content is copied, not moved; the temporary file is removed when output goes out of
        // scope.
        fso.CopyFile(output.fileName(), target, true);
    });
}

} // namespace qvTranslatorAdmin
