/*
 * Turns the controls' fields into a list of stored messages and the decoded values of the clicked
 * one. Show builds the list from DateText and Captured; Click decodes one row into m_current, on
 * which the pictures, FillClicked and ResultEntry depend. m_busy counts open boxes and running
 * queries, and Tick gives way to it, because a box runs a nested event loop in which the timer
 * still fires. The screen actions show a Db::Error in a box; DeleteRecord lets it through to its
 * caller.
 */
#include "analyser/CellDataLogic.h"

#include "analyser/CellModule.h"
#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/db/Connection.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"

namespace {

// Holds the timer off while it lives.
class BusyScope {
public:
    // A count, not a flag, because scopes nest: a listing that fails opens its box at 2, and
    // closing the box leaves 1 until the listing returns.
    explicit BusyScope(int &count) : m_count(count) { ++m_count; }
    ~BusyScope() { --m_count; }
    // A copy would count down a second time without having counted up.
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    int &m_count;
};

} // namespace

CellDataLogic::CellDataLogic(Db::Connection *cell, Db::Connection *main)
    : m_cell(cell), m_main(main), m_machine(cell)
{
    CellModule::SetFillSwitchReader([this] { return Fill; });
}

CellDataLogic::~CellDataLogic()
{
    // The reader captures this object, so it must be gone before the object is.
    CellModule::SetFillSwitchReader({});
}

Db::Connection &CellDataLogic::Main() const
{
    return m_main ? *m_main : Globel::Deredarion();
}

Db::Connection &CellDataLogic::Cell() const
{
    return m_cell ? *m_cell : Globel::CellDeredarion();
}

namespace {
// Day, month and year of the text split at the separator, when they are a
// real calendar day.
std::optional<QDate> ReadDate(const QString &text, const QString &separator)
{
    const QStringList parts = text.split(separator);
    // Pieces after the third are dropped: "05/12/2026/x" reads as 05/12/2026.
    if (parts.size() < 3)
        return std::nullopt;
    return Values::ParseScreenDate(parts.mid(0, 3).join(QLatin1Char('/')));
}
} // namespace

QString CellDataLogic::ConvtDMY(const QString &text, const QString &separator)
{
    const auto date = ReadDate(text, separator);
    return date ? Globel::DateWithMonthName(Values::ScreenDateText(*date)) : QString();
}

void CellDataLogic::SetTicked(int row, bool ticked)
{
    if (row >= 0 && row < m_rows.size())
        m_rows[row].ticked = ticked;
}

QImage CellDataLogic::Graph(int curve) const
{
    return m_current ? m_current->Graph(curve) : QImage();
}

CellDataLogic::Focus CellDataLogic::TakeFocus()
{
    const Focus f = m_focus;
    m_focus = Focus::None;
    return f;
}

void CellDataLogic::Box(const QString &text, bool information)
{
    BusyScope busy(m_busy);
    if (information)
        Forms::CurrentPrompter().Inform(text);
    else
        Forms::CurrentPrompter().Plain(text);
}

void CellDataLogic::Load(const QDate &today)
{
    DateText = Values::ScreenDateText(today);
    Captured = false;
    Fill = Globel::Settings.FillHistoGraph == 1;
    m_current.reset();
    m_values.clear();
    m_sampleId.clear();
    Show();
}

bool CellDataLogic::Show(bool silent)
{
    // The date as ConvtDMY reads it.
    const auto date = ReadDate(DateText, QStringLiteral("/"));
    if (!date) {
        if (!silent) {
            Box(QLatin1String(BadDateText));
            m_focus = Focus::DateBox;
        }
        return false;
    }
    BusyScope busy(m_busy);
    QVector<Row> rows;
    // Rows and columns are built in locals and stored only after the whole read, so an error
    // halfway leaves the old list standing.
    QVector<Column> columns = m_columns;
    try {
        Db::Recordset rs = m_machine.BuildRs(*date, Captured);
        // The columns come from the first successful listing and are then kept; field 0, the ID,
        // gets none.
        if (columns.isEmpty()) {
            for (int c = 1; c < rs.FieldCount(); ++c) {
                const QString name = rs.Fields(c).Name();
                columns.append({name, QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')), c == 1 ? 1440 : 1100});
            }
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 id = rs.Fields(0).Value().toLongLong();
            rows.append({id, QString::number(id) + QStringLiteral("ID"), Cls_Machine::ListTexts(rs), false});
        }
    } catch (const Db::Error &e) {
        Box(e.Description());
        return false;
    }
    m_columns = columns;
    m_rows = rows;
    ++m_revision;
    return true;
}

void CellDataLogic::DateEnter()
{
    if (Show())
        m_focus = Focus::List;
}

void CellDataLogic::Tick()
{
    // Ticks that fall into a busy time are not counted, so a listing can come later than ten
    // seconds.
    if (Busy())
        return;
    if (++m_ticks < TicksPerListing)
        return;
    m_ticks = 0;
    Show(true);
}

void CellDataLogic::Click(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_values.clear();
    m_sampleId = m_rows[row].cells.value(0);
    std::shared_ptr<Cls_TestValues> values;
    {
        BusyScope busy(m_busy);
        try {
            values = m_machine.TextValues(m_rows[row].id);
        } catch (const Db::Error &e) {
            Box(e.Description());
            return;
        }
    }
    m_current = values;
    // Only the displayed list is cut to the printable values; m_current keeps the others too, for
    // the hand-over.
    for (const Cls_TestValue &v : *m_current)
        if (v.printflag)
            m_values.append({v.Test, v.ValueText()});
    CellModule::SetFillGraph(Fill);
}

void CellDataLogic::SelectAll()
{
    for (Row &r : m_rows)
        r.ticked = true;
}

void CellDataLogic::DeleteRecord(qint64 id)
{
    // The table goes first: if the statement throws, the list row stays.
    Cell().Execute(QStringLiteral("Delete from CellData where ID=?"), {id});
    const QString key = QString::number(id) + QStringLiteral("ID");
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key) {
            m_rows.remove(i);
            ++m_revision;
            break;
        }
    }
}

void CellDataLogic::DeleteTicked()
{
    try {
        // Backwards, because DeleteRecord closes the gap: going up with rows 1 and 2 ticked,
        // removing 1 would move 2 into its place and the loop would step past it. An error ends
        // the loop; the rows not yet reached stay ticked.
        for (int i = int(m_rows.size()) - 1; i >= 0; --i)
            if (m_rows[i].ticked)
                DeleteRecord(m_rows[i].id);
    } catch (const Db::Error &e) {
        Box(e.Description());
    }
}

void CellDataLogic::FillClicked()
{
    if (!m_current)
        return;
    CellModule::SetFillGraph(Fill);
    // The setting in memory changes first and holds for this run even when the MasterList row
    // cannot be written.
    Globel::Settings.FillHistoGraph = Fill ? 1 : 0;
    try {
        Main().Execute(QStringLiteral("Update MasterList set Fldvalue=? where FldName=?"),
                       {Fill ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("FILL HISTO GRAPH")});
    } catch (const Db::Error &e) {
        Box(e.Description());
    }
}

bool CellDataLogic::ResultEntry()
{
    if (!m_current) {
        Box(QLatin1String(NoDataText), true);
        return false;
    }
    return true;
}
