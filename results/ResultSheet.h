#pragma once
// The result sheet on a screen: the grid Grd_TestResult with its floating
// cell editor Txt_GrdTestResult, as the result-entry screen and the booking
// screen's result mode carry them.
//
//     m_sheet = new ResultSheet(ui->Grd_TestResult, ui->Txt_GrdTestResult,
//                               Sheet::Screen::ResultEntry, this);
//     m_sheet->SetMoveInAll(ui->Chk_Moveinall);
//     m_sheet->save = [this] { Cmd_Save_Click(); };
//     ...
//     Sheet::Data data;
//     if (Sheet::Load(request, data) == Sheet::LoadEnd::NotFound)
//         Cmd_Cancel_Click();
//     else
//         m_sheet->Show(data);   // lines, colours, the editor on row 1 column 4
//
// The editor's keys are its own: a screen with a key preview leaves Enter
// and Esc of Txt_GrdTestResult to it (KeyPreview::SetExempt).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

#include <QCheckBox>
#include <QLineEdit>

#include "platform/grid/FlexGrid.h"
#include "results/SheetLoader.h"
#include "results/SheetRules.h"

class ResultSheet : public QObject {
    Q_OBJECT
public:
    ResultSheet(FlexGrid *grid, QLineEdit *editor, Sheet::Screen screen, QObject *parent = nullptr);

    FlexGrid *Grid() const { return m_grid; }
    QLineEdit *Editor() const { return m_editor; }
    Sheet::Screen ScreenKind() const { return m_screen; }

    // "&Move in all columns": ticked, the editor moves over "3,4,7,8".
    void SetMoveInAll(QCheckBox *box);
    QString EditableColumns() const;

    // The heading, the widths of the screen, an empty sheet.
    void Setup();
    // Back to the heading row and one emptied entry row; Row 1.
    void Clear();
    // The loaded lines (and the blank entry row), then the editor on row 1,
    // column 4 with its text selected.
    void Show(const Sheet::Data &data);
    // The editor placed in the result column of the current row (from
    // column 7 with Esc), its text selected.
    void PlaceEditorInResult();

    // Hooks of the screen.
    // Yes to "Do you want to save this entry". Unset: nothing is saved.
    std::function<void()> save;
    // The rich-text value editor on a line's long text: the rich text it
    // handed back, "" when none. Unset: Frm_InputLsr, modally.
    std::function<QString(const QString &rich)> longText;
    // The "Option Values" pick list: the chosen row's cells (rich text,
    // plain text), nothing when none was chosen. Unset: the pick list.
    std::function<std::optional<QStringList>(const QString &sql, const QVariantList &params)> optionPick;

    // The editor's handlers (key codes of the system: 13 Enter, 27 Esc, 34
    // Page Down, 37-40 the arrows, 45 Insert, 46 Delete; shift 1 Shift,
    // 2 Ctrl, 3 both). True when the key was used up.
    bool Txt_GrdTestResult_KeyDown(int keyCode, int shift);
    // True when the typed character is refused.
    bool Txt_GrdTestResult_KeyPress(QChar typed);
    void Grd_TestResult_Click();
    void Grd_TestResult_LeaveCell(int row, int col);

    // A formula operand of the current row.
    QString GetColvalue(const QString &symbol);

    // The booking screen: Enter sent again on every row from row 12, and the
    // grid-wide marking of results outside a-b (one row, or all with -1).
    void GetValuesOfFormula();
    void MarkAbnormalValues(int row = -1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EnterInResult(int shift);
    void InsertCommentRow();
    void RemoveRow();
    void LongTextValue();
    void OptionValues();
    bool Move(int keyCode, const QString &columns);
    void ColourResult(int row);
    void RenumberFrom(int row, const QString &testId);
    void ProgramText(const QString &text);  // a value the program puts into the editor
    QVector<Sheet::FormulaRow> FormulaRows() const;
    QString Cell(int row, int col) const;

    QPointer<FlexGrid> m_grid;
    QPointer<QLineEdit> m_editor;
    QPointer<QCheckBox> m_moveInAll;
    Sheet::Screen m_screen;
    int m_lastRow = 0;
    int m_lastCol = 0;
};
