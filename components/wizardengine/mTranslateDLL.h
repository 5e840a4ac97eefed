// Texts of the component's string table through the session's translation (local until common/ has it).
#pragma once

#include <QString>
#include <cstdint>

// Label `id` (above 1000) through the session's TranslateLabel.
QString TRANSLBL(int32_t id);
// Message `id` (up to 1000) through the session's TranslateMessage, in the component's section.
QString TRANSMSG(int32_t id);
