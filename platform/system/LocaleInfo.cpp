// Locale information items from Qt's default locale.
#include "system/LocaleInfo.h"

#include <QLocale>

#include <langinfo.h>

namespace sys {

namespace {

// The platform's language ids and telephone codes of the territories the system meets most.
struct TerritoryFacts {
    QLocale::Language language;
    QLocale::Territory territory;
    int languageId;
    int countryCode;
};
// The key is the pair of language and territory, as neither is enough alone: English and French in
// Canada share telephone code 1 but have the ids 0x1009 and 0x0C0C.
constexpr TerritoryFacts TERRITORIES[] = {
    {QLocale::English, QLocale::UnitedStates, 0x0409, 1},  {QLocale::English, QLocale::UnitedKingdom, 0x0809, 44},
    {QLocale::English, QLocale::Australia, 0x0C09, 61},    {QLocale::English, QLocale::Canada, 0x1009, 1},
    {QLocale::English, QLocale::NewZealand, 0x1409, 64},   {QLocale::English, QLocale::Ireland, 0x1809, 353},
    {QLocale::English, QLocale::India, 0x4009, 91},        {QLocale::German, QLocale::Germany, 0x0407, 49},
    {QLocale::German, QLocale::Switzerland, 0x0807, 41},   {QLocale::German, QLocale::Austria, 0x0C07, 43},
    {QLocale::French, QLocale::France, 0x040C, 33},        {QLocale::French, QLocale::Belgium, 0x080C, 32},
    {QLocale::French, QLocale::Canada, 0x0C0C, 1},         {QLocale::French, QLocale::Switzerland, 0x100C, 41},
    {QLocale::Spanish, QLocale::Spain, 0x0C0A, 34},        {QLocale::Spanish, QLocale::Mexico, 0x080A, 52},
    {QLocale::Italian, QLocale::Italy, 0x0410, 39},        {QLocale::Dutch, QLocale::Netherlands, 0x0413, 31},
    {QLocale::Dutch, QLocale::Belgium, 0x0813, 32},        {QLocale::Portuguese, QLocale::Brazil, 0x0416, 55},
    {QLocale::Portuguese, QLocale::Portugal, 0x0816, 351}, {QLocale::Swedish, QLocale::Sweden, 0x041D, 46},
    {QLocale::Danish, QLocale::Denmark, 0x0406, 45},       {QLocale::NorwegianBokmal, QLocale::Norway, 0x0414, 47},
    {QLocale::Finnish, QLocale::Finland, 0x040B, 358},     {QLocale::Polish, QLocale::Poland, 0x0415, 48},
    {QLocale::Czech, QLocale::CzechRepublic, 0x0405, 420}, {QLocale::Russian, QLocale::Russia, 0x0419, 7},
    {QLocale::Japanese, QLocale::Japan, 0x0411, 81},       {QLocale::Chinese, QLocale::China, 0x0804, 86},
    {QLocale::Korean, QLocale::SouthKorea, 0x0412, 82},    {QLocale::Greek, QLocale::Greece, 0x0408, 30},
    {QLocale::Turkish, QLocale::Turkey, 0x041F, 90},       {QLocale::Hungarian, QLocale::Hungary, 0x040E, 36},
};

const TerritoryFacts* territoryFacts(const QLocale& l)
{
    // The C locale is the platform's United States English.
    const QLocale::Language language = l.language() == QLocale::C ? QLocale::English : l.language();
    // Tests l.language() again, not the replaced value above, so that both halves of the key
    // change together for the C locale.
    const QLocale::Territory territory = l.language() == QLocale::C ? QLocale::UnitedStates : l.territory();
    for (const TerritoryFacts& t : TERRITORIES)
        if (t.language == language && t.territory == territory)
            return &t;
    // Only an exact pair counts. German in a territory without a row gives null, which
    // localeInfo() turns into an empty text for LanguageId and CountryCode.
    return nullptr;
}

// The code page number of the locale's code set, else the code set's name.
QString codePage()
{
    // The code set comes from the C library's current locale, not from QLocale, so setting Qt's
    // default locale does not change it. Upper case lets "utf-8" match the table.
    const QByteArray set = QByteArray(::nl_langinfo(CODESET)).toUpper();
    // Names here must be in upper case to match. ISO-8859-15 needs its own row because the rule
    // below takes only parts 1 to 9.
    static const std::pair<const char*, int> PAGES[] = {
        {"UTF-8", 65001},  {"ANSI_X3.4-1968", 20127}, {"CP1252", 1252},      {"KOI8-R", 20866},
        {"EUC-JP", 20932}, {"SHIFT_JIS", 932},        {"GB2312", 936},       {"GBK", 936},
        {"BIG5", 950},     {"EUC-KR", 51949},         {"ISO-8859-15", 28605}};
    for (const auto& [name, page] : PAGES)
        if (set == name)
            return QString::number(page);
    // The prefix is nine characters long, so mid(9) is the part number: "ISO-8859-2" gives 28590 +
    // 2 = "28592". "ISO-8859-13" is outside the range and falls through to its name.
    if (set.startsWith("ISO-8859-")) {
        bool ok = false;
        const int part = set.mid(9).toInt(&ok);
        if (ok && part >= 1 && part <= 9)
            return QString::number(28590 + part);
    }
    return QString::fromLatin1(set);
}

// The order of day, month and year in a date pattern: "0" M-D-Y, "1" D-M-Y, "2" Y-M-D.
QString dateOrder(const QString& pattern)
{
    // The search is case-sensitive because "M" is the month in a Qt pattern, while "m" is minutes.
    // A letter that is absent gives -1, which the tests below must rule out before comparing
    // positions.
    const qsizetype d = pattern.indexOf(QLatin1Char('d')), m = pattern.indexOf(QLatin1Char('M')),
                    y = pattern.indexOf(QLatin1Char('y'));
    // "yyyy-MM-dd" has y at 0, M at 5 and d at 8, so the year leads and the answer is "2".
    if (y >= 0 && (m < 0 || y < m) && (d < 0 || y < d))
        return QStringLiteral("2");
    // "dd.MM.yyyy" has d at 0 and M at 3, which gives "1"; "M/d/yyyy" has d at 2 and M at 0 and
    // drops to "0" below.
    if (d >= 0 && m >= 0 && d < m)
        return QStringLiteral("1");
    return QStringLiteral("0");
}

} // namespace

QString keyboardLayoutName()
{
    // The id has four digits, so the prefix makes eight. An empty id is passed on as empty rather
    // than as a bare "0000".
    const QString id = localeInfo(LanguageId);
    return id.isEmpty() ? QString() : QStringLiteral("0000") + id;
}

int firstDayOfWeek()
{
    return int(QLocale().firstDayOfWeek());
}

QString localeInfo(uint32_t item)
{
    // Built anew on each call, so a default locale set later takes effect at once.
    const QLocale l;
    // The four name ranges adjoin without overlapping, from 0x2A to 0x4F. The offset in the range
    // plus 1 is Qt's day number: 0x2C - 0x2A + 1 = 3, Wednesday.
    if (item >= DayName1 && item < DayName1 + 7)
        return l.dayName(int(item - DayName1) + 1, QLocale::LongFormat);
    if (item >= AbbrevDayName1 && item < AbbrevDayName1 + 7)
        return l.dayName(int(item - AbbrevDayName1) + 1, QLocale::ShortFormat);
    // Months count from 1 in Qt as well: 0x43 - 0x38 + 1 = 12, December.
    if (item >= MonthName1 && item < MonthName1 + 12)
        return l.monthName(int(item - MonthName1) + 1, QLocale::LongFormat);
    if (item >= AbbrevMonthName1 && item < AbbrevMonthName1 + 12)
        return l.monthName(int(item - AbbrevMonthName1) + 1, QLocale::ShortFormat);
    switch (item) {
    case LanguageName:
        return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(l.language()),
                                             QLocale::territoryToString(l.territory()));
    case EnglishLanguageName:
        return QLocale::languageToString(l.language());
    case DecimalSeparator:
        return l.decimalPoint();
    case ThousandSeparator:
        return l.groupSeparator();
    case ShortDatePattern:
        return l.dateFormat(QLocale::ShortFormat);
    case LongDatePattern:
        return l.dateFormat(QLocale::LongFormat);
    case TimePattern:
        return l.timeFormat(QLocale::LongFormat);
    case LanguageId:
        // Base 16 padded with zeros to four places turns 0x040C into "040c", and toUpper() makes
        // it "040C".
        if (const TerritoryFacts* t = territoryFacts(l))
            return QStringLiteral("%1").arg(t->languageId, 4, 16, QLatin1Char('0')).toUpper();
        return QString();
    case CountryCode:
        if (const TerritoryFacts* t = territoryFacts(l))
            return QString::number(t->countryCode);
        return QString();
    case EnglishCountryName:
        // The C locale is mapped to the United States as in territoryFacts(), so the country name
        // agrees with the country code.
        return QLocale::territoryToString(l.language() == QLocale::C ? QLocale::UnitedStates : l.territory());
    case DefaultAnsiCodePage:
    case DefaultOemCodePage:
        return codePage();
    case ShortDateOrder:
        return dateOrder(l.dateFormat(QLocale::ShortFormat));
    case LongDateOrder:
        return dateOrder(l.dateFormat(QLocale::LongFormat));
    case TimeFormatSpecifier: {
        const QString pattern = l.timeFormat(QLocale::LongFormat);
        // Qt marks a 12-hour clock with an AM/PM marker, "AP", "ap", "A" or "a": "h:mm:ss AP"
        // gives "0" and "HH:mm:ss" gives "1".
        return pattern.contains(QLatin1Char('a'), Qt::CaseInsensitive) ? QStringLiteral("0") : QStringLiteral("1");
    }
    case CalendarType:
        return QStringLiteral("1");
    case FirstDayOfWeek:
        // Qt counts Monday as 1 and this item counts it as 0, so Sunday goes from 7 to "6".
        return QString::number(firstDayOfWeek() - 1);
    default:
        return QString();
    }
}

} // namespace sys
