#pragma once
// The masked edit box: a line edit with an input mask in the system's
// notation ("##/##/####" for dates, "##-##" for age bands; "#" and "9" are
// digit places, anything else is a literal). Its Text() holds the prompt
// characters of the empty places, as the system reads a masked box: an empty
// date box reads "__/__/____".
#include <QLineEdit>
#include <QString>

class MaskedBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString mask READ Mask WRITE SetMask)
public:
    static constexpr const char *DateMask = "##/##/####";
    static constexpr const char *EmptyDate = "__/__/____";

    // A date box: mask "##/##/####", prompt "_", at most 10 characters.
    explicit MaskedBox(QWidget *parent = nullptr);

    QString Mask() const { return m_mask; }
    // Sets the mask (the system's notation); the box is emptied. An empty
    // mask makes a plain box.
    void SetMask(const QString &mask);

    QChar PromptChar() const { return m_prompt; }
    void SetPromptChar(QChar prompt);

    // The text with the prompt characters in the empty places.
    QString Text() const;
    // Puts a text into the places of the mask (an empty text, or the empty
    // mask itself, empties the box).
    void SetText(const QString &text);
    // The text of the empty box: the mask with prompts in its places.
    QString EmptyText() const;
    bool IsEmpty() const { return Text() == EmptyText(); }
    // Empties the box: the mask is taken off, the text emptied and the mask
    // put back, so that the box shows its empty mask.
    void Clear();

private:
    void ApplyMask();
    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
};
