// The grid browser, a list over SQL that pages embed, and its callback to the host page.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;
struct IQuorvaleBrowserEvents;

namespace vb {
template <class T> class Collection; // platform/vb: 1-based, keys compared without regard to case
}

struct IQuorvaleBrowser : com::IUnknown {
    static constexpr com::Guid IID{"{5F31AC57-4387-49A1-8427-329F8413B194}"};
    // A new collection owned by the caller: one text per column under its key, then "RNUM" (0-based record).
    virtual vb::Collection<QVariant> RowData(int32_t nRow) = 0;
    virtual void HighlightAddNewRow() = 0;
    virtual void PrintGrid() = 0;
    // inSQL must return exactly one row; the totals are corrected.
    virtual void RefreshSelectedRow(const QString& inSQL) = 0;
    virtual void DeleteSelectedRow() = 0;
    virtual vb::Collection<QVariant> SelectedRow() = 0;
    // Every event passes ConsumerName back, so one host can serve several lists.
    virtual void HookEvents(const com::ComPtr<IQuorvaleBrowserEvents>& oEventsRecipient,
                            const QString& ConsumerName) = 0;
    virtual QWidget* FormHandle() = 0;
    // 0 for a column without a total.
    virtual float ColTotal(int16_t inColIdx) = 0;
    // Counts the add-new record.
    virtual int32_t RowCount() = 0;
    virtual void Requery(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL) = 0;
    // nWidth in twips; nStyleSet and inLevel must fit 16 bits; sNumberFormat, nDataType and bVisible have no effect.
    virtual void CreateCol(const QString& sName, float nWidth, const QString& sCaption, int32_t nAlignment,
                           int32_t nStyleSet, const QString& sNumberFormat, int32_t nDataType, int32_t inLevel,
                           bool bVisible, bool bTotal, int32_t nCaptionAlign) = 0;
    // Sizes the totals to the columns present: columns come first, then this, then Requery.
    virtual void SetGridFormat(const com::ComPtr<IQuorvaleGlobalSession>& obj, bool inShowAddNewRow, bool bEllipsis,
                               bool bWatermark, bool bHighlightWithFocus) = 0;
    virtual void DestroyGridFormat() = 0;
};

// Implemented by each host page.
struct IQuorvaleBrowserEvents : com::IUnknown {
    static constexpr com::Guid IID{"{D2DF3CCB-CB8D-4BB0-B38E-B86A41B4CCB3}"};
    virtual void SelChanged(QString& ConsumerName) = 0;
    virtual void DblClick(QString& ConsumerName) = 0;
    // KeyCode is the grid's own: 0 keeps the grid from processing the key.
    virtual void KeyDown(int16_t& KeyCode, int16_t& Shift, QString& ConsumerName) = 0;
};
