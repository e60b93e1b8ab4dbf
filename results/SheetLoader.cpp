/*
 * Builds the header and lines of a result sheet for one booking from the database. Load runs a
 * Loader once: it finds the booking by registration number and date or by BookingID, fills the
 * header, then takes the booked tests in item order. A test with results entered gives its saved
 * lines, another one the lines of the catalogue, and a profile is spread out into its member
 * tests. The header's BookingID has to be set first, because the diagnoses, the saved lines and
 * the patient's age are queried with it.
 */
#include "results/SheetLoader.h"

#include "core/GlobelData.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "results/NormalRange.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace Sheet {

namespace {

QString Text(const Db::Recordset &rs, const QString &column)
{
    return Globel::NullToText(rs.Value(column));
}

// Goes through double, so the text "2.0" reads as 2 and 3.9 is cut to 3. Null and text that is no
// number give 0.
qint64 Whole(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.isNull() || !ok ? 0 : static_cast<qint64>(number);
}

// A saved TestResult row as a line.
Line SavedLine(const Db::Recordset &rs)
{
    Line line;
    // Pairs a sheet cell with the column that fills it. The help flag keeps its default here, so
    // only catalogue lines set it from a help code.
    static const std::pair<int, const char *> columns[] = {
        {ColItemOrder, "ItemOrder"},   {ColTestId, "TestID"},       {ColItem, "Item"},
        {ColResult, "TestValue"},      {ColLongText, "TestValueDesc"}, {ColRefValue, "RefValue"},
        {ColUnit, "Unit"},             {ColNormal, "Normal"},       {ColFill, "IsFill"},
        {ColFormula, "Formula"},       {ColDefault, "TestValueDuplicate"},
        {ColProfile, "TestProfileTestID"}};
    for (const auto &[col, name] : columns)
        line.cells[col] = Text(rs, name);
    return line;
}

// The order is kept as a number beside the text cell, so that merged rows sort 9 before 10.
struct SavedRow {
    Line line;
    QString dated;
    qint64 order = 0;
};

// The query has to deliver Dated and ItemOrder as well as the columns SavedLine reads. The rows
// are copied out, so they can be regrouped after the recordset is gone.
QVector<SavedRow> ReadSaved(const QString &sql, const QVariantList &params)
{
    QVector<SavedRow> rows;
    for (Db::Recordset rs = Globel::OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
        rows.push_back({SavedLine(rs), Globel::DateToText(rs.Value("Dated")), Whole(rs.Value("ItemOrder"))});
    return rows;
}

// Null and an empty text both stand for a line saved without a profile.
const char *const WithoutProfile = "(TestProfileTestID Is Null Or TestProfileTestID = '')";

// Keeps references to the request and the data, which must outlive it. The booked ids and the age
// belong to one booking, so a Loader serves a single request.
class Loader {
public:
    Loader(const LoadRequest &request, Data &data) : m_request(request), m_data(data) {}

    LoadEnd Run()
    {
        // Emptied before the search, so after NotFound the caller's data holds no lines of an
        // earlier booking.
        m_data = Data();
        Header &h = m_data.header;
        Db::Recordset tests;
        if (m_request.key == Key::RegNo) {
            // Both tables have a BookingID and the query selects both, so the header values are
            // read with the table name in front.
            tests = Globel::OpenRecordset(
                "Select Booking.BookingID, Booking.BookingCode, Patient, Doctor, Remark, BookingItem.* "
                "From Booking Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
                "Where Booking.RegNo = ? And Booking.Dated = ? Order By BookingItem.ItemOrder",
                {m_request.regNo.trimmed(), m_request.dated});
            // The inner join gives no row for a booking without tests, so that ends as NotFound
            // too.
            if (!Globel::HasRecords(tests))
                return LoadEnd::NotFound;
            h.RegNo = m_request.regNo;
            h.Dated = m_request.dated.toString("dd/MM/yyyy");
            h.BookingID = Text(tests, "Booking.BookingID");
            h.BookingCode = Text(tests, "Booking.BookingCode");
        } else {
            h.BookingID = m_request.bookingId;
            // The date takes no part in this search; an invalid one leaves the header's date empty
            // until a saved line supplies it.
            h.Dated = m_request.dated.isValid() ? m_request.dated.toString("dd/MM/yyyy") : QString();
            tests = Globel::OpenRecordset(
                "Select RegNo, Patient, Doctor, Remark, BookingItem.* From Booking "
                "Inner Join BookingItem On Booking.BookingID = BookingItem.BookingID "
                "Where BookingItem.BookingID = ? Order By BookingItem.ItemOrder",
                {m_request.bookingId});
            if (!Globel::HasRecords(tests))
                return LoadEnd::NotFound;
            // This query does not select the booking code, so it is fetched on its own.
            h.BookingCode = GetBookingCode(m_request.bookingId);
            h.RegNo = Text(tests, "RegNo");
        }
        // Read while the recordset still stands on its first row; the loop below moves it to the
        // end.
        h.Remark = Text(tests, "Remark");
        h.Patient = Text(tests, "Patient");
        h.Doctor = Text(tests, "Doctor");

        ReadDiagnoses();
        {
            QVector<std::pair<QString, bool>> booked;  // TestID, results entered
            // Only an IsOk of 1 counts as results entered; null or 0 sends the test to the
            // catalogue.
            for (; !tests.Eof(); tests.MoveNext())
                booked.push_back({Text(tests, "BookingItem.TestID"), Whole(tests.Value("IsOk")) == 1});
            // The set must be complete before the first test loads: a profile booked ahead of one
            // of its own members has to know already that the member is booked by itself.
            for (const auto &item : booked)
                m_bookedIds.insert(item.first);
            for (const auto &[testId, entered] : booked) {
                if (entered)
                    LoadSaved(testId);
                else
                    LoadCatalogue(testId);
            }
        }
        return LoadEnd::Loaded;
    }

private:
    void ReadDiagnoses()
    {
        QVector<std::pair<QString, QString>> rows;
        for (Db::Recordset rs = Globel::OpenRecordset(
                 "Select DiagnoseCode, DiagnoseName From PatientDiagnose Where BookingID = ?",
                 {m_data.header.BookingID});
             !rs.Eof(); rs.MoveNext())
            rows.push_back({Text(rs, "DiagnoseCode"), Text(rs, "DiagnoseName")});
        Header &h = m_data.header;
        // One row fills the first code and name, a second adds only its code. With three or more
        // rows all the fields stay empty.
        if (rows.size() == 1 || rows.size() == 2) {
            h.DiagnoseCode1 = rows[0].first;
            h.DiagnoseName1 = rows[0].second;
        }
        if (rows.size() == 2)
            h.DiagnoseCode2 = rows[1].first;
    }

    // The member tests of a profile: by TestProfile.ItemOrder, then as
    // stored.
    QStringList Members(const QString &profileId)
    {
        QVector<std::pair<QVariant, QString>> rows;
        for (Db::Recordset rs = Globel::OpenRecordset(
                 "Select TestProfileItemID, ItemOrder From TestProfile Where TestID = ?", {profileId});
             !rs.Eof(); rs.MoveNext())
            rows.push_back({rs.Value("ItemOrder"), Text(rs, "TestProfileItemID")});
        // Members without an order go last; read by Whole alone they would count as 0 and come
        // first. Orders 2, null, 1 give 1, 2, null, and equal orders keep the sequence they were
        // read in.
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            if (a.first.isNull() != b.first.isNull())
                return b.first.isNull();
            return Whole(a.first) < Whole(b.first);
        });
        QStringList members;
        for (const auto &row : rows)
            members << row.second;
        return members;
    }

    void Append(const Line &line) { m_data.lines.push_back(line); }

    void AppendSaved(const QVector<SavedRow> &rows)
    {
        for (const SavedRow &row : rows) {
            // Each saved line overwrites the header's date, so the last one appended decides it.
            // Catalogue lines leave it as it is.
            m_data.header.Dated = row.dated;
            Append(row.line);
        }
    }

    // Results entered: the saved lines of the test, or of the profile with
    // its members' foot-note lines (saved without a profile id).
    void LoadSaved(const QString &testId)
    {
        // One test with results entered is enough for edit mode, even when the booking's other
        // tests come from the catalogue.
        m_data.editMode = true;
        const QString bookingId = m_data.header.BookingID;
        QVector<SavedRow> profileRows = ReadSaved(
            "Select * From TestResult Where BookingID = ? And TestProfileTestID = ? Order By ItemOrder",
            {bookingId, testId});
        // A profile is recognised by saved lines that carry its id. Without them the test is read
        // as a single one, from its lines without a profile.
        if (profileRows.isEmpty()) {
            QVector<SavedRow> own = ReadSaved(QString("Select * From TestResult Where BookingID = ? And TestID = ? "
                                                      "And %1 Order By ItemOrder").arg(WithoutProfile),
                                              {bookingId, testId});
            // The cell takes the id exactly as booked, whatever form the saved row has.
            for (SavedRow &row : own)
                row.line.cells[ColTestId] = testId;
            AppendSaved(own);
            return;
        }
        QVector<SavedRow> ordered;
        QSet<QString> placed;
        // Grouped by member, because the order numbers of different members overlap: lines read as
        // A1, B1, A2, B2 become A1, A2, B1, B2 when A is the earlier member.
        for (const QString &member : Members(testId)) {
            QVector<SavedRow> rows;
            for (const SavedRow &row : profileRows)
                if (row.line.cells[ColTestId] == member)
                    rows.push_back(row);
            // A member also booked by itself keeps its own lines.
            if (!m_bookedIds.contains(member))
                rows += ReadSaved(QString("Select * From TestResult Where BookingID = ? And TestID = ? "
                                          "And %1 Order By ItemOrder").arg(WithoutProfile),
                                  {bookingId, member});
            // Puts the added foot-note lines in their place by number: 1, 2, 3 with a foot-note 4
            // stays in that order. At equal numbers the profile's line stays ahead.
            std::stable_sort(rows.begin(), rows.end(),
                             [](const SavedRow &a, const SavedRow &b) { return a.order < b.order; });
            ordered += rows;
            placed.insert(member);
        }
        // Lines of a test that is no longer a member, after the members.
        for (const SavedRow &row : profileRows)
            if (!placed.contains(row.line.cells[ColTestId]))
                ordered.push_back(row);
        AppendSaved(ordered);
    }

    // The normal-range column of the booking's age and sex.
    QString BookingColumn()
    {
        // Read once and kept for the booking's other tests. When there is no booking row, the
        // empty values are kept as well.
        if (!m_ages) {
            Db::Recordset rs = Globel::OpenRecordset(
                "Select AgeDay, AgeMonth, AgeYear, Sex From Booking Where BookingID = ?", {m_data.header.BookingID});
            Ages ages;
            if (Globel::HasRecords(rs)) {
                ages.day = rs.Value("AgeDay");
                ages.month = rs.Value("AgeMonth");
                ages.year = rs.Value("AgeYear");
                ages.sex = Text(rs, "Sex");
            }
            m_ages = ages;
        }
        return Local::NormalRangeColumn(m_ages->day, m_ages->month, m_ages->year, m_ages->sex);
    }

    // A profile member's column on the booking screen: its age bands first.
    QString MemberColumn(const QString &member)
    {
        // Called even when an age band decides in the end, since it fills m_ages, which is
        // dereferenced below.
        const QString column = BookingColumn();
        if (!m_request.ageBands)
            return column;
        Db::Recordset rs = Globel::OpenRecordset(
            "Select NormalDefault, NormalQuater, Normal1, Normal6, Normal12 From TestAgeCaption Where TestID = ?",
            {member});
        if (!Globel::HasRecords(rs))
            return column;
        AgeBands bands;
        // Read by position, so the order of the five selected columns is part of what
        // AgeCaptionNormalColumn is given.
        for (int i = 0; i < 5; ++i)
            bands << Globel::NullToText(rs.Value(i));
        // The sex comes from the request's box here, not from the booking. An empty answer falls
        // back to the booking's own column.
        const QString banded = AgeCaptionNormalColumn(
            AgeInDays(Whole(m_ages->day), Whole(m_ages->month), Whole(m_ages->year)), bands, m_request.sexBox);
        return banded.isEmpty() ? column : banded;
    }

    // The catalogue lines of one test, with its foot-note line. False when
    // the test has no lines.
    bool AppendCatalogue(const QString &testId, const QString &normalColumn, const QString &profileId)
    {
        // A column name cannot be bound as a parameter and is written into the query text, so it
        // must be a known one. The exception ends the whole load and is shown by Load.
        if (!IsNormalColumn(normalColumn))
            throw std::logic_error("Unknown normal-range column " + normalColumn.toStdString());
        Db::Recordset rs = Globel::OpenRecordset(
            QString("Select TestItem.TestID, TestItem.ItemOrder, TestItem.Item, TestItem.TestValue, TestItem.Unit, "
                    "TestItem.%1 As ChosenNormal, TestItem.NormalDefault, TestItem.Formula, TestItem.HelpCode, "
                    "Test.ResultPass, Test.PrintRefValue "
                    "From TestItem Inner Join Test On TestItem.TestID = Test.TestID "
                    "Where TestItem.TestID = ? Order By TestItem.ItemOrder")
                .arg(normalColumn),
            {testId});
        if (!Globel::HasRecords(rs))
            return false;
        const bool byRegNo = m_request.key == Key::RegNo;
        // The longest text that stays in the result cell: 35 by registration number; by BookingID
        // 20 for profile members while reference values are off, otherwise 30. A member's text of
        // 25 characters thus moves to the long-text cell there, while a single test keeps it in
        // view.
        const int limit = byRegNo ? 35 : (!profileId.isEmpty() && !m_request.printRefValues ? 20 : 30);
        qint64 lastOrder = 0;
        QString resultPass, printRef;
        for (; !rs.Eof(); rs.MoveNext()) {
            Line line;
            line.help = !Text(rs, "HelpCode").isEmpty();
            line.cells[ColItemOrder] = Text(rs, "ItemOrder");
            line.cells[ColTestId] = Text(rs, "TestID");
            line.cells[ColItem] = Text(rs, "Item");
            const QString value = Text(rs, "TestValue");
            if (value.size() <= limit) {
                line.cells[ColResult] = value;
            } else {
                line.cells[ColResult] = InsertMark;
                line.cells[ColLongText] = value;
            }
            line.cells[ColUnit] = Text(rs, "Unit");
            const QString chosen = Text(rs, "ChosenNormal");
            // An empty range for the chosen age and sex falls back to the item's default range.
            line.cells[ColNormal] = chosen.isEmpty() ? Text(rs, "NormalDefault") : chosen;
            line.cells[ColFormula] = Text(rs, "Formula");
            // Keeps the full catalogue text, also when the result cell shows only the mark.
            line.cells[ColDefault] = value;
            // Empty for a single test. SavedLine fills the same cell from TestProfileTestID, the
            // column by which LoadSaved finds a profile's lines.
            line.cells[ColProfile] = profileId;
            Append(line);
            // Carried out of the loop for the foot-note line, because the recordset is at its end
            // by then.
            lastOrder = Whole(rs.Value("ItemOrder"));
            resultPass = Text(rs, "ResultPass");
            printRef = Text(rs, "PrintRefValue");
        }
        // With reference values on, a text is enough; with them off, the test must also say
        // exactly "Yes".
        const bool footNote = m_request.printRefValues ? !resultPass.isEmpty()
                                                       : printRef == "Yes" && !resultPass.isEmpty();
        if (footNote) {
            // Follows the last item: after order 5 it gets 6. The profile cell stays empty even
            // for a member, which is why LoadSaved looks for such lines without a profile id.
            Line line;
            line.cells[ColTestId] = testId;
            line.cells[ColItemOrder] = QString::number(lastOrder + 1);
            line.cells[ColResult] = InsertMark;
            line.cells[ColRefValue] = resultPass;
            Append(line);
        }
        return true;
    }

    // Results not yet entered: the catalogue's lines. A test without lines
    // is passed over (after its message) and the others load.
    void LoadCatalogue(const QString &testId)
    {
        // One member row in TestProfile makes the test a profile; its own items are then not read.
        const bool profile = Globel::QueryHasRows(
            "Select Test.TestID From Test Inner Join TestProfile On Test.TestID = TestProfile.TestID "
            "Where TestProfile.TestID = ?",
            {testId});
        if (profile) {
            for (const QString &member : Members(testId))
                if (!AppendCatalogue(member, MemberColumn(member), testId))
                    Forms::CurrentPrompter().Plain("Test is blank ");
            return;
        }
        if (AppendCatalogue(testId, BookingColumn(), QString()))
            return;
        // Two of the four combinations speak: by registration number with reference values on, and
        // by BookingID with them off. In the other two the test is left out silently.
        const bool byRegNo = m_request.key == Key::RegNo;
        if (byRegNo && m_request.printRefValues)
            Forms::CurrentPrompter().Plain("Test is blank ");
        else if (!byRegNo && !m_request.printRefValues)
            Forms::CurrentPrompter().Plain("Test is not copmlete");
    }

    // Held as variants, so that a missing age reaches NormalRangeColumn as null and not as 0; the
    // age bands turn it into 0 through Whole.
    struct Ages {
        QVariant day, month, year;
        QString sex;
    };

    const LoadRequest &m_request;
    Data &m_data;
    QSet<QString> m_bookedIds;
    std::optional<Ages> m_ages;
};

} // namespace

LoadEnd Load(const LoadRequest &request, Data &data)
{
    try {
        return Loader(request, data).Run();
    } catch (const std::exception &failure) {
        Forms::ShowFailure(failure);
    } catch (...) {
        Forms::ShowFailure(Forms::UnknownFailureText());
    }
    // Also reached after a failure has been shown: the data then holds what was read up to that
    // point, and NotFound keeps its one meaning, that the search gave no rows.
    return LoadEnd::Loaded;
}

// Gives an empty text when there is no such booking. A failing query throws to the caller; during
// a load, Load catches it.
QString GetBookingCode(const QString &bookingId)
{
    Db::Recordset rs = Globel::OpenRecordset("Select BookingCode From Booking Where BookingID = ?", {bookingId});
    return Globel::HasRecords(rs) ? Globel::NullToText(rs.Value("BookingCode")) : QString();
}

} // namespace Sheet
