/*
 * Routes boxes, inputs, file questions and status texts to one process-wide prompter: the
 * installed one, else the default one, else a console object. The short forms and ShowFailure all
 * end in the virtual Message, so a prompter has to implement just that one box. ScriptedPrompter
 * installs itself over the current prompter, answers from queues filled beforehand and logs each
 * call as a Record. The two global pointers own nothing, so a prompter must be taken out before it
 * is destroyed.
 */
#include "platform/prompt/Prompter.h"

#include <QGuiApplication>

#include <cstdio>

namespace Forms {

namespace {

// The fallback of a program without boxes: what a box would show goes to
// the standard error, and the box takes its default button.
class ConsolePrompter : public Prompter {
public:
    Answer Message(const MessageRequest &request) override
    {
        const QString title = request.title.isEmpty() ? ApplicationTitle() : request.title;
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(DisplayText(request.text)));
        return request.defaultButton;
    }
    bool Input(const QString &, const QString &, const QString &, QString *result) override
    {
        // Emptied even though the box is cancelled, so that a caller who ignores the return value
        // finds no stale text.
        if (result)
            result->clear();
        return false;
    }
    void Status(const QString &, const QString &) override {}
};

// An installed prompter wins over the default one. Both start as null before any constructor runs,
// so prompters can be installed during static start-up.
Prompter *g_current = nullptr;
Prompter *g_default = nullptr;

Prompter &Fallback()
{
    // Built on first use, which makes it available however early in the program a box is asked
    // for.
    static ConsolePrompter console;
    return g_default ? *g_default : console;
}

} // namespace

Prompter::~Prompter() = default;

bool Prompter::OpenFile(const FileRequest &, QString *path)
{
    if (path)
        path->clear();
    return false;
}

bool Prompter::SaveFile(const FileRequest &, QString *path)
{
    if (path)
        path->clear();
    return false;
}

void Prompter::Inform(const QString &text, const QString &title)
{
    Message({text, title, Buttons::Ok, Icon::Information, Answer::Ok});
}

void Prompter::Plain(const QString &text, const QString &title)
{
    Message({text, title, Buttons::Ok, Icon::None, Answer::Ok});
}

bool Prompter::Confirm(const QString &text, const QString &title, Icon icon, Answer defaultButton)
{
    // Cancel and Closed alike count as a refusal.
    return Message({text, title, Buttons::OkCancel, icon, defaultButton}) == Answer::Ok;
}

Prompter &CurrentPrompter()
{
    return g_current ? *g_current : Fallback();
}

void SetDefaultPrompter(Prompter *prompter)
{
    g_default = prompter;
}

Prompter *SetPrompter(Prompter *prompter)
{
    // The caller can hand this value back later to undo the change; null stands for nothing
    // installed and is valid to pass back.
    Prompter *before = g_current;
    g_current = prompter;
    return before;
}

void ShowFailure(const QString &description)
{
    // This is called from catch blocks, as in RunGuarded, where a second exception would escape
    // the guard. Whatever the box throws is therefore swallowed here.
    try {
        CurrentPrompter().Plain(description);
    } catch (...) {
        // The box itself failed: the description still reaches someone.
        std::fprintf(stderr, "%s\n", qUtf8Printable(description));
    }
}

void ShowFailure(const std::exception &failure)
{
    ShowFailure(QString::fromUtf8(failure.what()));
}

QString UnknownFailureText()
{
    return QStringLiteral("An unexpected failure stopped the action.");
}

QString ApplicationTitle()
{
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("TarvoLab") : name;
}

QString DisplayText(const QString &text)
{
    QString out = text;
    // Pairs go before the lone CR, or each CRLF would turn into two line feeds. "a\r\nb\n\rc\rd"
    // becomes "a\nb\n\rc\rd", then "a\nb\nc\rd", then "a\nb\nc\nd".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// ---------------------------------------------------------- ScriptedPrompter

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = SetPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // If another prompter has been installed since, it stays in place.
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
    // Settled before the record is appended, so the record also shows what the caller got.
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
    // Starts as a Cancel: with no input queued the box is cancelled, unlike a message box, which
    // then takes its default button.
    Input_ in{false, QString()};
    if (!m_inputs.isEmpty())
        in = m_inputs.takeFirst();
    r.answer = in.ok ? Answer::Ok : Answer::Cancel;
    m_records.append(r);
    // The proposed text is only recorded; it is never returned as if the user had accepted it.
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
    // The latest status is also kept apart from the records, so it can be read without searching
    // them.
    m_statusText = text;
    m_statusImage = imageKey;
}

bool ScriptedPrompter::File(Kind kind, const FileRequest &request, QString *path)
{
    Record r;
    r.kind = kind;
    r.title = request.title;
    r.buttons = Buttons::OkCancel;
    r.defaultText = request.suggestedName;
    r.folder = request.folder;
    r.filter = request.filter;
    Input_ in{false, QString()};
    // Open and save questions draw from the same queue, so paths must be queued in the order the
    // questions come, whatever their kind.
    if (!m_files.isEmpty())
        in = m_files.takeFirst();
    r.answer = in.ok ? Answer::Ok : Answer::Cancel;
    // For a file question the record's text is the path chosen, empty after a Cancel; the wording
    // of the question is in its title.
    r.text = in.ok ? in.text : QString();
    m_records.append(r);
    if (path)
        *path = r.text;
    return in.ok;
}

bool ScriptedPrompter::OpenFile(const FileRequest &request, QString *path)
{
    return File(Kind::OpenFile, request, path);
}

bool ScriptedPrompter::SaveFile(const FileRequest &request, QString *path)
{
    return File(Kind::SaveFile, request, path);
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

void ScriptedPrompter::Clear()
{
    // Answers queued but not used go as well, so they cannot leak into the next step. The prompter
    // stays installed.
    m_records.clear();
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
    m_statusText.clear();
    m_statusImage.clear();
}

} // namespace Forms
