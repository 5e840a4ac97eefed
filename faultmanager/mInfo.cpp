// The snapshot's sections: the facts of the machine read through the platform layer, each
// section written from them with its fixed English labels.
#include "mInfo.h"

#include "registry/RegistryStore.h"
#include "system/LocaleInfo.h"
#include "system/SystemInfo.h"
#include "vb/Screen.h"

#include <QDir>
#include <QStringList>

namespace qvFaultMgr {

namespace {

// Turns facts about the machine into the indented sections of a fault report, their lines parted
// by CRLF. Work runs in two steps: a gathering function asks the registry, sys and vb layers and
// fills a plain facts struct, then a section function formats that struct without looking at the
// machine, so the wording can be checked with made-up facts. The Get functions at the end chain
// the two. An empty optional, an empty text or a negative code page number stands for a fact that
// could not be read, and its part is left out. Gathering the registry marks also writes to the
// registry for a moment.
const QString INDENT = QStringLiteral("    ");
const QString CRLF = QStringLiteral("\r\n");

QString yesNo(bool b)
{
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

// "HKLM=N (WD)" means a missing product key under a root where a test key could be written and
// removed. With neither mark the brackets stay, empty: "HKLM=N ()".
QString marks(const QString& label, const RegistryMarks& m)
{
    return label + yesNo(m.exists) + QStringLiteral(" (") + (m.written ? QStringLiteral("W") : QString()) +
           (m.deleted ? QStringLiteral("D") : QString()) + QLatin1Char(')');
}

// ", TMP=Y (16)": a folder's part of the OS section; nothing when it could not be read.
QString folderPart(const QString& label, const std::optional<FolderFacts>& folder)
{
    if (!folder)
        return QString();
    // A file in the folder's place prints N and still its attributes, as in "TEMP=N (32)".
    return label + yesNo(folder->exists) + QStringLiteral(" (") + QString::number(folder->attributes) +
           QLatin1Char(')');
}

// The text starts with a colon because the caller puts the number before it: order 1 becomes "1:
// D-M-Y". Negative orders are filtered out by the caller, so UNKNOWN stands for 3 and above.
QString dateOrderText(int order)
{
    switch (order) {
    case 0:
        return QStringLiteral(": M-D-Y");
    case 1:
        return QStringLiteral(": D-M-Y");
    case 2:
        return QStringLiteral(": Y-M-D");
    default:
        return QStringLiteral(": UNKNOWN");
    }
}

QString calendarName(int type)
{
    static const char* const NAMES[] = {"Gregorian (localized)",
                                        "Gregorian (English string always)",
                                        "Era: Year of the Emperor (Japan)",
                                        "Era: Year of Taiwan",
                                        "Tangun Era (Korea)",
                                        "Hijri (Arabic lunar)",
                                        "Thai",
                                        "Hebrew (lunar)",
                                        "Gregorian Middle East French calendar",
                                        "Gregorian Arabic calendar",
                                        "Gregorian Transliterated English calendar",
                                        "Gregorian Transliterated French calendar"};
    // Types count from 1 and the array from 0: type 1 reads NAMES[0], type 12 reads NAMES[11]. The
    // range test comes first, so 0 or 13 gives UNKNOWN instead of a read outside the array. The 12
    // has to follow the table's length.
    return type >= 1 && type <= 12 ? QString::fromLatin1(NAMES[type - 1]) : QStringLiteral("UNKNOWN");
}

// A locale number, or -1 when the locale does not give one.
int localeNumber(uint32_t item)
{
    bool ok = false;
    const int n = sys::localeInfo(item).toInt(&ok);
    // Failure needs a number of its own because 0 is a real answer: date order 0 is M-D-Y. Empty
    // text fails the conversion too.
    return ok ? n : -1;
}

std::optional<FolderFacts> folderFacts(const QString& path)
{
    const int32_t bits = sys::fileAttributes(path);
    if (bits < 0)
        return std::nullopt;
    // Bit 16 is the directory attribute: 48 & 16 is 16, a folder; 32 & 16 is 0, something else,
    // whose attributes are kept all the same.
    return FolderFacts{(bits & 16) != 0, bits};
}

// The variable's folder, else the folder Linux names for the same use.
QString environmentFolder(const char* name, const char* linuxName, const QString& fallback)
{
    QString value = qEnvironmentVariable(name);
    // A variable that is set but empty counts as unset. A null linuxName skips the second lookup,
    // and the fallback may itself be empty.
    if (value.isEmpty() && linuxName)
        value = qEnvironmentVariable(linuxName);
    return value.isEmpty() ? fallback : value;
}

} // namespace

QString quorvaleSection(const QuorvaleFacts& f)
{
    QString text =
        INDENT + marks(QStringLiteral("HKLM="), f.hklm) + QStringLiteral(", ") + marks(QStringLiteral("HKCU="), f.hkcu);
    // The Y is fixed text: this part is written just when attributes were read, so there is no
    // "DAT=N"; a missing file ends the line after the HKCU marks.
    if (f.dataFile)
        text += QStringLiteral(", DAT=Y (") + QString::number(f.dataFile->attributes) + QStringLiteral("), Ntwrk=") +
                yesNo(f.dataFile->network);
    return text;
}

QString osSection(const OsFacts& f)
{
    QString text;
    if (f.version)
        text += INDENT + *f.version + CRLF;
    if (f.processor) {
        const ProcessorFacts& p = *f.processor;
        text += INDENT + QStringLiteral("Slow Machine=") +
                (p.slowMachine ? QStringLiteral("True") : QStringLiteral("False")) + CRLF;
        text += INDENT + QStringLiteral("Processor Architecture=") + QString::number(p.architecture) + CRLF;
        text += INDENT + QStringLiteral("Processor Level=") + QString::number(p.level) + CRLF;
        text += INDENT + QStringLiteral("Processor Revision=") + QString::number(p.revision) + CRLF;
        text += INDENT + QStringLiteral("Processor Type=") + QString::number(p.type) + CRLF;
    }
    if (f.admin)
        text += INDENT + QStringLiteral("Admin=") + yesNo(*f.admin);
    // The Admin line is still open here, and the folders continue it. The separator does not
    // depend on what follows: with no folder and no memory facts the section ends in "Admin=N, ".
    text += QStringLiteral(", ");
    text += folderPart(QStringLiteral("TEMP="), f.temp);
    text += folderPart(QStringLiteral(", TMP="), f.tmp);
    text += folderPart(QStringLiteral(", SYS="), f.system);
    if (f.memory) {
        const sys::MemoryStatus& m = *f.memory;
        const QStringList lines{INDENT + QStringLiteral("Memory Load=") + QString::number(m.memoryLoad),
                                INDENT + QStringLiteral("Total Virtual=") + QString::number(m.totalVirtual),
                                INDENT + QStringLiteral("Available Virtual=") + QString::number(m.availableVirtual),
                                INDENT + QStringLiteral("Total Physical=") + QString::number(m.totalPhysical),
                                INDENT + QStringLiteral("Available Physical=") + QString::number(m.availablePhysical),
                                INDENT + QStringLiteral("Total Page=") + QString::number(m.totalPageFile),
                                INDENT + QStringLiteral("Available Page=") + QString::number(m.availablePageFile)};
        // The leading CRLF closes the Admin line. The trailing one means that the section ends in
        // a line break when there are memory facts and without one when there are none.
        text += CRLF + lines.join(CRLF) + CRLF;
    }
    return text;
}

QString codePageSection(const CodePageFacts& f)
{
    QStringList lines;
    // Empty values are dropped here, before the join, so a missing fact leaves no blank line or
    // lone label.
    const auto add = [&](const char* label, const QString& value) {
        if (!value.isEmpty())
            lines << INDENT + QString::fromLatin1(label) + value;
    };
    add("ANSI code page: ", f.ansiCodePage);
    add("OEM code page: ", f.oemCodePage);
    // The layout's name read as a decimal number: its leading zeros drop; a name with a
    // hexadecimal letter has no line.
    bool decimal = false;
    // "00000409" gives 409, while "0000040A" fails at the A. An empty name fails as well.
    const qlonglong layout = f.keyboardLayout.toLongLong(&decimal, 10);
    if (decimal)
        add("Keyboard layout: ", QString::number(layout));
    add("Language: ", f.language);
    add("Country: ", f.country);
    add("IBM Country Code: ", f.countryCode);
    // Zero passes this test and prints UNKNOWN; a negative type alone leaves the line out.
    if (f.calendarType >= 0)
        add("Country Calendar Type: ", calendarName(f.calendarType));
    // Number and meaning are both shown: order 2 reads "Short Date Format: 2: Y-M-D".
    if (f.shortDateOrder >= 0)
        add("Short Date Format: ", QString::number(f.shortDateOrder) + dateOrderText(f.shortDateOrder));
    if (f.longDateOrder >= 0)
        add("Long Date Format: ", QString::number(f.longDateOrder) + dateOrderText(f.longDateOrder));
    if (f.timeFormat >= 0)
        add("Country Time Format Specifier: ", f.timeFormat == 0   ? QStringLiteral("AM /PM 12-hour format")
                                               : f.timeFormat == 1 ? QStringLiteral("24-hour format")
                                                                   : QStringLiteral("UNKNOWN"));
    return lines.join(CRLF);
}

// All five lines are written whatever the facts hold, so an empty name leaves its label with
// nothing after it. The three biases are printed as they were given.
QString timeZoneSection(const sys::TimeZoneInfo& t)
{
    return QStringList{
        INDENT + QStringLiteral("Daylight Time Zone Name: ") + t.daylightName,
        INDENT + QStringLiteral("Standard Time Zone Name: ") + t.standardName,
        INDENT + QStringLiteral("Time Zone Bias: ") + QString::number(t.bias),
        INDENT + QStringLiteral("Time Zone -- Daylight Savings Bias: ") + QString::number(t.daylightBias),
        INDENT + QStringLiteral("Time Zone -- Non-Daylight Savings Bias: ") + QString::number(t.standardBias)}
        .join(CRLF);
}

// The test for a positive factor keeps the division from meeting a zero: 1920 pixels at 15 twips
// give 28800 / 15 = 1920, and a factor of 0 prints "Screen Width: 0 (0 Twips/Pixel)". Small Fonts
// is Y at exactly 96 dpi, so 120 prints N.
QString displaySection(const DisplayFacts& d)
{
    // The size goes through twips as the screen reports it; a value that cannot be read is 0.
    const int width = d.twipsPerPixelX > 0 ? (d.widthPixels * d.twipsPerPixelX) / d.twipsPerPixelX : 0;
    const int height = d.twipsPerPixelY > 0 ? (d.heightPixels * d.twipsPerPixelY) / d.twipsPerPixelY : 0;
    return INDENT + QStringLiteral("Screen Width: %1 (%2 Twips/Pixel)").arg(width).arg(d.twipsPerPixelX) + CRLF +
           INDENT + QStringLiteral("Screen Height: %1 (%2 Twips/Pixel)").arg(height).arg(d.twipsPerPixelY) + CRLF +
           INDENT + QStringLiteral("Small Fonts=") + yesNo(d.fontDpi == 96) + QStringLiteral(", Font Size=") +
           QString::number(d.fontDpi);
}

// Finds the marks by trying: it opens the product key, then creates and removes a test key. The
// marks start as false and are set by steps that succeed, so an early return still gives a valid
// answer.
RegistryMarks registryMarks(uint32_t root)
{
    using registry::RegistryKey;
    RegistryMarks m;
    RegistryKey key;
    m.exists = RegistryKey::open(root, PRODUCT_KEY, key) == registry::Ok;
    key.close();
    // The write test goes below the product key, or below the nearest key above it that
    // exists, so the product key is never made; its key has a name no key there has yet,
    // and it is removed at once.
    QString parent = PRODUCT_KEY;
    // Walks up one level at a time: Software\Wexholm\Quorvale, Software\Wexholm, Software, then
    // the empty text. Empty ends the loop, and the test key then goes directly below the root,
    // with no backslash before its name.
    while (!parent.isEmpty() && RegistryKey::open(root, parent, key) != registry::Ok) {
        const qsizetype cut = parent.lastIndexOf(QLatin1Char('\\'));
        parent = cut < 0 ? QString() : parent.left(cut);
    }
    key.close();
    const QString prefix = parent.isEmpty() ? QString() : parent + QLatin1Char('\\');
    QString probe = prefix + QStringLiteral("TEST");
    // Tries TEST, then TEST1, TEST2 and so on. The count ends the search with TEST999, so the loop
    // can stop on a name that is taken.
    for (int n = 1; RegistryKey::open(root, probe, key) == registry::Ok && n < 1000; ++n)
        probe = prefix + QStringLiteral("TEST%1").arg(n);
    key.close();
    // The loop does not tell which of its two conditions ended it, so the last name is opened once
    // more. Without this a key that was already there could be taken for the test key and removed
    // below.
    if (RegistryKey::open(root, probe, key) == registry::Ok)
        return m; // every name taken: nothing is written
    m.written = RegistryKey::create(root, probe, key) == registry::Ok;
    key.close();
    // Removal is tried only after a successful create. A result of "(W)" without the D means that
    // removing the test key failed.
    if (m.written)
        m.deleted = RegistryKey::remove(root, probe) == registry::Ok;
    return m;
}

QuorvaleFacts quorvaleFacts(const QString& dataFolder)
{
    QuorvaleFacts f;
    f.hklm = registryMarks(registry::LocalMachine);
    f.hkcu = registryMarks(registry::CurrentUser);
    // An empty folder name would make QDir look in the current directory, and a QUORVALE.DAT lying
    // there would be reported as the product's.
    if (!dataFolder.isEmpty()) {
        const int32_t attributes = sys::fileAttributes(QDir(dataFolder).filePath(QStringLiteral("QUORVALE.DAT")));
        // Attributes of 0 are a valid answer; only a negative value leaves the data file out.
        if (attributes >= 0)
            f.dataFile = QuorvaleFacts::DataFile{attributes, sys::isNetworkPath(dataFolder)};
    }
    return f;
}

OsFacts osFacts()
{
    OsFacts f;
    const sys::OsVersion v = sys::osVersion();
    // An empty last part leaves a blank at the end, as in "Linux 6.1.0 ".
    f.version = QStringLiteral("%1 %2.%3.%4 %5").arg(v.name).arg(v.major).arg(v.minor).arg(v.build).arg(v.extra);
    const sys::ProcessorInfo p = sys::processorInfo();
    f.processor = ProcessorFacts{false, p.architecture, p.level, p.revision, p.type};
    f.admin = sys::isUserAdmin();
    // TEMP tries TMPDIR next and then has only an empty path; TMP tries no second variable and
    // ends at /tmp.
    f.temp = folderFacts(environmentFolder("TEMP", "TMPDIR", QString()));
    f.tmp = folderFacts(environmentFolder("TMP", nullptr, QStringLiteral("/tmp")));
    f.system = folderFacts(sys::systemFolder());
    sys::MemoryStatus m;
    // The struct is copied into the facts only on success, so a failed call leaves the optional
    // empty and osSection writes no memory lines.
    if (sys::memoryStatus(m))
        f.memory = m;
    return f;
}

CodePageFacts codePageFacts()
{
    CodePageFacts f;
    f.ansiCodePage = sys::localeInfo(sys::DefaultAnsiCodePage);
    f.oemCodePage = sys::localeInfo(sys::DefaultOemCodePage);
    f.keyboardLayout = sys::keyboardLayoutName();
    f.language = sys::localeInfo(sys::EnglishLanguageName);
    f.country = sys::localeInfo(sys::EnglishCountryName);
    f.countryCode = sys::localeInfo(sys::CountryCode);
    // These four are turned into numbers because codePageSection picks words by them. The country
    // code above stays text, as it is only printed.
    f.calendarType = localeNumber(sys::CalendarType);
    f.shortDateOrder = localeNumber(sys::ShortDateOrder);
    f.longDateOrder = localeNumber(sys::LongDateOrder);
    f.timeFormat = localeNumber(sys::TimeFormatSpecifier);
    return f;
}

DisplayFacts displayFacts()
{
    DisplayFacts d;
    const QSize size = sys::screenSize();
    d.widthPixels = size.width();
    d.heightPixels = size.height();
    // A factor of 0 may be passed on from here, since displaySection checks for it.
    d.twipsPerPixelX = vb::Screen::twipsPerPixelX();
    d.twipsPerPixelY = vb::Screen::twipsPerPixelY();
    d.fontDpi = sys::screenDpi();
    return d;
}

// The one section that needs something from the caller: the data folder, which AugmentFaultLog
// takes from the shell's record. Each call runs the write test under both roots.
QString GetQuorvaleInfo(const QString& dataFolder)
{
    return quorvaleSection(quorvaleFacts(dataFolder));
}

QString GetOSInfo()
{
    return osSection(osFacts());
}

QString GetCodePageInfo()
{
    return codePageSection(codePageFacts());
}

QString GetTimeZoneInfo()
{
    return timeZoneSection(sys::timeZoneInfo());
}

QString GetDisplayInfo()
{
    return displaySection(displayFacts());
}

} // namespace qvFaultMgr
