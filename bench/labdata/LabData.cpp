/*
 * Makes laboratory folders full of repeatable rows and keeps them for later runs. CachedFolder
 * names a folder after its plan and a hash of what shapes the rows, builds it beside its final
 * place when it is not there yet, and brings its schema up to date on every call. Fill writes the
 * main database and then the cell database, each through FillFile, which wraps the work in one
 * transaction with the indexes taken off. The rows come from random generators with fixed seeds,
 * so every draw depends on the draws before it, and adding or moving one changes the rows after
 * it.
 */
#include "bench/labdata/LabData.h"

#include "core/schema/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace LabData {

namespace {

// Bump when the rows written change, so that cached folders are made anew.
constexpr int GeneratorVersion = 1;

// Callers may pass a null error when they do not want the text.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A small fast generator of repeatable numbers (xorshift64*).
class Random {
public:
    // An xorshift state of zero would stay zero for good; the + 1 gives even seed 0 a usable state
    // of 1.
    explicit Random(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    quint64 Next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // A number from 0 to n - 1. n must be above 0, since it is the divisor.
    int Below(int n) { return int(Next() % quint64(n)); }
    // True for about percent draws in a hundred: 0 is never true and 100 always. It uses up one
    // draw either way.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    quint64 m_state;
};

// One prepared insert; values are bound in order from 1 and reset after
// each step.
class Insert {
public:
    Insert(sqlite3 *db, const char *sql) : m_db(db)
    {
        // A statement that does not compile is left null. The fills ask IsValid before their long
        // loops.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement twice.
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    bool IsValid() const { return m_stmt != nullptr; }

    // The binders return the object itself, so a row reads as one chain in the order of the SQL's
    // question marks. A chain may be broken off and taken up in a later statement, as the position
    // is kept until Run.
    Insert &Int(qint64 v)
    {
        sqlite3_bind_int64(m_stmt, ++m_index, v);
        return *this;
    }
    Insert &Real(double v)
    {
        sqlite3_bind_double(m_stmt, ++m_index, v);
        return *this;
    }
    Insert &Text(const std::string &v)
    {
        // Copied by SQLite, because callers pass temporaries that are gone before Run.
        sqlite3_bind_text(m_stmt, ++m_index, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &Text(const char *v)
    {
        // Not copied: the text must live until Run. Callers pass literals and entries of the
        // constant tables below.
        sqlite3_bind_text(m_stmt, ++m_index, v, -1, SQLITE_STATIC);
        return *this;
    }
    Insert &Null()
    {
        sqlite3_bind_null(m_stmt, ++m_index);
        return *this;
    }
    // Writes the row and makes the statement ready for the next one, whether or not the step
    // succeeded. Most callers ignore the result and look at Failure once at the end.
    bool Run()
    {
        m_index = 0;
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        // Bindings outlive a reset, so without this a parameter left out of the next row would
        // repeat the old value instead of being NULL.
        sqlite3_clear_bindings(m_stmt);
        if (rc != SQLITE_DONE) {
            // Only the first failure is kept, as later ones are often its consequences.
            if (m_failure.empty())
                m_failure = sqlite3_errmsg(m_db);
            return false;
        }
        return true;
    }
    const std::string &Failure() const { return m_failure; }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_index = 0;
    std::string m_failure;
};

// The sortable form yyyy-MM-dd, so that comparing the texts compares the dates.
std::string Iso(const QDate &d)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buffer;
}

// The pattern must hold exactly one long long conversion: "T%03lld" with 5 gives "T005". Results
// beyond 63 characters are cut.
std::string Format(const char *pattern, long long n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Men's names stand at even places and women's at odd ones. FillMain relies on this to match name,
// prefix and sex, and on the length of 24.
const char *const FirstNames[] = {"Ravi", "Anita", "Suresh", "Kalindi", "Mohan", "Priya", "Arjun", "Meena",
                                  "Vikram", "Sunita", "Rahul", "Deepa", "Amit", "Neha", "Sanjay", "Kavita",
                                  "Ajay", "Pooja", "Rakesh", "Asha", "Vijay", "Rekha", "Manoj", "Geeta"};
// FillMain writes the lengths of this table and of the next ones, up to Locations, as plain
// numbers (16, 5, 5, 4, 4, 10). A changed table needs those numbers changed too.
const char *const LastNames[] = {"Sharma", "Verma", "Gupta", "Rao", "Das", "Sen", "Khan", "Patel",
                                 "Singh", "Mehta", "Joshi", "Nair", "Iyer", "Bose", "Reddy", "Paul"};
const char *const Collectors[] = {"Self", "Ramesh", "Sita", "Gopal", "Home Visit"};
const char *const BookingTypes[] = {"-", "OPD", "IPD", "Ward", "Bed"};
const char *const DiscountBys[] = {"Dr. Mehta", "Owner", "Staff", "Senior Citizen"};
const char *const Users[] = {"ADMIN", "RECEPTION", "LABTECH", "PATHOLOGIST"};
const char *const Locations[] = {"Civil Lines", "Station Road", "Market", "Old Town", "Sector 4", "Sector 9",
                                 "Ring Road", "Hospital Road", "Cantonment", "University"};
// The length of this table and of Units is worked out with sizeof, so entries can be added freely.
const char *const GroupNames[] = {"BIOCHEMISTRY", "SEROLOGY", "IMMUNOLOGY", "MICROBIOLOGY", "URINE",
                                  "HORMONES", "CLINICAL PATHOLOGY", "COAGULATION", "ELECTROLYTES",
                                  "VITAMINS", "TUMOUR MARKERS"};
const char *const Units[] = {"mg/dL", "g/dL", "U/L", "mmol/L", "ng/mL", "%", "IU/mL", "sec", "mEq/L", ""};

constexpr int HemoProfileID = 4;  // the delivered haemogram profile

// testID is the test that owns the line. In the haemogram profile it stays that of the member
// test, 1 to 3, not the profile's 4.
struct Line {
    int testID;
    int itemOrder;
    std::string item, unit, normal, formula;
};

// What a booking needs to know of a test, kept in memory so that the booking loop never queries
// the catalogue.
struct TestInfo {
    int testID;
    std::string code, initial;
    double rate;
    int reportDays;
    std::vector<Line> lines;  // the lines a booking of this test gets
};

struct Centre {
    std::string code;
    // The first letter of the CounterType stored for the centre.
    char counterType;  // D, M or Y
};

// Runs one or more statements, stopping at the first that fails. The error text begins with the
// first 60 characters of the SQL, to show which call it was.
bool Exec(sqlite3 *db, const std::string &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    SetError(error, QStringLiteral("%1: %2").arg(QString::fromStdString(sql.substr(0, 60)),
                                                 QString::fromUtf8(message ? message : sqlite3_errmsg(db))));
    // SQLite allocated the message, so it is given back here after its text was copied; null is
    // allowed.
    sqlite3_free(message);
    return false;
}

// Reads the delivered test lines (the haemogram's) of one test.
std::vector<Line> StoredLines(sqlite3 *db, int testID)
{
    std::vector<Line> lines;
    sqlite3_stmt *stmt = nullptr;
    // IFNULL turns missing units, normals and formulas into empty text, since a std::string cannot
    // be made from the null pointer SQLite returns for NULL.
    sqlite3_prepare_v2(db,
                       "SELECT ItemOrder, Item, IFNULL(Unit, ''), IFNULL(NormalDefault, ''), IFNULL(Formula, '') "
                       "FROM TestItem WHERE TestID = ? ORDER BY ItemOrder",
                       -1, &stmt, nullptr);
    sqlite3_bind_int(stmt, 1, testID);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int c) { return std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))); };
        lines.push_back({testID, sqlite3_column_int(stmt, 0), text(1), text(2), text(3), text(4)});
    }
    sqlite3_finalize(stmt);
    return lines;
}

// Writes the catalogue, the doctors and centres, then the bookings day by day with everything that
// hangs on them, and last the number series. Expects the freshly built tables with the delivered
// tests 1 to 4, and runs inside the transaction of FillFile.
bool FillMain(sqlite3 *db, const Plan &plan, QString *error)
{
    // A fixed seed: the same plan gives the same rows, which lets the cache key stand for the
    // contents.
    Random random(20170101);

    // Catalogue: report groups, tests with their result lines, the
    // delivered haemogram tests kept as they are.
    Insert group(db, "INSERT INTO TestGroup (GroupID, GroupSNo, GroupName) VALUES (?,?,?)");
    Insert test(db, "INSERT INTO Test (DeptID, TestID, TestCode, TestName, TestInitial, Rate, ResultPass, ResultFail, "
                    "ReportDays, TestType, GroupID, PrintRefValue, PrintSeprate, PrintProfileName) "
                    "VALUES ('D001',?,?,?,?,?,NULL,NULL,?,0,?,'No','No','No')");
    Insert testItem(db, "INSERT INTO TestItem (TestID, TestCode, ItemOrder, Item, TestValue, Unit, NormalDefault, "
                        "NormalMale, NormalFemale, Formula) VALUES (?,?,?,?,NULL,?,?,?,?,NULL)");
    const int groups = int(sizeof GroupNames / sizeof *GroupNames);
    // Group IDs run from 2 to 12, leaving ID 1 alone.
    for (int g = 0; g < groups; ++g)
        group.Int(g + 2).Int(g + 2).Text(GroupNames[g]).Run();

    // The position in this list is always the test's ID less 1: places 0 to 2 are the delivered
    // tests, 3 the haemogram, and 4 onward the generated tests from ID 5. The bookings pick tests
    // by position, so this order must hold.
    std::vector<TestInfo> tests;
    {
        const std::pair<int, double> delivered[] = {{1, 100}, {2, 120}, {3, 80}};
        for (const auto &d : delivered) {
            // Indexed by test ID, so the place of ID 0 is a filler.
            const char *codes[] = {"", "WBCHEMO", "RBCHEMO", "PLTHEMO"};
            const char *initials[] = {"", "TLC/DLC", "HB/RBC", "PLT"};
            tests.push_back({d.first, codes[d.first], initials[d.first], d.second, 0, StoredLines(db, d.first)});
        }
        // The profile has no lines of its own here; it collects those of its three members, in
        // order of member and line.
        TestInfo hemo{HemoProfileID, "HEMO", "CBC", 250, 0, {}};
        for (int member = 1; member <= 3; ++member)
            for (const Line &l : StoredLines(db, member))
                hemo.lines.push_back(l);
        tests.push_back(hemo);
    }
    for (int t = 0; t < plan.tests; ++t) {
        TestInfo info;
        // For t = 0 the ID is 5, the code "T005" and the initial "TST5".
        info.testID = 5 + t;
        info.code = Format("T%03lld", t + 5);
        info.initial = Format("TST%lld", t + 5);
        // Rates from 50 to 640 in steps of 10.
        info.rate = 50 + 10 * random.Below(60);
        info.reportDays = random.Below(3);
        const int lines = 1 + random.Below(8);
        const std::string name = Format("Test number %lld", t + 5);
        test.Int(info.testID).Text(info.code).Text(name).Text(info.initial).Real(info.rate)
            .Int(info.reportDays).Int(2 + t % groups).Run();
        for (int l = 1; l <= lines; ++l) {
            // The normal range is made from one number: low = 10 gives "10 - 25".
            const int low = 1 + random.Below(50);
            Line line{info.testID, l, Format("Parameter %lld", l) + " of " + info.code,
                      Units[random.Below(int(sizeof Units / sizeof *Units))],
                      Format("%lld", low) + " - " + Format("%lld", low * 2 + 5), ""};
            // One normal text serves as the default, the male and the female range.
            testItem.Int(info.testID).Text(info.code).Int(l).Text(line.item).Text(line.unit)
                .Text(line.normal).Text(line.normal).Text(line.normal).Run();
            info.lines.push_back(line);
        }
        tests.push_back(info);
    }

    // Doctors and centres (with their rate lists).
    Insert doctor(db, "INSERT INTO Doctor (DoctorID, Initial, DoctorCode, Doctor, Desgn, Add1, Location, Phone1, "
                      "Mobile, Compliment) VALUES (?,'Dr.',?,?,?,?,?,?,?,?)");
    std::vector<std::string> doctorNames, doctorCodes;
    for (int d = 1; d <= plan.doctors; ++d) {
        doctorCodes.push_back(Format("D%04lld", d));
        // The trailing number keeps names unique once the tables repeat. Doctor 25 takes
        // FirstNames[1] and LastNames[1] and becomes "Anita Verma 25".
        doctorNames.push_back(std::string(FirstNames[d % 24]) + " " + LastNames[(d / 24) % 16] + Format(" %lld", d));
        doctor.Int(d).Text(doctorCodes.back()).Text(doctorNames.back()).Text(d % 3 ? "MBBS" : "MD")
            .Text(Format("%lld Clinic Street", d)).Text(Locations[d % 10]).Text(Format("0512-%06lld", d * 37))
            .Text(Format("98%08lld", d * 7919)).Real(d % 4 * 5).Run();
    }
    Insert centre(db, "INSERT INTO Centre (CentreCode, CentreName, Centretype, CounterType, Add1, Phone1, "
                      "ReportFileName) VALUES (?,?,?,?,?,?,'TestResult')");
    Insert centreRate(db, "INSERT INTO CentreRate (CentreCode, TestID, TestCode, TestName, Rate) VALUES (?,?,?,?,?)");
    // LAB takes place 0 with a daily counter and is not inserted here; the loop below starts at 1,
    // so plan.centres counts LAB as well.
    std::vector<Centre> centres{{"LAB", 'D'}};
    const char *const counterTypes[] = {"Daily", "Monthly", "Yearly"};
    for (int c = 1; c < plan.centres; ++c) {
        const std::string code = Format("CEN%02lld", c);
        // Centres with odd numbers get their own rate list, at 90 percent of the normal rate: 100
        // becomes 90.
        const bool ownRates = c % 2 == 1;
        centre.Text(code).Text(Format("Collection Centre %lld", c)).Int(ownRates ? 1 : 0)
            .Text(counterTypes[c % 3]).Text(Locations[c % 10]).Text(Format("0512-7%05lld", c)).Run();
        // Keeps the D, M or Y that decides when the centre's booking numbers start again.
        centres.push_back({code, counterTypes[c % 3][0]});
        if (ownRates)
            for (const TestInfo &t : tests)
                centreRate.Text(code).Int(t.testID).Text(t.code).Text("").Real(t.rate * 0.9).Run();
    }

    // The bookings, day by day.
    Insert booking(db, "INSERT INTO Booking (Ccode, BookingID, BookingCode, Dated, Prefix, Patient, Sex, CareOf, "
                       "AgeDay, AgeMonth, AgeYear, DoctorCode, Doctor, DoctorID, Sample, SampleBy, CentreCode, Amount, "
                       "Remark, RegNo, Diagnose, BookingType, CRNo, CollCharges, AddtoReg) "
                       "VALUES ('C01',?,?,?,?,?,?,?,?,?,?,?,?,?,'BLOOD',?,?,?,NULL,?,NULL,?,?,?,'YES')");
    Insert bookingItem(db, "INSERT INTO BookingItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, "
                           "DelivaryDate, Rate, IsOk, IsPrinted) VALUES (?,?,?,?,?,?,?,?,?)");
    Insert patientTest(db, "INSERT INTO PatientTest (BookingID, Tests, TestsInitial) VALUES (?,?,?)");
    Insert work(db, "INSERT INTO Work (BookingID, Booking, TestResult, Printing, Dated) VALUES (?,?,?,?,?)");
    Insert result(db, "INSERT INTO TestResult (BookingID, BookingCode, RegNo, Dated, ItemOrder, TestID, Item, "
                      "TestValue, TestValueDesc, Unit, Normal, Result, IsFill, Formula, TestValueDuplicate, "
                      "RefValue, TestProfileTestID) VALUES (?,?,?,?,?,?,?,?,NULL,?,?,NULL,?,?,NULL,NULL,?)");
    Insert receipt(db, "INSERT INTO Receipt (BookingID, ReceiptCode, Dated, BookingDate, BookingCode, "
                       "DiscountPercent, DiscountAmount, DiscountBy, OtherCharge, paid, ExtraPaid, IsCancel, Remark, "
                       "Narration) VALUES (?,?,?,?,?,?,?,?,0,?,0,?,?,NULL)");
    Insert bill(db, "INSERT INTO Bill (Ccode, BookingID, BookingCode, Dated, Prefix, Patient, Sex, AgeDay, AgeMonth, "
                    "AgeYear, DoctorCode, Doctor, DoctorID, Sample, CentreCode, RegNo, BookingType, CRNo, Amount, "
                    "Discount, Advance, Net, BillNo, locked) "
                    "VALUES ('C01',?,?,?,?,?,?,?,?,?,?,?,?,'BLOOD',?,?,?,?,?,?,?,?,?,?)");
    Insert billItem(db, "INSERT INTO BillItem (BookingID, BookingCode, ItemOrder, TestID, TestCode, DelivaryDate, "
                        "Rate) VALUES (?,?,?,?,?,?,?)");
    // Stops before the long loop if a statement did not compile, for example because the schema no
    // longer has one of its columns. A new Insert must join this list and the one after the loop.
    for (Insert *i : {&group, &test, &testItem, &doctor, &centre, &centreRate, &booking, &bookingItem, &patientTest,
                      &work, &result, &receipt, &bill, &billItem})
        if (!i->IsValid()) {
            SetError(error, QString::fromUtf8(sqlite3_errmsg(db)));
            return false;
        }

    // These three run on over the whole period and never start again.
    qint64 bookingID = 0, receiptNo = 0, billNo = 0;
    // The last booking code given out by each centre, in the order of centres.
    std::vector<int> centreCodes(centres.size(), 0);
    // No real date has month or year 0, so the first day counts as a change and starts all series.
    int crYear = 0, crNo = 0, month = 0, year = 0;
    std::vector<int> picked;
    std::string tests_, initials_;
    for (QDate day = plan.first; day <= plan.last; day = day.addDays(1)) {
        const std::string dated = Iso(day);
        // 0 on the plan's last day. The closer a day is to the end, the more of its work is left
        // unfinished.
        const qint64 daysToEnd = day.daysTo(plan.last);
        // Counters of the centres start again by their counter type.
        for (size_t c = 0; c < centres.size(); ++c) {
            const char type = centres[c].counterType;
            // month and year still hold the previous day here, which is why they are updated after
            // this loop. On 1 April the daily and monthly centres start again at 1 and the yearly
            // ones go on.
            if (type == 'D' || (type == 'M' && day.month() != month) || (type == 'Y' && day.year() != year))
                centreCodes[c] = 0;
        }
        month = day.month();
        year = day.year();
        if (day.year() != crYear) {
            crYear = day.year();
            crNo = 0;
        }
        for (int n = 1; n <= plan.bookingsPerDay; ++n) {
            ++bookingID;
            // About 70 percent of the bookings belong to LAB; the rest spread over places 1 and
            // up. The plan needs at least two centres, as Below must not get 0.
            const size_t c = random.Chance(70) ? 0 : 1 + random.Below(int(centres.size()) - 1);
            const int code = ++centreCodes[c];
            const bool female = random.Chance(50);
            // An even place for a man, an odd one for a woman, as FirstNames is ordered.
            const int first = random.Below(12) * 2 + (female ? 1 : 0);
            const std::string patient = std::string(FirstNames[first]) + " " + LastNames[random.Below(16)];
            // -1 marks a patient who came without a doctor, about one in ten.
            const int doctorIndex = random.Chance(10) ? -1 : random.Below(plan.doctors);
            const int ageYear = random.Below(90);

            // Booked tests: the haemogram in a third of the bookings, then
            // others; one to seven in all, four on average.
            picked.clear();
            const int count = 1 + random.Below(7);
            // 3 is the place of the haemogram in tests, not its ID.
            if (random.Chance(33))
                picked.push_back(3);
            while (int(picked.size()) < count) {
                const int t = random.Below(int(tests.size()));
                // The haemogram is taken only as the first pick and refused after any other; the
                // loop below refuses repeats. A booking can want seven different tests, so the
                // plan needs at least 4 of its own beside the three delivered ones, or this loop
                // could fail to end.
                bool again = t == 3 && !picked.empty();
                for (int p : picked)
                    again = again || p == t;
                if (!again)
                    picked.push_back(t);
            }
            double amount = 0;
            tests_.clear();
            initials_.clear();
            for (int p : picked) {
                amount += tests[p].rate;
                // Comma-separated lists such as "HEMO,T005", for the booking's one PatientTest
                // row.
                tests_ += (tests_.empty() ? "" : ",") + tests[p].code;
                initials_ += (initials_.empty() ? "" : ",") + tests[p].initial;
            }
            // The last days are still in the laboratory's hands: results
            // and printing are missing there for some bookings.
            const bool resulted = daysToEnd > 2 || random.Chance(daysToEnd == 0 ? 30 : 70);
            // Nothing is printed without a result. A booking three days before the end has its
            // result for certain but is printed in only about 40 percent of cases.
            const bool printed = resulted && (daysToEnd > 3 || random.Chance(40));

            booking.Int(bookingID).Int(code).Text(dated).Text(female ? "Mrs." : "Mr.").Text(patient)
                .Text(female ? "F" : "M").Text(random.Chance(20) ? "Self" : LastNames[random.Below(16)])
                .Int(0).Int(0).Int(ageYear);
            // Each branch must bind exactly three values (code, name, ID), or everything after
            // them would slip into the wrong columns.
            if (doctorIndex < 0)
                booking.Text("").Text("Self").Null();
            else
                booking.Text(doctorCodes[doctorIndex]).Text(doctorNames[doctorIndex]).Int(doctorIndex + 1);
            // n is the RegNo, which counts from 1 each day over all centres, while code counts
            // within the centre. CRNo joins the year and a yearly series: the first of 2017 is
            // 201700001. The five digits leave room for 99,999 bookings a year.
            booking.Text(Collectors[random.Below(5)]).Text(centres[c].code).Real(amount).Int(n)
                .Text(BookingTypes[random.Below(5)]).Int(qint64(crYear) * 100000 + ++crNo)
                .Real(random.Chance(10) ? 50 : 0).Run();
            patientTest.Int(bookingID).Text(tests_).Text(initials_).Run();
            // The first Work row names who booked and, if there are results, who entered them.
            // Printing gets a row of its own, dated the next day.
            work.Int(bookingID).Text(Users[random.Below(4)]).Text(resulted ? Users[random.Below(4)] : "");
            work.Null().Null().Run();
            if (printed)
                work.Int(bookingID).Null().Null().Text(Users[random.Below(4)]).Text(Iso(day.addDays(1))).Run();

            int order = 0;
            for (int p : picked) {
                const TestInfo &t = tests[p];
                // A test partly resulted stays not OK.
                const bool ok = resulted && (daysToEnd > 2 || random.Chance(80));
                bookingItem.Int(bookingID).Int(code).Int(++order).Int(t.testID).Text(t.code)
                    .Text(Iso(day.addDays(t.reportDays))).Real(t.rate).Int(ok ? 1 : 0).Int(printed ? 1 : 0).Run();
                // A test that is not OK has its BookingItem row but no result lines, while other
                // tests of the same booking may have theirs.
                if (!ok)
                    continue;
                for (const Line &l : t.lines) {
                    // One draw decides two things. 0 and 1 give a number not marked as filled, 2 a
                    // single space and 3 an empty text, both marked as filled; the rest give
                    // filled values from 1.0 to 400.9.
                    const int roll = random.Below(100);
                    const bool filled = roll >= 2;
                    const std::string value = roll == 2 ? std::string(" ")
                                              : roll == 3 ? std::string()
                                                          : Format("%lld", 1 + random.Below(400)) + "."
                                                                + Format("%lld", random.Below(10));
                    result.Int(bookingID).Int(code).Int(n).Text(dated).Int(l.itemOrder).Int(l.testID)
                        .Text(l.item).Text(value).Text(l.unit).Text(l.normal).Int(filled ? 1 : 0);
                    if (l.formula.empty())
                        result.Null();
                    else
                        result.Text(l.formula);
                    // The last column ties a line to the profile it was booked through: 4 for the
                    // haemogram's lines, whose own test is 1 to 3, and 0 for all others.
                    result.Int(t.testID == HemoProfileID ? HemoProfileID : 0).Run();
                }
            }

            // Receipts: mostly one paid in full on the day; some none,
            // some two (a part now, the rest later), some cancelled, some
            // with a discount or a discount left Null.
            const int kind = random.Below(100);
            // 0 to 2 give no receipt, 3 to 5 give two, the rest one. The cancelled kinds 6 and 7
            // therefore always have a single receipt.
            const int receipts = kind < 3 ? 0 : kind < 6 ? 2 : 1;
            // What is still to pay. With 500 and a discount of 50 in two receipts, the first takes
            // 250 and leaves 500 - 300 = 200 for the second.
            double owed = amount;
            for (int r = 0; r < receipts; ++r) {
                const bool cancelled = kind == 6 || (kind == 7 && r == 0);
                const bool discount = r == 0 && random.Chance(12);
                const bool nullDiscount = r == 0 && !discount && random.Chance(3);
                // Ten percent, cut to a whole number.
                const double discountAmount = discount ? double(int(amount * 0.1)) : 0;
                double paid = receipts == 2 && r == 0 ? double(int(owed / 2)) : owed - discountAmount;
                // A cancelled receipt pays nothing and leaves the debt as it was.
                if (cancelled)
                    paid = 0;
                else
                    owed -= paid + discountAmount;
                const QDate receiptDay = r == 0 ? day : day.addDays(1 + random.Below(5));
                receipt.Int(bookingID).Text(Format("R%06lld", ++receiptNo)).Text(Iso(receiptDay)).Text(dated)
                    .Int(code).Real(discount ? 10 : 0);
                // All three branches bind two values, the discount's amount and who gave it. The
                // percentage was bound above and is 0, not NULL, in the Null case.
                if (nullDiscount)
                    receipt.Null().Null();
                else if (discount)
                    receipt.Real(cancelled ? 0 : discountAmount).Text(DiscountBys[random.Below(4)]);
                else
                    receipt.Real(0).Text("");
                receipt.Real(paid).Int(cancelled ? 1 : 0).Text(cancelled ? "Cancelled at the desk" : "").Run();
            }

            // One booking in ten gets a bill.
            if (random.Chance(10)) {
                // The bill's discount is drawn by itself and has no link to that of the receipts.
                const double discount = random.Chance(20) ? double(int(amount * 0.05)) : 0;
                bill.Int(bookingID).Int(code).Text(dated).Text(female ? "Mrs." : "Mr.").Text(patient)
                    .Text(female ? "F" : "M").Int(0).Int(0).Int(ageYear);
                if (doctorIndex < 0)
                    bill.Text("").Text("Self").Null();
                else
                    bill.Text(doctorCodes[doctorIndex]).Text(doctorNames[doctorIndex]).Int(doctorIndex + 1);
                // crNo is not raised here, so the bill carries the CRNo of its booking. Bills
                // older than the last two days are locked.
                bill.Text(centres[c].code).Int(n).Text("OPD").Int(qint64(crYear) * 100000 + crNo).Real(amount)
                    .Real(discount).Real(0).Real(amount - discount).Text(Format("%05lld", ++billNo))
                    .Int(daysToEnd > 1 ? 1 : 0).Run();
                int itemOrder = 0;
                for (int p : picked)
                    billItem.Int(bookingID).Int(code).Int(++itemOrder).Int(tests[p].testID).Text(tests[p].code)
                        .Text(Iso(day.addDays(tests[p].reportDays))).Real(tests[p].rate).Run();
            }
        }
    }
    for (Insert *i : {&group, &test, &testItem, &doctor, &centre, &centreRate, &booking, &bookingItem, &patientTest,
                      &work, &result, &receipt, &bill, &billItem})
        if (!i->Failure().empty()) {
            // A failed row does not stop the loop, but it fails the whole fill here, and FillFile
            // then does not commit.
            SetError(error, QString::fromStdString(i->Failure()));
            return false;
        }

    // Number series past what was written.
    const std::string counters =
        "UPDATE CounterProfile SET CounterValue = " + std::to_string(bookingID + 1)
        + " WHERE CounterName = 'BookingID';"
          "UPDATE CounterProfile SET CounterValue = " + std::to_string(receiptNo + 1)
        + " WHERE CounterName = 'ReceiptCode';"
          "UPDATE CounterProfile SET CounterValue = " + std::to_string(5 + plan.tests)
        + " WHERE CounterName = 'TESTID';"
          "UPDATE CounterProfile SET CounterValue = " + std::to_string(plan.doctors + 1)
        + " WHERE CounterName IN ('DoctorID', 'DoctorCode');";
    // Each series is set to the next free number: with 12 generated tests the IDs end at 16 and
    // TESTID becomes 17. An UPDATE that finds no such counter is not an error.
    return Exec(db, counters, error);
}

bool FillCell(sqlite3 *db, const Plan &plan, QString *error)
{
    // A seed of its own keeps the cell rows independent of what FillMain draws.
    Random random(7103);
    Insert cell(db, "INSERT INTO CellData (SampleNo, \"Values\", Cap_Date, Cap_Time, CellType, Captured) "
                    "VALUES (?,?,?,?,'M60',?)");
    if (!cell.IsValid()) {
        SetError(error, QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    const qint64 days = plan.first.daysTo(plan.last) + 1;
    // At most 40 rows a day, so a short plan is not swamped by a large cellRows.
    const int rows = int(std::min<qint64>(plan.cellRows, days * 40));
    std::string values;
    for (int r = 0; r < rows; ++r) {
        // Spreads the rows evenly and in date order. With 20 rows over 7 days, row 19 gives 19 * 7
        // / 20 = 6, the last day; the result never reaches days. The 64-bit product cannot
        // overflow at these sizes.
        const QDate day = plan.first.addDays(qint64(r) * days / rows);
        // A minute of the day from 08:00 to 17:59.
        const int minute = 8 * 60 + random.Below(10 * 60);
        const std::string time = Iso(day) + Format(" %02lld:", minute / 60) + Format("%02lld:00", minute % 60);
        // The sample number in the text is the one in the SampleNo column; both run from 1 to 500
        // and start over.
        values = "SID" + Format("%lld", r % 500 + 1) + " MICROS60 WBC" + Format("%lld", 40 + random.Below(80))
                 + " RBC" + Format("%lld", 400 + random.Below(150)) + " HGB" + Format("%lld", 100 + random.Below(70))
                 + " PLT" + Format("%lld", 150 + random.Below(300)) + " ";
        // Padding that brings each record to a more realistic length.
        values.append(420, 'x');
        // Rows before the last day are all captured; on the last day about half still wait.
        cell.Text(Format("%lld", r % 500 + 1)).Text(values).Text(Iso(day)).Text(time)
            .Int(day.daysTo(plan.last) > 0 || random.Chance(50) ? 1 : 0).Run();
    }
    if (!cell.Failure().empty()) {
        SetError(error, QString::fromStdString(cell.Failure()));
        return false;
    }
    return true;
}

// Opens a database file for a bulk fill: indexes dropped while the rows
// go in and made again after, no journal (a failed fill is thrown away).
bool FillFile(const QString &path, QString *error, bool (*fill)(sqlite3 *, const Plan &, QString *),
              const Plan &plan)
{
    sqlite3 *db = nullptr;
    // No CREATE flag: the database must exist already, with its tables.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        SetError(error, QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db))));
        // SQLite can hand back a handle even when opening fails, and it must still be closed.
        sqlite3_close_v2(db);
        return false;
    }
    std::vector<std::string> indexes;
    {
        sqlite3_stmt *stmt = nullptr;
        // The CREATE texts are saved before the drop, as they vanish from sqlite_master with the
        // indexes. Indexes that SQLite makes itself for keys have no sql and cannot be dropped, so
        // they are passed over.
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &stmt,
                           nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    std::string drops;
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &stmt,
                           nullptr);
        // The drops are collected first and run after the query is finalized, since a table cannot
        // be changed safely while a statement is still reading the schema.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            drops += std::string("DROP INDEX \"") + reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))
                     + "\";";
        sqlite3_finalize(stmt);
    }
    bool ok = Exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144;", error)
              && Exec(db, "BEGIN", error) && Exec(db, drops, error) && fill(db, plan, error);
    // Made again inside the same transaction, after the rows; building an index once over full
    // tables is quicker than updating it row by row.
    for (const std::string &sql : indexes)
        ok = ok && Exec(db, sql, error);
    ok = ok && Exec(db, "COMMIT", error);
    // Null for the error, so that this call cannot overwrite the message of an earlier failure.
    Exec(db, "PRAGMA journal_mode = DELETE", nullptr);
    sqlite3_close_v2(db);
    return ok;
}

// Twelve hex digits that change whenever the generated rows would. Any new Plan field that affects
// the rows must be added to the text below, or an old folder would be taken for the new plan.
QString Key(const Plan &plan)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(GeneratorVersion)
                     .arg(plan.first.toString(Qt::ISODate), plan.last.toString(Qt::ISODate))
                     .arg(plan.bookingsPerDay)
                     .arg(plan.doctors)
                     .arg(plan.centres)
                     .arg(plan.tests)
                     .arg(plan.cellRows)
                     .toUtf8());
    // The tables and seed rows; indexes and saved queries are upgraded in
    // place.
    for (const char *script : {"main.sql", "seed.sql", "cell.sql"})
        hash.addData(Schema::Script(QLatin1String(script)).toUtf8());
    return QString::fromLatin1(hash.result().toHex().left(12));
}

} // namespace

// 3,647 days. The fields not set here keep the defaults of Plan.
Plan TenYears()
{
    Plan plan;
    plan.name = QStringLiteral("tenyears");
    plan.first = QDate(2017, 1, 1);
    plan.last = QDate(2026, 12, 26);
    return plan;
}

// The last day of the ten years alone, with the same number of bookings, doctors, centres and
// tests.
Plan OneDay()
{
    Plan plan = TenYears();
    plan.name = QStringLiteral("oneday");
    plan.first = plan.last;
    plan.cellRows = 8;
    return plan;
}

// Seven days of 25 bookings, 175 in all. The span crosses into April, so monthly counters start
// again within it, and four centres are enough for all three counter types to occur.
Plan Small()
{
    Plan plan;
    plan.name = QStringLiteral("small");
    plan.first = QDate(2026, 3, 27);
    plan.last = QDate(2026, 4, 2);
    plan.bookingsPerDay = 25;
    plan.doctors = 12;
    plan.centres = 4;
    plan.tests = 12;
    plan.cellRows = 20;
    return plan;
}

// The folder must have been built by Schema already. The cell database is filled only if the main
// one succeeded.
bool Fill(const QString &folder, const Plan &plan, QString *error)
{
    const QDir dir(folder);
    return FillFile(dir.filePath(QLatin1String(Schema::MainFileName)), error, FillMain, plan)
        && FillFile(QDir(dir.filePath(QLatin1String(Schema::CellFolderName))).filePath(QLatin1String(Schema::CellFileName)),
                    error, FillCell, plan);
}

// Returns the path of a complete, upgraded folder, or an empty string with the reason in error.
// The first call for a plan generates the data; later calls find the marker and go straight to the
// upgrade.
QString CachedFolder(const QString &root, const Plan &plan, QString *error)
{
    const QString folder = QDir(root).filePath(plan.name + QLatin1Char('-') + Key(plan));
    const QString done = QDir(folder).filePath(QStringLiteral("generated"));
    if (!QFileInfo::exists(done)) {
        // Built under another name and renamed only when complete, so an interrupted run never
        // leaves a half-filled folder under the final one.
        const QString part = folder + QStringLiteral(".part");
        QDir(part).removeRecursively();
        // Clears a folder without its marker, as the rename below needs the name to be free.
        QDir(folder).removeRecursively();
        Schema::FolderOptions options;
        options.adminPassword = QStringLiteral("bench");
        if (!Schema::BuildProgramFolder(part, options, error) || !Fill(part, plan, error))
            return QString();
        // Written inside the part folder, so the marker and the data appear in the final place
        // together.
        QFile marker(QDir(part).filePath(QStringLiteral("generated")));
        if (!marker.open(QIODevice::WriteOnly) || !QDir().rename(part, folder)) {
            SetError(error, QStringLiteral("cannot put the generated folder in place at %1").arg(folder));
            return QString();
        }
    }
    QStringList changes;
    // Run for cached folders too: the key covers tables and seed rows only, so newer indexes and
    // saved queries reach an old folder here.
    if (!Schema::Upgrade(folder, &changes, error))
        return QString();
    return folder;
}

} // namespace LabData
