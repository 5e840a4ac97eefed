// Archives made in the test, event sinks that record and answer, and file helpers.
#pragma once

#include "ComErrors.h"
#include "TestEnv.h"
#include "com/Events.h"
#include "qvCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace codectest {

struct Part {
    Part(QByteArray name, QByteArray data, bool stored = false, bool folder = false, QByteArray password = {},
         QDateTime time = {})
        : name(std::move(name)), data(std::move(data)), stored(stored), folder(folder), password(std::move(password)),
          time(std::move(time))
    {
    }
    QByteArray name;
    QByteArray data;
    bool stored;
    bool folder;
    QByteArray password; // AES-256 when set
    QDateTime time;
};

// Writes an archive with exactly these entries, in order.
void makeArchive(const QString& path, const std::vector<Part>& parts);
// Compressed size and CRC of an entry as the archive holds them.
struct Stat {
    qint64 packed = 0;
    quint32 crc = 0;
    qint64 dataOffset = 0; // of the only entry, right after its local header
};
Stat statOf(const QString& archive, const QByteArray& name);
bool aesSupported();

using qvtest::readFile;
using qvtest::writeFile;
// Every file below a folder, relative, sorted.
QStringList filesBelow(const QString& folder);

class UnzipSink : public com::ComObject<qvCodec::cInfoZip_UnzipEvents> {
public:
    QStringList progress, cancels, prompts;
    int passwordRequests = 0;
    std::function<bool(const QString&)> cancelAt;
    std::function<qvCodec::EUZOverWriteResponse(const QString&)> answerPrompt;
    std::function<QString()> answerPassword;

    void Cancel(const QString& sMsg, bool& bCancel) override;
    void OverwritePrompt(const QString& sFIle, qvCodec::EUZOverWriteResponse& eResponse) override;
    void PasswordRequest(QString& sPassword, bool& bCancel) override;
    void Progress(int32_t lCount, const QString& sMsg) override;
};

class ZipSink : public com::ComObject<qvCodec::cInfoZip_ZipEvents> {
public:
    QStringList progress, cancels;
    int passwordRequests = 0;
    QString password;
    std::function<bool(const QString&)> cancelAt;

    void Cancel(const QString& sMsg, bool& bCancel) override;
    void PasswordRequest(QString& sPassword, bool& bCancel) override;
    void Progress(int32_t lCount, const QString& sMsg) override;
};

// A wrapper object with a sink advised for the test's length.
template <class I, class Sink> struct Hosted {
    com::ComPtr<I> obj;
    com::ComPtr<Sink> sink{new Sink};
    com::EventConnection events;
    explicit Hosted(com::ComPtr<I> o) : obj(std::move(o)), events(obj, sink) {}
    I* operator->() const { return obj.get(); }
};

using HostedUnzip = Hosted<qvCodec::IcInfoZip_Unzip, UnzipSink>;
using HostedZip = Hosted<qvCodec::IcInfoZip_Zip, ZipSink>;

com::ComPtr<qvCodec::IcInfoZip_Unzip> newUnzip();
com::ComPtr<qvCodec::IcInfoZip_Zip> newZip();

using qvtest::errorOf;

} // namespace codectest
