/*
 * Ties a form's result grid and cell editor to one ResultSheet, and fills a host whose callbacks
 * let the loaders read, write and focus the form's boxes by object name. The other callbacks, such
 * as refresh, are left for the form to set.
 */
#include "results/ResultPart.h"

#include "platform/forms/ControlKind.h"
#include "platform/forms/Controls.h"
#include "platform/rtf/RichTextBox.h"
#include "results/ResultSheet.h"

#include <QCheckBox>
#include <QLineEdit>

#include <stdexcept>

ResultPart::ResultPart(QWidget *form, Sheet::Screen screen) : QObject(form), m_form(form)
{
    auto *grid = Forms::FindControlAs<FlexGrid>(form, "Grd_TestResult");
    if (!grid)
        throw std::logic_error("The form has no grid Grd_TestResult");
    auto *editor = Forms::FindControlAs<QLineEdit>(form, "Txt_GrdTestResult");
    if (!editor) {
        editor = new QLineEdit(grid->parentWidget());
        editor->setObjectName("Txt_GrdTestResult");
        editor->setFrame(false);
    }
    m_sheet = new ResultSheet(grid, editor, screen, this);
    m_sheet->SetMoveInAll(Forms::FindControlAs<QCheckBox>(form, "Chk_Moveinall"));
    m_sheet->Setup();

    m_host.screen = screen;
    m_host.sheet = m_sheet;
    // A box the form lacks reads as empty text.
    m_host.box = [this](const QString &name) {
        const QWidget *control = Forms::FindControl(m_form, name);
        return control ? Forms::ControlText(control) : QString();
    };
    m_host.setBox = [this](const QString &name, const QString &text) {
        QWidget *control = Forms::FindControl(m_form, name);
        // An empty text clears a rich-text box instead of being parsed as RTF. A missing control
        // is skipped.
        if (auto *rich = qobject_cast<RichTextBox *>(control)) {
            if (text.isEmpty())
                rich->clear();
            else
                rich->SetTextRTF(text);
        } else if (control) {
            Forms::SetControlText(control, text);
        }
    };
    m_host.focus = [this](const QString &name) {
        if (QWidget *control = Forms::FindControl(m_form, name))
            control->setFocus(Qt::OtherFocusReason);
    };
}
