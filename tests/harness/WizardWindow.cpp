// The wizard window's parts by their object names.
#include "WizardWindow.h"

#include <QApplication>
#include <QTest>

namespace qvtest {

// Finds the open wizard among the application's top-level windows and drives it with real mouse
// clicks on buttons found by object name. The window is looked up afresh on each call, so nothing
// goes stale when the page changes. While checkPage is null, next() and terminate() click without
// checking.
void (*WizardWindow::checkPage)(QWidget* window) = nullptr;

namespace {
void expectTextsWhole()
{
    if (WizardWindow::checkPage && WizardWindow::window())
        WizardWindow::checkPage(WizardWindow::window());
}
} // namespace

QDialog* WizardWindow::window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CWizard") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

// A wizard must be open and visible, because the result of window() is used directly.
QPushButton* WizardWindow::button(const char* name)
{
    return window()->findChild<QPushButton*>(name);
}

void WizardWindow::next()
{
    // The check comes before the click, since the click may replace the page.
    expectTextsWhole();
    QTest::mouseClick(button("cmdStepFwd"), Qt::LeftButton);
}

void WizardWindow::back()
{
    QTest::mouseClick(button("cmdStepBack"), Qt::LeftButton);
}

void WizardWindow::terminate()
{
    expectTextsWhole();
    QTest::mouseClick(button("cmdTerminate"), Qt::LeftButton);
}

QWidget* WizardWindow::page()
{
    for (QWidget* w : window()->findChild<QWidget*>("picPage")->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("wz")) && w->isVisible())
            return w;
    return nullptr;
}

QString WizardWindow::pageName()
{
    return page() ? page()->objectName() : QString();
}

std::string WizardWindow::title()
{
    return window()->findChild<QLabel*>("lblPageTitle")->text().toStdString();
}

} // namespace qvtest
