// Start-up module of the lookups component: what its classes and windows share. The session
// and the version text are common's.
#pragma once

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "qvSessionLookups.h"
#include "ui/DesignFont.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>

class QVariant;
class QWidget;

namespace ui {
class CommandButtonX;
}

namespace qvSessionLookups {

// The title of the component's message boxes.
const QString LISTS_TITLE = QStringLiteral("Quorvale Lists");

// A table a project-or-activity dialog or list works on, with the texts that name it.
struct LookupTable {
    eDataType type;
    QString table;         // PROJECT
    QString idCol;         // PROJECTID
    QString nameCol;       // PROJECTNAME
    QString descCol;       // PROJECTDESC
    int32_t kindLabel;     // "Project"
    int32_t listLabel;     // "Projects"
    int32_t exportMenuMsg; // "Projects List"
    int32_t existsMsg;     // "This Project already exists!"
    int32_t disabledMsg;   // "In fact this Project has been disabled ..."
    int32_t reenableMsg;   // "You can re-enable it from ..."
    int32_t notDeletedMsg; // "This Project can not be deleted ..."
    int32_t allocatedMsg;  // "This Project has been allocated to"
    QString editorSelect;  // the editor's recordset: " SELECT ProjectID, ProjectName, ... FROM PROJECT "
    QString afterComma;    // the blank that some list and export pieces of the table end with
};

// The table of a data type; error 5 for a number that is no data type.
const LookupTable& lookupTable(int32_t dataType);
// The same, or none for a number that is no data type.
const LookupTable* findLookupTable(int32_t dataType);

// A font of the forms' design.
using ui::fontOf;

// Text in proper case: the first letter of every word in capitals, the rest small.
QString properCase(const QString& s);

// The session's colour setting as a colour number.
using qvcommon::sessionColor;

// A field's text; Null gives the empty text.
QString textOf(const QVariant& v);

// The back colour of a text box.
void setBoxColor(QWidget* box, const QColor& color);

// A dialog button of the forms' design at its rectangle in twips: bold Arial 9.75, no default of its own.
ui::CommandButtonX* makeButton(QWidget* parent, const char* name, const QRect& twips);

// The caption in proper case, the session's button-face colour and its clickable-icon pointer.
void setButtonLook(ui::CommandButtonX* button, const QString& caption);

} // namespace qvSessionLookups
