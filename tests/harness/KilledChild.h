// This test program started again as a child running one test, killed at a random moment.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

namespace qvtest {

// Runs `test` (a full test name) in a new process of this program with `environment` added,
// waits until the child tells it "ready" (it is under way), lets it run for a random
// 0..`maxMs` milliseconds more and kills it with SIGKILL. Returns all the child wrote to its
// standard output; empty when it did not start within a few seconds.
QByteArray runAndKill(const QString& test, const QProcessEnvironment& environment, int maxMs);

// The child's side: writes a line straight to standard output (no buffering), so that a line
// the parent reads was written before the kill.
void tellParent(const QByteArray& line);

} // namespace qvtest
