// Column names of export queries, made from captions that translators may have written.
#pragma once

#include <QString>

namespace qvcommon {

// The caption made fit to stand between "[" and "]" after AS: a bracket would end the name
// early (or open another), so "[" and "]" become "(" and ")", "`" an apostrophe and line
// breaks and other control characters blanks. Every other character stays.
QString SQLAlias(const QString& caption);

} // namespace qvcommon
