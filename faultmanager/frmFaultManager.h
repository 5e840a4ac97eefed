// frmFaultManager: the fault report under its privacy statement, the comments, and the three
// ways out: Send Directly, Email, Close.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QPlainTextEdit;
class QThread;

namespace ui {
class CommandButtonX;
}

namespace qvFaultMgr {

class frmFaultManager : public QWidget {
    Q_OBJECT

public:
    // The log is the shell's fault log unless a test names another.
    explicit frmFaultManager(QString logPath = QString());
    ~frmFaultManager() override;

    // The help file, the augmentation and the report; throws when the log is refused.
    void PrepareReport();
    // Sends the report in two posts; true when the second post went through. sResponse holds
    // the server's last reply.
    bool LogErrorOnline(QString& sResponse);
    void SetTopMost(bool flag);

    bool sending() const { return sending_; }
    QString helpFile() const { return helpFile_; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Send;

    void Form_Load();
    void UseHelpFile();
    void ShowFaultLog();
    void Form_KeyDown(int keyCode);
    void txtComments_GotFocus();
    void txtComments_Change();
    void cmdPostData_Click();
    void sendFinished();
    void cmdEmail_Click();
    void Unload();
    // What a send needs; nothing when the root is not secure or the log not a report.
    std::unique_ptr<Send> prepareSend() const;
    // The post's request body of the report's fields.
    QString requestBody(const QStringList& fields) const;

    QString logPath_;
    QString helpFile_;
    QString report_;
    // Why this run could not augment the log, for the refusal.
    QString notAugmented_;
    bool sending_ = false;
    bool commentsChanged_ = false;
    QPlainTextEdit* txtLog_ = nullptr;
    QPlainTextEdit* txtComments_ = nullptr;
    ui::CommandButtonX* cmdPostData_ = nullptr;
    ui::CommandButtonX* cmdEmail_ = nullptr;
    ui::CommandButtonX* cmdCancel_ = nullptr;
    std::unique_ptr<Send> send_;
    QThread* sender_ = nullptr;
};

// The program's entry: the window, the report, the window shown; false (and no window) when
// the report could not be prepared.
bool Main(frmFaultManager*& form, const QString& logPath = QString());

} // namespace qvFaultMgr
