#pragma once
// The out-source laboratory screen's rules, apart from its widgets.
//
// One outside laboratory: its row of OutsourceLab, numbered by the series
// "OutsourceLabID", and its rate list in OutsourceLabRate (the grid).
// Edit saves and deletes act on the laboratory that was loaded.
#include <QString>

#include "core/EntryLogic.h"
#include "masters/RateGrid.h"

namespace OutLab {

const Entry::Bindings &Bindings();
// The rate grid's rules (editable code, rate and days; rate and days for
// Esc; the rate a number, the days digits only).
const RateGrid::Columns &GridRules();
// The header and the widths (twips) of the grid's columns.
extern const char *const GridHeader;
extern const int GridWidths[5];

// "Searc&h": the laboratories.
extern const char *const SearchSql;
// The report "OutsourceRateList": a laboratory joined with each of its rates.
extern const char *const ReportSql;

inline const char *const PercentType = "% Type";
inline const char *const ActualRate = "Actual Rate";

class Logic : public Entry::Logic {
public:
    Logic();

    void Refresh() override;
    bool ValidSave();
    // Enter in OutLabCode: the laboratory of the code in capitals, or the
    // code written back in capitals for a new one.
    void LoadLab();
    // A laboratory chosen from the search list.
    void LoadChosen(const QString &code);
    // The type of rate chosen in RType.
    void RateTypeChosen(const QString &text);
    // Whether the percentage box is shown.
    bool PercentageShown() const { return m_percentageShown; }

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    bool CanDelete() const override;
    void Remove(Db::Connection &db) override;

private:
    bool m_percentageShown = false;
};

namespace Text {
inline const char *const FillCode = "Please fill Outsource Lab Code";
inline const char *const FillName = "Please fill Outsource Lab Name";
} // namespace Text

} // namespace OutLab
