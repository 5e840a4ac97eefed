// Component-wide state of the wizard engine and the helpers its window shares.
#include "modWizard.h"

#include "ErrorReporting.h"
#include "com/ComError.h"
#include "com/Component.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace qvWizardEngine {

namespace {
const QString MODULE = QStringLiteral("modWizard");
}

com::ComPtr<IQuorvaleWizController>& componentController()
{
    static com::ComPtr<IQuorvaleWizController> controller;
    static const bool registered = [] {
        // Cleanup empties the slot but leaves the static in place. Callers get a reference, so
        // they can both read the controller and replace it.
        com::atCleanup([] { controller = nullptr; });
        return true;
    }();
    (void)registered;
    return controller;
}

bool IsValidVariant(const QVariant& v)
{
    try {
        if (!v.isValid() || v.isNull())
            return false;
        // Only texts are tested for content. The numbers 0 and -1 and the value false pass as
        // valid, so a caller still has to check the range of a step.
        switch (v.typeId()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
        case QMetaType::QByteArrayList:
            return false;
        case QMetaType::QString:
            return !v.toString().isEmpty();
        default:
            return true;
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IsValidVariant"));
    }
}

QWidget* CForm(const com::ComPtr<IQuorvaleWizPage>& page)
{
    try {
        if (!page)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        // The widget is reached by a cast across the page object's real type. Null is tested
        // before it, which keeps an unset page (ERR_OBJECT_NOT_SET) apart from one that is no
        // widget (ERR_TYPE_MISMATCH).
        auto* form = dynamic_cast<QWidget*>(page.get());
        if (!form)
            throw com::ComError(com::ERR_TYPE_MISMATCH);
        return form;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CForm"));
    }
}

QPixmap wizardLogo()
{
    // A clock face with a forward arrow: the recorder's steps towards a finished set-up.
    QPixmap logo(32, 32);
    // A new QPixmap starts with undefined pixels, so it is filled before painting; whatever the
    // clock and arrow leave uncovered stays transparent.
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x79), 2));
    p.setBrush(QColor(0xF4, 0xF8, 0xFC));
    p.drawEllipse(QRectF(2, 2, 24, 24));
    p.drawLine(QPointF(14, 14), QPointF(14, 7));
    p.drawLine(QPointF(14, 14), QPointF(19, 17));
    QPainterPath arrow;
    arrow.moveTo(19, 22);
    arrow.lineTo(30, 27);
    arrow.lineTo(19, 32);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x8B, 0x57));
    p.drawPath(arrow);
    return logo;
}

} // namespace qvWizardEngine
