// PagePanels: the panels of a page window and the component window each one holds, kept at its
// panel's size; the grid browser made by its class name. The pages differ only in the options.
#pragma once

#include "QuorvaleBrowser.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace qvcommon {

struct PanelOptions {
    // ResizeChild reports a failure in a frame of its own and passes it on; without, it reports
    // nothing and a panel without a child is left alone.
    bool resizeReports = true;
    // ResizeChild fails on a panel that holds no child.
    bool resizeNeedsChild = false;
    // SetPanelChild's frame names its statement (lines 100 to 108) and the panel index.
    bool numberedFrame = false;
    // SetPanelChild fails on no window before anything changes.
    bool dockNeedsChild = false;
    // Where SetPanelChild puts the child's top, in pixels; a resize puts it at 0.
    int dockedTop = 0;

    // The recorder day view's variant: ResizeChild reports nothing.
    static constexpr PanelOptions dayView() { return {.resizeReports = false}; }
    // The administration pages' variant: every failure of ResizeChild reported, SetPanelChild's
    // frame numbered.
    static constexpr PanelOptions adminPages() { return {.resizeNeedsChild = true, .numberedFrame = true}; }
    // The administration host's: docking no page window is refused, the window goes one pixel down.
    static constexpr PanelOptions adminHost() { return {.dockNeedsChild = true, .dockedTop = 1}; }
};

class PagePanels {
public:
    // module: the page window's module, which the frames name.
    PagePanels(QString module, std::vector<QWidget*> panels, PanelOptions options = {});

    // A grid browser made by its class name.
    com::ComPtr<IQuorvaleBrowser> CreateQuorvaleBrowserList(const QString& className);
    // Makes child a child window of panel `index` without edge and fits it to the panel; an
    // earlier child stays in the panel but is no longer fitted.
    void SetPanelChild(int index, QWidget* child);
    void ResizeChild(int index);

    QWidget* panel(int index) const { return panels_.at(size_t(index)); }
    QWidget* child(int index) const { return children_.at(size_t(index)); }
    // The panel no longer fits the child it held.
    void forgetChild(int index) { children_.at(size_t(index)) = nullptr; }

private:
    void fit(int index, int top);

    QString module_;
    std::vector<QWidget*> panels_;
    std::vector<QPointer<QWidget>> children_;
    PanelOptions options_;
};

} // namespace qvcommon
