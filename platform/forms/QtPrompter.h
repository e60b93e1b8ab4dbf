#pragma once
// The prompter of a widget program: real message and input boxes.
#include "platform/prompt/Prompter.h"

namespace Forms {

// Real boxes. Status texts go to the sink the main window installs; until
// then the last text is kept (StatusText()).
class QtPrompter : public Prompter {
public:
    using StatusSink = std::function<void(const QString &text, const QString &imageKey)>;

    Answer Message(const MessageRequest &request) override;
    bool Input(const QString &prompt, const QString &title,
               const QString &defaultText, QString *result) override;
    void Status(const QString &text, const QString &imageKey) override;
    bool OpenFile(const FileRequest &request, QString *path) override;
    bool SaveFile(const FileRequest &request, QString *path) override;

    // The main window installs its status bar here; an empty sink removes it.
    void SetStatusSink(StatusSink sink);
    QString StatusText() const { return m_statusText; }
    QString StatusImage() const { return m_statusImage; }

private:
    StatusSink m_sink;
    QString m_statusText;
    QString m_statusImage;
};

// The built-in Qt prompter.
QtPrompter &DefaultQtPrompter();
// Makes the built-in Qt prompter the one CurrentPrompter() falls back to.
void InstallQtPrompter();

} // namespace Forms
