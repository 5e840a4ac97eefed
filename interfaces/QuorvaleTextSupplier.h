// The marker by which a component offers its string table for translation.
#pragma once

#include "com/Unknown.h"

// No members: a CServer that answers for it has its string table put into the translation file.
struct IQValeTextSupplier : com::IUnknown {
    static constexpr com::Guid IID{"{04DF2EA1-271D-4F05-8D66-2D4CFAFA4AC9}"};
};
