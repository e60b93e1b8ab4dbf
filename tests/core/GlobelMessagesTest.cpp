/*
 * Checks what Globel::ShowMessage shows and returns for the tested message kinds, using a
 * ScriptedPrompter that records what was shown and supplies the user's answers. A kind either
 * opens a box, whose text, title, buttons, icon and default button are compared, or only writes
 * the status text and image. Answers are queued on the prompter before the call that uses them;
 * with none queued, the box ends with its default button.
 */
#include "core/GlobelMessages.h"

#include "platform/prompt/Prompter.h"

#include <gtest/gtest.h>

using Forms::Answer;
using Forms::Buttons;
using Forms::Icon;
using Forms::ScriptedPrompter;

namespace {

struct BoxCase {
    const char *name;
    QString prompt;
    Globel::MessageKind kind;
    QString text;
    QString title;  // "@" = the application title
    Buttons buttons;
    Icon icon;
    Answer defaultButton;
    // False does not by itself mean the box was cancelled: "1", "64" and "vbOKCancel" give false
    // although their default is Ok, while "Delete" gives false because its default is Cancel.
    bool resultOnDefault;  // what Enter at once gives
};

} // namespace

TEST(ShowMessage, BoxKinds)
{
    const QString app = Forms::ApplicationTitle();
    const BoxCase cases[] = {
        {"Edit", "Entry found !! ", "Edit", "Entry found !! \rChange/Modify This Entry", "Modify Entry",
         Buttons::OkCancel, Icon::Question, Answer::Ok, true},
        {"Delete", "Booking 12", "Delete", "Booking 12\rDelete/Remove This Entry", "Delete", Buttons::OkCancel,
         Icon::Critical, Answer::Cancel, false},
        {"1", "Saved", 1, "Saved\r", "@", Buttons::Ok, Icon::None, Answer::Ok, false},
        {"64", "Saved", 64, "Saved\r", "@", Buttons::Ok, Icon::Information, Answer::Ok, false},
        {"vbOKCancel", "Sure", "vbOKCancel", "Sure\r", "@", Buttons::OkCancel, Icon::None, Answer::Ok, false},
        {"Continue", "Stock low", "Continue", "Stock low\rDo you want to contionue", "@", Buttons::OkCancel,
         Icon::None, Answer::Ok, true},
        {"AddRow", "ignored", "AddRow", "Add  One Row  ", "Add Row", Buttons::OkCancel, Icon::None, Answer::Ok, true},
        {"RemoveRow", "ignored", "RemoveRow", "Remove this Row  ", "Delete Row", Buttons::OkCancel, Icon::None,
         Answer::Ok, true},
        {"Edit without prompt", QString(), "Edit", "Change/Modify This Entry", "Modify Entry", Buttons::OkCancel,
         Icon::Question, Answer::Ok, true},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new prompter for each case keeps earlier boxes out of Records(), which the size check
        // of 1 depends on.
        ScriptedPrompter p;
        EXPECT_EQ(Globel::ShowMessage(c.prompt, c.kind), c.resultOnDefault);
        // This has to be fatal, because without a record the Records()[0] below would index an
        // empty list.
        ASSERT_EQ(p.Records().size(), 1);
        const auto &r = p.Records()[0];
        EXPECT_EQ(r.kind, ScriptedPrompter::Kind::Message);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.title, c.title == "@" ? app : c.title);
        EXPECT_EQ(r.buttons, c.buttons);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.defaultButton, c.defaultButton);
    }
}

TEST(ShowMessage, ConfirmationsAnswered)
{
    ScriptedPrompter p;
    p.Answer(Answer::Ok);
    EXPECT_TRUE(Globel::ShowMessage("x", "Delete"));
    p.Answer(Answer::Cancel);
    EXPECT_FALSE(Globel::ShowMessage("x", "Edit"));
    // Closing the box counts as not agreeing, the same as Cancel.
    p.Answer(Answer::Closed);  // Esc
    EXPECT_FALSE(Globel::ShowMessage("x", "Continue"));
    p.Answer(Answer::Ok);  // answer of a plain OK/Cancel box is not used
    EXPECT_FALSE(Globel::ShowMessage("x", "vbOKCancel"));
}

TEST(ShowMessage, StatusKinds)
{
    struct Case {
        const char *name;
        // A null prompt and an empty one differ: QString() leaves the status text empty, while ""
        // still gets the line end and gives "\r".
        QString prompt;
        // The type of the kind matters as well as its value: the text "1" only writes the status
        // text, whereas the number 1 opens a box in BoxKinds.
        Globel::MessageKind kind;
        QString text;
        QString image;
    };
    const Case cases[] = {
        {"prompt only", "x", Globel::MessageKind(), "x\r", "NO"},
        {"nothing at all", QString(), Globel::MessageKind(), "", "NO"},
        {"empty prompt", "", Globel::MessageKind(), "\r", "NO"},
        {"Ready ignores the prompt", "whatever", "Ready", "Ready to use   ", "YES"},
        {"edit is not Edit", "Entry found !! ", "edit", "Entry found !! \r", "NO"},
        {"number 1 as text", "n", "1", "n\r", "NO"},
        {"unknown number", "n", 2, "n\r", "NO"},
        {"hint", "Please fill only   0123456789.", "", "Please fill only   0123456789.\r", "NO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter p;
        EXPECT_FALSE(Globel::ShowMessage(c.prompt, c.kind));
        EXPECT_TRUE(p.Boxes().isEmpty());
        EXPECT_EQ(p.StatusText(), c.text);
        EXPECT_EQ(p.StatusImage(), c.image);
    }
}
