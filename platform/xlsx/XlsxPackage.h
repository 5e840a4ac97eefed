// The parts of a workbook package the spreadsheet driver reads and rewrites: entries, sheet list, links.
#pragma once

#include "com/ComError.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

struct zip;

namespace xlsx {

inline const QString MAIN_NS = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
inline const QString DOCREL_NS = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString PKGREL_NS = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
inline const QString CT_NS = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
inline const QString REL_OFFICE_DOCUMENT = DOCREL_NS + QStringLiteral("/officeDocument");
inline const QString REL_WORKSHEET = DOCREL_NS + QStringLiteral("/worksheet");
inline const QString REL_STYLES = DOCREL_NS + QStringLiteral("/styles");
inline const QString REL_SHARED_STRINGS = DOCREL_NS + QStringLiteral("/sharedStrings");

// The engine's error with its number and text; "|" in the text stands for the name.
com::ComError engineError(int number, const QString& name = QString());

struct SheetRef {
    QString name;
    int sheetId = 0;
    QString relId;
    QString part; // entry name in the package: "xl/worksheets/sheet1.xml"
};

struct Relationship {
    QString id;
    QString type;
    QString part; // resolved entry name
};

struct Workbook {
    QString part;     // "xl/workbook.xml"
    QString relsPart; // "xl/_rels/workbook.xml.rels"
    QList<SheetRef> sheets;
    QList<Relationship> rels;
    QString partOf(const QString& type) const; // first related part of that type, or empty
};

// A part deflated as it is written, by a thread of its own, into a temporary file: a long
// sheet's rows are read and laid out while the rows before them are compressed. Writes fail
// once the file cannot be written; finish() then reports 3051.
class DeflatedPart : public QIODevice {
public:
    DeflatedPart();
    ~DeflatedPart() override;
    // Ends the stream and waits for the thread; a write that failed is thrown as failure().
    void finish();
    // Why the part could not be written: "Disk full" with its file on a full disk, else 3051.
    com::ComError failure() const;

    QString fileName() const;
    quint64 plainSize() const;
    quint64 packedSize() const;
    quint32 crc() const;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// An open package; closes without changes unless commit() ran.
class Package {
public:
    // Opens an existing workbook (3274 when it is none) or, with create, a new empty package.
    Package(const QString& path, bool create);
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool has(const QString& entry) const;
    QByteArray read(const QString& entry) const; // 3274 when the entry is missing
    void write(const QString& entry, QByteArray data);
    // A finished deflated part, copied into the package at commit as it stands.
    void writeDeflated(const QString& entry, const DeflatedPart& part);
    Workbook workbook() const;
    void commit(); // 3051 when the file cannot be written

private:
    zip* zip_ = nullptr;
    QString path_;
    // Entries go into the package at commit; until then reads see the new texts.
    QMap<QString, QByteArray> pending_;
    struct Deflated {
        QString path;
        quint64 plainSize = 0, packedSize = 0;
        quint32 crc = 0;
    };
    QMap<QString, Deflated> pendingDeflated_;
};

// Copies an XML part token by token, names and namespace declarations as they stand; at the
// end of the first element named `parent` (local name) `addChildren` writes further
// children, and `editAttributes` may change that element's attributes. 3274 when there is
// no such element or the part is not well-formed.
QByteArray appendToElement(const QByteArray& xml, const QString& parent,
                           const std::function<void(QXmlStreamWriter&, const QString& prefix)>& addChildren,
                           const std::function<void(QXmlStreamAttributes&)>& editAttributes = {});

// The prefix ("" for the default) that the part's root element binds to a namespace, or a
// null text when it binds none.
QString prefixOf(const QByteArray& xml, const QString& namespaceUri);

// The entry a relationship target names, seen from the part that holds the relationship.
QString resolveTarget(const QString& sourcePart, const QString& target);

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsPartOf(const QString& part);

} // namespace xlsx
