#pragma once
// Framing of the analyser's messages in the received bytes.
//
// Pieces read from the port are gathered until a piece begins with ETX.
// The gathered text is a message when "MICROS60" stands at or after its
// 500th character; then it is handed on and the gathering starts afresh.
// Otherwise the ETX piece is dropped and the text is kept, so it is handed
// on later together with the next message that qualifies. A piece that does
// not begin with ETX is gathered whole, an ETX inside it included.
//
// The gathered text is bounded: past MaxGathered bytes it is dropped.
#include <QByteArray>
#include <QString>

class MessageFramer
{
public:
    static constexpr char ETX = 3;
    static constexpr int MarkFrom = 500; // 1-based position of the earliest mark
    static constexpr int MaxGathered = 1024 * 1024;

    enum Outcome {
        Gathered,  // piece appended, no message yet
        Message,   // a message was completed: take it with TakeMessage
        Dropped,   // ETX piece without a qualifying text: piece lost, text kept
        Overflow,  // the gathered text grew past the bound and was dropped
    };

    Outcome Feed(const QByteArray &piece);

    // The completed message (bytes as Latin-1 characters); empties it.
    QString TakeMessage();

    const QByteArray &GatheredText() const { return m_gathered; }
    void Clear() { m_gathered.clear(); m_message.clear(); }

    // True when "MICROS60" stands at or after the 500th character.
    static bool Qualifies(const QByteArray &text);

private:
    QByteArray m_gathered;
    QByteArray m_message;
};
