#pragma once
// The shared message routine: confirmations, plain and information boxes,
// and the hints and idle text of the main window's status bar. Everything
// goes through the current Forms::Prompter.
#include <QString>

namespace Globel {

// The kind of a message: a text (compared exactly, with case), a number,
// or missing. A text kind never equals a number.
class MessageKind {
public:
    MessageKind() = default;  // missing
    MessageKind(const char *text) : m_text(QString::fromUtf8(text)), m_isText(true) {}
    MessageKind(const QString &text) : m_text(text), m_isText(true) {}
    MessageKind(int number) : m_number(number), m_isNumber(true) {}

    bool IsText(const char *text) const { return m_isText && m_text == QLatin1String(text); }
    bool IsNumber(int number) const { return m_isNumber && m_number == number; }

private:
    QString m_text;
    int m_number = 0;
    bool m_isText = false;
    bool m_isNumber = false;
};

// The status pictures of the main window's message panel.
inline const char *const StatusImageYes = "YES";
inline const char *const StatusImageNo = "NO";
// The idle text.
inline const char *const ReadyText = "Ready to use   ";

// Shows prompt by kind and returns true only for a confirmation answered
// with OK. A null prompt (QString()) counts as left out: an empty text with
// nothing appended; any other prompt gets a carriage return appended first.
//   "Edit"       prompt + "Change/Modify This Entry", OK/Cancel, question, OK first, title "Modify Entry"
//   "Delete"     prompt + "Delete/Remove This Entry", OK/Cancel, critical, Cancel first, title "Delete"
//   1            the prompt, OK, no icon
//   64           the prompt, OK, information icon
//   "vbOKCancel" the prompt, OK/Cancel, no icon, answer unused
//   "Continue"   prompt + "Do you want to contionue", OK/Cancel, OK first
//   "AddRow"     "Add  One Row  ", OK/Cancel, title "Add Row"
//   "RemoveRow"  "Remove this Row  ", OK/Cancel, title "Delete Row"
//   "Ready"      status text "Ready to use   " with the picture "YES"
//   other/none   status text: the prompt, with the picture "NO"
bool ShowMessage(const QString &prompt = QString(), const MessageKind &kind = MessageKind());

} // namespace Globel
