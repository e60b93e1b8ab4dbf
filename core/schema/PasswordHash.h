#pragma once
// The one way passwords of UserInfo are made and checked.
//
// A password is compared in its normalised form (blanks at both ends
// removed, upper case), so passwords ignore case. What is stored is never
// the password but a salted PBKDF2-SHA256 hash in a self-describing text:
//
//     pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// (at most 128 characters, the size of UserInfo.Pass).
#include <QString>

namespace PasswordHash {

// The password as it is hashed: trimmed and in capitals.
QString Normalise(const QString &password);

// A new stored text for the password (normalised first), with a fresh
// random salt.
QString Make(const QString &password);

// The same with a given salt and iteration count (tests and tools only).
QString Make(const QString &password, const QByteArray &salt, int iterations);

// True when the password (normalised first) matches the stored text.
// A stored text that is empty or not of the form above never matches.
bool Verify(const QString &password, const QString &stored);

// Iterations used by Make.
constexpr int DefaultIterations = 100000;

} // namespace PasswordHash
