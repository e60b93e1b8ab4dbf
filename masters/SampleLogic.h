#pragma once
// The sample list's rules, apart from its widgets.
//
// The names of the specimens a booking is taken from, one row of Sample
// each (SampleID given by the database). The screen has no entry modes: a
// typed name is added at once, a deleted one goes at once, and names
// renamed in the grid are written by "&UpdateList".
#include <QString>

#include "core/EntryLogic.h"

namespace Samples {

const Entry::Bindings &Bindings();

class Logic : public Entry::Logic {
public:
    Logic();

    // The grid from the table, by name.
    void Fill();
    // Enter in NewSampleName.
    void AddSample();
    // "De&lete Sample" on the data row `index` (0 the first): every sample of
    // that name leaves the table, the row leaves the grid (the entry row is
    // emptied instead). Returns the index of the row that becomes current.
    int DeleteSample(int index);
    // "&UpdateList": the names of the rows that carry a SampleID, then the
    // grid filled again.
    void UpdateList();

protected:
    // The list has no save of its own.
    bool Validate() override { return false; }
    Globel::SaveStatus Write(Db::Connection &) override { return Globel::SaveStatus::Refused; }
};

namespace Text {
inline const char *const Exists = "Sample All ready Exist";
inline const char *const Updated = "Records Updated";
} // namespace Text

} // namespace Samples
