/*
 * Runs a screen's saves and deletes as fixed steps around the hooks a derived class supplies, and
 * moves texts between database rows, bound fields and grid lines. Save() and Delete() both go
 * through Run(): check, write in a transaction, commit, follow-up. The hooks share Fields, Rows,
 * the mode and the loaded key, and leave their result in m_outcome, which Run() resets first and
 * returns last. Focus and grid-redraw requests wait in members until they are taken. FillFields()
 * and FillLines() turn stored values into shown texts; SaveFields() and SaveLines() hand those
 * texts to the savers in the current mode.
 */
#include "core/EntryLogic.h"

#include "core/GlobelData.h"
#include "core/GlobelMessages.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompt/Prompter.h"
#include "platform/rtf/Rtf.h"
#include "platform/values/Dates.h"

#include <stdexcept>

namespace Entry {

QString ModeText(Mode mode)
{
    switch (mode) {
    case Mode::Add:
        return QStringLiteral("Add");
    case Mode::Edit:
        return QStringLiteral("Edit");
    case Mode::None:
        break;
    }
    return QString();
}

QString FailureText(const std::exception &failure)
{
    if (const auto *db = dynamic_cast<const Db::Error *>(&failure))
        return db->Description();
    return QString::fromUtf8(failure.what());
}

// ------------------------------------------------------------------ values

Values::Values(const QVector<Field> &fields)
{
    // The two lists run in parallel: an index found in m_names is used unchecked in m_texts, so
    // they must grow together.
    for (const Field &f : fields) {
        m_names << f.name;
        m_texts << QString();
    }
}

// A linear search in which the first match wins, so a second binding whose name differs only in
// case could never be reached.
int Values::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int Values::require(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw std::out_of_range("No field is bound to the name " + name.toStdString());
    return i;
}

QString &Values::operator[](const QString &name)
{
    return m_texts[require(name)];
}

const QString &Values::operator[](const QString &name) const
{
    return m_texts.at(require(name));
}

void Values::Clear()
{
    for (QString &text : m_texts)
        text.clear();
}

// ------------------------------------------------------------------- logic

namespace {

// A text as a saver takes it: typed (converted by the column's class), or,
// for rich text, as it stands: the "'" of its escapes was never typed.
bool StoredAsItStands(const QString &text)
{
    return Rtf::IsRtf(text);
}

// The grid's data rows for the line saver: the leading ready values, then
// the stored grid columns.
class LineSource : public Globel::RowSource {
public:
    LineSource(const QVector<Line> &rows, const ReadyValues &leading, const QVector<int> &gridColumns)
        : m_rows(rows), m_leading(leading), m_gridColumns(gridColumns)
    {
    }
    // The last line is the blank entry row and is not saved: 4 lines give 3 rows. An empty list
    // would give -1, hence the floor of 0.
    int RowCount() const override { return qMax(0, int(m_rows.size()) - 1); }
    std::optional<Globel::RowValue> Value(int row, int field, const QString &) const override
    {
        if (field < m_leading.size()) {
            const QVariant &value = m_leading.at(field).second;
            return Globel::RowValue{value, value.typeId() == QMetaType::QString};
        }
        // Field numbers count the leading values first. With 2 leading values and grid columns {0,
        // 2}, field 3 is entry 1 of the list, grid column 2. A line too short for that column
        // gives an empty text.
        const QString text = m_rows.at(row).value(m_gridColumns.at(field - int(m_leading.size())));
        return Globel::RowValue{text, !StoredAsItStands(text)};
    }

private:
    // References, not copies: the three lists must outlive this object, which SaveLines() ensures
    // by using it only within its own call.
    const QVector<Line> &m_rows;
    const ReadyValues &m_leading;
    const QVector<int> &m_gridColumns;
};

} // namespace

// Fields is declared before m_bindings and so is built first, while the parameter still holds its
// field list; swapping the declarations would build it from a moved-from object.
Logic::Logic(Bindings bindings) : Fields(bindings.fields), m_bindings(std::move(bindings))
{
    Rows = {BlankLine()};
}

Logic::~Logic() = default;

QString Logic::SaveCaption() const
{
    return EntryMode == Mode::Edit && !m_keepCaption ? QStringLiteral("&Update") : QStringLiteral("&Save");
}

void Logic::SetAddMode()
{
    EntryMode = Mode::Add;
    m_keepCaption = false;
}

void Logic::SetEditMode()
{
    EntryMode = Mode::Edit;
    m_keepCaption = false;
}

void Logic::SetEditModeKeepingCaption()
{
    // The order matters: SetEditMode() clears the flag that the next line sets.
    SetEditMode();
    m_keepCaption = true;
}

void Logic::Refresh()
{
    Fields.Clear();
    m_loadedKey.clear();
    Rows = {BlankLine()};
    m_gridChanged = true;
    // A virtual call made last, so an override of SetAddMode() finds the fields, loaded key and
    // grid already emptied.
    SetAddMode();
}

QString Logic::TakeFocus()
{
    // Reading a request also clears it, so each one is acted on once.
    QString focus = m_focus;
    m_focus.clear();
    return focus;
}

bool Logic::TakeGridChanged()
{
    const bool changed = m_gridChanged;
    m_gridChanged = false;
    return changed;
}

Line Logic::BlankLine() const
{
    Line line;
    const int cols = m_bindings.grid ? int(m_bindings.grid->columns.size()) : 0;
    for (int c = 0; c < cols; ++c)
        line << QString();
    return line;
}

void Renumber(QVector<Line> &rows)
{
    // Stops before the entry row, and does nothing for an empty list. Lines without cells are
    // skipped because they have no column 0 to write.
    for (int r = 0; r + 1 < rows.size(); ++r) {
        if (!rows[r].isEmpty())
            rows[r][0] = QString::number(r + 1);
    }
}

void Logic::Renumber()
{
    if (m_bindings.grid && m_bindings.grid->numbered)
        Entry::Renumber(Rows);
}

QString Logic::Key(const QString &typed)
{
    // Trimming comes first, so " x'y " becomes "X`Y".
    return Globel::StoredText(typed.trimmed()).toUpper();
}

bool Logic::AskEntryFound(bool okPreselected)
{
    Forms::MessageRequest question;
    question.text = QString::fromLatin1(EntryFoundText);
    question.title = QString::fromLatin1(ModifyEntryTitle);
    question.buttons = Forms::Buttons::OkCancel;
    question.icon = Forms::Icon::Question;
    question.defaultButton = okPreselected ? Forms::Answer::Ok : Forms::Answer::Cancel;
    // Anything but OK, closing the box included, counts as Cancel.
    return Forms::CurrentPrompter().Message(question) == Forms::Answer::Ok;
}

bool Logic::ConfirmEntryFound(bool okPreselected, const QString &keyField)
{
    if (AskEntryFound(okPreselected))
        return true;
    Focus(keyField);
    return false;
}

bool Logic::TakeStoredEntry(const QString &keyField, const QString &byKey, const std::function<void()> &load)
{
    if (!Globel::RecordExists(byKey, {Key(Fields[keyField])}))
        return true;
    if (!ConfirmEntryFound(false, keyField))
        return false;
    // Edit mode is set before load() runs. A load() that itself calls SetEditMode() would end the
    // kept caption.
    SetEditModeKeepingCaption();
    load();
    return true;
}

Outcome Logic::Finish(Globel::SaveStatus status)
{
    // Text and channel are cleared only on success; otherwise they stay as Refuse() or Refused()
    // recorded them, or empty when a step stopped without either.
    m_outcome.status = status;
    if (status == Globel::SaveStatus::Saved) {
        m_outcome.text.clear();
        m_outcome.channel = Channel::None;
    }
    return m_outcome;
}

Outcome Logic::Run(const std::function<bool()> &allowed,
                   const std::function<Globel::SaveStatus(Db::Connection &)> &write,
                   const std::function<void()> &done)
{
    m_outcome = Outcome();
    Db::Connection &db = Globel::Deredarion();
    try {
        // The check runs before the transaction opens, so its message boxes hold no transaction
        // open, yet inside the try, so a database failure during the check is reported like one
        // during the write.
        if (!allowed())
            return Finish(Globel::SaveStatus::Refused);
        Db::Transaction trans(db);
        const Globel::SaveStatus status = write(db);
        if (status != Globel::SaveStatus::Saved)
            return Finish(status);  // the transaction undoes what was written
        trans.Commit();
    } catch (const std::exception &e) {
        // Rolled back by now; only then is the user told.
        m_outcome = {Globel::SaveStatus::Failed, FailureText(e), Channel::Box};
        Forms::CurrentPrompter().Plain(m_outcome.text);
        return m_outcome;
    }
    // Runs after the commit and outside the try: an exception from here reaches the caller with
    // the data already stored.
    done();
    return Finish(Globel::SaveStatus::Saved);
}

Outcome Logic::Save()
{
    return Run([this] { return Validate(); }, [this](Db::Connection &db) { return Write(db); },
               [this] { Saved(); });
}

Outcome Logic::Delete()
{
    // Outside edit mode the default CanDelete() stops this before the question is asked, and the
    // outcome is Refused with an empty text.
    return Run([this] { return CanDelete() && ConfirmDelete(); },
               [this](Db::Connection &db) {
                   // Remove() returns no status, so throwing is its only way to undo the delete.
                   Remove(db);
                   return Globel::SaveStatus::Saved;
               },
               [this] { Deleted(); });
}

void Logic::Saved()
{
    Refresh();
}

bool Logic::CanDelete() const
{
    return EntryMode == Mode::Edit;
}

bool Logic::ConfirmDelete()
{
    return Globel::ShowMessage(QString(), "Delete");
}

void Logic::Remove(Db::Connection &) {}

void Logic::Deleted()
{
    Refresh();
}

bool Logic::Refuse(const QString &text, Channel channel, const QString &focus)
{
    switch (channel) {
    case Channel::Box:
        Forms::CurrentPrompter().Plain(text);
        break;
    case Channel::Information:
        Forms::CurrentPrompter().Inform(text);
        break;
    case Channel::Status:
        Globel::ShowMessage(text);
        break;
    case Channel::None:
        break;
    }
    // Without a focus name, a request made earlier stays in force.
    if (!focus.isEmpty())
        m_focus = focus;
    return Refused(text, channel);
}

bool Logic::Refused(const QString &text, Channel channel)
{
    m_outcome.status = Globel::SaveStatus::Refused;
    m_outcome.text = text;
    m_outcome.channel = channel;
    return false;
}

namespace {

// A stored value as a field or cell shows it.
QString ShownText(const QVariant &value, Kind kind, bool zeroRule)
{
    const int type = value.typeId();
    const bool date = type == QMetaType::QDate || type == QMetaType::QDateTime;
    // A masked field takes only dates: a stored text that does not read as one shows as empty, as
    // does a number.
    if (kind == Kind::Masked)
        return date || (type == QMetaType::QString && ::Values::ToDateTime(value)) ? Globel::DateToText(value)
                                                                                : QString();
    if (date)
        return Globel::DateToText(value);
    const QString text = Globel::NullToText(value);
    // Empty, "0" and "False" in any case are unchecked; everything else is checked, so "-1" gives
    // "1".
    if (kind == Kind::Check)
        return text == QLatin1String("0") || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
                       || text.isEmpty()
                   ? QStringLiteral("0")
                   : QStringLiteral("1");
    // Only the exact text "0" is blanked; "0.00" stays.
    return zeroRule && text == QLatin1String("0") ? QString() : text;
}

void NoEntry()
{
    Forms::CurrentPrompter().Inform(QString::fromUtf8(Globel::NoEntryText));
}

} // namespace

QString Logic::ActingKey(const QString &field) const
{
    return EntryMode == Mode::Edit && !m_loadedKey.isEmpty() ? m_loadedKey : Key(Fields[field]);
}

bool Logic::KeyIsOwn(const QString &owner, const QString &field)
{
    // An empty owner means the typed key is free. The comparison is exact, so owner must come in
    // the same form as was given to SetLoadedKey().
    if (owner.isEmpty() || owner == m_loadedKey)
        return true;
    return Refuse(QString::fromLatin1(KeyOfAnotherText) + Fields[field].trimmed(), Channel::Box, field);
}

bool Logic::FillFields(const QString &sql, const QVariantList &params)
{
    Db::Recordset rs = Globel::OpenRecordset(sql, params);
    if (!Globel::HasRecords(rs)) {
        NoEntry();
        return false;
    }
    // Goes by the bindings, so extra result columns are ignored. Only the first row is read, and
    // neither the mode nor the loaded key changes here; that is left to the caller.
    for (const Field &field : m_bindings.fields) {
        if (rs.HasField(field.name))
            Fields[field.name] = ShownText(rs.Value(field.name), field.kind, true);
    }
    return true;
}

QVector<Line> Logic::FillLines(const QString &sql, const QVariantList &params) const
{
    QVector<Line> lines;
    Db::Recordset rs = Globel::OpenRecordset(sql, params);
    if (!Globel::HasRecords(rs))
        NoEntry();
    const QStringList columns = m_bindings.grid ? m_bindings.grid->columns : QStringList();
    for (; !rs.Eof(); rs.MoveNext()) {
        Line line;
        // A grid column without a name or a result column still gets an empty cell, which keeps
        // later cells in their places. Unlike in FillFields(), a stored 0 stays "0".
        for (const QString &column : columns)
            line << (!column.isEmpty() && rs.HasField(column) ? ShownText(rs.Value(column), Kind::Text, false)
                                                              : QString());
        lines.append(line);
    }
    lines.append(BlankLine());
    // Rows itself is untouched: the caller assigns the result and asks for the redraw with
    // GridChanged().
    return lines;
}

Globel::SaveStatus Logic::SaveFields(const ReadyValues &ready, const QString &deleteSql,
                                     const QVariantList &deleteParams)
{
    Globel::RecordValues record;
    QStringList columns;
    // Each name is appended in the same pass as its value, because the savers get names and values
    // as separate lists that must agree in order.
    for (const Field &f : m_bindings.fields) {
        if (!f.stored)
            continue;
        const QString &text = Fields[f.name];
        columns << f.name;
        if (f.kind == Kind::Masked)
            record.AddMaskedText(f.name, text);
        else if (f.kind == Kind::Check)
            record.AddValue(f.name, text == QLatin1String("1") ? 1 : 0);
        else if (StoredAsItStands(text))
            record.AddValue(f.name, text);
        else
            record.AddText(f.name, text);
    }
    for (const auto &value : ready) {
        columns << value.first;
        record.AddValue(value.first, value.second);
    }
    return Globel::SaveRecord(ModeText(EntryMode), m_bindings.table, columns.join(QLatin1Char(',')), record,
                              deleteSql, deleteParams);
}

Globel::SaveStatus Logic::SaveLines(const ReadyValues &leading, const QString &deleteSql,
                                    const QVariantList &deleteParams)
{
    if (!m_bindings.grid)
        throw std::logic_error("The screen has no grid");
    const Grid &grid = *m_bindings.grid;
    // Numbers are renewed just before writing, so lines removed or moved on the screen are stored
    // without gaps when the grid is numbered.
    Renumber();
    QStringList fields;
    for (const auto &value : leading)
        fields << value.first;
    // Maps saved fields to grid columns. Columns {"A", "", "B"} after one leading value give three
    // fields, the leading one, A and B, and the map {0, 2}.
    QVector<int> gridColumns;
    for (int c = 0; c < grid.columns.size(); ++c) {
        if (grid.columns.at(c).isEmpty())
            continue;
        fields << grid.columns.at(c);
        gridColumns << c;
    }
    const LineSource lines(Rows, leading, gridColumns);
    return Globel::SaveRows(ModeText(EntryMode), grid.table, fields, lines, deleteSql, deleteParams);
}

} // namespace Entry
