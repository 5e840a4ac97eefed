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
