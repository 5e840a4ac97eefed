// Answers message boxes and modal dialogs from a timer, so no test can hang on one; a
// message box that no test expected fails the running test and is closed. Needs no test
// framework: the end-to-end journeys answer their boxes with it too.
#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

namespace qvtest {

// Started once by the test main() (or the journey driver): watches for message boxes and
// dialogs; every failure (a box nobody expected, a wrong text, a box that never came) goes
// to `report`.
void installMessageBoxGuard(std::function<void(const std::string&)> report);

// Expects the next message box (within timeoutMs of its creation): checks that its text
// contains `textContains` (when given) and answers it with `answer`. The destructor fails
// the test when no box came.
class ExpectMessageBox {
public:
    explicit ExpectMessageBox(QMessageBox::StandardButton answer, QString textContains = QString(),
                              int timeoutMs = 5000);
    ~ExpectMessageBox();
    ExpectMessageBox(const ExpectMessageBox&) = delete;
    ExpectMessageBox& operator=(const ExpectMessageBox&) = delete;

    bool seen() const;
    QString text() const;
    QString title() const;
    QMessageBox::Icon icon() const;
    // Waits, pumping events, until the box came or the deadline passed.
    bool wait();

    struct State;

private:
    State* state_;
};

// Expects the next modal dialog that is not a message box (for example an input box) and
// hands it to `handle`, which must close it. Returns when seen or the deadline passed.
class ExpectDialog {
public:
    explicit ExpectDialog(std::function<void(QDialog*)> handle, int timeoutMs = 5000);
    ~ExpectDialog();
    ExpectDialog(const ExpectDialog&) = delete;
    ExpectDialog& operator=(const ExpectDialog&) = delete;
    bool seen() const;
    bool wait();

    struct State;

private:
    State* state_;
};

// Pumps events until `done` is true or timeoutMs passed; returns `done()`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace qvtest
