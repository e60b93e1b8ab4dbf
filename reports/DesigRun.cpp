/*
 * Turns a query and a template into numbered page files, once as text and once as RTF.
 * CreateReport and CreateTestReport reset the page state and set the report name, then RunTemplate
 * binds the screen's values, opens the rows and reads the template. A Run object then walks the
 * rows twice, first for the text pages and then for the laser pages. Both passes share walkRows
 * and eachCell and differ in the callbacks they hand over. Page.LineCount decides where a page is
 * cut, so whatever adds a line must count it. A failure inside a pass is thrown and shown by
 * RunTemplate.
 */
#include "reports/DesigRun.h"

#include "core/GlobelData.h"
#include "core/GlobelStartup.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ControlKind.h"
#include "platform/forms/MaskedBox.h"
#include "platform/prompt/Prompter.h"
#include "platform/forms/ScreenRegistry.h"
#include "platform/rtf/Rtf.h"
#include "platform/system/Paths.h"
#include "platform/values/Dates.h"
#include "platform/values/Values.h"

#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace Desig {

// ------------------------------------------------------------- placeholders

namespace {

// Gives null when there is no MDI area or no active window; FillSqlParams then finds no controls
// and leaves the placeholders in the text.
QWidget *activeChildWindow()
{
    QMdiArea *area = Forms::ScreenRegistry::Instance().MdiArea();
    QMdiSubWindow *sub = area ? area->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

// Brings placeholders into the tight form the pattern in FillSqlParams expects: '" & txtCode & "'
// becomes '"&txtCode&"'. One blank on each side of an ampersand is dropped, so of two blanks one
// stays.
QString dropBlanksAroundAmpersands(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    for (int i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == ' ' && i + 1 < sql.size() && sql.at(i + 1) == '&')
            continue;
        out += ch;
        if (ch == '&' && i + 1 < sql.size() && sql.at(i + 1) == ' ')
            ++i;
    }
    return out;
}

// The "?" marks of a piece of SQL outside its quoted texts.
int markCount(const QString &sql)
{
    int count = 0;
    // A null character means outside quotes. A doubled quote closes and reopens the text, so in
    // 'it''s ?' the mark is still not counted.
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '?') {
            ++count;
        }
    }
    return count;
}

// Binds a screen text by what it looks like: the empty date mask as Null, a screen date as a date,
// and the rest, numbers included, as text.
QVariant placeholderValue(const QString &text)
{
    if (text == QLatin1String(MaskedBox::EmptyDate))
        return QVariant();
    if (const auto date = Values::ParseScreenDate(text))
        return *date;
    return text;
}

} // namespace

ReportQuery FillSqlParams(const QString &sql, QWidget *window, const QVariantList &params)
{
    if (!window)
        window = activeChildWindow();
    const QString text = dropBlanksAroundAmpersands(sql);
    // Groups 1 and 3 catch a quote or # sign directly outside the double quotes, and group 2 the
    // name between the ampersands. A name cannot contain a double quote or an ampersand.
    static const QRegularExpression placeholder(QStringLiteral("(['#]?)\"&([^\"&]*)&\"(['#]?)"));
    const QList<QWidget *> controls = window ? Forms::Controls(window) : QList<QWidget *>();

    ReportQuery query;
    int taken = 0;  // of the caller's own parameters
    int from = 0;
    // Copies the SQL between placeholders together with the caller's parameters for its "?" marks,
    // which keeps query.params in the order of the marks. With A=? AND B='"&txtB&"' AND C=?,
    // parameters 1 and 3 and "x" on the screen, the result is A=? AND B=? AND C=? with 1, x, 3. A
    // mark without a parameter gets a Null.
    auto copyUpTo = [&](int end) {
        const QString piece = text.mid(from, end - from);
        const int marks = markCount(piece);
        query.sql += piece;
        for (int i = 0; i < marks; ++i)
            query.params.append(params.value(taken++));
    };
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2);
        QWidget *control = nullptr;
        // Controls are found by their tooltip, whatever its case. When several carry the same one,
        // the first in the list is taken.
        for (QWidget *c : controls)
            if (!c->toolTip().isEmpty() && c->toolTip().compare(name, Qt::CaseInsensitive) == 0) {
                control = c;
                break;
            }
        // from is not moved, so the next copyUpTo carries the unmatched placeholder along with the
        // text around it.
        if (!control)
            continue;  // stays in the text as it is
        // Quotes or # signs are dropped only as a pair around the placeholder.
        const bool paired = m.captured(1) == m.captured(3) && !m.captured(1).isEmpty();
        // The name is enclosed by two characters on each side, a double quote and an ampersand;
        // the 2 takes them in. Those double quotes go in both cases.
        const int start = paired ? m.capturedStart(1) : m.capturedStart(2) - 2;
        const int end = paired ? m.capturedEnd(3) : m.capturedEnd(2) + 2;
        copyUpTo(start);
        if (!paired && !m.captured(1).isEmpty())
            query.sql += m.captured(1);
        query.sql += '?';
        // Appended after copyUpTo has added the parameters of the text before it; the other order
        // would shift values to the wrong marks.
        query.params.append(placeholderValue(Forms::ControlText(control)));
        if (!paired && !m.captured(3).isEmpty())
            query.sql += m.captured(3);
        from = end;
    }
    copyUpTo(text.size());
    // Parameters beyond the number of marks are passed on at the end, not dropped.
    for (; taken < params.size(); ++taken)
        query.params.append(params.at(taken));
    return query;
}

// -------------------------------------------------------------------- run

namespace {

// Ends the run with a description shown in a plain box.
struct RunFailure {
    QString description;
};

const QString CrLf = QStringLiteral("\r\n");

// Holds the template and the recordset by reference, so both must outlive it. The lines used, the
// page number and the page text live in the shared Page record, so two runs cannot be interleaved.
class Run {
public:
    Run(const Template &tpl, Db::Recordset &rs, const RunOptions &options)
        : m_tpl(tpl), m_rs(rs), m_options(options)
    {
        const QVector<Template::GroupLevel> levels = tpl.GroupLevels();
        if (!levels.isEmpty()) {
            // With a single level m_first and m_last are the same, and m_levels keeps its header
            // from being printed twice.
            m_first = levels.first();
            m_last = levels.last();
            m_levels = levels.size();
        }
        m_grandFields = tpl.GrandFields();
        m_detail = tpl.SectionText(QStringLiteral("[DETAIL"));
        m_rh = tpl.SectionText(QStringLiteral("[RH"));
        m_ph = tpl.SectionText(QStringLiteral("[PH"));
        m_pf = tpl.SectionText(QStringLiteral("[PF"));
        m_rf = tpl.SectionText(QStringLiteral("[RF"));
        // The section heights are counted once from the template. RH and PH set the line count
        // after a header; PF and RF are the lines to keep free for a footer.
        RH = Template::LineCount(m_rh);
        PH = Template::LineCount(m_ph);
        PF = Template::LineCount(m_pf);
        RF = Template::LineCount(m_rf);
        // Taken once, so that both passes and all their pages show the same date and time.
        const QDateTime now = QDateTime::currentDateTime();
        m_today = now.date();
        m_now = now.time();
    }

    void TextPages();
    void LaserPages();

private:
    // -- shared
    bool pageFull(qint16 footer) const { return Page.PageLayout.PageLength - footer < Page.LineCount; }
    // Built anew for each cell, since a cell may cut the page and change the page number. It
    // points to the members of this run and must not be kept beyond it.
    CellContext context() const
    {
        CellContext c;
        c.row = &m_rs;
        c.pass = m_pass;
        c.pageNo = Page.PageNo;
        c.pageContinued = m_pageContinued;
        c.grandFields = &m_grandFields;
        c.grandTotals = &m_totals;
        c.totalsStarted = m_totalsStarted;
        c.today = m_today;
        c.now = m_now;
        return c;
    }
    // Turns a database error into a RunFailure, which ends the run with the database's
    // description.
    QString value(const QString &column) const
    {
        try {
            return Globel::NullToText(m_rs.Value(column));
        } catch (const Db::Error &e) {
            throw RunFailure{e.Description()};
        }
    }
    void startPass(Pass pass);
    template <class Out> void groupsAndDetail(Out print);
    // The rows, the last page footer and the report footer of a pass:
    // render appends a section, cut finishes the page with a form feed and
    // starts the next one with its header, pad adds blank lines.
    template <class Render, class Cut, class Pad> void walkRows(Render render, Cut cut, Pad pad);
    // Makes every cell of a section on the current row and hands it on (SUP
    // and the like are skipped); a cell that cannot be made shows the pass's
    // message and ends the section.
    template <class OnCell, class OnLineEnd> void eachCell(const QString &section, OnCell onCell, OnLineEnd onLineEnd);
    void addTotals();
    void write(int page, const QString &extension, const QString &content);

    // -- text pages
    QString renderText(const QString &section);
    void newTextPage();

    // -- laser pages
    void renderLaser(const QString &section);
    void addLaserText(const QString &text, int style);
    void laserLineEnd();
    void laserFormFeed();
    void newLaserPage();

    const Template &m_tpl;
    Db::Recordset &m_rs;
    RunOptions m_options;
    Template::GroupLevel m_first, m_last;
    int m_levels = 0;
    // The group values of the row before, as text; startPass empties them.
    QString m_prevFirst, m_prevLast;
    QStringList m_grandFields;
    // Runs parallel to m_grandFields: the same index is the same column.
    QVector<double> m_totals;
    bool m_totalsStarted = false;
    QString m_detail, m_rh, m_ph, m_pf, m_rf;
    qint16 RH = 0, PH = 0, PF = 0, RF = 0;
    // Handed to the cells of footers and headers, so it has to be set before such a section is
    // rendered.
    bool m_pageContinued = false;
    Pass m_pass = Pass::Text;
    QDate m_today;
    QTime m_now;
    QTextDocument m_doc;
    // Writes into m_doc and is taken anew after each clear, so that a page starts at the top of
    // the empty document.
    QTextCursor m_cursor;
};

// Must come first in each pass. The text pass leaves the recordset on its last row, so without the
// rewind the laser pass would begin there. RunTemplate has made sure that there is a row to move
// to.
void Run::startPass(Pass pass)
{
    m_pass = pass;
    m_pageContinued = false;
    m_prevFirst.clear();
    m_prevLast.clear();
    // Both passes keep the totals, so that a footer at a cut shows the
    // same subtotal on the text and the laser page.
    m_totals = QVector<double>(m_grandFields.size(), 0.0);
    m_totalsStarted = false;
    m_rs.MoveFirst();
}

template <class Out>
void Run::groupsAndDetail(Out print)
{
    if (m_levels == 0) {
        print(m_detail);
        return;
    }
    const QString first = value(m_first.column);
    const QString last = value(m_last.column);
    // A change of the outer value prints the inner header too, even if the inner value is the
    // same. Rows (1,a), (1,a), (1,b), (2,b) give both headers and detail, detail, inner header and
    // detail, both headers and detail.
    if (first != m_prevFirst) {
        print(m_first.header);
        if (m_levels > 1)
            print(m_last.header);
        print(m_detail);
        m_prevFirst = first;
    } else if (last == m_prevLast) {
        print(m_detail);
        return;
    } else {
        print(m_last.header);
        print(m_detail);
    }
    m_prevLast = last;
}

template <class Render, class Cut, class Pad>
void Run::walkRows(Render render, Cut cut, Pad pad)
{
    for (; !m_rs.Eof(); m_rs.MoveNext()) {
        // Tested before a row is printed, so a new page starts only when there is a row to put on
        // it. With PageLength 60 and PF 3, a count of 57 still takes a row and 58 cuts.
        if (pageFull(PF)) {
            m_pageContinued = true;
            render(m_pf);
            cut();
        }
        groupsAndDetail(render);
        // Added after the row is printed, so a footer at a cut shows the sum of the rows printed
        // so far, without the row that opens the next page.
        addTotals();
    }
    // The loop ends behind the last row. The footers read column values too, so the last row is
    // made current again.
    m_rs.MoveLast();
    // The last page footer needs to know whether another page follows for the report footer, so
    // this is set before it is rendered.
    m_pageContinued = pageFull(RF);
    // The last page footer starts at LastFooterLine; past it, it follows at
    // once and the lines used still count for the report footer's fit.
    const qint16 footerLine = Page.PageLayout.LastFooterLine;
    if (m_options.padLastFooter && footerLine != 0 && Page.LineCount < footerLine) {
        pad(footerLine - Page.LineCount);
        // Set outright because the text padding counts its lines and the laser padding does not.
        // With LastFooterLine 50 and 42 lines used, 8 blank lines follow and both passes stand at
        // 50.
        Page.LineCount = footerLine;
    }
    render(m_pf);
    // Tested again with the padding and the page footer counted. When the report footer does not
    // fit, it goes on a new page under a page header.
    if (pageFull(RF))
        cut();
    render(m_rf);
}

void Run::addTotals()
{
    for (int i = 0; i < m_grandFields.size(); ++i) {
        QVariant v;
        try {
            v = m_rs.Value(m_grandFields.at(i));
        } catch (const Db::Error &e) {
            throw RunFailure{e.Description()};
        }
        // Val gives 0 for Null, so an empty field leaves the total as it is.
        m_totals[i] += Values::Val(v);
    }
    m_totalsStarted = true;
}

// Throws when a page cannot be written, so the remaining pages are not attempted.
void Run::write(int page, const QString &extension, const QString &content)
{
    QString error;
    if (!WritePageFile(PageFilePath(page, extension), content, &error))
        throw RunFailure{error};
}

// ------------------------------------------------------------ text pages

template <class OnCell, class OnLineEnd>
void Run::eachCell(const QString &section, OnCell onCell, OnLineEnd onLineEnd)
{
    for (const QString &line : Template::Lines(section)) {
        const QStringList cells = line.split('/');
        // Starts at 1 because what stands before the first "/" is no cell. A line without "/"
        // gives no cells but still reaches onLineEnd and becomes a blank line.
        for (int i = 1; i < cells.size(); ++i) {
            const CellOutput cell = MakeCell(cells.at(i), context());
            if (cell.kind == CellOutput::Kind::Error) {
                Forms::CurrentPrompter().Plain(m_pass == Pass::Text ? QStringLiteral("Err create text")
                                                                    : QStringLiteral("Err. createtxtlaser"));
                // Leaves just this section, without its line end. What was made of it so far
                // stays, and the run goes on.
                return;
            }
            if (cell.kind != CellOutput::Kind::Nothing)
                onCell(cell);
        }
        onLineEnd();
    }
}

// Returns the section for the caller to append, except when a value of several pieces fills the
// page; then the part made so far goes into Page.PageText here.
QString Run::renderText(const QString &section)
{
    QString out;
    const auto cell = [&](const CellOutput &c) {
        if (c.kind == CellOutput::Kind::Text) {
            const Style *style = StyleOf(c.style);
            out += style->on;
            // The bold codes stand inside those of the style, so the style is still in force when
            // bold is switched off.
            out += c.bold ? PrinterCodes.BoldOn + c.text + PrinterCodes.BoldOff : c.text;
            out += style->off;
            return;
        }
        out += NewLines(1);
        for (const QString &piece : c.pieces) {
            // A piece ends in CR, and the next one may bring the LF itself. Pieces "A" and LF "B"
            // give A CR LF B CR, and the LF after the loop completes the last line.
            out += piece + '\r';
            ++Page.LineCount;
            if (pageFull(PF)) {
                // The page ends inside the value.
                m_pageContinued = true;
                // The page is about to be written, so the text in out must join it first. Clearing
                // out afterwards keeps the caller from appending the same lines to the next page.
                Page.PageText += out + CrLf + renderText(m_pf) + PrinterCodes.FormFeed;
                newTextPage();
                Page.LineCount = PH;
                out.clear();
                m_pageContinued = false;
            }
        }
        out += '\n';
    };
    eachCell(section, cell, [&] { out += NewLines(1); });
    return out;
}

// Writes the page being built and starts the next one with its header.
void Run::newTextPage()
{
    // Written before PageNo rises, so the finished page gets its own number and the new header the
    // next one. The caller must have added the footer and the form feed by now.
    write(Page.PageNo, PageExtension(), Page.PageText);
    Page.PageText.clear();
    Page.LineCount = 0;
    ++Page.PageNo;
    Page.PageText += renderText(m_ph);
}

void Run::TextPages()
{
    // Counts on ResetReport for page number 1; unlike LaserPages, this pass does not set it.
    startPass(Pass::Text);
    // The first page carries the report header in place of the page header; the page header is
    // used when there is no report header.
    QString header = m_rh.isEmpty() ? QString() : renderText(m_rh);
    Page.LineCount = RH;
    if (header.isEmpty()) {
        header = renderText(m_ph);
        Page.LineCount = PH;
    }
    // The typeface code and the end of condensed print lead the first page alone; later pages
    // start with their header.
    Page.PageText = PrinterCodes.Typeface + PrinterCodes.CondensedOff + header;
    walkRows([this](const QString &section) { Page.PageText += renderText(section); },
             [this] {
                 Page.PageText += PrinterCodes.FormFeed;
                 newTextPage();
             },
             [](int lines) { Page.PageText += NewLines(qint16(lines)); });
    // Cuts put a form feed between pages, so the last page gets one only when the template asks
    // for it.
    if (Page.PageLayout.FormFeedAtEnd)
        Page.PageText += PrinterCodes.FormFeed;
    // PageNo is not raised after the last page, so it ends as the number of pages.
    write(Page.PageNo, PageExtension(), Page.PageText);
}

// ----------------------------------------------------------- laser pages

void Run::addLaserText(const QString &text, int style)
{
    const Style *s = StyleOf(style);
    if (!s)
        return;
    // A full format goes with each text, so bold or underline from the cell before does not carry
    // over.
    QTextCharFormat f;
    f.setFontFamilies({QString::fromLatin1(LaserFont)});
    f.setFontPointSize(s->laserPoints);
    f.setFontWeight(s->bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s->italic);
    f.setFontUnderline(s->underline);
    m_cursor.insertText(text, f);
}

// Starts a paragraph with default settings, which also gives a blank line the height of 10-point
// text. It does not touch LineCount; callers that need the line counted do it themselves.
void Run::laserLineEnd()
{
    QTextCharFormat plain;
    plain.setFontFamilies({QString::fromLatin1(LaserFont)});
    plain.setFontPointSize(10);
    m_cursor.insertBlock(QTextBlockFormat(), plain);
}

void Run::laserFormFeed()
{
    m_cursor.insertText(PrinterCodes.FormFeed);
}

// Writes the box as the laser page being built, empties it and starts the
// next page.
void Run::newLaserPage()
{
    // Unlike newTextPage, this neither raises PageNo nor prints the header. Callers do both
    // afterwards, in that order, so that the header shows the new number.
    write(Page.PageNo, QStringLiteral(".LSR"), Rtf::WriteRtf(&m_doc));
    m_doc.clear();
    m_cursor = QTextCursor(&m_doc);
    Page.LineCount = 0;
}

void Run::renderLaser(const QString &section)
{
    const auto cell = [&](const CellOutput &c) {
        if (c.kind == CellOutput::Kind::Text) {
            // A bold cell is set in style 1, at 10 points, in place of its own style.
            addLaserText(c.text, c.bold ? 1 : c.style);
            return;
        }
        laserLineEnd();
        ++Page.LineCount;
        for (QString piece : c.pieces) {
            // The CR before it has ended the paragraph already.
            if (piece.startsWith('\n'))
                piece.remove(0, 1);
            m_cursor.insertText(piece);
            laserLineEnd();
            ++Page.LineCount;
            // Checked after each piece, so a long value can run over several pages. The footer and
            // the form feed go into the document before newLaserPage writes it.
            if (pageFull(PF)) {
                m_pageContinued = true;
                renderLaser(m_pf);
                laserFormFeed();
                newLaserPage();
                m_pageContinued = false;
                ++Page.PageNo;
                renderLaser(m_ph);
            }
        }
    };
    eachCell(section, cell, [&] {
        laserLineEnd();
        ++Page.LineCount;
    });
}

void Run::LaserPages()
{
    startPass(Pass::Laser);
    // The text pass has left PageNo at its last page. The laser pages count from 1 again, and
    // their count is what remains after the run.
    Page.PageNo = 1;
    m_doc.clear();
    m_cursor = QTextCursor(&m_doc);
    if (!m_rh.isEmpty()) {
        renderLaser(m_rh);
        Page.LineCount = RH;
    } else {
        renderLaser(m_ph);
        Page.LineCount = PH;
    }
    walkRows([this](const QString &section) { renderLaser(section); },
             [this] {
                 laserFormFeed();
                 newLaserPage();
                 ++Page.PageNo;
                 renderLaser(m_ph);
             },
             [this](int lines) {
                 // The lines are not counted here; walkRows sets LineCount after the padding.
                 for (int i = 0; i < lines; ++i)
                     laserLineEnd();
             });
    write(Page.PageNo, QStringLiteral(".LSR"), Rtf::WriteRtf(&m_doc));
}

void clearTemp()
{
    ClearTempFolder(Globel::PrintJob.TempFolder);
}

} // namespace

void RunTemplate(const ReportQuery &source, bool keepTemporary, const RunOptions &options, QWidget *window)
{
    Forms::Prompter &prompter = Forms::CurrentPrompter();
    if (source.sql.trimmed().isEmpty()) {
        prompter.Plain(QStringLiteral("Report sql not Found"));
        return;
    }
    const QString name = Globel::PrintJob.ReportName;
    QString problem;
    // The name becomes part of the template's path, so anything but a plain file name ends the run
    // before the database is asked.
    if (!Paths::IsPlainFileName(name, &problem)) {
        prompter.Plain(problem);
        return;
    }
    const ReportQuery query = options.bindPlaceholders ? FillSqlParams(source.sql, window, source.params) : source;
    Db::Recordset rs;
    try {
        rs = Globel::OpenRecordset(query.sql, query.params);
    } catch (const Db::Error &e) {
        prompter.Plain(e.Description());
        return;
    }
    if (!Globel::HasRecords(rs)) {
        prompter.Plain(QStringLiteral("No Record Found/Selected  !!  "));
        if (!keepTemporary)
            clearTemp();
        // Tells the joining and printing functions, which by default go from page 1 to PageNo,
        // that there are no pages.
        Page.PageNo = 0;
        return;
    }

    const QString path = Paths::Resolve(QStringLiteral("Report")) + '/' + name + options.templateExtension;
    QString failure;
    const Template tpl(ReadTextFile(path, &failure));
    // The condition itself does the work: the settings are read into Page.PageLayout only if the
    // template file was read without a failure.
    if (failure.isEmpty() && !tpl.ReadSettings(Page.PageLayout, &failure)) {
        // failure holds the settings' fault
    }
    if (!failure.isEmpty()) {
        prompter.Plain(failure);
        return;
    }
    // Done after the query and the template have been read, so a fault in either leaves the
    // earlier page files in place.
    if (!keepTemporary)
        clearTemp();
    try {
        Run run(tpl, rs, options);
        run.TextPages();
        // Runs second on the same object and recordset. If it fails, the text pages are already on
        // disk and stay there.
        run.LaserPages();
    } catch (const RunFailure &f) {
        prompter.Plain(f.description);
    } catch (const Db::Error &e) {
        prompter.Plain(e.Description());
    }
    rs.Close();
}

QString CreateReport(const QString &sql, const QString &reportName, qint16 option, bool keepTemporary,
                     QWidget *window)
{
    return CreateReport(ReportQuery{sql, {}}, reportName, option, keepTemporary, window);
}

QString CreateReport(const ReportQuery &query, const QString &reportName, qint16 option, bool keepTemporary,
                     QWidget *window)
{
    ResetReport();
    if (reportName.toUpper() == QLatin1String("TESTRESULT")) {
        Globel::PrintJob.ReportName = Globel::Settings.PrintReportHeader ? QStringLiteral("TESTRESULT")
                                                                         : QStringLiteral("TESTRESULTWH");
        // Neither keepTemporary nor window goes along, so a test report clears the temporary
        // folder and reads no screen controls. It resets the page state a second time, which
        // raises Generation by 2 in all.
        return CreateTestReport(query, reportName, option, false);
    }
    Globel::PrintJob.ReportName = reportName;
    RunTemplate(query, keepTemporary, RunOptions(), window);
    return QString();
}

QString CreateTestReport(const ReportQuery &query, const QString &reportName, qint16, bool)
{
    ResetReport();
    QString name = reportName;
    // The name is chosen here as well, for callers that come directly. Other names are used as
    // given.
    if (name.toUpper() == QLatin1String("TESTRESULT"))
        name = Globel::Settings.PrintReportHeader ? QStringLiteral("TESTRESULT") : QStringLiteral("TESTRESULTWH");
    Globel::PrintJob.ReportName = name;
    RunOptions options;
    // The SQL and its parameters are used as they are, so RunTemplate needs no window.
    options.bindPlaceholders = false;
    // The comparison works because PageExtension returns upper case and turns an empty extension
    // into ".TXT".
    options.templateExtension = PageExtension() == QLatin1String(".TXT") ? QStringLiteral(".txt")
                                                                          : QStringLiteral(".Lsr");
    options.padLastFooter = true;
    RunTemplate(query, false, options, nullptr);
    return QString();
}

} // namespace Desig
