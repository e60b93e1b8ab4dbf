/*
 * Feed moves a qualifying text from the gathering buffer to a buffer for one finished message,
 * which TakeMessage empties; a message completed before that replaces the waiting one.
 */
#include "link/MessageFramer.h"

bool MessageFramer::Qualifies(const QByteArray &text)
{
    // indexOf counts from 0, so the 500th character is index 499.
    return text.indexOf("MICROS60", MarkFrom - 1) >= 0;
}

MessageFramer::Outcome MessageFramer::Feed(const QByteArray &piece)
{
    if (piece.isEmpty())
        return Gathered;
    if (piece.at(0) == ETX) {
        if (!Qualifies(m_gathered))
            return Dropped;
        m_message = m_gathered;
        m_gathered.clear();
        return Message;
    }
    if (m_gathered.size() + piece.size() > MaxGathered) {
        m_gathered.clear();
        return Overflow;
    }
    m_gathered.append(piece);
    return Gathered;
}

QString MessageFramer::TakeMessage()
{
    const QString text = QString::fromLatin1(m_message);
    m_message.clear();
    return text;
}
