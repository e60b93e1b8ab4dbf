/*
 * Decides who answers the program's messages and inputs, and holds two answerers: one opens real
 * Qt dialogs, the other replies from prepared queues. Inform, Plain and Confirm build a
 * MessageRequest and pass it to the virtual Message, so both answerers serve them. CurrentPrompter
 * reads the shared pointer g_current and falls back to the static Qt prompter while it is null.
 * Creating a ScriptedPrompter puts it in that pointer, and destroying it puts the earlier one back
 * if it is still current.
 */
#include "platform/forms/Prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Forms {

namespace {
// Null stands for the built-in Qt prompter. The pointer does not own its target, so an installed
// prompter must be taken out before it is destroyed.
Prompter *g_current = nullptr;
}

Prompter::~Prompter() = default;

void Prompter::Inform(const QString &text, const QString &title)
{
    Message({text, title, Buttons::Ok, Icon::Information, Answer::Ok});
}

void Prompter::Plain(const QString &text, const QString &title)
{
    Message({text, title, Buttons::Ok, Icon::None, Answer::Ok});
}

// True for Ok alone: Cancel and Closed both count as a refusal.
bool Prompter::Confirm(const QString &text, const QString &title, Icon icon, Answer defaultButton)
{
    return Message({text, title, Buttons::OkCancel, icon, defaultButton}) == Answer::Ok;
}

QtPrompter &DefaultQtPrompter()
{
    static QtPrompter prompter;
    return prompter;
}

Prompter &CurrentPrompter()
{
    return g_current ? *g_current : DefaultQtPrompter();
}

// Returns the raw former pointer, null when none was installed; passing that null back in restores
// the fallback.
Prompter *SetPrompter(Prompter *prompter)
{
    Prompter *before = g_current;
    g_current = prompter;
    return before;
}

QString ApplicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("TarvoLab") : name;
}

QString DisplayText(const QString &text)
{
    QString out = text;
    // The pairs go before the lone carriage return; otherwise "a\r\nb" would turn into "a\n\nb"
    // and show a blank line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// ---------------------------------------------------------------- QtPrompter

namespace {

QMessageBox::Icon ToQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Pairs each answer with its Qt button, so that Message adds the buttons and later translates the
// clicked one back from the same list. A value outside the enum gets a lone Ok.
QList<QPair<Answer, QMessageBox::StandardButton>> ButtonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {{Answer::Ok, QMessageBox::Ok}};
    case Buttons::OkCancel: return {{Answer::Ok, QMessageBox::Ok}, {Answer::Cancel, QMessageBox::Cancel}};
    case Buttons::YesNo: return {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}};
    case Buttons::YesNoCancel:
        return {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}, {Answer::Cancel, QMessageBox::Cancel}};
    case Buttons::RetryCancel: return {{Answer::Retry, QMessageBox::Retry}, {Answer::Cancel, QMessageBox::Cancel}};
    }
    return {{Answer::Ok, QMessageBox::Ok}};
}

} // namespace

Answer QtPrompter::Message(const MessageRequest &request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? ApplicationTitle() : request.title);
    box.setText(DisplayText(request.text));
    // Keeps text such as "<b>" literal, where Qt's default would guess at rich text.
    box.setTextFormat(Qt::PlainText);
    box.setIcon(ToQt(request.icon));
    const auto buttons = ButtonsOf(request.buttons);
    QAbstractButton *escape = nullptr;
    for (const auto &b : buttons) {
        QPushButton *button = box.addButton(b.second);
        if (b.first == request.defaultButton)
            box.setDefaultButton(button);
        // Cancel wins over No: for YesNoCancel, No is taken first and Cancel then replaces it,
        // while YesNo keeps No.
        if (b.first == Answer::Cancel || (b.first == Answer::No && !escape))
            escape = button;
    }
    if (!escape && buttons.size() == 1)
        escape = box.button(buttons.first().second);
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &b : buttons)
        if (clicked && clicked == box.button(b.second))
            return b.first;
    // Reached when none of the listed buttons was clicked; a box with one button still gives that
    // button's answer.
    return buttons.size() == 1 ? buttons.first().first : Answer::Closed;
}

bool QtPrompter::Input(const QString &prompt, const QString &title, const QString &defaultText, QString *result)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                               title.isEmpty() ? ApplicationTitle() : title,
                                               DisplayText(prompt), QLineEdit::Normal, defaultText, &ok);
    // The flag tells an accepted empty text from a cancelled box; on cancel the caller's string is
    // emptied.
    if (result)
        *result = ok ? text : QString();
    return ok;
}

void QtPrompter::Status(const QString &text, const QString &imageKey)
{
    m_statusText = text;
    m_statusImage = imageKey;
    if (m_sink)
        m_sink(text, imageKey);
}

void QtPrompter::SetStatusSink(StatusSink sink)
{
    m_sink = std::move(sink);
}

// ---------------------------------------------------------- ScriptedPrompter

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = SetPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // A prompter installed later stays in place; restoring here regardless would throw it out.
    if (g_current == this)
        SetPrompter(m_previous);
}

Answer ScriptedPrompter::Message(const MessageRequest &request)
{
    Record r;
    r.kind = Kind::Message;
    r.text = request.text;
    r.title = request.title;
    r.buttons = request.buttons;
    r.icon = request.icon;
    r.defaultButton = request.defaultButton;
    // Prepared answers are used up in order; once they run out, the request's own default button
    // is the answer.
    r.answer = m_answers.isEmpty() ? request.defaultButton : m_answers.takeFirst();
    m_records.append(r);
    return r.answer;
}

bool ScriptedPrompter::Input(const QString &prompt, const QString &title, const QString &defaultText, QString *result)
{
    Record r;
    r.kind = Kind::Input;
    r.text = prompt;
    r.title = title;
    r.buttons = Buttons::OkCancel;
    r.defaultText = defaultText;
    // Starts as a cancelled box, so an input with nothing prepared returns false and empties the
    // result.
    Input_ in{false, QString()};
    if (!m_inputs.isEmpty())
        in = m_inputs.takeFirst();
    r.answer = in.ok ? Answer::Ok : Answer::Cancel;
    m_records.append(r);
    if (result)
        *result = in.ok ? in.text : QString();
    return in.ok;
}

void ScriptedPrompter::Status(const QString &text, const QString &imageKey)
{
    Record r;
    r.kind = Kind::Status;
    r.text = text;
    r.imageKey = imageKey;
    r.buttons = Buttons::Ok;
    m_records.append(r);
    m_statusText = text;
    m_statusImage = imageKey;
}

QList<ScriptedPrompter::Record> ScriptedPrompter::Boxes() const
{
    QList<Record> out;
    for (const Record &r : m_records)
        if (r.kind == Kind::Message)
            out.append(r);
    return out;
}

QStringList ScriptedPrompter::BoxTexts() const
{
    QStringList out;
    for (const Record &r : m_records)
        if (r.kind == Kind::Message)
            out.append(r.text);
    return out;
}

// Empties the records and both queues but leaves this prompter installed.
void ScriptedPrompter::Clear()
{
    m_records.clear();
    m_answers.clear();
    m_inputs.clear();
    m_statusText.clear();
    m_statusImage.clear();
}

} // namespace Forms
