// Start-up module of the lookups component: what its classes and windows share.
#include "mSessionLookups.h"

#include "ComponentSession.h"

#include "com/ComError.h"
#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

namespace qvSessionLookups {

namespace {
// Facts about the two kinds of lookup table, projects and activities, are kept as constant rows
// and found by data type, so a pointer or reference handed out stays valid while the program runs.
// An unknown type gives a null pointer from one search and an error from the other, which spares
// callers of the latter a check. Buttons get their look in two steps: makeButton works without a
// session, and setButtonLook later replaces the grey face with the session's colour and needs a
// session to exist.
const LookupTable tables[] = {
    {DATA_Project, QStringLiteral("PROJECT"), QStringLiteral("PROJECTID"), QStringLiteral("PROJECTNAME"),
     QStringLiteral("PROJECTDESC"), 1005, 1006, 138, 121, 122, 123, 106, 107,
     QStringLiteral(" SELECT ProjectID, ProjectName, ProjectDesc, ExpiresOn FROM PROJECT "), QString()},
    {DATA_Activity, QStringLiteral("ACTIVITY"), QStringLiteral("ACTIVITYID"), QStringLiteral("ACTIVITYNAME"),
     QStringLiteral("ACTIVITYDESC"), 1001, 1004, 102, 118, 119, 120, 103, 104,
     QStringLiteral(" SELECT ActivityID, ActivityName, ActivityDesc, ExpiresOn FROM ACTIVITY "), QStringLiteral(" ")},
};
} // namespace

const LookupTable* findLookupTable(int32_t dataType)
{
    for (const auto& t : tables)
        if (t.type == dataType)
            return &t;
    return nullptr;
}

const LookupTable& lookupTable(int32_t dataType)
{
    if (const LookupTable* t = findLookupTable(dataType))
        return *t;
    throw com::ComError(com::ERR_INVALID_CALL);
}

QString properCase(const QString& s)
{
    return vb::StrConv(s, vb::vbProperCase);
}

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

void setBoxColor(QWidget* box, const QColor& color)
{
    // The palette is copied and set back with one role changed, so the box keeps its text and
    // selection colours.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    box->setPalette(p);
}

ui::CommandButtonX* makeButton(QWidget* parent, const char* name, const QRect& twips)
{
    auto* b =
        ui::place<ui::CommandButtonX>(parent, QLatin1String(name), twips, fontOf(QStringLiteral("Arial"), 9.75, true));
    b->setBackColor(vb::toQColor(0xE0E0E0));
    b->setMousePointer(vb::vbCustom);
    b->setAutoDefault(false);
    return b;
}

void setButtonLook(ui::CommandButtonX* button, const QString& caption)
{
    auto s = qvcommon::session();
    // Thrown before the button is touched, so a failure leaves its old caption and colour.
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    button->setCaption(properCase(caption));
    button->setBackColor(vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE))));
    const QPixmap hand = s->IconClickable();
    // With no picture to show, the button keeps the mouse icon it had.
    if (!hand.isNull())
        button->setMouseIcon(hand);
    button->setMousePointer(vb::vbCustom);
}

} // namespace qvSessionLookups
