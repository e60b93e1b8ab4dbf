#pragma once
// The centre screen's rules, apart from its widgets.
//
// One collection centre: its row of Centre, keyed by the typed CentreCode,
// and, when it keeps a rate list of its own (Centretype "1"), its rows of
// CentreRate (the grid). The laboratory itself is the centre 'LAB'.
#include <QString>
#include <QStringList>

#include "core/EntryLogic.h"
#include "masters/RateGrid.h"

namespace Centre {

const Entry::Bindings &Bindings();
const RateGrid::Columns &GridRules();
extern const char *const GridHeader;
extern const int GridWidths[4];

// "Searc&h" and F2's list of rate lists.
extern const char *const SearchSql;
extern const char *const RateListsSql;
// The report "CentreProfile": for a centre with its own list one row per
// list row (the list's rate as CRate), else one row per test.
extern const char *const OwnListReportSql;
extern const char *const LabRatesReportSql;

inline const char *const LabCode = "LAB";

class Logic : public Entry::Logic {
public:
    Logic();

    void Refresh() override;
    void SetEditMode() override;
    bool ValidSave();

    // Enter in CentreCode.
    void LoadCentre();
    // A centre chosen from the search list.
    void LoadChosen(const QString &code);
    // A name chosen in Cmb_Ratelist.
    void CopyFromList(const QString &name);
    // A name chosen from F2's list.
    void CopyByF2(const QString &name);

    // The option buttons: the laboratory's rates chosen, and which of the
    // two may be chosen.
    bool LabRates() const { return m_labRates; }
    bool LabEnabled() const { return m_labEnabled; }
    bool OtherEnabled() const { return m_otherEnabled; }
    void ChooseLabRates(bool lab);
    // The names of Cmb_Ratelist, as of the last Refresh.
    const QStringList &RateListNames() const { return m_names; }
    // The report's statement for the centre on the screen, and its
    // parameters.
    QString ReportSql() const;
    QVariantList ReportParams() const;

protected:
    bool Validate() override;
    Globel::SaveStatus Write(Db::Connection &db) override;
    void Saved() override;
    bool CanDelete() const override;
    bool ConfirmDelete() override;
    void Remove(Db::Connection &db) override;

private:
    // Fills the grid with the rate list of the centre of that name: every
    // test at the laboratory's rate for 'LAB', else its CentreRate rows.
    void FillFromCentre(const QString &name);
    void EnableOnly(bool lab);

    bool m_labRates = true;
    bool m_labEnabled = true;
    bool m_otherEnabled = true;
    bool m_keepScreen = false;
    QStringList m_names;
};

namespace Text {
inline const char *const NoMode = "Please select entry option new/modify/delete ";
inline const char *const FillCode = "Please fill CentreCode";
inline const char *const FillName = "Please fill centreName";
inline const char *const FillCounterType = "Please fill CounterType";
inline const char *const CheckEntries = "Please check your entries ";
inline const char *const AlreadyAssigned = "Rate List All Ready Asing";
inline const char *const CantDeleteLab = "You Can't Delete Lab ";
inline const char *const SelectCode = "Please Select Centre Code";
inline const char *const PickerTitle = "Select Report File ";
inline const char *const OutsideReport = "The report file must be one of the folder Report: ";
} // namespace Text

} // namespace Centre
