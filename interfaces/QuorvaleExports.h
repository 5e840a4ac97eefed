// The export entries of a page or list and the SQL text behind each.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QStringList>
#include <cstdint>

struct IQuorvaleExports : com::IUnknown {
    static constexpr com::Guid IID{"{F119CE6A-3449-4C6D-AF14-6D6956205018}"};
    // Entry captions in menu order; "-" is a separator line.
    virtual QStringList ExportMenu() = 0;
    // inExportMenuIDX: 1-based position in ExportMenu, separators counted.
    virtual QString ExportSQL(int32_t inExportMenuIDX) = 0;
};
