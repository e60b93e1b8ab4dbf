/*
 * Turns prompt requests into blocking Qt dialogs and reports the user's choice as an Answer, or as
 * a bool plus a text or file path. The dialogs take the active window as parent and the
 * application title when the request has none. Status texts open no dialog: they are stored and
 * passed on to the sink if one is set. InstallQtPrompter registers the one static instance as the
 * default.
 */
#include "platform/forms/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Forms {

// Built on the first call and kept until the program ends, so the pointer given to
// SetDefaultPrompter does not dangle while the program runs.
QtPrompter &DefaultQtPrompter()
{
    static QtPrompter prompter;
    return prompter;
}

void InstallQtPrompter()
{
    SetDefaultPrompter(&DefaultQtPrompter());
}

namespace {

// Icon::None leaves the switch by its break and shares the NoIcon return with a value outside the
// enum.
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
    box.setTextFormat(Qt::PlainText);
    box.setIcon(ToQt(request.icon));
    const auto buttons = ButtonsOf(request.buttons);
    QAbstractButton *escape = nullptr;
    // Adds the buttons and picks on the way the one that Escape or closing the window stands for:
    // Cancel if present, else No.
    for (const auto &b : buttons) {
        QPushButton *button = box.addButton(b.second);
        if (b.first == request.defaultButton)
            box.setDefaultButton(button);
        if (b.first == Answer::Cancel || (b.first == Answer::No && !escape))
            escape = button;
    }
    // A lone Ok is neither Cancel nor No, so it becomes the escape button here.
    if (!escape && buttons.size() == 1)
        escape = box.button(buttons.first().second);
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &b : buttons)
        if (clicked && clicked == box.button(b.second))
            return b.first;
    return buttons.size() == 1 ? buttons.first().first : Answer::Closed;
}

bool QtPrompter::Input(const QString &prompt, const QString &title, const QString &defaultText, QString *result)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(),
                                               title.isEmpty() ? ApplicationTitle() : title,
                                               DisplayText(prompt), QLineEdit::Normal, defaultText, &ok);
    if (result)
        *result = ok ? text : QString();
    return ok;
}

bool QtPrompter::OpenFile(const FileRequest &request, QString *path)
{
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                        request.title.isEmpty() ? ApplicationTitle() : request.title,
                                                        request.folder, request.filter);
    // Cancelling gives an empty path, which is written out too, so the caller's earlier path does
    // not survive.
    if (path)
        *path = chosen;
    return !chosen.isEmpty();
}

bool QtPrompter::SaveFile(const FileRequest &request, QString *path)
{
    QString start = request.folder;
    // Qt takes folder and name as one start path: "C:/out" with "a.csv" becomes "C:/out/a.csv".
    // Without a name the folder is passed alone, and without a folder the name is.
    if (!request.suggestedName.isEmpty())
        start = start.isEmpty() ? request.suggestedName : QDir(start).filePath(request.suggestedName);
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(),
                                                        request.title.isEmpty() ? ApplicationTitle() : request.title,
                                                        start, request.filter);
    if (path)
        *path = chosen;
    return !chosen.isEmpty();
}

void QtPrompter::Status(const QString &text, const QString &imageKey)
{
    // Stored before the sink runs, so a sink that reads StatusText() sees the new text.
    m_statusText = text;
    m_statusImage = imageKey;
    if (m_sink)
        m_sink(text, imageKey);
}

void QtPrompter::SetStatusSink(StatusSink sink)
{
    m_sink = std::move(sink);
}

} // namespace Forms
