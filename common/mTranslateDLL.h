// The text lookup every component's windows use: its string table through the session's translation.
#pragma once

#include <QString>
#include <cstdint>

namespace qvcommon {

// Label `id` (above 1000) of the component's string table, through the session's TranslateLabel.
QString TRANSLBL(int32_t id);
// Message `id` (up to 1000), through the session's TranslateMessage under the component's name.
QString TRANSMSG(int32_t id);

} // namespace qvcommon
