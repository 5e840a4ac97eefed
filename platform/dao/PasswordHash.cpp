// The password verifier: PBKDF2-SHA256 over a random salt, the cost stated in the text.
#include "dao/PasswordHash.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <openssl/evp.h>

namespace dao {

namespace {

const QLatin1String kScheme("pbkdf2-sha256");
// The cost of a new verifier: OWASP's 310,000 rounds of PBKDF2-SHA256 (its 2021 figure), about a
// tenth of a second per check; its 600,000 of 2023 take twice that. Each verifier states its own
// cost, so those of 3,000 made before are still checked as they were made. Repeated opens in one
// run hit the cache.
constexpr int kIterations = 310000;
// A file states its own cost: a bound keeps a crafted file from holding the open for ever.
constexpr int kMaxIterations = 10 * kIterations;

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {}; // matches no stored key
    return out;
}

// The derived key per (salt, iterations, password) for the run: the shell opens the file
// several times at start-up.
QByteArray derivedKey(const QByteArray& password, const QByteArray& salt, int iterations)
{
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> cache;
    const QByteArray key = QCryptographicHash::hash(salt + '\0' + QByteArray::number(iterations) + '\0' + password,
                                                    QCryptographicHash::Sha256);
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    const QByteArray k = pbkdf2(password, salt, iterations);
    cache.insert(key, k);
    return k;
}

bool isHex(const QString& t)
{
    return !t.isEmpty() && t.size() % 2 == 0 && std::all_of(t.cbegin(), t.cend(), [](QChar c) {
        return QStringLiteral("0123456789abcdefABCDEF").contains(c);
    });
}

} // namespace

QString passwordHash(const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derivedKey(password.toUtf8(), salt, kIterations);
    return QStringLiteral("%1:%2:%3:%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool isPasswordHash(const QString& text)
{
    const QStringList parts = text.split(':');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations > 0 && iterations <= kMaxIterations && isHex(parts[2]) && isHex(parts[3]);
}

bool passwordHashAccepts(const QString& hash, const QString& password)
{
    if (!isPasswordHash(hash))
        return false;
    const QStringList parts = hash.split(':');
    const int iterations = parts[1].toInt();
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray got = derivedKey(password.toUtf8(), salt, iterations);
    // compare without an early exit
    if (got.size() != expected.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
}

} // namespace dao
