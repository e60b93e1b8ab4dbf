/*
 * Checks the parameter rows that Cls_TestValues builds for a model code, before and apart from the
 * reading of real messages. A collection picks its table when it is constructed, from the code
 * passed in or from Globel::MachineType, and the tests then walk its rows or look them up with
 * Item. Counts, first and last keys and a grand total pin the shape of each table, while sampled
 * cells pin the markers, columns and scaling. The last test shows that loading a message into one
 * collection leaves another of the same model unfilled.
 */
#include "analyser/Cls_TestValues.h"

#include "core/widgets/GlobelMain.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Keeps table order and repeated names, so the size of the list can be compared with a set of the
// same names.
QStringList Names(const Cls_TestValues &values)
{
    QStringList out;
    for (const Cls_TestValue &v : values)
        out << v.Test;
    return out;
}

// Every field of a row, for comparing rows of two tables.
QString Describe(const Cls_TestValue &v)
{
    // Each arg() fills the lowest numbered marker still left, so the order of the calls must
    // follow the order of the fields. An operand that is not set prints as empty text.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(v.Test)
        .arg(v.Serial)
        .arg(v.St)
        .arg(v.ED)
        .arg(v.printflag)
        .arg(v.oper)
        .arg(v.forval.toString())
        .arg(v.Data_Type)
        .arg(v.TestStr + v.EndStr + QString::number(v.Position) + QString::number(v.StrLen)
             + QString::number(v.Length));
}

} // namespace

TEST(ParameterTables, EachCodeHasItsRowsWithUniqueKeys)
{
    // The code must match exactly to find a table: "m60", "M60 " and the empty code give no rows
    // instead of an error, although "M60" has 21.
    const struct {
        const char *code;
        int rows;
        const char *first;
        const char *last;
    } cases[] = {
        {"M60", 21, "DATE", "PDW"},        {"M18", 26, "DATE", "PLT Histo"},
        {"C19", 45, "Text Idenfier", "PLT Histo"}, {"BC36", 45, "Text Idenfier", "PLT Histo"},
        {"C19-J", 45, "Text Idenfier", "PLT Histo"}, {"BC23", 46, "Text Idenfier", "PLT Histo"},
        {"KX21", 0, "", ""},               {"XP100", 24, "STX", "PCT"},
        {"NK", 23, "ID", "PLT Histo"},     {"NK6420", 24, "Date", "PLT Histo"},
        {"NK7222", 24, "ID", "PDW"},       {"NK6550", 25, "Date", "RDWRCV"},
        {"Alfa", 26, "DATE", "PLT Histo"}, {"BDAlfa", 27, "DATE", "LPCA"},
        {"HB5P", 31, "DATE", "LIC%"},      {"NR3H", 27, "ID", "PLCC"},
        {"BC5150", 35, "DATE", "LIC%"},    {"H33S", 28, "DATE", "PLCC#"},
        {"m60", 0, "", ""},                {"", 0, "", ""},
        {"M60 ", 0, "", ""},
    };
    int total = 0;
    for (const auto &c : cases) {
        Cls_TestValues values{QString::fromLatin1(c.code)};
        // Fatal on purpose: first() and last() below must not run on an empty list when a count is
        // wrong.
        ASSERT_EQ(values.Count(), c.rows) << c.code;
        const QStringList names = Names(values);
        QSet<QString> keys;
        // Item() ignores case, so two keys that differ only in case would hide one another.
        // Folding them before the insert makes such a pair shrink the set.
        for (const QString &n : names)
            keys.insert(n.toUpper());
        EXPECT_EQ(keys.size(), names.size()) << c.code << ": a key repeats";
        if (c.rows) {
            EXPECT_EQ(names.first(), QLatin1String(c.first)) << c.code;
            EXPECT_EQ(names.last(), QLatin1String(c.last)) << c.code;
        }
        if (QLatin1String(c.code) != QLatin1String("BC36"))
            total += c.rows;  // one table serves C19 and BC36
    }
    // Counting BC36 as well would add its 45 rows a second time and give 522.
    EXPECT_EQ(total, 477);
}

TEST(ParameterTables, TheM60TableAsItReadsTheStoredText)
{
    Cls_TestValues values{"M60"};
    int printed = 0;
    for (const Cls_TestValue &v : values) {
        // Adds 1 for a row that is printed, so the sum of 19 leaves two of the 21 rows unprinted.
        printed += v.printflag;
        // The stored length is one more than the marker itself: "MONO%" has five characters and a
        // StrLen of 6. St and Position stay 0, as these rows are located by marker text and not by
        // column or field number.
        EXPECT_EQ(v.StrLen, v.TestStr.size() + 1) << v.Test.toStdString();
        EXPECT_EQ(v.St, 0);
        EXPECT_EQ(v.Position, 0);
    }
    EXPECT_EQ(printed, 19);
    // The key of a row and the marker searched for in the message may differ: the row "MID%" looks
    // for "MONO%".
    const Cls_TestValue *mid = values.Item("MID%");
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->TestStr, "MONO%");
    EXPECT_EQ(mid->Serial, 9);
    const Cls_TestValue *plt = values.Item("PLT");
    EXPECT_EQ(plt->oper, "*");
    // An operator without an operand is a valid row. The value is then left unscaled, so code that
    // applies oper has to test forval first.
    EXPECT_FALSE(plt->forval.isValid());
    EXPECT_EQ(values.Item("NAME")->Data_Type, DataType::Text);
    EXPECT_EQ(values.Item("SEQ")->Length, 16);
}

TEST(ParameterTables, LookUpIgnoresCaseAndGivesNullWhenAbsent)
{
    Cls_TestValues values{"M60"};
    ASSERT_NE(values.Item("wbc"), nullptr);
    EXPECT_EQ(values.Item("wbc")->Test, "WBC");
    // The table does have an RDW row, so this null shows that the whole key must match and not
    // just its beginning.
    EXPECT_EQ(values.Item("RDWCV"), nullptr);
    // Positions count from 1 up to Count(). Both 0 and 22, one past the 21 rows, give null.
    EXPECT_EQ(values.Item(1)->Test, "DATE");
    EXPECT_EQ(values.Item(21)->Test, "PDW");
    EXPECT_EQ(values.Item(0), nullptr);
    EXPECT_EQ(values.Item(22), nullptr);
}

TEST(ParameterTables, TheFixedColumnTablesShareTheirRows)
{
    Cls_TestValues c19{"C19"}, bc36{"BC36"}, j{"C19-J"}, bc23{"BC23"};
    QStringList a, b;
    for (const Cls_TestValue &v : c19)
        a << Describe(v);
    for (const Cls_TestValue &v : bc36)
        b << Describe(v);
    EXPECT_EQ(a, b);
    // C19-J: the same names in the same order; other columns; PLT divided.
    EXPECT_EQ(Names(j), Names(c19));
    int sameColumns = 0;
    for (const Cls_TestValue &v : j) {
        // The lookup finds a row for each name because both tables hold the same names, as
        // compared above.
        const Cls_TestValue *other = c19.Item(v.Test);
        sameColumns += v.St == other->St && v.ED == other->ED;
        // PLT is left out because its scale differs by design: "/100" in C19-J and "*1000" in C19.
        if (v.Test != QLatin1String("PLT")) {
            EXPECT_EQ(v.oper + v.forval.toString(), other->oper + other->forval.toString()) << v.Test.toStdString();
        }
    }
    EXPECT_EQ(sameColumns, 1);  // only "Text Idenfier" at 2/1
    EXPECT_EQ(j.Item("PLT")->oper + j.Item("PLT")->forval.toString(), "/100");
    EXPECT_EQ(c19.Item("PLT")->oper + c19.Item("PLT")->forval.toString(), "*1000");
    // BC23 reads PLTL and PLT from one column.
    EXPECT_EQ(bc23.Item("PLTL")->St, 87);
    // One column serves two rows with separate scaling, so a change of the PLT column has to be
    // made in both.
    EXPECT_EQ(bc23.Item("PLT")->St, 87);
    EXPECT_EQ(bc23.Item("PLTL")->oper + bc23.Item("PLTL")->forval.toString(), "/100");
    EXPECT_EQ(c19.Item("PLTL"), nullptr);
}

TEST(ParameterTables, SampledRowsOfTheOtherTables)
{
    struct Expect {
        const char *code, *test;
        // The position fields of the row joined with "/". Which fields go in depends on the model,
        // as chosen in the loop below.
        QString locator;
        const char *scale;
        bool print;
        int type;
    };
    const Expect rows[] = {
        {"XP100", "LIMPH#", "131/4", "/10", true, 4},
        {"XP100", "Date", "45/8", "", false, 133},
        {"M18", "PCT", "PCT;/4/5", "", true, 4},
        {"M18", "WBC", "WBC;/4/4", "*1000", true, 4},
        {"NK", "PLT Histo", "531", "", false, 4},
        {"NK7222", "PLTL", "22", "/100", false, 4},
        {"NK6550", "RDWRSD", "21", "", true, 4},
        {"NK6550", "ID", "2", "", true, 200},
        {"Alfa", "DATE", "DATE:/T", "", false, 4},
        {"BDAlfa", "DATE", "DATE:/T", "", true, 7},
        {"BDAlfa", "PDWA", "PDWR:/:", "", true, 4},
        {"HB5P", "PLCC#", "^^^P-LCC", "", true, 4},
        {"BC5150", "WBC", "^WBC^/5/2", "*1000", true, 4},
        {"BC5150", "NAME", "PID|/4/5", "", false, 200},
        {"H33S", "WBC1", "^WBC^/5/2", "", true, 4},
        {"NR3H", "PDWCV", "^PDWCV|/0/2", "/100", true, 4},
    };
    for (const Expect &e : rows) {
        Cls_TestValues values{QString::fromLatin1(e.code)};
        const Cls_TestValue *v = values.Item(QString::fromLatin1(e.test));
        ASSERT_NE(v, nullptr) << e.code << " " << e.test;
        QString locator;
        const QString code = QString::fromLatin1(e.code);
        // Each branch joins the fields that matter for that model's rows. "Alfa" also matches
        // BDAlfa, and "NK" covers NK7222 and NK6550. BC5150, H33S and NR3H fall through to the
        // last branch, where "^WBC^/5/2" means a marker of five characters and Position 2.
        if (code == "XP100")
            locator = QStringLiteral("%1/%2").arg(v->St).arg(v->ED);
        else if (code == "M18")
            locator = QStringLiteral("%1/%2/%3").arg(v->TestStr).arg(v->StrLen).arg(v->Length);
        else if (code.startsWith("NK"))
            locator = QString::number(v->Position);
        else if (code.contains("Alfa"))
            locator = v->TestStr + "/" + v->EndStr;
        else if (code == "HB5P")
            locator = v->TestStr;
        else
            locator = QStringLiteral("%1/%2/%3").arg(v->TestStr).arg(v->StrLen).arg(v->Position);
        EXPECT_EQ(locator, e.locator) << e.code << " " << e.test;
        // An unset operand adds nothing, so a row without scaling compares equal to "".
        EXPECT_EQ(v->oper + v->forval.toString(), QLatin1String(e.scale)) << e.code << " " << e.test;
        EXPECT_EQ(v->printflag, e.print) << e.code << " " << e.test;
        EXPECT_EQ(v->Data_Type, e.type) << e.code << " " << e.test;
    }
}

TEST(ParameterTables, ANewCollectionTakesTheCurrentModelCodeAndIsIndependent)
{
    // The model code is global and shared with other tests, so it is put back before the first
    // check can fail.
    const QString before = Globel::MachineType;
    Globel::MachineType = "NK";
    Cls_TestValues nk;
    Globel::MachineType = "M60";
    Cls_TestValues a, b;
    Globel::MachineType = before;
    // MachineType was changed twice after nk was built, yet nk keeps its 23 rows: the code is read
    // at construction only.
    EXPECT_EQ(nk.Count(), 23);
    EXPECT_EQ(a.Count(), 21);
    // Only a is loaded. If the collections shared their rows, the HGB of b would be set too.
    a.LoadValues("RESULTS HGB  13.5", false);
    EXPECT_DOUBLE_EQ(a.Item("HGB")->Value.toDouble(), 13.5);
    for (const Cls_TestValue &v : b)
        EXPECT_FALSE(v.Value.isValid()) << v.Test.toStdString();
}
