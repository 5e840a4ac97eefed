// The splash and about window: picture, version label, minimum-time timer, click and key close.
#include "frmSplash.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "vb/Screen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace qvShell {

frmSplash::frmSplash(QWidget* parent, int interval)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint)
{
    module_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(":frmSplash");
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(QPalette(QColor(0xC0, 0xC0, 0xFF)));
    setAutoFillBackground(true);
    setEnabled(false);
    Image1_ = new QLabel(this);
    Image1_->setPixmap(splashPicture());
    Image1_->setEnabled(false);
    Image1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1_->move(0, 0);
    Image1_->resize(Image1_->pixmap().size());
    lblVersion_ = new QLabel(QStringLiteral("version 1.0"), this);
    lblVersion_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette white;
    white.setColor(QPalette::WindowText, Qt::white);
    lblVersion_->setPalette(white);
    QFont small(QStringLiteral("Small Fonts"));
    small.setPointSizeF(6.75);
    lblVersion_->setFont(small);
    lblVersion_->setGeometry(vb::twipsToPixelsX(45), vb::twipsToPixelsY(45), vb::twipsToPixelsX(975),
                             vb::twipsToPixelsY(180));
    SSSplash1_.setTimerType(Qt::PreciseTimer); // a coarse timer may end the fixed wait up to 5% early
    SSSplash1_.setInterval(interval);
    connect(&SSSplash1_, &QTimer::timeout, this,
            qvcommon::guardedSlot(module_, QStringLiteral("SSSplash1_Timer"), [this] { waiting_ = false; }));
    SSSplash1_.start();
    // The window takes no focus of its own: it goes when another window of the program takes it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            qvcommon::guardedSlot(module_, QStringLiteral("Form_Deactivate"),
                                  [this](QWindow* active) { Form_Deactivate(active); }));
    qvcommon::guarded(module_, QStringLiteral("Form_Load"), [&] {
        waiting_ = true;
        const bool debug = DebugMode();
        QString caption = QStringLiteral("%1.%2").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR);
        if (debug)
            caption += QStringLiteral(".%1").arg(QV_VERSION_REVISION);
        lblVersion_->setText(caption);
        CenterMe();
    });
}

bool frmSplash::Waiting() const
{
    return waiting_;
}

QString frmSplash::versionCaption() const
{
    return lblVersion_->text();
}

QPixmap frmSplash::splashPicture()
{
    // 3930 by 3120 twips as designed.
    QPixmap picture(vb::twipsToPixelsX(3930), vb::twipsToPixelsY(3120));
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x1F, 0x3A, 0x5F));
    sky.setColorAt(1, QColor(0x4A, 0x7F, 0xA8));
    p.fillRect(picture.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE8, 0xF1, 0xF8), 3));
    const QPoint centre(picture.width() / 2, picture.height() / 2 - 20);
    p.drawEllipse(centre, 46, 46);
    p.drawLine(centre, centre + QPoint(0, -34));
    p.drawLine(centre, centre + QPoint(24, 12));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Serif"), 22, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, picture.height() - 82, picture.width(), 36), Qt::AlignCenter, QStringLiteral("Quorvale"));
    QFont edition(QStringLiteral("Liberation Sans"), 9);
    p.setFont(edition);
    p.drawText(QRect(0, picture.height() - 46, picture.width(), 20), Qt::AlignCenter, QStringLiteral("Pellin Edition"));
    return picture;
}

bool frmSplash::DebugMode()
{
    try {
        // The development environment's own executable runs a program under it; a built program never does.
        const bool ide = QFileInfo(QCoreApplication::applicationFilePath())
                             .fileName()
                             .endsWith(QLatin1String("vb6.exe"), Qt::CaseInsensitive);
        if (const auto s = qvcommon::session())
            s->setIsIDE(ide);
        return ide;
    } catch (...) {
        qvcommon::reraise(module_, QStringLiteral("DebugMode"));
    }
}

void frmSplash::CenterMe()
{
    try {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        const QSize size = Image1_->size();
        setFixedSize(size);
        move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    } catch (...) {
        qvcommon::reraise(module_, QStringLiteral("CenterMe"));
    }
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    // A disabled window gets no clicks: only the about window closes on one.
    qvcommon::guarded(module_, QStringLiteral("Form_Click"), [&] { close(); });
}

void frmSplash::keyPressEvent(QKeyEvent*)
{
    qvcommon::guarded(module_, QStringLiteral("Form_KeyPress"), [&] {
        if (isEnabled())
            close();
    });
}

void frmSplash::setVisible(bool visible)
{
    if (visible && sentAway_)
        return;
    QDialog::setVisible(visible);
}

// A window manager may keep part of a window on the screen, a strip at its edge: a splash
// sent away is then put away altogether.
void frmSplash::keepAway()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (sentAway_ && isVisible() && screen && screen->geometry().intersects(frameGeometry()))
        QDialog::setVisible(false);
}

void frmSplash::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    keepAway();
}

void frmSplash::Form_Deactivate(QWindow* active)
{
    // Errors are ignored: the window only gets out of the way.
    try {
        if (active && active == windowHandle())
            hadFocus_ = true;
        if (!isVisible() || !active || active == windowHandle())
            return;
        // Another window of the program is active.
        if (isEnabled()) {
            if (!hadFocus_)
                return; // not yet active: a window still taking the focus before it
            // The about window is modal: off the screen it could be neither seen nor closed.
            close();
            return;
        }
        sentAway_ = true;
        move(vb::twipsToPixelsX(-10000), y());
        keepAway();
    } catch (...) {
    }
}

void frmSplash::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    try {
        if (event->type() == QEvent::WindowStateChange && isMinimized())
            hide();
    } catch (...) {
    }
}

} // namespace qvShell
