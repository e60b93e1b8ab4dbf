#pragma once
// Every message box, question, input box and status-bar text of the program
// goes through the current Prompter. The program installs QtPrompter (real
// boxes, platform/forms/QtPrompter.h); tests install ScriptedPrompter, which records what would have been
// shown and returns set answers, so that screens run headless and their texts
// can be asserted exactly.
#include <exception>
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace Forms {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Critical };
// Closed: the box was dismissed without a choice (Esc, close box) where the
// box has no Cancel button to stand for that.
enum class Answer { Ok, Cancel, Yes, No, Retry, Closed };

// A file question: the title, the folder it opens in, the filter
// ("Report files (*.rpt);;All files (*)") and, for a save, the name it proposes.
struct FileRequest {
    QString title;
    QString folder;
    QString filter;
    QString suggestedName;
};

struct MessageRequest {
    QString text;   // exactly as the system words it (CR / CRLF kept)
    QString title;  // empty: the application title
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultButton = Answer::Ok;  // the button Enter presses
};

class Prompter {
public:
    virtual ~Prompter();

    // A message box; returns the button chosen.
    virtual Answer Message(const MessageRequest &request) = 0;

    // An input box. Returns true and the typed text in *result on OK,
    // false and an empty text on Cancel.
    virtual bool Input(const QString &prompt, const QString &title,
                       const QString &defaultText, QString *result) = 0;

    // The message panel of the main window's status bar: a text and the key
    // of its status picture ("YES", "NO", or empty for none).
    virtual void Status(const QString &text, const QString &imageKey) = 0;

    // The open-file and save-file questions: true and the chosen path in
    // *path, or false and an empty path when cancelled. By default (a
    // program without boxes) they are cancelled.
    virtual bool OpenFile(const FileRequest &request, QString *path);
    virtual bool SaveFile(const FileRequest &request, QString *path);

    // Short forms.
    void Inform(const QString &text, const QString &title = QString());
    void Plain(const QString &text, const QString &title = QString());
    bool Confirm(const QString &text, const QString &title = QString(),
                 Icon icon = Icon::Question, Answer defaultButton = Answer::Ok);
};

// The process-wide prompter. Never null: before any is installed it is the
// default prompter.
Prompter &CurrentPrompter();
// Installs a prompter (not owned); nullptr goes back to the default
// prompter. Returns the one installed before.
Prompter *SetPrompter(Prompter *prompter);
// The prompter CurrentPrompter() falls back to (not owned). A widget
// program sets its real boxes here (Forms::InstallQtPrompter); until then,
// and with nullptr, it is a console prompter: each box is written to the
// standard error and answered with its default button, an input box is
// cancelled and status texts are dropped.
void SetDefaultPrompter(Prompter *prompter);

// A failure that ends an action: its description in a plain box (OK, no
// icon, the application's title). Never throws.
void ShowFailure(const std::exception &failure);
void ShowFailure(const QString &description);
// The description shown for a failure that is no std::exception.
QString UnknownFailureText();

// Runs step; a failure it throws is shown (ShowFailure) and goes no
// further. True when the step ran to its end.
template <class Step>
bool RunGuarded(Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &failure) {
        ShowFailure(failure);
    } catch (...) {
        ShowFailure(UnknownFailureText());
    }
    return false;
}

// The application title used when a box has no title of its own.
QString ApplicationTitle();

// Display form of a system text: CRLF, LF CR and lone CR become line feeds.
QString DisplayText(const QString &text);

// The test double.
class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Message, Input, Status, OpenFile, SaveFile };
    struct Record {
        Kind kind = Kind::Message;
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer defaultButton = Answer::Ok;
        QString defaultText;  // input boxes; the proposed name of a save-file question
        QString folder;       // file questions
        QString filter;       // file questions
        QString imageKey;     // status texts
        Answer answer = Answer::Ok;  // what the box returned
    };

    // Installs itself as the current prompter; the destructor puts the one
    // before back.
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter &) = delete;
    ScriptedPrompter &operator=(const ScriptedPrompter &) = delete;

    // Answers for the next message boxes, in order. With none left a box is
    // answered with its default button (as if Enter were pressed).
    void Answer(Forms::Answer answer) { m_answers.append(answer); }
    // Answers for the next input boxes: the text typed, or a Cancel.
    void Type(const QString &text) { m_inputs.append({true, text}); }
    void CancelInput() { m_inputs.append({false, QString()}); }
    // Answers for the next file questions (open and save alike): the path
    // chosen, or a Cancel. With none left a file question is cancelled.
    void ChooseFile(const QString &path) { m_files.append({true, path}); }
    void CancelFile() { m_files.append({false, QString()}); }

    Forms::Answer Message(const MessageRequest &request) override;
    bool Input(const QString &prompt, const QString &title,
               const QString &defaultText, QString *result) override;
    void Status(const QString &text, const QString &imageKey) override;
    bool OpenFile(const FileRequest &request, QString *path) override;
    bool SaveFile(const FileRequest &request, QString *path) override;

    const QList<Record> &Records() const { return m_records; }
    QList<Record> Boxes() const;          // message boxes only
    QStringList BoxTexts() const;         // their texts
    QString StatusText() const { return m_statusText; }
    QString StatusImage() const { return m_statusImage; }
    int PendingAnswers() const { return m_answers.size(); }
    void Clear();

private:
    bool File(Kind kind, const FileRequest &request, QString *path);
    struct Input_ { bool ok; QString text; };
    QList<Record> m_records;
    QList<Forms::Answer> m_answers;
    QList<Input_> m_inputs;
    QList<Input_> m_files;
    QString m_statusText;
    QString m_statusImage;
    Prompter *m_previous = nullptr;
};

} // namespace Forms
