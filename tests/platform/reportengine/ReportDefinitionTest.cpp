// Loading definitions: names, faults named with their place, files of other
// programs, and mutated definitions that must never crash or hang.
#include "platform/reportengine/ReportLayout.h"
#include "tests/platform/reportengine/ReportFixtures.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ReportEngine;
using namespace ReportFixtures;

namespace {

// Gives back the message of the DefinitionError, or "(loaded)" when the text parses, so a
// definition wrongly accepted shows up as a plain mismatch in the comparing test. The name passed
// here is only a label: it comes back as the prefix of the messages. An exception of another type
// is not caught and fails the test.
QString ParseError(const QByteArray &json)
{
    try {
        ParseDefinition(json, QStringLiteral("Report/Bad.rpt"));
    } catch (const DefinitionError &e) {
        return e.Message();
    }
    return QStringLiteral("(loaded)");
}

// Has to return void, because ASSERT_TRUE leaves the function with a bare return. A failed open
// ends only this helper, not the test that called it. The QFile closes on leaving, so the bytes
// are on disk before the caller loads the file.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(ReportDefinition, BadDefinitionsNameTheFileAndTheFault)
{
    // Stops after a comma inside the open object; a case that starts with it supplies the
    // remaining keys and the closing brace.
    const QByteArray head = R"({"format": "tarvo-report", "version": 1, )";
    const struct {
        QByteArray json;
        const char *message;
    } cases[] = {
        {"{\n  \"format\": \"tarvo-report\",\n  \"version\": 1\n  \"bands\": {}\n}",
         "Report/Bad.rpt: line 4, column 4: unterminated object"},
        {R"({"version": 1, "bands": {}})", "Report/Bad.rpt: this is no report definition of this program (it lacks \"format\": \"tarvo-report\")"},
        {R"({"format": "tarvo-report", "bands": {}})", "Report/Bad.rpt: missing key \"version\""},
        {R"({"format": "tarvo-report", "version": 2, "bands": {}})", "Report/Bad.rpt: version 2 is not known (this program reads version 1)"},
        {head + R"("bands": {"detial": {"height": 5}}})", "Report/Bad.rpt: bands: unknown band \"detial\""},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "txt", "x": 0, "y": 0}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: unknown item kind \"txt\""},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "text", "text": "a", "x": 0, "y": 0, "widht": 5}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: unknown key \"widht\""},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "field", "x": 0, "y": 0, "width": 5}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: missing key \"column\""},
        {head + R"("bands": {"detail": {"height": "5"}}})", "Report/Bad.rpt: bands.detail: \"height\" must be a number"},
        {head + R"("bands": {"detail": {"height": -1}}})", "Report/Bad.rpt: bands.detail: \"height\" must lie between 0 and 267"},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "text", "text": "a", "x": 0, "y": 0, "width": 5, "grow": "yes"}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: \"grow\" must be true or false"},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "subreport", "name": "Lines", "x": 0, "y": 0}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: no sub-report named \"Lines\" in \"subreports\""},
        {head + R"("bands": {}, "subreports": {"S": {"bands": {"pageHeader": {"height": 5}}}}})",
         "Report/Bad.rpt: subreports.S.bands: a sub-report has no band \"pageHeader\""},
        {head + R"("bands": {"detail": {"height": 5, "items": [{"kind": "sum", "column": "A", "scope": "group", "x": 0, "y": 0, "width": 5}]}}})",
         "Report/Bad.rpt: bands.detail.items[0]: a group total stands only in a group's header or footer"},
        {head + R"("page": {"size": "B9"}, "bands": {}})",
         "Report/Bad.rpt: page: unknown page size \"B9\" (A3, A4, A5, Letter, Legal or {\"width\": mm, \"height\": mm})"},
        {head + R"("page": {"margins": {"left": 150, "right": 150}}, "bands": {}})",
         "Report/Bad.rpt: page: the margins leave less than 10 mm of the page"},
        {head + R"("groups": [{"newPage": true}], "bands": {}})", "Report/Bad.rpt: groups[0]: missing key \"column\""},
        {head + R"("bands": []})", "Report/Bad.rpt: bands: must be an object"},
        {"[1, 2]", "Report/Bad.rpt: the definition must be one JSON object"},
        {"", "Report/Bad.rpt: this is no report definition of this program (report files of other programs cannot be read; a definition is a JSON text, see FORMAT.md)"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the JSON is
    // printed to tell which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(ParseError(c.json).toStdString(), c.message) << c.json.toStdString();
}

TEST(ReportDefinition, BinaryReportFileOfAnotherEngineIsRefused)
{
    QByteArray binary("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    binary += QByteArray(512, '\0');
    // Only the beginning is compared. JSON without the format key and text that is no JSON at all
    // share it and differ in the parenthesis that follows.
    EXPECT_TRUE(ParseError(binary).startsWith("Report/Bad.rpt: this is no report definition of this program"));
}

TEST(ReportDefinition, NamesArePlainFileNamesFoundInAnyCase)
{
    TestProgramFolder folder(TestProgramFolder::NoDatabases);
    QDir(folder.Path()).mkpath("Report");
    WriteFile(folder.FilePath("Report/TestResult.rpt"),
              R"({"format": "tarvo-report", "version": 1, "bands": {}})");

    // The caller gives neither folder nor extension, and the definition reports the spelling found
    // on disk, not the one asked for.
    EXPECT_TRUE(LoadDefinition("testresult").file.endsWith("Report/TestResult.rpt"));
    EXPECT_TRUE(LoadDefinition("TESTRESULT").file.endsWith("Report/TestResult.rpt"));
    // Both kinds of slash are tried on every platform, and "a/b" shows that a folder below Report
    // is refused just like a way out of it.
    for (const char *bad : {"../x", "/", "\\", "/etc/passwd", "..\\Data", "a/b", ""}) {
        try {
            LoadDefinition(bad);
            // ADD_FAILURE records the failure without throwing, so the handler below does not see
            // it and the next name is still tried.
            ADD_FAILURE() << bad << " was taken";
        } catch (const DefinitionError &e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The file name \"%1\" is not allowed: ").arg(bad)))
                << e.Message().toStdString();
        }
    }
    // An allowed name without a file gets a different message, which already shows the full
    // relative path that was looked for.
    try {
        LoadDefinition("Missing");
        ADD_FAILURE();
    } catch (const DefinitionError &e) {
        EXPECT_EQ(e.Message(), "Report/Missing.rpt: the report file does not exist");
    }
}

// Thousands of damaged copies of the fixture: each loads or is refused with
// a message naming the file, and whatever loads lays out.
TEST(ReportDefinition, MutatedDefinitionsNeverCrashOrHang)
{
    const QByteArray original = FileBytes(DataFile("Fixture.rpt"));
    // FileBytes gives an empty array when the file cannot be opened. The edit loop below would
    // then do nothing, and the rounds would test no damaged fixture.
    ASSERT_FALSE(original.isEmpty());
    const Db::Recordset rows = FixtureRows();
    // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    // Adding or reordering a draw changes all the rounds after it.
    QRandomGenerator random(20261226);
    const QList<QByteArray> tokens = {"{", "}", "[", "]", ",", ":", "\"", "-1", "1e308", "0", "null", "true",
                                      "\"kind\"", "\"subreport\"", "\"height\"", "99999", "\\u0000"};
    // Wrong types stand beside numbers that are extreme or only just plausible: 260 still lies
    // within the 0 to 267 that a height may take, so it can get past the range check and strain
    // the layout.
    const QList<QJsonValue> values = {QJsonValue(-5), QJsonValue(0), QJsonValue(1e9), QJsonValue(0.01),
                                      QJsonValue("x"), QJsonValue(true), QJsonValue(QJsonArray()),
                                      QJsonValue(QJsonObject()), QJsonValue(QJsonValue::Null), QJsonValue(260)};
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        if (round % 2 == 0) {
            // Damage the text: flip, drop, insert or cut.
            bytes = original;
            // One to four edits, since bounded(4) gives 0 to 3. A cut at position 0 empties the
            // text, and the loop then has to stop because there is no position left to draw.
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const int at = random.bounded(bytes.size());
                switch (random.bounded(4)) {
                case 0: bytes[at] = char(random.bounded(256)); break;
                case 1: bytes.remove(at, 1 + random.bounded(8)); break;
                case 2: bytes.insert(at, tokens[random.bounded(tokens.size())]); break;
                case 3: bytes.truncate(at); break;
                }
            }
        } else {
            // Damage the structure: one value somewhere becomes another.
            QJsonObject root = QJsonDocument::fromJson(original).object();
            // Follows one random path down from the root and replaces a single value on it. Qt's
            // JSON values are copies, so each level writes the changed child back and returns
            // itself. Empty objects and arrays count as leaves. It is a std::function because the
            // lambda has to call itself by name.
            std::function<QJsonValue(QJsonValue, int)> mutate = [&](QJsonValue v, int depth) -> QJsonValue {
                if (v.isObject() && !v.toObject().isEmpty()) {
                    QJsonObject o = v.toObject();
                    const QStringList keys = o.keys();
                    const QString key = keys[random.bounded(keys.size())];
                    // Below the root, one time in three the whole member is replaced, however
                    // large; otherwise the walk goes deeper. At depth 0 it always goes deeper, so
                    // a filled section such as the bands is not swapped out whole there.
                    o[key] = depth > 0 && random.bounded(3) == 0 ? values[random.bounded(values.size())]
                                                                  : mutate(o[key], depth + 1);
                    return o;
                }
                if (v.isArray() && !v.toArray().isEmpty()) {
                    QJsonArray a = v.toArray();
                    const int i = random.bounded(a.size());
                    a[i] = mutate(a[i], depth + 1);
                    return a;
                }
                return values[random.bounded(values.size())];
            };
            // The result is always well-formed JSON, so these rounds get past the syntax check
            // that stops much of the damaged text and test the checks on keys, types and ranges.
            bytes = QJsonDocument(mutate(root, 0).toObject()).toJson();
        }
        // Parsing and layout share one handler, so a DefinitionError from either counts as a
        // refusal and needs the file name in front. Other exceptions end the test. A round counts
        // as loaded only once its layout has returned.
        try {
            const Definition def = ParseDefinition(bytes, QStringLiteral("Report/Fuzz.rpt"));
            ReportData data;
            data.rows = rows;
            data.subreports.insert("S", rows);
            const LaidOutReport report = Layout(def, data);
            EXPECT_GE(report.pages.size(), 1);
            ++loaded;
        } catch (const DefinitionError &e) {
            ASSERT_TRUE(e.Message().startsWith("Report/Fuzz.rpt: ")) << e.Message().toStdString();
        }
    }
    EXPECT_GT(loaded, 100);  // the mutations reach the layout too
}
