/*
 * Makes the stored text of a password and checks a password against such a text. Both ways go
 * through Derive(), which normalises first, so Make() and Verify() agree on case and outer blanks.
 * Verify() reads the salt and the iteration count from the stored text, so texts made with another
 * count than today's default still match.
 */
#include "core/schema/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;
// Bounds on what a stored text may ask for, so that a damaged row cannot
// make a login spin.
constexpr int MinIterations = 1;
constexpr int MaxIterations = 10000000;

QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256,
                                              Normalise(password).toUtf8(), salt,
                                              iterations, KeyBytes);
}

// Goes through all bytes wherever the first difference lies, so the time taken does not show how
// much of the key matched.
bool ConstantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString Normalise(const QString &password)
{
    return password.trimmed().toUpper();
}

QString Make(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = Derive(password, salt, iterations);
    return Scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(key.toBase64());
}

QString Make(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // fillRange() counts 32-bit words: 16 bytes are 4 words. SaltBytes must stay a multiple of 4,
    // or its last bytes would stay unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SaltBytes / int(sizeof(quint32)));
    return Make(password, salt, DefaultIterations);
}

bool Verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < MinIterations || iterations > MaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // Derive() gives 32 bytes, so a stored key of another length can never match and is refused
    // before the costly derivation.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != KeyBytes)
        return false;
    return ConstantTimeEqual(Derive(password, salt.decoded, iterations), key.decoded);
}

} // namespace PasswordHash
