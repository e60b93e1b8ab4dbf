#include "platform/forms/MaskedBox.h"

namespace {

bool IsPlace(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('9'); }

// The system's mask as a Qt input mask: digit places become optional digits
// (so that a part-filled or empty box still ends its editing normally), the
// characters Qt reads as mask codes are escaped as literals.
QString QtMask(const QString &mask, QChar prompt)
{
    if (mask.isEmpty())
        return QString();
    static const QString codes = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    for (const QChar c : mask) {
        if (IsPlace(c))
            out += QLatin1Char('0');
        else if (codes.contains(c))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return out + QLatin1Char(';') + prompt;
}

} // namespace

MaskedBox::MaskedBox(QWidget *parent) : QLineEdit(parent)
{
    m_mask = QString::fromLatin1(DateMask);
    ApplyMask();
    setMaxLength(10);
}

void MaskedBox::SetMask(const QString &mask)
{
    m_mask = mask;
    ApplyMask();
}

void MaskedBox::SetPromptChar(QChar prompt)
{
    const QString text = Text();
    m_prompt = prompt;
    ApplyMask();
    SetText(text);
}

void MaskedBox::ApplyMask()
{
    setInputMask(QtMask(m_mask, m_prompt));
    clear();
}

QString MaskedBox::Text() const
{
    return m_mask.isEmpty() ? text() : displayText();
}

QString MaskedBox::EmptyText() const
{
    QString out;
    for (const QChar c : m_mask)
        out += IsPlace(c) ? m_prompt : c;
    return out;
}

void MaskedBox::SetText(const QString &value)
{
    if (m_mask.isEmpty() || value.isEmpty() || value == EmptyText()) {
        clear();
        return;
    }
    setText(value);
}

void MaskedBox::Clear()
{
    setInputMask(QString());
    clear();
    setInputMask(QtMask(m_mask, m_prompt));
}
