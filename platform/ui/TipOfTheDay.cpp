// The tip window and its per-user state.
#include "ui/TipOfTheDay.h"

#include "vb/AppSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {
// Reads tips from a text file and shows them one at a time in a small window, remembering per user
// where to go on and whether to open at startup. The constructor restores index_, setTipsFile
// fills tips_, and Show builds the window on first use and has showTip write the current tip into
// it. Load the tips before Show, which does nothing on an empty list.
const QString APP = QStringLiteral("TipOfTheDay");
const QString SECTION = QStringLiteral("Options");
} // namespace

TipOfTheDay::TipOfTheDay(QWidget* owner) : QObject(owner), owner_(owner)
{
    // No tips are loaded yet, so the stored number is taken as it is and reduced to the list's
    // size where it is used. Text that is no number reads as 0.
    index_ = vb::GetSetting(APP, SECTION, QStringLiteral("NextTip"), QStringLiteral("0")).toInt();
}

TipOfTheDay::~TipOfTheDay()
{
    // The window is a child of owner_ and may be gone already; the QPointer is null then.
    if (dialog_)
        dialog_->deleteLater();
}

void TipOfTheDay::setTipsFile(const QString& path)
{
    file_ = path;
    // Cleared before the open, so a file that cannot be read leaves no tips of the previous one.
    tips_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString tip = line.trimmed();
        if (!tip.isEmpty())
            tips_.append(tip);
    }
}

bool TipOfTheDay::ShowAtStartup() const
{
    return vb::GetSetting(APP, SECTION, QStringLiteral("ShowAtStartup"), QStringLiteral("1")) != QLatin1String("0");
}

void TipOfTheDay::setShowAtStartup(bool show)
{
    // The checkbox's slot calls this, and Qt does not support exceptions that leave a slot.
    try {
        vb::SaveSetting(APP, SECTION, QStringLiteral("ShowAtStartup"),
                        show ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
        // A store that cannot be written only costs the choice for the next start.
    }
}

QString TipOfTheDay::currentTip() const
{
    // The stored index can exceed a list that has become shorter: 9 with 8 tips gives 9 % 8 = 1,
    // the second tip.
    return tips_.isEmpty() ? QString() : tips_.at(index_ % tips_.size());
}

void TipOfTheDay::NextTip()
{
    if (tips_.isEmpty())
        return;
    index_ = (index_ + 1) % tips_.size();
    showTip();
}

void TipOfTheDay::showTip()
{
    if (!tipLabel_)
        return;
    tipLabel_->setText(currentTip());
    statusLabel_->setText(
        QStringLiteral("Tip %1 of %2").arg(index_ % qMax(1, int(tips_.size())) + 1).arg(tips_.size()));
}

void TipOfTheDay::build()
{
    // The fonts and the status flag are read only while building, so they must be set before the
    // first Show.
    dialog_ = new QDialog(owner_);
    dialog_->setObjectName(QStringLiteral("TipOfTheDay"));
    dialog_->setWindowTitle(QStringLiteral("Tip of the Day"));
    auto* prompt = new QLabel(QStringLiteral("Did you know..."), dialog_);
    QFont pf = promptFont_;
    pf.setBold(true);
    prompt->setFont(pf);
    tipLabel_ = new QLabel(dialog_);
    tipLabel_->setWordWrap(true);
    tipLabel_->setFont(tipFont_);
    tipLabel_->setMinimumSize(320, 120);
    tipLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showCheck_ = new QCheckBox(QStringLiteral("&Show tips at startup"), dialog_);
    showCheck_->setObjectName(QStringLiteral("chkShowTips"));
    statusLabel_ = new QLabel(dialog_);
    statusLabel_->setVisible(statusVisible_);
    auto* next = new QPushButton(QStringLiteral("&Next Tip"), dialog_);
    next->setObjectName(QStringLiteral("cmdNextTip"));
    auto* close = new QPushButton(QStringLiteral("&Close"), dialog_);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showCheck_);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(prompt);
    layout->addWidget(tipLabel_, 1);
    layout->addWidget(statusLabel_);
    layout->addLayout(buttons);
    connect(next, &QPushButton::clicked, this, [this] { NextTip(); });
    connect(close, &QPushButton::clicked, dialog_, &QDialog::close);
    connect(showCheck_, &QCheckBox::toggled, this, [this](bool on) { setShowAtStartup(on); });
    connect(dialog_, &QDialog::finished, this, [this] {
        // The next start begins with the tip after the one last shown.
        try {
            // With 8 tips, index 7 stores 0. index_ itself does not move, so reopening in the same
            // run shows the same tip.
            vb::SaveSetting(APP, SECTION, QStringLiteral("NextTip"),
                            QString::number(tips_.isEmpty() ? 0 : (index_ + 1) % tips_.size()));
        } catch (...) {
        }
    });
}

void TipOfTheDay::Show()
{
    if (tips_.isEmpty())
        return;
    if (!dialog_)
        build();
    showTip();
    {
        // Without the blocker, setChecked could emit toggled and write the setting just read back
        // to the store.
        const QSignalBlocker block(showCheck_);
        showCheck_->setChecked(ShowAtStartup());
    }
    if (modal_) {
        dialog_->exec();
    } else {
        dialog_->show();
        dialog_->raise();
    }
}

} // namespace ui
