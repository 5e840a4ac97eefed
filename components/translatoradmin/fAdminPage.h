// fAdminPage: the Translator page: which translation file the program uses, and the builder
// that rebuilds that file from the string tables of every text-supplying component.
#pragma once

#include "QuorvaleAdmin.h"
#include "mEnumResources.h"

#include <QFile>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace ui {
class CommandButtonX;
}

namespace qvTranslatorAdmin {

// The choice is stored as user setting 1200 the moment it is made while the page is shown.
class fAdminPage : public QWidget, public IEnumResources {
public:
    fAdminPage();

    // The page members CAdminPage passes on.
    bool IsDirty();
    QWidget* hWnd();
    QString PageCaption();
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient);
    void SetupPage();
    void SetFocus() {}
    bool SaveSettings();

    void EnumResourceSink(HMODULE hModule, const QString& ResName, const QString& ResType, bool& Continue) override;

private:
    void Form_Load();
    void SetupType();
    void optTranslator_Click(int Index);
    void cmdOpen_Click();
    void cmdOpenFolder_Click();

    // Rebuilds the file at the chosen path, keeping every key and value of the file before.
    void BuildTranslationINI();
    // The comment lines at the top of the translation file, each with its line end.
    QString ReadHeaderComments();
    bool IsCreatable(const QString& sFileName);
    bool IsTextSupplier(const QString& sFileName);
    QString GetString(HMODULE hModule, const QString& sID);
    QString FixLFs(const QString& sText);

    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
    bool dirty_ = false;
    QString translatorFile_;

    // The build under way: the library being read, its section's lines, every label seen.
    QString libraryFile_;
    QStringList sectionLines_;
    QStringList labelList_;

    QLabel* Label1_;
    QRadioButton* optTranslator_[3];
    QGroupBox* Frame1_;
    QLabel* lblTranslatorFile_;
    ui::CommandButtonX* cmdOpen_;
    ui::CommandButtonX* cmdOpenFolder_;
};

} // namespace qvTranslatorAdmin
