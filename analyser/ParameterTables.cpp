// The parameter tables of the analyser models, as constant data, and the
// adders that turn a table row into a Cls_TestValue.
#include "analyser/Cls_TestValues.h"

namespace {

using namespace DataType;

// Scaling: an operator and a whole-number operand (0: no operand, null).
struct Scale {
    // Holds '*' or '/' in the tables below, and 0 for no operator. Oper() turns it into the string
    // that the row carries.
    char oper;
    // A real operand of 0 cannot be expressed, because Forval() reads 0 as "no operand" and hands
    // on a null QVariant.
    int forval;
};
// Both halves are zero, so a row with None ends up with a null operator string and a null operand.
constexpr Scale None{0, 0};
// Only describes the scaling; nothing is multiplied here. Mul(100) reaches the Cls_TestValue as
// the string "*" and the int 100.
constexpr Scale Mul(int n) { return {'*', n}; }
// The operand is an int, so a factor below one is written as a division: Div(10) stands where a
// factor of 0.1 would be needed.
constexpr Scale Div(int n) { return {'/', n}; }
// The operator and the operand are converted separately, so this gives a row whose oper is "*"
// while its forval is null. Code that uses a row cannot take a set operator as proof of an
// operand. The PLT row of kM60 uses it.
constexpr Scale MulWithoutOperand{'*', 0};

// Where a value stands in a fixed-column message. In the tables the second number is a width, not
// an end column: on "C19", WBC is {36, 4} and the next row, LYMPH#, starts at 36 + 4 = 40.
struct Place {
    qint16 st;
    qint16 ed;
};

// "C19"/"BC36", "C19-J" and "BC23" share their rows; only the columns, the
// scaling of PLT on "C19-J" and the row PLTL of "BC23" differ.
struct FixedRow {
    // Handed on unchanged as the row's Test name, through QLatin1String, so a name here has to
    // stay within Latin-1.
    const char *test;
    // Not a unique key: on "BC23" the rows PLTL and PLT both have serial 20.
    qint16 serial;
    // One place for each layout, of which Build picks one. c19 serves "BC36" as well as "C19".
    Place c19, c19j, bc23;
    bool print;
    Scale scale;       // "C19", "BC36", "BC23"
    Scale scaleC19J;   // "C19-J"
    // One of the DataType constants, which the using directive above lets the tables name without
    // a prefix.
    qint32 type;
    // When true, Build drops the row for the other three codes, so its c19 and c19j places are not
    // used.
    bool bc23Only;
};

// Fills the c19 and c19j places of the PLTL row. It does not reach AddColumnTest, because Build
// skips that row unless the code is "BC23".
constexpr Place No{0, 0};

// Rows are added in the order written here. In the c19 and c19j columns each field starts where
// the one before it ends, from SampleID on (on "C19" 13 + 10 = 23, then 23 + 1 = 24), so a changed
// width moves the start of all the fields after it. PLTL and PLT read the same four columns on
// "BC23", 87 to 90, and differ in their scaling: "/" 100 against "*" 1000.
const FixedRow kFixed[] = {
    {"Text Idenfier", 1, {2, 1}, {2, 1}, {2, 1}, false, None, None, Text, false},
    {"SampleID", 2, {13, 10}, {3, 8}, {16, 8}, false, None, None, Number, false},
    {"Sample Mode", 3, {23, 1}, {11, 1}, {22, 1}, false, None, None, Number, false},
    {"Sampling Date", 4, {24, 8}, {12, 8}, {23, 8}, false, None, None, Date, false},
    {"Sampling Time", 5, {32, 4}, {20, 4}, {31, 6}, false, None, None, Time, false},
    {"WBC", 6, {36, 4}, {24, 4}, {37, 4}, true, Mul(100), Mul(100), Number, false},
    {"LYMPH#", 7, {40, 4}, {28, 4}, {41, 4}, true, Div(10), Div(10), Number, false},
    {"MID#", 8, {44, 4}, {32, 4}, {45, 4}, true, Div(10), Div(10), Number, false},
    {"GRAN#", 9, {48, 4}, {36, 4}, {49, 4}, true, Div(10), Div(10), Number, false},
    {"LYMPH%", 10, {52, 3}, {40, 3}, {53, 3}, true, Div(10), Div(10), Number, false},
    {"MID%", 11, {55, 3}, {43, 3}, {56, 3}, true, Div(10), Div(10), Number, false},
    {"GRAN%", 12, {58, 3}, {46, 3}, {59, 3}, true, Div(10), Div(10), Number, false},
    {"RBC", 13, {61, 3}, {49, 3}, {62, 4}, true, Div(100), Div(100), Number, false},
    {"HGB", 14, {64, 3}, {52, 3}, {66, 3}, true, Div(10), Div(10), Number, false},
    {"MCHC", 15, {67, 4}, {55, 4}, {69, 4}, true, Div(10), Div(10), Number, false},
    {"MCV", 16, {71, 4}, {59, 4}, {73, 4}, true, Div(10), Div(10), Number, false},
    {"MCH", 17, {75, 4}, {63, 4}, {77, 4}, true, Div(10), Div(10), Number, false},
    {"RDWCV", 18, {79, 3}, {67, 3}, {81, 3}, true, Div(10), Div(10), Number, false},
    {"HCT", 19, {82, 3}, {70, 3}, {84, 3}, true, Div(10), Div(10), Number, false},
    {"PLTL", 20, No, No, {87, 4}, true, Div(100), Div(100), Number, true},
    {"PLT", 20, {85, 4}, {73, 4}, {87, 4}, true, Mul(1000), Div(100), Number, false},
    {"MPV", 21, {89, 3}, {77, 3}, {91, 3}, true, Div(10), Div(10), Number, false},
    {"PDW", 22, {92, 3}, {80, 3}, {94, 3}, true, Div(10), Div(10), Number, false},
    {"PCT", 23, {95, 3}, {83, 3}, {97, 3}, true, Div(1000), Div(1000), Number, false},
    {"RDWSD", 24, {98, 4}, {86, 4}, {100, 4}, true, Div(10), Div(10), Number, false},
    {"Reserved", 25, {102, 12}, {90, 15}, {104, 12}, false, None, None, Number, false},
    {"Rm", 26, {114, 1}, {105, 1}, {116, 1}, false, None, None, Number, false},
    {"R1", 27, {115, 1}, {106, 1}, {117, 1}, false, None, None, Number, false},
    {"R2", 28, {116, 1}, {107, 1}, {118, 1}, false, None, None, Number, false},
    {"R3", 29, {117, 1}, {108, 1}, {119, 1}, false, None, None, Number, false},
    {"R4", 30, {118, 1}, {109, 1}, {120, 1}, false, None, None, Number, false},
    {"Pm", 31, {119, 1}, {110, 1}, {121, 1}, false, None, None, Number, false},
    {"Ps", 32, {120, 1}, {111, 1}, {122, 1}, false, None, None, Number, false},
    {"PI", 33, {121, 1}, {112, 1}, {123, 1}, false, None, None, Number, false},
    {"L1 Region", 34, {122, 3}, {113, 3}, {124, 3}, false, None, None, Number, false},
    {"L2 Region", 35, {125, 3}, {116, 3}, {127, 3}, false, None, None, Number, false},
    {"L3 Region", 36, {128, 3}, {119, 3}, {130, 3}, false, None, None, Number, false},
    {"L4 Region", 37, {131, 3}, {122, 3}, {133, 3}, false, None, None, Number, false},
    {"L5 Region", 38, {134, 3}, {125, 3}, {136, 3}, false, None, None, Number, false},
    {"L6 Region", 39, {137, 3}, {128, 3}, {139, 3}, false, None, None, Number, false},
    {"L7 Region", 40, {140, 3}, {131, 3}, {142, 3}, false, None, None, Number, false},
    {"L8 Region", 41, {143, 3}, {134, 3}, {145, 3}, false, None, None, Number, false},
    {"Reserved1", 42, {146, 16}, {137, 4}, {148, 16}, false, None, None, Number, false},
    {"WBC Histo", 43, {162, 3}, {141, 3}, {162, 3}, false, None, None, Number, false},
    {"RBC Histo", 44, {165, 3}, {144, 3}, {165, 3}, false, None, None, Number, false},
    {"PLT Histo", 45, {168, 3}, {147, 3}, {168, 3}, false, None, None, Number, false},
};

// The single-layout counterpart of FixedRow. Both kinds go through AddColumnTest, so the resulting
// rows have the same shape.
struct ColumnRow {
    const char *test;
    // st and ed are a start and a width, as in Place: WBC has 76 and 4, and RBC starts at 81,
    // which leaves one column between them.
    qint16 serial, st, ed;
    bool print;
    Scale scale;
    qint32 type;
};

// From WBC to PCT the starts go up in steps of 5 with a width of 4, except that PLTL and PLT share
// column 111. Those two rows take the same characters and offer them at two scales, "/" 100 and
// "*" 1000; here, unlike in kFixed, they have separate serials, 11 and 12. A new row in the middle
// needs the serials after it renumbered by hand.
const ColumnRow kXP100[] = {
    {"STX", 1, 2, 25, false, None, Text},
    {"Date", 2, 45, 8, false, None, Date},
    {"SampleID", 3, 54, 15, true, None, Number},
    {"WBC", 4, 76, 4, true, Mul(100), Number},
    {"RBC", 5, 81, 4, true, Div(100), Number},
    {"HGB", 6, 86, 4, true, Div(10), Number},
    {"HCT", 7, 91, 4, true, Div(10), Number},
    {"MCV", 8, 96, 4, true, Div(10), Number},
    {"MCH", 9, 101, 4, true, Div(10), Number},
    {"MCHC", 10, 106, 4, true, Div(10), Number},
    {"PLTL", 11, 111, 4, true, Div(100), Number},
    {"PLT", 12, 111, 4, true, Mul(1000), Number},
    {"LYMPH%", 13, 116, 4, true, Div(10), Number},
    {"MID%", 14, 121, 4, true, Div(10), Number},
    {"GRAN%", 15, 126, 4, true, Div(10), Number},
    {"LIMPH#", 16, 131, 4, true, Div(10), Number},
    {"MID#", 17, 136, 4, true, Div(10), Number},
    {"GRAN#", 18, 141, 4, true, Div(10), Number},
    {"RDWSD", 19, 146, 4, true, Div(10), Number},
    {"RDWCV", 20, 151, 4, true, Div(10), Number},
    {"PDW", 21, 156, 4, true, Div(10), Number},
    {"MPV", 22, 161, 4, true, Div(10), Number},
    {"PLCR", 23, 166, 4, true, Div(10), Number},
    {"PCT", 24, 171, 4, true, Div(100), Number},
};

// A row whose value is located by a piece of text in the message instead of by a column. The test
// name and the marker are independent, so the same marker can differ from the name shown for it,
// as with MID% and "MONO%" in kM60.
struct MarkerRow {
    const char *test;
    qint16 serial;
    const char *marker;
    // strLen is written by hand and not derived from marker, so the two have to be changed
    // together. In kM18 it equals the marker's length ("DATE;" has 5); in kM60 it is one more
    // ("HGB" has 4), which takes in the character after the marker. length is the size of the
    // value itself.
    qint16 strLen, length;
    bool print;
    Scale scale;
    qint32 type;
};

// The serials have gaps (8, 10, 13 and 15 are unused), so a serial cannot serve as an index into
// this table. PLT is the one row with an operator, and that operator comes without an operand.
const MarkerRow kM60[] = {
    {"DATE", 1, "DATE", 5, 8, false, None, Number},
    {"NAME", 2, "PATIENT", 8, 20, false, None, Text},
    {"SEQ", 3, "SID", 4, 16, true, None, Number},
    {"HGB", 4, "HGB", 4, 5, true, None, Number},
    {"WBC", 5, "WBC", 4, 5, true, None, Number},
    {"GRAN%", 6, "GRAN%", 6, 5, true, None, Number},
    {"LYMPH%", 7, "LYMPH%", 7, 5, true, None, Number},
    {"MID%", 9, "MONO%", 6, 5, true, None, Number},
    {"GRAN#", 11, "GRAN#", 6, 5, true, None, Number},
    {"LYMPH#", 12, "LYMPH#", 7, 5, true, None, Number},
    {"MID#", 14, "MONO#", 6, 5, true, None, Number},
    {"RBC", 16, "RBC", 4, 5, true, None, Number},
    {"HCT", 17, "HCT", 4, 5, true, None, Number},
    {"MCV", 18, "MCV", 4, 5, true, None, Number},
    {"MCH", 19, "MCH", 4, 5, true, None, Number},
    {"MCHC", 20, "MCHC", 5, 5, true, None, Number},
    {"PLT", 21, "PLT", 4, 5, true, MulWithoutOperand, Number},
    {"RDW", 22, "RDW", 4, 5, true, None, Number},
    {"MPV", 23, "MPV", 4, 5, true, None, Number},
    {"PCT", 24, "PCT", 4, 5, true, None, Number},
    {"PDW", 25, "PDW", 4, 5, true, None, Number},
};

// The ";" belongs to each marker and keeps similar ones apart: "LYM;" does not occur inside
// "LYM%;", nor "MCH;" inside "MCHC;". Without it, the count and percentage rows could pick up each
// other's values. The three curve rows take 350 characters each, against 10 at most for the other
// rows.
const MarkerRow kM18[] = {
    {"DATE", 1, "DATE;", 5, 10, false, None, Number},
    {"TIME", 2, "TIME;", 5, 5, false, None, Number},
    {"SEQ", 3, "SEQ;", 4, 3, true, None, Number},
    {"SID", 4, "SNO;", 4, 5, true, None, Number},
    {"ID", 5, "ID;", 3, 4, true, None, Number},
    {"WBC", 6, "WBC;", 4, 4, true, Mul(1000), Number},
    {"LYMPH%", 7, "LYM%;", 5, 4, true, None, Number},
    {"MID%", 8, "MON%;", 5, 4, true, None, Number},
    {"GRAN%", 9, "GRA%;", 5, 4, true, None, Number},
    {"LYMPH#", 10, "LYM;", 4, 4, true, None, Number},
    {"MID#", 11, "MON;", 4, 4, true, None, Number},
    {"GRAN#", 12, "GRA;", 4, 4, true, None, Number},
    {"RBC", 13, "RBC;", 4, 4, true, None, Number},
    {"HGB", 14, "HGB;", 4, 4, true, None, Number},
    {"HCT", 15, "HCT;", 4, 4, true, None, Number},
    {"MCV", 16, "MCV;", 4, 4, true, None, Number},
    {"MCH", 17, "MCH;", 4, 4, true, None, Number},
    {"MCHC", 18, "MCHC;", 5, 4, true, None, Number},
    {"RDW", 19, "RDW;", 4, 4, true, None, Number},
    {"PLT", 20, "PLT;", 4, 4, true, Mul(1000), Number},
    {"MPV", 21, "MPV;", 4, 4, true, None, Number},
    {"PCT", 22, "PCT;", 4, 5, true, None, Number},
    {"PDW", 23, "PDW;", 4, 4, true, None, Number},
    {"WBC Histo", 24, "WBC CURVE;", 10, 350, false, None, Number},
    {"RBC Histo", 25, "RBC CURVE;", 10, 350, false, None, Number},
    {"PLT Histo", 26, "PLT CURVE;", 10, 350, false, None, Number},
};

// A field (split at ";") or a line (split at CR), counted from 1.
struct NumberedRow {
    // The same row type serves field tables and line tables. Nothing in the row says which one is
    // meant; that is settled by the adder that Build calls for the table.
    const char *test;
    // position counts from 1, so code that indexes a zero-based list of split parts has to
    // subtract 1.
    qint16 serial, position;
    bool print;
    Scale scale;
    qint32 type;
};

// The table follows the serials, not the positions: GRAN# (serial 13) is field 46, while LYMPH%
// (serial 14) goes back to field 41. PLTL and PLT share both serial 10 and field 37, so only the
// name and the scaling tell them apart.
const NumberedRow kNK[] = {
    {"ID", 2, 18, true, None, Number},        {"WBC", 3, 19, true, Mul(1000), Number},
    {"RBC", 4, 30, true, None, Number},       {"HGB", 5, 31, true, None, Number},
    {"HCT", 6, 32, true, None, Number},       {"MCV", 7, 33, true, None, Number},
    {"MCH", 8, 34, true, None, Number},       {"MCHC", 9, 35, true, None, Number},
    {"PLTL", 10, 37, true, Div(100), Number}, {"PLT", 10, 37, true, Mul(1000), Number},
    {"LYMPH#", 11, 44, true, None, Number},   {"MID#", 12, 45, true, None, Number},
    {"GRAN#", 13, 46, true, None, Number},    {"LYMPH%", 14, 41, true, None, Number},
    {"MID%", 15, 42, true, None, Number},     {"GRAN%", 16, 43, true, None, Number},
    {"RDW", 17, 36, true, None, Number},      {"PCT", 18, 38, true, None, Number},
    {"MPV", 19, 39, true, None, Number},      {"PDW", 20, 40, true, None, Number},
    {"WBC Histo", 21, 21, false, None, Number}, {"RBC Histo", 22, 275, false, None, Number},
    {"PLT Histo", 23, 531, false, None, Number},
};

// Names that also occur in kNK keep the same serials here, but most sit at other fields. RBC to
// MCHC, PLT, RDW, PCT, MPV and PDW are 20 lower (RBC 30 becomes 10), the LYMPH, MID and GRAN rows
// are 37 lower (LYMPH# 44 becomes 7), and the three histograms stay at 21, 275 and 531.
const NumberedRow kNK6420[] = {
    {"Date", 1, 1, false, None, Number},      {"ID", 2, 2, true, None, Number},
    {"WBC", 3, 3, true, Mul(1000), Number},   {"RBC", 4, 10, true, None, Number},
    {"HGB", 5, 11, true, None, Number},       {"HCT", 6, 12, true, None, Number},
    {"MCV", 7, 13, true, None, Number},       {"MCH", 8, 14, true, None, Number},
    {"MCHC", 9, 15, true, None, Number},      {"PLTL", 10, 17, true, Div(100), Number},
    {"PLT", 10, 17, true, Mul(1000), Number}, {"LYMPH#", 11, 7, true, None, Number},
    {"MID#", 12, 8, true, None, Number},      {"GRAN#", 13, 9, true, None, Number},
    {"LYMPH%", 14, 4, true, None, Number},    {"MID%", 15, 5, true, None, Number},
    {"GRAN%", 16, 6, true, None, Number},     {"RDW", 17, 16, true, None, Number},
    {"PCT", 18, 18, true, None, Number},      {"MPV", 19, 19, true, None, Number},
    {"PDW", 20, 20, true, None, Number},      {"WBC Histo", 21, 21, false, None, Number},
    {"RBC Histo", 22, 275, false, None, Number}, {"PLT Histo", 23, 531, false, None, Number},
};

// Has separate MONO, EOSI and BASO rows where kNK has a single MID row for each unit. PLT is
// passed on unscaled, and the PLTL row reads the same field 22 with "/" 100 but is not flagged for
// printing. Here the two have their own serials, 21 and 22.
const NumberedRow kNK7222[] = {
    {"ID", 2, 2, true, None, Number},        {"WBC", 3, 4, true, Mul(1000), Number},
    {"GRAN%", 4, 7, true, None, Number},     {"LYMPH%", 5, 5, true, None, Number},
    {"MONO%", 6, 6, true, None, Number},     {"EOSI%", 7, 8, true, None, Number},
    {"BASO%", 8, 9, true, None, Number},     {"GRAN#", 9, 12, true, None, Number},
    {"LYMPH#", 10, 10, true, None, Number},  {"MONO#", 11, 11, true, None, Number},
    {"EOSI#", 12, 13, true, None, Number},   {"BASO#", 13, 14, true, None, Number},
    {"RBC", 14, 15, true, None, Number},     {"HGB", 15, 16, true, None, Number},
    {"HCT", 16, 17, true, None, Number},     {"MCV", 17, 18, true, None, Number},
    {"MCH", 18, 19, true, None, Number},     {"MCHC", 19, 20, true, None, Number},
    {"RDW", 20, 21, true, None, Number},     {"PLT", 21, 22, true, None, Number},
    {"PLTL", 22, 22, false, Div(100), Number}, {"PCT", 23, 23, true, None, Number},
    {"MPV", 24, 24, true, None, Number},     {"PDW", 25, 25, true, None, Number},
};

const NumberedRow kNK6550[] = {
    {"Date", 1, 1, true, None, Text},         {"ID", 2, 2, true, None, Text},
    {"WBC", 3, 3, true, None, Number},        {"RBC", 4, 12, true, None, Number},
    {"HGB", 5, 13, true, None, Number},       {"HCT", 6, 14, true, None, Number},
    {"MCV", 7, 15, true, None, Number},       {"MCH", 8, 16, true, None, Number},
    {"MCHC", 9, 17, true, None, Number},      {"PLT", 10, 19, true, None, Number},
    {"PLTL", 10, 19, false, Div(100), Number}, {"PLTH", 10, 19, false, Mul(1000), Number},
    {"LYMPH#", 11, 8, true, None, Number},    {"MONO#", 12, 9, true, None, Number},
    {"EOSI#", 14, 10, true, None, Number},    {"GRAN#", 13, 11, true, None, Number},
    {"LYMPH%", 15, 4, true, None, Number},    {"MONO%", 16, 5, true, None, Number},
    {"EOSI%", 17, 6, true, None, Number},     {"GRAN%", 18, 7, true, None, Number},
    {"PCT", 20, 20, true, None, Number},      {"MPV", 21, 21, true, None, Number},
    {"PDW", 22, 22, true, None, Number},      {"RDWRSD", 23, 21, true, None, Number},
    {"RDWRCV", 24, 18, true, None, Number},
};

// A row whose value is bounded by two pieces of text. It needs no length, so the value may vary in
// size from one message to the next.
struct BetweenRow {
    const char *test;
    qint16 serial;
    // The start text ends up in TestStr, the same member that holds the markers of other row
    // kinds, and the end text in EndStr.
    const char *start, *end;
    bool print;
    Scale scale;
    qint32 type;
};

// Start marks differ from the test names for the white cell groups: LR, MR and GR are the
// percentages, LA, MA and GA the counts. The ":" is part of the mark, so "MCH:" does not occur in
// "MCHC:". The end mark varies by row: ";" for ID and SEQ, ":" for the measured values, "T" for
// DATE, and a closing tag for the histograms, whose start marks are tags around the name. Serial 4
// is unused.
const BetweenRow kAlfa[] = {
    {"DATE", 1, "DATE:", "T", false, None, Number},
    {"ID", 2, "ID:", ";", false, None, Number},
    {"SEQ", 3, "SEQ:", ";", true, None, Number},
    {"HGB", 5, "HGB:", ":", true, None, Number},
    {"WBC", 6, "WBC:", ":", true, Mul(1000), Number},
    {"LYMPH%", 7, "LR:", ":", true, None, Number},
    {"MID%", 8, "MR:", ":", true, None, Number},
    {"GRAN%", 9, "GR:", ":", true, None, Number},
    {"LYMPH#", 10, "LA:", ":", true, None, Number},
    {"MID#", 11, "MA:", ":", true, None, Number},
    {"GRAN#", 12, "GA:", ":", true, None, Number},
    {"RBC", 13, "RBC:", ":", true, None, Number},
    {"MCV", 14, "MCV:", ":", true, None, Number},
    {"HCT", 15, "HCT:", ":", true, None, Number},
    {"MCH", 16, "MCH:", ":", true, None, Number},
    {"MCHC", 17, "MCHC:", ":", true, None, Number},
    {"RDWR", 18, "RDWR:", ":", true, None, Number},
    {"RDWA", 19, "RDWA:", ":", true, None, Number},
    {"PLT", 20, "PLT:", ":", true, None, Number},
    {"MPV", 21, "MPV:", ":", true, None, Number},
    {"PCT", 22, "PCT:", ":", true, None, Number},
    {"PDW", 23, "PDW:", ":", true, None, Number},
    {"LPCR", 24, "LPCR:", ":", true, None, Number},
    {"WBC Histo", 25, "<n>WBC<m>", "</v>", false, None, Number},
    {"RBC Histo", 26, "<n>RBC<m>", "</v>", false, None, Number},
    {"PLT Histo", 27, "<n>PLT<m>", "</v>", false, None, Number},
};

// Differs from kAlfa in a few ways: DATE is flagged for printing and typed DateTime, there are no
// histogram rows, and PLTL and PLTH reuse the "PLT:" mark with "/" 100 and "*" 1000. Those two
// extra rows push the later serials up by two, so MPV is 23 here and 21 in kAlfa; a serial means
// nothing without its machine code.
const BetweenRow kBDAlfa[] = {
    {"DATE", 1, "DATE:", "T", true, None, DateTime},
    {"ID", 2, "ID:", ";", false, None, Number},
    {"SEQ", 3, "SEQ:", ";", true, None, Number},
    {"HGB", 5, "HGB:", ":", true, None, Number},
    {"WBC", 6, "WBC:", ":", true, Mul(1000), Number},
    {"LYMPH%", 7, "LR:", ":", true, None, Number},
    {"MID%", 8, "MR:", ":", true, None, Number},
    {"GRAN%", 9, "GR:", ":", true, None, Number},
    {"LYMPH#", 10, "LA:", ":", true, None, Number},
    {"MID#", 11, "MA:", ":", true, None, Number},
    {"GRAN#", 12, "GA:", ":", true, None, Number},
    {"RBC", 13, "RBC:", ":", true, None, Number},
    {"MCV", 14, "MCV:", ":", true, None, Number},
    {"HCT", 15, "HCT:", ":", true, None, Number},
    {"MCH", 16, "MCH:", ":", true, None, Number},
    {"MCHC", 17, "MCHC:", ":", true, None, Number},
    {"RDWR", 18, "RDWR:", ":", true, None, Number},
    {"RDWA", 19, "RDWA:", ":", true, None, Number},
    {"PLT", 20, "PLT:", ":", true, None, Number},
    {"PLTL", 21, "PLT:", ":", true, Div(100), Number},
    {"PLTH", 22, "PLT:", ":", true, Mul(1000), Number},
    {"MPV", 23, "MPV:", ":", true, None, Number},
    {"PCT", 24, "PCT:", ":", true, None, Number},
    {"PDW", 25, "PDW:", ":", true, None, Number},
    {"PDWA", 26, "PDWR:", ":", true, None, Number},
    {"LPCR", 27, "LPCR:", ":", true, None, Number},
    {"LPCA", 28, "LPCA:", ":", true, None, Number},
};

// The leanest row kind: a marker with neither a length nor a position, so the marker, name and
// type are all that a row offers for finding its value.
struct RecordRow {
    const char *test;
    qint16 serial;
    const char *marker;
    bool print;
    Scale scale;
    qint32 type;
};

// A marker may serve several rows. DATE and SID both have "O" and the type Text, so only the name,
// the serial and the print flag tell them apart. PLT, PLTL and PLTH share "^^^PLT" and differ in
// scaling. The carets are part of the marker, and GRAN% and GRAN# are found under the NEU codes.
const RecordRow kHB5P[] = {
    {"DATE", 1, "O", false, None, Text},          {"SID", 2, "O", true, None, Text},
    {"HGB", 3, "^^^HGB", true, None, Number},     {"WBC", 4, "^^^WBC", true, Mul(1000), Number},
    {"LYMPH%", 5, "^^^LYM%", true, None, Number}, {"GRAN%", 6, "^^^NEU%", true, None, Number},
    {"MONO%", 7, "^^^MON%", true, None, Number},  {"EOSI%", 8, "^^^EOS%", true, None, Number},
    {"BASO%", 9, "^^^BAS%", true, None, Number},  {"LYM#", 10, "^^^LYM#", true, None, Number},
    {"GRAN#", 11, "^^^NEU#", true, None, Number}, {"MONO#", 12, "^^^MON#", true, None, Number},
    {"EOSI#", 13, "^^^EOS#", true, None, Number}, {"BASO#", 14, "^^^BAS#", true, None, Number},
    {"RBC", 15, "^^^RBC", true, None, Number},    {"MCV", 16, "^^^MCV", true, None, Number},
    {"HCT", 17, "^^^HCT", true, None, Number},    {"MCH", 18, "^^^MCH", true, None, Number},
    {"MCHC", 19, "^^^MCHC", true, None, Number},  {"RDWCV", 20, "^^^RDW-CV", true, None, Number},
    {"RDWSD", 21, "^^^RDW-SD", true, None, Number}, {"PLT", 22, "^^^PLT", true, None, Number},
    {"PLTL", 23, "^^^PLT", true, Div(100), Number}, {"PLTH", 24, "^^^PLT", true, Mul(1000), Number},
    {"MPV", 25, "^^^MPV", true, None, Number},    {"PCT", 26, "^^^PCT", true, None, Number},
    {"PDW", 27, "^^^PDW", true, None, Number},    {"PLCR", 28, "^^^P-LCR", true, None, Number},
    {"PLCC#", 29, "^^^P-LCC", true, None, Number}, {"LIC#", 30, "^^^LIC#", true, None, Number},
    {"LIC%", 31, "^^^LIC%", true, None, Number},
};

// A row that names a segment by its marker and then a field within it. It combines the marker of
// MarkerRow with the position of NumberedRow.
struct SegmentRow {
    const char *test;
    qint16 serial;
    const char *marker;
    // field is stored as the row's Position. strLen is carried over as written here; nothing in
    // this code computes it or compares it with marker.
    qint16 strLen, field;
    bool print;
    Scale scale;
    qint32 type;
};

// DATE and TIME name the same field, OBR 7, and differ only in name and serial, so one text has to
// supply both. The five percentages, HCT and PLCR carry "*" 100, which takes a fraction such as
// 0.345 to 34.5, and WBC carries "*" 1000, which takes 7.2 to 7200. The scaled platelet rows PLTL
// and PLTH are not flagged for printing.
const SegmentRow kBC5150[] = {
    {"DATE", 1, "OBR|", 4, 7, true, None, Text},
    {"TIME", 2, "OBR|", 4, 7, true, None, Text},
    {"ID", 3, "OBR|", 4, 3, true, None, Text},
    {"NAME", 4, "PID|", 4, 5, false, None, Text},
    {"HGB", 5, "^HGB^", 5, 2, true, None, Number},
    {"WBC", 6, "^WBC^", 5, 2, true, Mul(1000), Number},
    {"LYMPH%", 7, "^LYM%^", 6, 2, true, Mul(100), Number},
    {"GRAN%", 8, "^NEU%^", 6, 2, true, Mul(100), Number},
    {"MONO%", 9, "^MON%^", 6, 2, true, Mul(100), Number},
    {"EOSI%", 10, "^EOS%^", 6, 2, true, Mul(100), Number},
    {"BASO%", 11, "^BAS%^", 4, 2, true, Mul(100), Number},
    {"LYMPH#", 12, "^LYM#^", 4, 2, true, None, Number},
    {"GRAN#", 13, "^NEU#^", 4, 2, true, None, Number},
    {"MONO#", 14, "^MON#^", 4, 2, true, None, Number},
    {"EOSI#", 15, "^EOS#^", 4, 2, true, None, Number},
    {"BASO#", 16, "^BAS#^", 4, 2, true, None, Number},
    {"RBC", 17, "^RBC^", 3, 2, true, None, Number},
    {"MCV", 18, "^MCV^", 3, 2, true, None, Number},
    {"HCT", 19, "^HCT^", 3, 2, true, Mul(100), Number},
    {"MCH", 20, "^MCH^", 3, 2, true, None, Number},
    {"MCHC", 21, "^MCHC^", 4, 2, true, None, Number},
    {"RDWCV", 22, "^RDW-CV^", 6, 2, true, None, Number},
    {"RDWSD", 23, "^RDW-SD^", 6, 2, true, None, Number},
    {"PLT", 24, "^PLT^", 3, 2, true, None, Number},
    {"PLTL", 25, "^PLT^", 3, 2, false, Div(100), Number},
    {"PLTH", 26, "^PLT^", 3, 2, false, Mul(1000), Number},
    {"MPV", 27, "^MPV^", 3, 2, true, None, Number},
    {"PCT", 28, "^PCT^", 3, 2, true, None, Number},
    {"PDW", 29, "^PDW^", 3, 2, true, None, Number},
    {"PLCR", 30, "^PLCR^", 4, 2, true, Mul(100), Number},
    {"PLCC#", 31, "^PLCC^", 4, 2, true, Div(100), Number},
    {"ALY#", 32, "^*ALY#^", 4, 2, false, None, Number},
    {"ALY%", 33, "^*ALY%^", 4, 2, false, None, Number},
    {"LIC#", 34, "^*LIC#^", 4, 2, false, None, Number},
    {"LIC%", 35, "^*LIC%^", 4, 2, false, None, Number},
};

// Uses the serials of kBC5150 for the names both tables have, which leaves 10, 11, 15 and 16 free
// because there are no EOSI or BASO rows. The percentages and HCT have no scaling here. WBC and
// WBC1 share serial 6 and one marker; the first carries "*" 1000 and the second passes the value
// on as it is. The MONO rows are found under the MID codes.
const SegmentRow kH33S[] = {
    {"DATE", 1, "OBR|", 4, 7, true, None, Text},
    {"TIME", 2, "OBR|", 4, 7, true, None, Text},
    {"ID", 3, "OBR|", 4, 3, true, None, Text},
    {"NAME", 4, "PID|", 4, 5, false, None, Text},
    {"HGB", 5, "^HGB^", 5, 2, true, None, Number},
    {"WBC", 6, "^WBC^", 5, 2, true, Mul(1000), Number},
    {"WBC1", 6, "^WBC^", 5, 2, true, None, Number},
    {"LYMPH%", 7, "^LYM%^", 6, 2, true, None, Number},
    {"GRAN%", 8, "^GRAN%^", 6, 2, true, None, Number},
    {"MONO%", 9, "^MID%^", 6, 2, true, None, Number},
    {"LYMPH#", 12, "^LYM#^", 4, 2, true, None, Number},
    {"GRAN#", 13, "^GRAN#^", 4, 2, true, None, Number},
    {"MONO#", 14, "^MID#^", 4, 2, true, None, Number},
    {"RBC", 17, "^RBC^", 3, 2, true, None, Number},
    {"MCV", 18, "^MCV^", 3, 2, true, None, Number},
    {"HCT", 19, "^HCT^", 3, 2, true, None, Number},
    {"MCH", 20, "^MCH^", 3, 2, true, None, Number},
    {"MCHC", 21, "^MCHC^", 4, 2, true, None, Number},
    {"RDWCV", 22, "^RDW-CV^", 6, 2, true, None, Number},
    {"RDWSD", 23, "^RDW-SD^", 6, 2, true, None, Number},
    {"PLT", 24, "^PLT^", 3, 2, true, None, Number},
    {"PLTL", 25, "^PLT^", 3, 2, false, Div(100), Number},
    {"PLTH", 26, "^PLT^", 3, 2, false, Mul(1000), Number},
    {"MPV", 27, "^MPV^", 3, 2, true, None, Number},
    {"PCT", 28, "^PCT^", 3, 2, true, None, Number},
    {"PDW", 29, "^PDW^", 3, 2, true, None, Number},
    {"PLCR", 30, "^PLCR^", 4, 2, true, None, Number},
    {"PLCC#", 31, "^PLCC^", 4, 2, true, None, Number},
};

// strLen is 0 in all rows. The closing "|" keeps count and percentage codes apart: "^LYM|" does
// not occur in "^LYMP|". Most values carry a division, which suits numbers sent without a decimal
// point: 72 with "/" 10 is 7.2, and an RBC of 450 with "/" 100 is 4.5. PLT is there three times,
// unscaled, "/" 100 and "*" 1000, each with its own serial.
const SegmentRow kNR3H[] = {
    {"ID", 1, "OBR|", 0, 4, true, None, Number},
    {"DATE", 2, "OBR|", 0, 8, false, None, Text},
    {"TIME", 3, "OBR|", 0, 8, false, None, Text},
    {"WBC", 4, "^WBC|", 0, 2, true, Div(10), Number},
    {"LYM%", 5, "^LYMP|", 0, 2, true, Div(10), Number},
    {"MID%", 6, "^MIDP|", 0, 2, true, Div(10), Number},
    {"GRAN%", 7, "^GRAP|", 0, 2, true, Div(10), Number},
    {"LYMPH#", 8, "^LYM|", 0, 2, true, Div(10), Number},
    {"MID#", 9, "^MID|", 0, 2, true, Div(10), Number},
    {"GRAN#", 10, "^GRA|", 0, 2, true, Div(10), Number},
    {"RBC", 11, "^RBC|", 0, 2, true, Div(100), Number},
    {"HGB", 12, "^HGB|", 0, 2, true, Div(10), Number},
    {"MCHC", 13, "^MCHC|", 0, 2, true, Div(10), Number},
    {"MCV", 14, "^MCV|", 0, 2, true, Div(10), Number},
    {"MCH", 15, "^MCH|", 0, 2, true, Div(10), Number},
    {"RDWCV", 16, "^RDWCV|", 0, 2, true, Div(10), Number},
    {"RDWSD", 17, "^RDWSD|", 0, 2, true, Div(10), Number},
    {"HCT", 18, "^HCT|", 0, 2, true, Div(10), Number},
    {"PLT", 19, "^PLT|", 0, 2, true, None, Number},
    {"PLTL", 20, "^PLT|", 0, 2, true, Div(100), Number},
    {"PLTH", 21, "^PLT|", 0, 2, true, Mul(1000), Number},
    {"MPV", 22, "^MPV|", 0, 2, true, Div(10), Number},
    {"PCT", 23, "^PCT|", 0, 2, true, Div(100), Number},
    {"PDWSD", 24, "^PDWSD|", 0, 2, true, Div(100), Number},
    {"PDWCV", 25, "^PDWCV|", 0, 2, true, Div(100), Number},
    {"PLCR", 26, "^PLCR|", 0, 2, true, Div(10), Number},
    {"PLCC", 27, "^PLCC|", 0, 2, true, Div(10), Number},
};

// The test for 0 matters: a QString built from a zero character would have length 1 and not count
// as empty, so a row without scaling would seem to have an operator.
QString Oper(const Scale &s)
{
    return s.oper ? QString(QLatin1Char(s.oper)) : QString();
}

// Gives an invalid QVariant for 0, so isNull() tells "no operand" from a number. A plain
// QVariant(0) would be valid and could end up as a divisor.
QVariant Forval(const Scale &s)
{
    return s.forval ? QVariant(s.forval) : QVariant();
}

} // namespace

// Chooses the table by the machine code and appends its rows through the adder that fits their
// kind. It does not empty the list first, so what a second call leaves behind depends on Add. An
// unknown code is not reported; it simply adds no rows.
void Cls_TestValues::Build()
{
    const QString &code = m_machine;
    // The comparison is exact and case-sensitive, so "c19" or "C19 " with a trailing blank matches
    // no branch.
    const auto is = [&code](const char *c) { return code == QLatin1String(c); };

    if (is("C19") || is("BC36") || is("C19-J") || is("BC23")) {
        // "C19" and "BC36" set neither flag, so they take the fallback in both choices below: the
        // c19 place and the plain scale.
        const bool j = is("C19-J");
        const bool bc23 = is("BC23");
        for (const FixedRow &r : kFixed) {
            // Has to come before the place is chosen; otherwise the other codes would get a PLTL
            // row at column 0 with width 0.
            if (r.bc23Only && !bc23)
                continue;
            // For PLT this picks {73, 4} on "C19-J", {87, 4} on "BC23" and {85, 4} on the other
            // two.
            const Place p = j ? r.c19j : bc23 ? r.bc23 : r.c19;
            // For PLT this gives "/" 100 on "C19-J" and "*" 1000 on the other three codes. In the
            // other rows both scales are equal.
            const Scale s = j ? r.scaleC19J : r.scale;
            AddColumnTest(QLatin1String(r.test), r.serial, p.st, p.ed, r.print, Oper(s), r.type, Forval(s));
        }
    } else if (is("XP100")) {
        // The adders take the type between the operator and the operand, which is why a Scale is
        // passed as two separate arguments here and in the branches below.
        for (const ColumnRow &r : kXP100)
            AddColumnTest(QLatin1String(r.test), r.serial, r.st, r.ed, r.print, Oper(r.scale), r.type,
                          Forval(r.scale));
    } else if (is("M60") || is("M18")) {
        // The generic parameter binds to the array itself, so its size is kept and the range-for
        // works for tables of different lengths. A pointer parameter would lose the size.
        const auto add = [this](const auto &table) {
            for (const MarkerRow &r : table)
                AddMarkerTest(QLatin1String(r.test), r.serial, QLatin1String(r.marker), r.strLen, r.length,
                              r.print, Oper(r.scale), r.type, Forval(r.scale));
        };
        // The else relies on the outer condition having let in only "M60" and "M18". A code added
        // to that condition without its own branch here would silently get the kM18 rows.
        if (is("M60"))
            add(kM60);
        else
            add(kM18);
    } else if (is("NK") || is("NK6420") || is("NK7222")) {
        // Only tables counted in fields belong in this branch. kNK6550 has the same row type, but
        // its positions are lines, so it is handled separately below.
        const auto add = [this](const auto &table) {
            for (const NumberedRow &r : table)
                AddFieldTest(QLatin1String(r.test), r.serial, r.position, r.print, Oper(r.scale), r.type,
                             Forval(r.scale));
        };
        // As above, the last table is the fallback: whatever passes the outer condition and is not
        // named here gets kNK7222.
        if (is("NK"))
            add(kNK);
        else if (is("NK6420"))
            add(kNK6420);
        else
            add(kNK7222);
    } else if (is("NK6550")) {
        // Same row type as the branch before, but a different adder, because the position counts
        // lines here.
        for (const NumberedRow &r : kNK6550)
            AddLineTest(QLatin1String(r.test), r.serial, r.position, r.print, Oper(r.scale), r.type,
                        Forval(r.scale));
    } else if (is("Alfa")) {
        for (const BetweenRow &r : kAlfa)
            AddBetweenTest(QLatin1String(r.test), r.serial, QLatin1String(r.start), QLatin1String(r.end),
                           r.print, Oper(r.scale), r.type, Forval(r.scale));
    } else if (is("BDAlfa")) {
        // Goes through its own adder, although that one currently passes its arguments straight on
        // to AddBetweenTest.
        for (const BetweenRow &r : kBDAlfa)
            AddBetweenTestBD(QLatin1String(r.test), r.serial, QLatin1String(r.start), QLatin1String(r.end),
                             r.print, Oper(r.scale), r.type, Forval(r.scale));
    } else if (is("HB5P")) {
        for (const RecordRow &r : kHB5P)
            AddRecordTest(QLatin1String(r.test), r.serial, QLatin1String(r.marker), r.print, Oper(r.scale),
                          r.type, Forval(r.scale));
    } else if (is("BC5150") || is("H33S") || is("NR3H")) {
        // One lambda serves the three segment tables, since they differ in their data and not in
        // the way a row is added.
        const auto add = [this](const auto &table) {
            for (const SegmentRow &r : table)
                AddSegmentTest(QLatin1String(r.test), r.serial, QLatin1String(r.marker), r.strLen, r.field,
                               r.print, Oper(r.scale), r.type, Forval(r.scale));
        };
        if (is("BC5150"))
            add(kBC5150);
        else if (is("H33S"))
            add(kH33S);
        else
            add(kNR3H);
    }
    // "KX21" and every other code: no rows.
}

namespace {
// Fills the members that all row kinds share. Where the value is found is left to the calling
// adder, which sets those members on the returned copy before it calls Add.
Cls_TestValue NewRow(const QString &test, qint16 serial, bool print, const QString &oper, qint32 type,
                  const QVariant &forval)
{
    // Members that neither this function nor the adder sets keep what the default constructor
    // gives them, for example St and ED in a marker row.
    Cls_TestValue v;
    v.Test = test;
    v.Serial = serial;
    v.printflag = print;
    v.oper = oper;
    v.Data_Type = type;
    v.forval = forval;
    return v;
}
} // namespace

// The one adder that sets St and ED. Neither is checked, so a wrong place in a table is passed on
// as it stands.
void Cls_TestValues::AddColumnTest(const QString &test, qint16 serial, qint16 st, qint16 ed, bool print,
                                   const QString &oper, qint32 type, const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.St = st;
    v.ED = ed;
    Add(v);
}

// The one adder that sets Length. strLen is taken as given and not compared with the size of
// marker.
void Cls_TestValues::AddMarkerTest(const QString &test, qint16 serial, const QString &marker, qint16 strLen,
                                   qint16 length, bool print, const QString &oper, qint32 type,
                                   const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.TestStr = marker;
    v.StrLen = strLen;
    v.Length = length;
    Add(v);
}

// Stores the field number in Position, counted from 1 as in the table.
void Cls_TestValues::AddFieldTest(const QString &test, qint16 serial, qint16 field, bool print,
                                  const QString &oper, qint32 type, const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.Position = field;
    Add(v);
}

// Stores the line number in the same member as AddFieldTest does. Equal arguments give equal rows
// from both, so code that uses a row has to know from the machine code whether Position counts
// fields or lines.
void Cls_TestValues::AddLineTest(const QString &test, qint16 serial, qint16 line, bool print,
                                 const QString &oper, qint32 type, const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.Position = line;
    Add(v);
}

// The one adder that sets EndStr. StrLen is not set, so code that needs the size of the start mark
// has to take it from TestStr.
void Cls_TestValues::AddBetweenTest(const QString &test, qint16 serial, const QString &start, const QString &end,
                                    bool print, const QString &oper, qint32 type, const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.TestStr = start;
    v.EndStr = end;
    Add(v);
}

// Adds exactly the row that AddBetweenTest would, so nothing in the row shows which of the two was
// called. A change to AddBetweenTest therefore affects "BDAlfa" as well as "Alfa".
void Cls_TestValues::AddBetweenTestBD(const QString &test, qint16 serial, const QString &start,
                                      const QString &end, bool print, const QString &oper, qint32 type,
                                      const QVariant &forval)
{
    AddBetweenTest(test, serial, start, end, print, oper, type, forval);
}

// Sets only TestStr on top of the shared members. Rows with the same marker, such as DATE and SID
// of "HB5P", must be told apart by Test or Serial.
void Cls_TestValues::AddRecordTest(const QString &test, qint16 serial, const QString &marker, bool print,
                                   const QString &oper, qint32 type, const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.TestStr = marker;
    Add(v);
}

// Like AddMarkerTest, but with a field number in Position in place of a value length in Length.
void Cls_TestValues::AddSegmentTest(const QString &test, qint16 serial, const QString &marker, qint16 strLen,
                                    qint16 field, bool print, const QString &oper, qint32 type,
                                    const QVariant &forval)
{
    Cls_TestValue v = NewRow(test, serial, print, oper, type, forval);
    v.TestStr = marker;
    v.StrLen = strLen;
    v.Position = field;
    Add(v);
}
