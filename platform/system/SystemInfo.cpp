// User, machine and screen facts.
#include "system/SystemInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

#include <pwd.h>
#include <time.h>
#include <unistd.h>

namespace sys {

namespace {
QScreen* primaryScreen()
{
    // A program with a plain QCoreApplication, or with no application object yet, gets null here,
    // and the callers fall back on fixed values.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

// One channel quantized to `bits` and widened back to eight bits, as the screen shows it.
int quantize(int value, int bits)
{
    // Both divisions add about half the divisor to round to the nearest step. With 5 bits there
    // are 31 steps: 200 becomes 6327 / 255 = 24, then 6135 / 31 = 197; 0 and 255 come back
    // unchanged.
    const int levels = (1 << bits) - 1;
    const int q = (value * levels + 127) / 255;
    return (q * 255 + levels / 2) / levels;
}
} // namespace

QString userName()
{
    // The account database comes before USER, which the environment may set to anything; USER
    // serves when the account has no entry.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

int64_t millisecondsSinceStart()
{
    timespec ts{};
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Widened before the multiplication, so that a 32-bit time_t cannot overflow.
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QSize screenSize()
{
    const QScreen* s = primaryScreen();
    return s ? s->size() : QSize();
}

int screenDpi()
{
    const QScreen* s = primaryScreen();
    return s ? qRound(s->logicalDotsPerInchX()) : 96;
}

int colorDepth()
{
    const QScreen* s = primaryScreen();
    return s ? s->depth() : 32;
}

QColor nearestScreenColor(const QColor& color)
{
    const int depth = colorDepth();
    // Also the way out without a screen, since colorDepth() then gives 32.
    if (depth >= 24)
        return color;
    if (depth >= 15) {
        const int green = depth == 16 ? 6 : 5;
        return QColor(quantize(color.red(), 5), quantize(color.green(), green), quantize(color.blue(), 5));
    }
    // Palette screens: the colour cube of six levels per channel.
    auto cube = [](int v) { return ((v + 25) / 51) * 51; };
    // Nearest multiple of 51: 100 gives 125 / 51 = 2, so 102.
    return QColor(cube(color.red()), cube(color.green()), cube(color.blue()));
}

QString expandEnvironmentStrings(const QString& text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('%'), i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        const QString name = text.mid(open + 1, close - open - 1);
        out += text.mid(i, open - i);
        // Inserted values are not scanned again, so a percent sign inside one stays text. "%%" has
        // an empty name and is kept.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = close + 1;
        } else {
            out += text.mid(open, close - open + 1); // not a set variable: kept as written
            i = close + 1;
        }
    }
    out += text.mid(i);
    return out;
}

} // namespace sys
