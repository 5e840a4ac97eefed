// Column names of export queries, made from captions that translators may have written.
#include "SQLAlias.h"

namespace qvcommon {

QString SQLAlias(const QString& caption)
{
    QString alias = caption;
    for (QChar& c : alias) {
        if (c == u'[')
            c = u'(';
        else if (c == u']')
            c = u')';
        else if (c == u'`')
            c = u'\'';
        else if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return alias;
}

} // namespace qvcommon
