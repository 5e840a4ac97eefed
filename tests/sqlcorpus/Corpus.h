// The SQL corpus: the components' statements, their expected answers, and the checks that compare them.
#pragma once

#include "SystemSchema.h"
#include "com/ComError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace sqlcorpus {

// One statement of a case, as corpus.tsv holds it.
struct Statement {
    int line = 0;
    QString caseName;
    QString component; // "qvRecorder.frmRecorder.BrowserListSQL"
    QString kind;      // read, edit or exec
    QString sql;
    QStringList checks; // "rows=3", "cell[0][NAME]=x", ...
};

struct Case {
    QString name;
    QList<Statement> statements;
};

// What the engine answered to one statement.
struct Answer {
    QStringList names;
    QList<QVariantList> rows;
    std::optional<int> affected; // unknown where the caller cannot learn it (wbnDAO's ExecuteSQL)
    std::optional<com::ComError> error;
    // The row FindFirst made current for each criteria text of a find check; empty: NoMatch.
    QHash<QString, QVariantList> found;
    // Values read between AddNew or Edit and Update (the counter a new row already has).
    QHash<QString, QVariant> beforeUpdate;
};

// The cases of a corpus file in file order; a malformed line fails with its number.
QList<Case> readCorpus(const QString& path);

// The statements of a script (schema.sql, seed.sql): the harness's reader.
using qvtest::readScript;

// A value as the corpus writes it: <null>, True/False, dates yyyy-mm-dd[ hh:mm:ss], numbers
// in their shortest form, text as it stands.
QString valueText(const QVariant& v);

// The failed checks of a statement's answer, each as one line; empty when all hold.
// `folder` stands for ${DIR}.
QStringList failedChecks(const Statement& s, const Answer& a, const QString& folder);

// The criteria texts of the statement's find checks, for FindFirst on its recordset.
QStringList findCriteria(const Statement& s);

// The field values an add or change statement writes, in order: set[FIELD]=value, the value
// typed as the corpus writes values (dates, whole and decimal numbers, True/False, <null>).
QList<QPair<QString, QVariant>> assignments(const Statement& s);

// The fields an add or change statement reads before Update: before[FIELD]=x.
QStringList fieldsBeforeUpdate(const Statement& s);

// Whether every check of the statement is one failedChecks knows.
bool checksAreKnown(const Statement& s, QString* unknown);

} // namespace sqlcorpus
