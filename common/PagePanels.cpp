// PagePanels: docking component windows in a page's panels.
#include "PagePanels.h"

#include "ErrorReporting.h"
#include "qvAPI.h"

#include "com/Factory.h"

namespace qvcommon {

// Docks windows in a page's panels and keeps them at panel size. panels_ and children_ are matched
// by index, and a panel's child is null until SetPanelChild reparents a window and records it.
// Docking and resizing both end in fit, while the options decide whether a missing child is an
// error and how failures are reported.
PagePanels::PagePanels(QString module, std::vector<QWidget*> panels, PanelOptions options)
    : module_(std::move(module)), panels_(std::move(panels)), children_(panels_.size()), options_(options)
{
}

com::ComPtr<IQuorvaleBrowser> PagePanels::CreateQuorvaleBrowserList(const QString& className)
{
    return reported(module_, QStringLiteral("CreateQuorvaleBrowserList"),
                    [&] { return com::CreateObject<IQuorvaleBrowser>(className); });
}

void PagePanels::SetPanelChild(int index, QWidget* child)
{
    int32_t line = 100;
    try {
        if (options_.dockNeedsChild && !child)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        line = 102;
        windows->winSetParent(panel(index), child, true, false);
        line = 104;
        // Recorded only after the reparenting succeeded, so a failure there leaves the earlier
        // child in place.
        children_.at(size_t(index)) = child;
        line = 106;
        windows = nullptr;
        line = 108;
        // Still inside the try: with resizeReports set, a failure here is framed as ResizeChild
        // and then as SetPanelChild.
        fit(index, options_.dockedTop);
    } catch (...) {
        if (options_.numberedFrame)
            reraiseAt(module_, QStringLiteral("SetPanelChild"), line, {QString::number(index)});
        reraise(module_, QStringLiteral("SetPanelChild"));
    }
}

void PagePanels::ResizeChild(int index)
{
    fit(index, 0);
}

void PagePanels::fit(int index, int top)
{
    auto place = [&] {
        QWidget* child = children_.at(size_t(index));
        // children_ holds QPointers, so a window destroyed elsewhere also reads as null.
        if (!child) {
            if (options_.resizeNeedsChild)
                throw com::ComError(com::ERR_OBJECT_NOT_SET, module_);
            return;
        }
        QWidget* p = panel(index);
        child->setGeometry(0, top, p->width(), p->height());
        child->raise();
        child->show();
    };
    if (options_.resizeReports)
        reported(module_, QStringLiteral("ResizeChild"), place);
    else
        place();
}

} // namespace qvcommon
