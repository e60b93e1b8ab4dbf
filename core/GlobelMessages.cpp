/*
 * Shows confirmations, notices and status-bar hints through the current prompter. ShowMessage
 * compares the kind with one case after another; a match opens a box or sets the idle text, and a
 * kind that matches nothing becomes a status hint.
 */
#include "core/GlobelMessages.h"

#include "platform/prompt/Prompter.h"

#include <exception>

namespace Globel {

namespace {

using Forms::Answer;
using Forms::Buttons;
using Forms::Icon;

bool Box(const QString &text, const QString &title, Buttons buttons, Icon icon, Answer first)
{
    // Cancel, or any other answer than OK, counts as not confirmed.
    return Forms::CurrentPrompter().Message({text, title, buttons, icon, first}) == Answer::Ok;
}

} // namespace

bool ShowMessage(const QString &prompt, const MessageKind &kind)
{
    Forms::Prompter &p = Forms::CurrentPrompter();
    try {
        // The test is for null, not for empty: QString() stays empty, while an empty but non-null
        // prompt becomes a lone carriage return.
        const QString text = prompt.isNull() ? QString() : prompt + QLatin1Char('\r');
        const QString appTitle = Forms::ApplicationTitle();
        if (kind.IsText("Edit"))
            return Box(text + QStringLiteral("Change/Modify This Entry"), QStringLiteral("Modify Entry"),
                       Buttons::OkCancel, Icon::Question, Answer::Ok);
        if (kind.IsText("Delete"))
            return Box(text + QStringLiteral("Delete/Remove This Entry"), QStringLiteral("Delete"),
                       Buttons::OkCancel, Icon::Critical, Answer::Cancel);
        if (kind.IsNumber(1)) {
            Box(text, appTitle, Buttons::Ok, Icon::None, Answer::Ok);
            return false;
        }
        if (kind.IsNumber(64)) {
            Box(text, appTitle, Buttons::Ok, Icon::Information, Answer::Ok);
            return false;
        }
        // Both buttons are shown, yet the result is false even after OK, so this kind cannot be
        // used for a decision.
        if (kind.IsText("vbOKCancel")) {
            Box(text, appTitle, Buttons::OkCancel, Icon::None, Answer::Ok);
            return false;
        }
        if (kind.IsText("Continue"))
            return Box(text + QStringLiteral("Do you want to contionue"), appTitle, Buttons::OkCancel,
                       Icon::None, Answer::Ok);
        if (kind.IsText("AddRow"))
            return Box(QStringLiteral("Add  One Row  "), QStringLiteral("Add Row"), Buttons::OkCancel,
                       Icon::None, Answer::Ok);
        if (kind.IsText("RemoveRow"))
            return Box(QStringLiteral("Remove this Row  "), QStringLiteral("Delete Row"), Buttons::OkCancel,
                       Icon::None, Answer::Ok);
        if (kind.IsText("Ready")) {
            p.Status(QString::fromLatin1(ReadyText), QString::fromLatin1(StatusImageYes));
            return false;
        }
        // A text kind in the wrong case, such as "edit", also ends here and asks nothing.
        p.Status(text, QString::fromLatin1(StatusImageNo));
        return false;
    } catch (const std::exception &e) {
        // An exception is shown and reported as false, so a caller never takes it for a
        // confirmation.
        p.Message({QString::fromUtf8(e.what()), Forms::ApplicationTitle(), Buttons::Ok, Icon::None, Answer::Ok});
        return false;
    }
}

} // namespace Globel
