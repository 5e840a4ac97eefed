// A child process of the test program, killed at a random moment.
#include "KilledChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <unistd.h>

namespace qvtest {

QByteArray runAndKill(const QString& test, const QProcessEnvironment& environment, int maxMs)
{
    QProcess child;
    // The child inherits this process's environment; a variable in `environment` replaces an
    // inherited one of the same name.
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(environment);
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    QByteArray out;
    if (!child.waitForStarted(5000))
        return out;
    const QDeadlineTimer started(10000);
    // The wait ends at "ready", after ten seconds or when the child exits, whichever comes first.
    // The search runs over all output so far because the word may arrive in pieces.
    while (!out.contains("ready\n") && !started.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    // bounded() excludes its upper end, so the 1 makes maxMs itself possible.
    QThread::msleep(QRandomGenerator::global()->bounded(maxMs + 1));
    child.kill();
    child.waitForFinished(5000);
    // Bytes written before the kill can still be in the pipe.
    out += child.readAllStandardOutput();
    return out;
}

void tellParent(const QByteArray& line)
{
    const QByteArray text = line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what is done.
        const ssize_t n = ::write(STDOUT_FILENO, text.constData() + done, static_cast<size_t>(text.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace qvtest
