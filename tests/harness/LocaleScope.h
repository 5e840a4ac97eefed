// The locale a test needs, and the texts it expects written in the locale in force.
#pragma once

#include <QLocale>
#include <QString>

namespace qvtest {

// Makes `locale` QLocale's default for the guard's lifetime and puts back the default that was
// in force before, so that the tests after it run in the locale the run was started with. Made
// without a locale it only puts back what the test set meanwhile.
class LocaleScope {
public:
    LocaleScope() = default;
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale saved_;
};

// `text` with every "." between two digits written as the decimal point of the locale in force,
// and the "-" before such a number as its minus sign: "Total Hours = 2.50" is "Total Hours =
// 2,50" in German, "-0.75" is "\u061C-0\u066B75" in Arabic. For texts that hold no dates.
inline QString inLocale(QString text)
{
    const QLocale locale;
    const QString point = locale.decimalPoint(), minus = locale.negativeSign();
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        if (text.at(i) != u'.' || !text.at(i - 1).isDigit() || !text.at(i + 1).isDigit())
            continue;
        text.replace(i, 1, point);
        qsizetype first = i - 1;
        while (first > 0 && text.at(first - 1).isDigit())
            --first;
        if (first > 0 && text.at(first - 1) == u'-' && (first == 1 || !text.at(first - 2).isDigit()))
            text.replace(first - 1, 1, minus);
    }
    return text;
}

} // namespace qvtest
