/*
 * Holds the text editor's decisions as static functions without widgets or state, so each result
 * depends on the arguments alone.
 */
#include "analyser/InputLsrLogic.h"

QStringList InputLsrLogic::FontSizes()
{
    return {QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
            QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
            QStringLiteral("20"), QStringLiteral("24")};
}

int InputLsrLogic::NextPlaceholder(const QString &plainText)
{
    return plainText.indexOf(QLatin1Char('#'));
}

InputLsrLogic::HandBack InputLsrLogic::Ok(const QString &entryPlain, const QString &plain,
                                          const QString &rich)
{
    HandBack h;
    // A text that was emptied, "abc" to "", still counts as an edit and is handed back.
    if (!entryPlain.isEmpty() || !plain.isEmpty()) {
        h.rich = rich;
        h.plain = plain;
        h.setPlain = true;
    }
    return h;
}

QString InputLsrLogic::SpecialNoteSql()
{
    // SpecialNoteColumn counts from 0 and means Detail, so the column order must stay.
    return QStringLiteral("Select Code,Heading,Detail from SpNote Order By Code");
}
