/*
 * Checks how received text is cut into messages. Pieces pile up in one buffer until a piece that
 * starts with ETX arrives, and only a text whose mark lies far enough in is then handed out. A
 * refused text stays and becomes the front of the next message. The outcome of Feed, the text from
 * TakeMessage and the rest in GatheredText are checked against each other.
 */
#include "link/MessageFramer.h"
#include "PtyAnalyser.h"

#include <gtest/gtest.h>

namespace {

// Feeds bytes one character a read, as the link program reads them;
// returns the messages completed.
QStringList feedBytes(MessageFramer &f, const QByteArray &bytes)
{
    QStringList out;
    for (char c : bytes)
        if (f.Feed(QByteArray(1, c)) == MessageFramer::Message)
            out << f.TakeMessage();
    return out;
}

TEST(MessageFramer, TheMarkMustBeginAtOrAfterThe500thCharacter)
{
    {
        MessageFramer f;
        const QByteArray m = AnalyserMessages::WithMarkAt(500);
        // The helper counts characters from 1 and indexOf from 0, so a mark at 500 is found at
        // 499.
        ASSERT_EQ(m.indexOf("MICROS60"), 499);
        const QStringList got = feedBytes(f, m);
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0], QString::fromLatin1(m.left(m.size() - 1)));
        EXPECT_TRUE(f.GatheredText().isEmpty());
    }
    {
        MessageFramer f;
        const QByteArray m = AnalyserMessages::WithMarkAt(499);
        ASSERT_EQ(m.indexOf("MICROS60"), 498);
        EXPECT_TRUE(feedBytes(f, m).isEmpty());
        EXPECT_EQ(f.GatheredText(), m.left(m.size() - 1)); // kept for the next message
    }
}

TEST(MessageFramer, AShortTextIsStoredTogetherWithTheNextMessage)
{
    MessageFramer f;
    EXPECT_TRUE(feedBytes(f, "\x03").isEmpty()); // ETX on nothing: nothing changes
    EXPECT_TRUE(f.GatheredText().isEmpty());
    // The mark is there but begins at index 6, far too early, so the ETX completes nothing.
    const QByteArray shortOne = "R\ru 5\rMICROS60\r\x03";
    EXPECT_TRUE(feedBytes(f, shortOne).isEmpty());
    const QByteArray full = AnalyserMessages::Full("00042");
    const QStringList got = feedBytes(f, full);
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], QString::fromLatin1(shortOne.chopped(1) + full.chopped(1)));
}

TEST(MessageFramer, OnlyAPieceThatBeginsWithEtxEndsAMessage)
{
    const QByteArray body = AnalyserMessages::WithMarkAt(600).chopped(1);
    MessageFramer f;
    EXPECT_EQ(f.Feed(body.left(10)), MessageFramer::Gathered);
    // The literal is split because a hex escape takes every hex digit after it: c and d would
    // become part of the escape.
    EXPECT_EQ(f.Feed(body.mid(10) + "ab\x03" "cd"), MessageFramer::Gathered); // ETX inside: appended
    EXPECT_TRUE(f.GatheredText().endsWith("ab\x03" "cd"));
    EXPECT_EQ(f.Feed("\x03" "tail"), MessageFramer::Message); // the rest of an ETX piece is not kept
    EXPECT_TRUE(f.TakeMessage().endsWith("ab\x03" "cd"));
    EXPECT_TRUE(f.GatheredText().isEmpty());
}

TEST(MessageFramer, BytesAboveSevenBitsStayOneCharacterEach)
{
    MessageFramer f;
    QByteArray body = AnalyserMessages::WithMarkAt(520).chopped(1);
    // These three bytes are not valid UTF-8, so decoding them as such would not give 0xe9 and 0xff
    // back.
    body.insert(5, "\xe9\xff\x80");
    EXPECT_EQ(f.Feed(body), MessageFramer::Gathered);
    EXPECT_EQ(f.Feed("\x03"), MessageFramer::Message);
    const QString m = f.TakeMessage();
    EXPECT_EQ(m.size(), body.size());
    EXPECT_EQ(m.at(5).unicode(), 0xe9);
    EXPECT_EQ(m.at(6).unicode(), 0xff);
}

TEST(MessageFramer, AnEndlessTextWithoutAMessageIsDropped)
{
    MessageFramer f;
    const QByteArray block(64 * 1024, 'x');
    MessageFramer::Outcome last = MessageFramer::Gathered;
    int blocks = 0;
    // The cap of 100 blocks ends the loop even if Overflow is never reported.
    while (last == MessageFramer::Gathered && blocks < 100) {
        last = f.Feed(block);
        ++blocks;
    }
    EXPECT_EQ(last, MessageFramer::Overflow);
    EXPECT_EQ(blocks, 17); // sixteen blocks make exactly 1 MiB
    EXPECT_TRUE(f.GatheredText().isEmpty());
    // Reception goes on.
    EXPECT_EQ(feedBytes(f, AnalyserMessages::Full("1")).size(), 1);
}

} // namespace
