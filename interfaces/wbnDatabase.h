// The database component's contracts: entry, open database, maintenance, recordsets and fields.
#pragma once

#include "QuorvaleSchema.h"
#include "com/Unknown.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cstdint>

struct IQuorvaleErrorHandler;
struct IwbnDatabase;
struct IwbnRecordset;
struct IwbnRecordsetFields;
struct IwbnField;

struct IwbnDBserver : com::IUnknown {
    static constexpr com::Guid IID{"{E2CEEECA-163A-4998-86D9-F144C55F0461}"};
    // obj receives every error report of the component from now on; inConnectionString is the file path.
    virtual com::ComPtr<IwbnDatabase> ConnectToDatabase(const com::ComPtr<IQuorvaleErrorHandler>& obj,
                                                        const QString& inConnectionString, const QString& sUID,
                                                        const QString& sPWD) = 0;
};

// What IwbnField::StoredText hands out.
inline constexpr int32_t wbnStoredNone = 0;
inline constexpr int32_t wbnStoredText = 1;
inline constexpr int32_t wbnStoredDate = 2;

// The recordset kinds components pass to CreateRecordset: one to edit rows, one to read them.
inline constexpr int32_t wbnEditRecordset = 1;
inline constexpr int32_t wbnReadRecordset = 5;

struct IwbnDatabase : com::IUnknown {
    static constexpr com::Guid IID{"{89CFF207-B316-49CB-9F29-13CAADFA5196}"};
    virtual void setUID(const QString& RHS) = 0;
    virtual QString UID() = 0;
    virtual void setDBFolder(const QString& RHS) = 0;
    virtual QString DBFolder() = 0;
    virtual uint8_t ActiveTransactions() = 0;
    virtual QString ProviderVersion() = 0;
    virtual QString ParseSQLData(const QString& inSQLData) = 0;
    virtual void UpdateSchema(const com::ComPtr<DDLObject>& obj) = 0;
    virtual QString SQLAppendWhereClause(const QString& sSQL, const QString& sWhereClause) = 0;
    virtual void ExecuteSQL(const QString& inSQL) = 0;
    // Returns the new transaction count.
    virtual uint8_t BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollBack() = 0;
    virtual QString WildCardChar() = 0;
    // inRecordsetType: wbnEditRecordset or wbnReadRecordset; bit 2 makes it read-only, 3 forward-only.
    virtual com::ComPtr<IwbnRecordset> CreateRecordset(const QString& inSQL, int32_t inRecordsetType) = 0;
};

struct IwbnDBaseMaintenance : com::IUnknown {
    static constexpr com::Guid IID{"{EBA0B2D7-5A49-4D8D-814C-B223CB86360F}"};
    virtual void CompactRepair() = 0;
};

struct IwbnRecordset : com::IUnknown {
    static constexpr com::Guid IID{"{D8B8316A-D4B3-4A57-A9E9-C7C1AA6DA47A}"};
    // EOF is a C macro: the recordset's EOF and BOF are isEOF() and isBOF().
    virtual bool isEOF() = 0;
    virtual bool isBOF() = 0;
    virtual int32_t RecordCount() = 0;
    virtual void setSQL(const QString& RHS) = 0;
    virtual QString SQL() = 0;
    // A variant holding a byte array.
    virtual void setBookmark(const QVariant& RHS) = 0;
    virtual QVariant Bookmark() = 0;
    virtual void CloseRecordset() = 0;
    virtual void AddNew() = 0;
    virtual void Edit() = 0;
    virtual void Delete() = 0;
    virtual void Update() = 0;
    // An empty inSQL reopens the kept text.
    virtual void Requery(const QString& inSQL) = 0;
    virtual com::ComPtr<IwbnRecordsetFields> Fields() = 0;
    virtual bool NoMatch() = 0;
    virtual void FindFirst(const QString& inWhereClause) = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual void MoveLast() = 0;
    virtual void MovePrevious() = 0;
};

struct IwbnRecordsetFields : com::IUnknown {
    static constexpr com::Guid IID{"{F0E6E249-52E2-493D-94CB-114A0542654F}"};
    // index: a field name, or a position counted from 0.
    virtual com::ComPtr<IwbnField> Item(const QVariant& index) = 0;
    virtual int32_t Count() = 0;
};

struct IwbnField : com::IUnknown {
    static constexpr com::Guid IID{"{A52771F9-9272-4A53-B80B-1F341A489B59}"};
    virtual QString FieldName() = 0;
    virtual void setValue(const QVariant& RHS) = 0;
    // Null for an empty column.
    virtual QVariant Value() = 0;
    virtual int32_t FieldSize() = 0;
    // The current value's stored UTF-8 text, without building a value, where the engine holds one
    // (valid until the next move): wbnStoredText when Value is that text, wbnStoredDate when Value
    // is the date it holds (or the text itself if it holds none), wbnStoredNone otherwise (read Value).
    virtual int32_t StoredText(QByteArrayView& bytes) = 0;
};
