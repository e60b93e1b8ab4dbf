/*
 * Opens the rows of a query, loads a report definition and has the report engine lay the two out
 * for the viewer, the printer or a file. The runs do this inside Guarded, so a caller needs to
 * catch one exception type. The plain runs and the exports need only the main rows from MainData.
 * RunReportEx first builds a PreparedReport with parameter values and sub-report rows, then
 * delivers it according to the mode.
 */
#include "reports/ReportCrystal.h"

#include "core/GlobelData.h"
#include "platform/reportengine/ReportPainter.h"
#include "platform/reportengine/ReportPrint.h"
#include "platform/system/DesktopOpener.h"
#include "platform/system/Paths.h"
#include "platform/values/Values.h"
#include "reports/DesigTemplate.h"
#include "reports/Frm_CRViewer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringDecoder>

namespace ReportCrystal {

namespace {

constexpr int ScreenZoom = 94;
constexpr int ScreenZoomEx = 100;

// The hourglass while a run prepares its report.
class BusyCursor {
public:
    BusyCursor()
    {
        // The cast fails when the application object is missing or has no GUI, and then the cursor
        // is left alone. Release makes the same test, so the two stay paired.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_on = true;
    }
    ~BusyCursor() { Release(); }
    // Qt keeps override cursors on a stack, so one set needs exactly one restore. Clearing m_on
    // lets the destructor follow an early Release without restoring twice.
    void Release()
    {
        if (m_on && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = false;
};

// Runs a step of a run and turns the failures of the layers below into the
// run's Error with their description.
template <class F>
auto Guarded(F &&step) -> decltype(step())
{
    try {
        return step();
    } catch (const Error &) {
        // This handler must stand before the one for std::exception. Error is a std::runtime_error
        // whose what() holds UTF-8, and the last handler would decode those bytes again in the
        // local encoding.
        throw;
    } catch (const ReportEngine::DefinitionError &e) {
        throw Error(e.Message());
    } catch (const Db::Error &e) {
        throw Error(e.Description());
    } catch (const std::exception &e) {
        throw Error(QString::fromLocal8Bit(e.what()));
    }
}

// The rows of a source: a command with "<Prm>" parameters or an SQL text.
Db::Recordset OpenSource(const QString &source, const QVariantList &params)
{
    // "GetBill <Prm> No=5" has its marker at 8, so the command is "GetBill" and its list, from
    // position 13 on, is "No=5". A command takes its values from that list alone; params are not
    // used for it.
    const int marker = source.indexOf(QLatin1String("<Prm>"), 0, Qt::CaseInsensitive);
    if (marker >= 0)
        return Globel::ExecuteCommand(source.left(marker).trimmed(), source.mid(marker + 5).trimmed());
    return Globel::OpenRecordset(source, params);
}

// Sets the rows only. Parameter values and sub-reports stay empty until PrepareReportEx fills
// them.
ReportEngine::ReportData MainData(const QString &sql, const QVariantList &params)
{
    ReportEngine::ReportData data;
    data.rows = OpenSource(sql, params);
    return data;
}

void Show(const ReportEngine::Definition &def, const ReportEngine::ReportData &data, int zoom,
          const ViewerPermissions &permissions)
{
    ReportEngine::LaidOutReport report = ReportEngine::Layout(def, data);
    Frm_CRViewer viewer;
    // The laid-out report is moved into the viewer, which can live on the stack because exec
    // returns only after it has closed.
    viewer.SetReport(std::move(report), {zoom, permissions.allowPrinting, permissions.allowExport});
    viewer.exec();
}

void PrintPages(const ReportEngine::Definition &def, const ReportEngine::ReportData &data)
{
    QString error;
    if (!ReportEngine::PrintReport(ReportEngine::Layout(def, data), &error))
        throw Error(error);
}

void FillParameters(const QStringList &names, const QString &parameterText, QMap<QString, QString> *values)
{
    if (parameterText.trimmed().isEmpty())
        return;
    // Once the text is not blank, each name gets an entry, even without a tag. With the names A
    // and B and the text "<A>5</A>", A becomes "5" and B an empty string.
    for (const QString &name : names)
        values->insert(name, TagValue(parameterText, name));
}

} // namespace

Mode ModeOfText(const QString &text)
{
    if (text == QLatin1String("Print"))
        return Mode::Print;
    if (text == QLatin1String("Screen") || text.isEmpty())
        return Mode::Screen;
    return Mode::None;
}

QString TagValue(const QString &parameterText, const QString &name)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const int start = parameterText.indexOf(open);
    if (start < 0)
        return QString();
    // For "<City>Rome</City>" and the name City the opening tag starts at 0 and is 6 long, so the
    // value runs from 6 to the closing tag at 10: "Rome". When a tag occurs twice, the first one
    // counts.
    const int from = start + open.size();
    const int end = parameterText.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), from);
    return end < 0 ? parameterText.mid(from) : parameterText.mid(from, end - from);
}

void RunReport(const QString &reportName, const QString &sql, const QVariantList &params, bool printDirectly,
               const ViewerPermissions &permissions)
{
    Guarded([&] {
        // The rows are opened before the definition is loaded, so when both would fail the caller
        // hears of the query.
        const ReportEngine::ReportData data = MainData(sql, params);
        const ReportEngine::Definition def = ReportEngine::LoadDefinition(reportName);
        if (printDirectly)
            PrintPages(def, data);
        else
            Show(def, data, ScreenZoom, permissions);
    });
}

PreparedReport PrepareReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                               const QString &parameterText, const QVariantList &params,
                               const QVariantList &subreportParams)
{
    return Guarded([&] {
        PreparedReport run;
        run.definition = ReportEngine::LoadDefinition(reportName);
        run.data = MainData(sql, params);
        QStringList names;
        for (const ReportEngine::Parameter &p : run.definition.parameters)
            names << p.name;
        // Adds the names that the declared parameters did not already supply, so a name found in
        // both places is looked up once.
        for (const QString &n : ReportEngine::ParameterFieldsOf(run.definition))
            if (!names.contains(n))
                names << n;
        FillParameters(names, parameterText, &run.data.parameters);

        if (subreports.trimmed().isEmpty())
            return run;
        // As parts are cut at "|" and at the first ";", a sub-report query can contain neither
        // character. An empty part, such as the one after a closing "|", is skipped.
        for (const QString &part : subreports.split(QLatin1Char('|'))) {
            if (part.trimmed().isEmpty())
                continue;
            const int semi = part.indexOf(QLatin1Char(';'));
            QString source = (semi < 0 ? part : part.left(semi)).trimmed();
            const QString name = (semi < 0 ? QString() : part.mid(semi + 1)).trimmed();
            // The name is checked before the query is opened, so a wrong name stops the run
            // without running its query.
            const ReportEngine::Section *section = run.definition.Subreport(name);
            if (!section)
                throw Error(QStringLiteral("%1: the report has no sub-report named \"%2\"")
                                .arg(run.definition.file, name));
            QString values;
            // The marker is cut off before OpenSource sees the text, so what remains may itself be
            // a "<Prm>" command. "Select a<CRPrm><T>5</T>" has the marker at 8, which leaves
            // "Select a" as the query and "<T>5</T>" as the values.
            const int crprm = source.indexOf(QLatin1String("<CRPrm>"), 0, Qt::CaseInsensitive);
            if (crprm >= 0) {
                values = source.mid(crprm + 7);
                source = source.left(crprm).trimmed();
            }
            run.data.subreports.insert(name, OpenSource(source, subreportParams));
            if (crprm >= 0) {
                QMap<QString, QString> own;
                FillParameters(ReportEngine::ParameterFieldsOf(*section), values, &own);
                run.data.subreportParameters.insert(name.toLower(), own);
            }
            run.subreportOrder << name;
        }
        return run;
    });
}

void RunReportEx(const QString &sql, const QString &reportName, const QString &subreports,
                 const QString &parameterText, Mode mode, const QVariantList &params,
                 const QVariantList &subreportParams)
{
    BusyCursor busy;
    const PreparedReport run = PrepareReportEx(sql, reportName, subreports, parameterText, params, subreportParams);
    // The viewer stays open until the user closes it, so the hourglass has to go first. If
    // preparing throws, the destructor takes it away.
    busy.Release();
    Guarded([&] {
        switch (mode) {
        case Mode::Print: PrintPages(run.definition, run.data); break;
        case Mode::Screen: Show(run.definition, run.data, ScreenZoomEx, ViewerPermissions()); break;
        // The queries have run by now, so a faulty report or SQL text is reported in this mode
        // too.
        case Mode::None: break;
        }
    });
}

QString ExportToWord(const QString &reportName, const QString &sql, const QVariantList &params,
                     const QString &bookingId)
{
    // The id becomes the file name (120 gives 120.doc), so it is checked before a query runs or a
    // folder is made.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(bookingId).hasMatch())
        throw Error(QStringLiteral("The BookingID \"%1\" is no number: the document is not written.").arg(bookingId));
    return Guarded([&] {
        const ReportEngine::ReportData data = MainData(sql, params);
        ReportEngine::Definition def = ReportEngine::LoadDefinition(reportName);
        const QString folder = Paths::EnsureFolder(QStringLiteral("Temp"));
        if (folder.isEmpty())
            throw Error(QStringLiteral("The folder %1 cannot be made.").arg(Paths::Resolve(QStringLiteral("Temp"))));
        const QString path = QDir(folder).filePath(bookingId + QStringLiteral(".doc"));
        QString error;
        const QPageSize a4(QPageSize::A4);
        if (!ReportEngine::WriteWordDocument(ReportEngine::Layout(def, data), path, &error, a4))
            throw Error(error);
        // The document is already written at this point, so an Error from here leaves it on the
        // disk.
        if (!Desktop::CurrentOpener().Open(path, &error))
            throw Error(error);
        return path;
    });
}

QString ExportPdf(const QString &reportName, const QString &sql, const QVariantList &params,
                  const QString &fileName)
{
    QString why;
    // The name is tested before the database is asked. Unlike the Word export, this one does not
    // open the finished file.
    if (!Paths::IsPlainFileName(fileName, &why))
        throw Error(why);
    return Guarded([&] {
        const ReportEngine::ReportData data = MainData(sql, params);
        const ReportEngine::Definition def = ReportEngine::LoadDefinition(reportName);
        const QString folder = Paths::EnsureFolder(QStringLiteral("NetReport"));
        if (folder.isEmpty())
            throw Error(QStringLiteral("The folder %1 cannot be made.").arg(Paths::Resolve(QStringLiteral("NetReport"))));
        const QString path = QDir(folder).filePath(fileName);
        QString error;
        if (!ReportEngine::WritePdf(ReportEngine::Layout(def, data), path, &error))
            throw Error(error);
        return path;
    });
}

void RegisterFormats()
{
    ReportEngine::RegisterFormat(QStringLiteral("AmountInWords"),
                                 [](const QVariant &value) { return Desig::AmountInWords(Values::Val(value)); });
}

QString ReadTextFile(const QString &path)
{
    BusyCursor busy;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so a partly read file is dropped here
    // instead of being passed on as whole.
    if (file.error() != QFile::NoError)
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding takes place in this assignment, so hasError can be asked only afterwards. UTF-8
    // goes first because broken sequences show up in it, while Latin-1 accepts any byte: E9
    // followed by a space is invalid UTF-8 but reads as "é " in Latin-1.
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace ReportCrystal
