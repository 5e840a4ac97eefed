// Texts of the component's string table through the session's translation.
#include "mTranslateDLL.h"

#include "ComponentSession.h"
#include "com/Component.h"
#include "com/StringTable.h"

QString TRANSLBL(int32_t id)
{
    const QString text = com::LoadResString(id);
    const auto s = qvcommon::session();
    // With no session set, the caller gets the table's own text untranslated.
    return s ? s->TranslateLabel(text) : text;
}

QString TRANSMSG(int32_t id)
{
    const QString text = com::LoadResString(id);
    const auto s = qvcommon::session();
    // Message 101 is passed as the text "101", with the table's wording beside it.
    return s ? s->TranslateMessage(QString::number(id), text, com::componentName()) : text;
}
