// The fault manager's window: the report, the comments, the e-mail copy and the direct send.
#include "frmFaultManager.h"

#include "ErrorReporting.h"
#include "FaultLogFile.h"
#include "mSharedCode.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "qvHelp.h"
#include "qvINet.h"
#include "ui/CommandButtonX.h"
#include "ui/HelpViewer.h"
#include "ui/KeyCodes.h"
#include "ui/Place.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>

namespace qvFaultMgr {

namespace {

const QString MODULE = QStringLiteral("frmFaultManager");
const QString TITLE = QStringLiteral("Quorvale Fault Manager");
const QString CRLF = QStringLiteral("\r\n");
const QString COMMENTS_PROMPT = QStringLiteral("Please enter any additional comments here, including your email if "
                                               "sending \ndirectly and you require a response.\n");
// Counted in UTF-16 units, as QString::size() does, so a character outside the basic plane takes
// two.
constexpr int MAX_COMMENTS = 255;

const QString INVALID_LOG = QStringLiteral("INVALID QUORVALE LOG FILE\r\n\r\n"
                                           "The log file is not a recognised Quorvale Fault Log.");
const QString SENT = QStringLiteral("THANK YOU.\r\n\r\n"
                                    "This fault has been successfully transmitted and logged.\r\n\r\n"
                                    "It is recommended that you now close & restart Quorvale.");
const QString NOT_SENT = QStringLiteral("FAULT SUBMISSION FAILED!\r\n\r\n"
                                        "Sorry, there was a problem and the fault was not logged.\r\n\r\n"
                                        "Please try sending the details by clicking on the email button.");
const QString NO_ROOT_TIP = QStringLiteral("No support server is set up on this computer (system setting "
                                           "FaultReportRoot), so the details cannot be sent directly. Use Email.");
const QString INSECURE_ROOT_TIP = QStringLiteral("The support server's address (system setting FaultReportRoot) is "
                                                 "not an https address, so the details are not sent over it. "
                                                 "Use Email.");

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// The product's logo: a clock face in the header band.
QPixmap logo(int size)
{
    QPixmap picture(size, size);
    // A new QPixmap holds undefined pixels, so it is cleared before painting; the corners outside
    // the circle then let the band show through.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 3));
    p.setBrush(QColor(0xE8, 0xF1, 0xF8));
    // The inset of 3 leaves room for the pen, which is 3 wide and reaches 1.5 pixels beyond the
    // ellipse, so the rim is not cut off.
    p.drawEllipse(QRectF(3, 3, size - 6, size - 6));
    p.drawLine(QPointF(size / 2.0, size / 2.0), QPointF(size / 2.0, size * 0.22));
    p.drawLine(QPointF(size / 2.0, size / 2.0), QPointF(size * 0.72, size / 2.0));
    return picture;
}

} // namespace

// One direct send: the objects and texts the worker thread uses, and its outcome.
struct frmFaultManager::Send {
    // prepareSend fills inet, root and body on the window's thread. While the worker runs, the
    // struct belongs to the worker alone; sendFinished reads the outcome after waiting for it to
    // end.
    com::ComPtr<qvINet::ICServer> inet;
    QString root;
    QString body;
    bool posted = false;
    QString response;

    // The two posts; the second goes only to the page the first reply names on the same server.
    void run() noexcept
    {
        // An exception must not leave a thread's function, and noexcept would end the program if
        // one did. Whatever is thrown becomes posted = false, which the window reports as a failed
        // send.
        try {
            // The path is joined on without a separator, so root has to arrive with its closing
            // slash.
            const QString first = root + QStringLiteral("quorvale/clientmgr.asp");
            if (!inet->Post(GetUrlHost(first), GetUrlPath(first), QStringLiteral("QVSHELL=FAULT"), response, QString()))
                return;
            // The address is copied out before the second post, which overwrites response with its
            // own reply.
            const QString receiver = response.trimmed();
            // On this return response still holds the first reply while posted stays false, so a
            // caller has to look at posted before it trusts the text.
            if (!isOnServer(root, receiver))
                return;
            posted = inet->Post(GetUrlHost(receiver), GetUrlPath(receiver), body, response, QString());
        } catch (...) {
            posted = false;
        }
    }
};

namespace {

// Positions are in twips, like the window's 7260 by 6360. The order must match buttonMembers in
// the constructor, which pairs the two by index.
const ui::Placement BUTTONS[] = {{"cmdPostData", {45, 5940, 2265, 375}, "Send Directly"},
                                 {"cmdEmail", {2385, 5940, 2265, 375}, "Email"},
                                 {"cmdCancel", {4950, 5940, 2265, 375}, "Close"}};

} // namespace

// The constructor builds and connects the controls and runs Form_Load, but does not touch the log.
// PrepareReport does that, called separately by Main, so that its failure can reach the caller.
frmFaultManager::frmFaultManager(QString logPath) : logPath_(std::move(logPath))
{
    setObjectName(MODULE);
    setWindowTitle(TITLE);
    // CustomizeWindowHint turns off the default title bar buttons, so just those named here
    // appear: a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(arial(9.75));
    setFixedSize(vb::twipsToPixelsX(7260), vb::twipsToPixelsY(6360));

    // The frame is larger than the window on three sides: it starts at -135 and -45 and ends at
    // 9060, past the width of 7260. Its bottom edge, at 1005, is the one line of the box that
    // shows. It is created first so that the labels and the logo lie above it.
    auto* Shape1 = ui::place<QFrame>(this, QStringLiteral("Shape1"), QRect(-135, -45, 9195, 1050));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, Qt::white);
    band.setColor(QPalette::WindowText, palette().color(QPalette::Dark));
    Shape1->setPalette(band);

    auto* lblPageTitle = ui::place(this, QStringLiteral("lblPageTitle"), QRect(180, 180, 5145, 240), arial(9.75, true));
    lblPageTitle->setText(QStringLiteral("Fault Submission Form"));
    auto* lblPageDescription =
        ui::place(this, QStringLiteral("lblPageDescription"), QRect(405, 450, 5595, 465), arial(8.25));
    lblPageDescription->setText(QStringLiteral("Please help us to deliver a better product by submitting  "
                                               "the following details. Click F1 for more help."));
    lblPageDescription->setWordWrap(true);
    auto* imgWizLogo = ui::place(this, QStringLiteral("imgWizLogo"), QRect(6255, 90, 825, 825));
    imgWizLogo->setPixmap(logo(imgWizLogo->width()));

    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(8.25);
    txtLog_ = ui::place<QPlainTextEdit>(this, QStringLiteral("txtLog"), QRect(45, 1080, 7170, 3795), courier);
    txtLog_->setReadOnly(true);
    txtLog_->setFrameShape(QFrame::NoFrame);
    txtLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area of a QPlainTextEdit is its viewport, which has its own cursor, so setting it
    // on the box would leave the I-beam.
    txtLog_->viewport()->setCursor(Qt::ArrowCursor);
    QPalette red = txtLog_->palette();
    red.setColor(QPalette::Text, QColor(128, 0, 0));
    txtLog_->setPalette(red);

    txtComments_ = ui::place<QPlainTextEdit>(this, QStringLiteral("txtComments"), QRect(45, 4950, 7170, 780));
    txtComments_->setFrameShape(QFrame::NoFrame);
    txtComments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The prompt is set before textChanged is connected below, so it does not count as a comment
    // from the user.
    txtComments_->setPlainText(COMMENTS_PROMPT);

    // The dark line and the light one under it are 15 twips apart, which is one pixel at 96 dpi,
    // so together they look like a groove.
    for (const auto& [top, role] : {std::pair{5805, QPalette::Dark}, std::pair{5820, QPalette::Light}}) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("lnBevel"));
        line->setGeometry(0, vb::twipsToPixelsY(top), width(), 1);
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, palette().color(role));
        line->setPalette(p);
    }

    // Index 0 is the send button, 1 the e-mail button and 2 the close button, in the order of
    // BUTTONS.
    ui::CommandButtonX** buttonMembers[] = {&cmdPostData_, &cmdEmail_, &cmdCancel_};
    for (int i = 0; i < 3; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(this, BUTTONS[i], arial(9.75, true));
        b->setBackColor(QColor(0xE0, 0xE0, 0xE0));
        b->setFlat(false);
        *buttonMembers[i] = b;
    }

    connect(cmdPostData_, &QPushButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdPostData_Click"), [this] { cmdPostData_Click(); }));
    connect(cmdEmail_, &QPushButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdEmail_Click"), [this] { cmdEmail_Click(); }));
    connect(cmdCancel_, &QPushButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCancel_Click"), [this] { Unload(); }));
    connect(txtComments_, &QPlainTextEdit::textChanged, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtComments_Change"), [this] { txtComments_Change(); }));
    // The window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    txtComments_->viewport()->installEventFilter(this);

    // This comes last because Form_Load works on the buttons and boxes made above.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

frmFaultManager::~frmFaultManager()
{
    // The worker uses the object that send_ owns, so the thread has to end before the members are
    // destroyed. This can hold up the destructor until the posts return.
    if (sender_) {
        sender_->wait();
        delete sender_;
    }
}

void frmFaultManager::Form_Load()
{
    if (logPath_.isEmpty())
        logPath_ = defaultLogPath();
    for (ui::CommandButtonX* b : {cmdPostData_, cmdEmail_, cmdCancel_}) {
        b->setMouseIcon(QCursor(Qt::PointingHandCursor));
        b->setMousePointer(vb::vbCustom);
    }
    try {
        const auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        for (QWidget* box : {static_cast<QWidget*>(txtLog_), static_cast<QWidget*>(txtComments_)})
            windows->AddOfficeBorder(box, 2, 2);
    } catch (...) {
        // Boxes without their border still show the report.
    }
    // Without a usable server address the send button is off from the start, and its tip says
    // which of the two reasons applies. prepareSend reads and checks the setting again at the time
    // of sending.
    const QString root = faultReportRoot();
    if (root.isEmpty() || !isSecureRoot(root)) {
        cmdPostData_->setEnabled(false);
        cmdPostData_->setToolTipText(root.isEmpty() ? NO_ROOT_TIP : INSECURE_ROOT_TIP);
    }
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// The order matters: the log is augmented first because ShowFaultLog reads the file from disk, and
// it adds notAugmented_ to its message if the log turns out to be invalid. Exceptions go on to the
// caller.
void frmFaultManager::PrepareReport()
{
    UseHelpFile();
    notAugmented_ = AugmentFaultLog(logPath_);
    ShowFaultLog();
}

void frmFaultManager::UseHelpFile()
{
    const QString path = QDir(com::programFolder()).filePath(QStringLiteral("QUORVALE.HLP"));
    // An empty helpFile_ is how Form_KeyDown knows that F1 has nothing to open.
    helpFile_ = QFileInfo(path).isFile() ? path : QString();
}

void frmFaultManager::ShowFaultLog()
{
    // Each step runs only if the one before gave a value. The bytes are kept apart from the record
    // so that a file that could not be read can be told from one that was read but not recognised;
    // only the second gets a message, and both end in the exception below.
    const std::optional<QByteArray> bytes = readFaultLogBytes(logPath_);
    const std::optional<QString> record = bytes ? qvcommon::wholeFaultLogRecord(*bytes) : std::nullopt;
    const std::optional<QStringList> fields = record ? reportFields(*record) : std::nullopt;
    if (!fields) {
        if (bytes) // a missing or unreadable log ends the program without a word
            vb::MsgBox(notAugmented_.isEmpty() ? INVALID_LOG : INVALID_LOG + CRLF + CRLF + notAugmented_,
                       vb::vbExclamation | vb::vbOKOnly, TITLE);
        throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("INVALID LOG FILE"));
    }
    // report_ keeps its CRLF line ends for the e-mail copy. The box gets a changed copy, since
    // QString::replace works in place.
    report_ = reportText(*fields);
    txtLog_->setPlainText(QString(report_).replace(CRLF, QStringLiteral("\n")));
}

bool frmFaultManager::event(QEvent* e)
{
    // Usually this finds the flag already set by the constructor, and SetTopMost returns at once.
    if (e->type() == QEvent::WindowActivate)
        qvcommon::guarded(MODULE, QStringLiteral("Form_Activate"), [this] { SetTopMost(true); });
    return QWidget::event(e);
}

// The filter only watches: the base class returns false, so the key or focus event still reaches
// its control after the handler has run.
bool frmFaultManager::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = ui::keyCode(static_cast<QKeyEvent*>(e));
        qvcommon::guarded(MODULE, QStringLiteral("Form_KeyDown"), [&] { Form_KeyDown(key); });
    } else if (e->type() == QEvent::FocusIn && watched == txtComments_) {
        qvcommon::guarded(MODULE, QStringLiteral("txtComments_GotFocus"), [this] { txtComments_GotFocus(); });
    }
    return QWidget::eventFilter(watched, e);
}

void frmFaultManager::Form_KeyDown(int keyCode)
{
    vb::HourglassGuard hourglass;
    if (keyCode != ui::VK_F1 || helpFile_.isEmpty())
        return;
    try {
        const auto help = com::CreateObject<qvHelp::ICServer>(QStringLiteral("qvHelp.CServer"));
        help->WinHelp(this, helpFile_, ui::HELP_FINDER); // the help file's contents
    } catch (...) {
        // No help is no fault of the report.
    }
}

// Clearing the prompt raises textChanged, so txtComments_Change sets commentsChanged_ even before
// anything is typed, and later visits to the box find it set. If the box never gets the focus, the
// flag stays false and the prompt is kept out of both the post and the e-mail copy.
void frmFaultManager::txtComments_GotFocus()
{
    // The prompt goes the first time; the user's own text is never cleared.
    if (!commentsChanged_)
        txtComments_->clear();
}

void frmFaultManager::txtComments_Change()
{
    commentsChanged_ = true;
    const QString text = txtComments_->toPlainText();
    // 300 plain letters are cut to 255. If the 255th unit is the first half of a surrogate pair,
    // 254 are kept, so the pair is not split. Setting the text raises textChanged and enters this
    // method again, but the shortened text passes the test and it stops there. The cursor then has
    // to be moved, because setPlainText puts it at the start.
    if (text.size() > MAX_COMMENTS) {
        // A letter of two units goes whole.
        txtComments_->setPlainText(text.left(MAX_COMMENTS - (text.at(MAX_COMMENTS - 1).isHighSurrogate() ? 1 : 0)));
        txtComments_->moveCursor(QTextCursor::End);
    }
}

// Builds the form fields ERr, DEt and COm, each value encoded by the HTTP component. COm is always
// present, but empty while the user has left the comments box alone. Line ends become CRLF after
// the 255 limit was applied, so the text sent can be somewhat longer.
QString frmFaultManager::requestBody(const QStringList& fields) const
{
    const auto inet = com::CreateObject<qvINet::ICServer>(QStringLiteral("qvINet.CServer"));
    QString body = QStringLiteral("ERr=") + inet->EncodeStr(errorBlock(fields)) + QStringLiteral("&DEt=") +
                   inet->EncodeStr(environmentBlock(fields)) + QStringLiteral("&COm=");
    if (commentsChanged_)
        body += inet->EncodeStr(vb::Trim(txtComments_->toPlainText().replace(QLatin1Char('\n'), CRLF)));
    return body;
}

// Reads the log from disk again instead of using the text on show, and returns null if the root is
// not secure or the log cannot be read as a report. It has to run on the window's thread, because
// requestBody reads the comments box.
std::unique_ptr<frmFaultManager::Send> frmFaultManager::prepareSend() const
{
    auto send = std::make_unique<Send>();
    send->root = faultReportRoot();
    const std::optional<QString> record = readFaultLog(logPath_);
    const std::optional<QStringList> fields = record ? reportFields(*record) : std::nullopt;
    if (!isSecureRoot(send->root) || !fields)
        return nullptr;
    send->body = requestBody(*fields);
    send->inet = com::CreateObject<qvINet::ICServer>(QStringLiteral("qvINet.CServer"));
    return send;
}

// Makes the same two posts as the button, but on the calling thread, so it blocks until they are
// done. If nothing could be prepared, sResponse keeps its old value. True means that the second
// post went through; unlike sendFinished, it does not look at what the reply says.
bool frmFaultManager::LogErrorOnline(QString& sResponse)
{
    const std::unique_ptr<Send> send = prepareSend();
    if (!send)
        return false;
    send->run();
    sResponse = send->response;
    return send->posted;
}

void frmFaultManager::cmdPostData_Click()
{
    if (sending_)
        return;
    cmdPostData_->setEnabled(false);
    cmdEmail_->setEnabled(false);
    cmdCancel_->setEnabled(false);
    // Set before DoEvents, which may deliver clicks and close requests: a second click then
    // returns at the top, and closeEvent refuses to close.
    sending_ = true;
    vb::Screen::setMousePointer(vb::vbArrowHourglass);
    vb::DoEvents();
    try {
        // Everything but the two posts is made here; the posts run beside the window.
        send_ = prepareSend();
        if (!send_) {
            sendFinished();
            return;
        }
        // The worker gets a plain pointer; send_ stays the owner and must not be reset until the
        // thread has ended, which sendFinished sees to.
        sender_ = QThread::create([send = send_.get()] { send->run(); });
        // Because this window is the receiver, the slot is queued to the window's thread, where it
        // may touch widgets. Connecting before start() means that even a very quick finish is not
        // missed.
        connect(sender_, &QThread::finished, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("cmdPostData_Click"), [this] { sendFinished(); }));
        sender_->start();
    } catch (...) {
        send_.reset();
        sendFinished();
    }
}

// Every send ends here: after the thread finishes, when there was nothing to prepare, and when
// preparing threw. In the last two cases send_ is empty, which leads to the failure message.
void frmFaultManager::sendFinished()
{
    if (sender_) {
        // The finished signal is emitted just before the thread has fully stopped, so it is waited
        // for before the object is handed over for deletion.
        sender_->wait();
        sender_->deleteLater();
        sender_ = nullptr;
    }
    // A reply from the server is not enough: its text must begin with 1. It is not trimmed here,
    // so a reply with a leading space counts as a failure.
    const bool logged = send_ && send_->posted && send_->response.startsWith(QLatin1Char('1'));
    send_.reset(); // the HTTP component goes on this thread
    vb::Screen::setMousePointer(vb::vbDefault);
    if (logged) {
        vb::MsgBox(SENT, vb::vbInformation | vb::vbOKOnly, TITLE);
        // The window is only hidden for now, because closeEvent would refuse while sending_ is
        // true. Once the flag is cleared, the test at the end sees the hidden window and closes
        // it.
        hide();
    } else {
        vb::MsgBox(NOT_SENT, vb::vbCritical | vb::vbOKOnly, TITLE);
    }
    vb::DoEvents();
    sending_ = false;
    // One send per run; Email and Close stay.
    cmdEmail_->setEnabled(true);
    cmdCancel_->setEnabled(true);
    if (!isVisible())
        Unload();
}

void frmFaultManager::cmdEmail_Click()
{
    try {
        // The copy starts at "ERROR:" and leaves out what stands before it. If the marker is
        // absent, indexOf gives -1 and mid(-1) returns the whole report.
        QString text = report_.mid(report_.indexOf(QStringLiteral("ERROR:"))) + CRLF;
        if (commentsChanged_)
            text += txtComments_->toPlainText().replace(QLatin1Char('\n'), CRLF);
        QGuiApplication::clipboard()->setText(text);
        const QString mailbox = supportMailbox();
        vb::MsgBox(QStringLiteral("The details have been copied to the clipboard.\r\n\r\n"
                                  "1. Launch your email application.\r\n"
                                  "2. Create a new message.\r\n"
                                  "3. Paste the details into the message body.\r\n"
                                  "4. Send to ") +
                       (mailbox.isEmpty() ? QStringLiteral("your Quorvale support contact.")
                                          : mailbox.toUpper() + QLatin1Char('.')),
                   vb::vbInformation | vb::vbOKOnly, TITLE);
    } catch (...) {
        // The copy ends without a word.
    }
}

void frmFaultManager::SetTopMost(bool flag)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == flag)
        return;
    // Changing a window flag hides a visible window in Qt, so its state and place are noted first
    // and restored afterwards. Showing it can activate it again, but the early return above then
    // finds the flag already set, so this does not go round in circles.
    const bool shown = isVisible();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, flag);
    setGeometry(place);
    if (shown)
        show();
}

// This goes through closeEvent, so it has no effect while a send is in progress.
void frmFaultManager::Unload()
{
    close();
}

void frmFaultManager::closeEvent(QCloseEvent* e)
{
    // A send in progress keeps the window; it closes itself when the send ends.
    if (sending_) {
        e->ignore();
        return;
    }
    vb::DoEvents();
    e->accept();
}

// On success the caller holds the window through form and the report is already loaded when it
// appears. If the log cannot be shown, the window is deleted before it was ever visible, form is
// null and the result is false.
bool Main(frmFaultManager*& form, const QString& logPath)
{
    form = new frmFaultManager(logPath);
    try {
        form->PrepareReport();
        form->show();
        return true;
    } catch (...) {
        delete form;
        form = nullptr;
        return false;
    }
}

} // namespace qvFaultMgr
