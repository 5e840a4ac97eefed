// CShell: the path of one of the special folders.
#pragma once

#include "qvAPI.h"

namespace qvAPI {

class CShell : public com::ComObject<ICShell> {
public:
    QString GetShellFolderPath(QWidget* hWndOwner, CSIDL_VALUES csidl, CSIDL_FLAGS dwflags) override;
};

} // namespace qvAPI
