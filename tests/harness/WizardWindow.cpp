// The wizard window's parts by their object names.
#include "WizardWindow.h"

#include <QApplication>
#include <QTest>

namespace qvtest {

QDialog* WizardWindow::window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CWizard") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    return nullptr;
}

QPushButton* WizardWindow::button(const char* name)
{
    return window()->findChild<QPushButton*>(name);
}

void WizardWindow::next()
{
    QTest::mouseClick(button("cmdStepFwd"), Qt::LeftButton);
}

void WizardWindow::back()
{
    QTest::mouseClick(button("cmdStepBack"), Qt::LeftButton);
}

void WizardWindow::terminate()
{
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
