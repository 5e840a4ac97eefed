// WizardWindow: the open window of the wizard engine as a user sees it: its buttons, its page and title.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>

namespace qvtest {

struct WizardWindow {
    // The visible wizard window, or nullptr when none is open.
    static QDialog* window();
    static QPushButton* button(const char* name);
    // Next and Cancel first hand the window to checkPage (the test programs' main() sets it to
    // expect every text whole, TextFit.h).
    static void (*checkPage)(QWidget* window);
    static void next();
    static void back();
    // Cancel, which reads Finish on the last page.
    static void terminate();
    // The page shown (its form's name starts with "wz"), or nullptr.
    static QWidget* page();
    static QString pageName();
    static std::string title();
    template <class T> static T* child(const char* name) { return page()->findChild<T*>(name); }
};

} // namespace qvtest
