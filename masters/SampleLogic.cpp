/*
 * Keeps the list of sample names in step with the Sample table. Adding and deleting write to the
 * table at once, while names edited in the grid stay in Rows until UpdateList() stores them
 * together. Rows is the shared state; its last line is the blank entry row, which the methods
 * treat apart from the data. Fill() replaces Rows from the table, so names edited but not yet
 * updated are lost when it runs.
 */
#include "masters/SampleLogic.h"

#include "core/GlobelData.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Values.h"

namespace Samples {

const Entry::Bindings &Bindings()
{
    static const Entry::Bindings bindings = [] {
        Entry::Bindings b;
        b.table = QStringLiteral("Sample");
        b.fields.append({QStringLiteral("NewSampleName"), Entry::Kind::Text, false});
        b.grid = Entry::Grid{QStringLiteral("Grd_Sample"),
                             QStringLiteral("Txt_GrdSample"),
                             QStringLiteral("Sample"),
                             {"SampleID", "SampleName"},
                             QStringLiteral("SampleID|Sample Name"),
                             QStringLiteral("1"),
                             false};
        return b;
    }();
    return bindings;
}

Logic::Logic() : Entry::Logic(Bindings())
{
    EntryMode = Entry::Mode::None;
}

void Logic::Fill()
{
    Rows = FillLines(QStringLiteral("Select  * from Sample order by SampleName "), {});
    GridChanged();
}

void Logic::AddSample()
{
    const QString name = Fields["NewSampleName"];
    // The entry row counts too, so an empty name is refused.
    for (const Entry::Line &line : Rows) {
        // Case and outer blanks do not make a name new: " blood" is refused when "Blood" is
        // listed.
        if (line.value(1).trimmed().toUpper() == name.trimmed().toUpper()) {
            Forms::CurrentPrompter().Plain(QString::fromLatin1(Text::Exists));
            return;
        }
    }
    Globel::Deredarion().Execute(QStringLiteral("Insert Into Sample (SampleName) Values (?)"), {name});
    // Reading the table again brings in the SampleID the database gave and puts the name in its
    // sorted place.
    Fill();
    Fields["NewSampleName"].clear();
    Focus(QStringLiteral("NewSampleName"));
}

int Logic::DeleteSample(int index)
{
    if (index < 0 || index >= Rows.size())
        return 0;
    Globel::Deredarion().Execute(QStringLiteral("Delete From Sample Where SampleName = ?"),
                                 {Rows[index].value(1)});
    // The list must keep its blank last row. With three rows, index 2 is emptied in place, while
    // index 0 or 1 is taken out.
    if (index == Rows.size() - 1 || Rows.size() == 1)
        Rows[index] = BlankLine();
    else
        Rows.removeAt(index);
    GridChanged();
    // After a removal the same index means the row that followed. Deleting index 1 of three rows
    // returns 1, now the entry row; qMin keeps the result inside the list.
    return qMin(index, int(Rows.size()) - 1);
}

void Logic::UpdateList()
{
    Db::Connection &db = Globel::Deredarion();
    {
        // All the names or none.
        Db::Transaction trans(db);
        // Written as r + 1 < size to leave out the entry row; an empty list runs no pass.
        for (int r = 0; r + 1 < Rows.size(); ++r) {
            const QString id = Rows[r].value(0).trimmed();
            // Without a SampleID there is no stored row to rename.
            if (id.isEmpty())
                continue;
            db.Execute(QStringLiteral("Update Sample Set SampleName = ? Where SampleID = ?"),
                       {Rows[r].value(1), Values::Val(id)});
        }
        trans.Commit();
    }
    Fill();
    Forms::CurrentPrompter().Plain(QString::fromLatin1(Text::Updated));
}

} // namespace Samples
