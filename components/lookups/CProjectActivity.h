// CProjectActivity: the public dialog with which one project or one activity is created or edited.
#pragma once

#include "qvSessionLookups.h"

#include <memory>

namespace qvSessionLookups {

class frmEditor;

class CProjectActivity : public com::ComObject<ICProjectActivity> {
public:
    CProjectActivity();
    ~CProjectActivity() override;

    // Set from inside the component only, before the dialog is used.
    void setDataType(eDataType RHS);

    bool IsCancelled() override;
    int32_t ItemID() override;
    QString ItemText() override;
    void NewItem(const QString& sItemName) override;
    void EditItem(int32_t inItemID) override;

private:
    // The window of the last NewItem or EditItem; error 91 before the first.
    frmEditor& shownEditor();
    frmEditor& editor();

    eDataType dataType_ = eDataType(0);
    std::unique_ptr<frmEditor> editor_;
};

} // namespace qvSessionLookups
