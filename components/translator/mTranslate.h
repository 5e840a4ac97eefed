// The choice of the translation file from SETTING_TRANSLATION_FILE.
#pragma once

#include <QString>

namespace qvTranslate {

// The path of "QVALETEXT.INI" that applies, or the empty text for no translation.
QString TranslationFile();

} // namespace qvTranslate
