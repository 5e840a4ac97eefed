// The choice of the translation file from user setting 1200.
#pragma once

#include <QString>

namespace qvTranslate {

// The path of "QVALETEXT.INI" that applies, or the empty text for no translation.
QString TranslationFile();

} // namespace qvTranslate
