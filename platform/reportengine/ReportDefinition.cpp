/*
 * Turns a JSON report file into a Definition, or throws a DefinitionError that names the file, the
 * place and the first fault found. A report name becomes a path, the path bytes, and the bytes go
 * to a Reader, which checks the format marker and version before anything else. The page is read
 * next, because its size and margins give the body height that limits each band; parameters, the
 * main section and the sub-reports follow. Objects are held to a list of allowed keys, so a
 * misspelt key is an error and not a setting silently lost. References to sub-reports are checked
 * at the end, when all of them are known.
 */
#include "platform/reportengine/ReportDefinition.h"

#include "platform/system/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

namespace ReportEngine {

namespace {

constexpr double MaxLength = 2000;  // mm: the largest position or size taken
constexpr const char *FormatMarker = "tarvo-report";

// Walks the JSON of one file and names the place of every fault.
class Reader {
public:
    // The file is only a label for messages; the reader never opens it.
    explicit Reader(QString file) : m_file(std::move(file)) {}

    // Never returns, so the code after a failed check can rely on what was checked. A message
    // reads like "Report/a.rpt: bands.detail: must be an object"; the middle part is left out when
    // the fault concerns the file as a whole.
    [[noreturn]] void Fail(const QString &where, const QString &what) const
    {
        // All parts are filled in by one call, so a "%1" inside a file name or a quoted key is not
        // taken for a placeholder.
        throw DefinitionError(where.isEmpty() ? QStringLiteral("%1: %2").arg(m_file, what)
                                              : QStringLiteral("%1: %2: %3").arg(m_file, where, what));
    }

    void OnlyKeys(const QJsonObject &o, const QString &where, const QStringList &allowed,
                  const QString &noun = QStringLiteral("key")) const
    {
        // The comparison is exact, including case: "Height" is refused where "height" is allowed.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                Fail(where, QStringLiteral("unknown %1 \"%2\"").arg(noun, it.key()));
    }

    QJsonObject Object(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            Fail(where, QStringLiteral("must be an object"));
        return v.toObject();
    }

    QJsonArray Array(const QJsonValue &v, const QString &where) const
    {
        if (!v.isArray())
            Fail(where, QStringLiteral("must be a list"));
        return v.toArray();
    }

    QString Text(const QJsonObject &o, const QString &where, const QString &key, bool required,
                 const QString &fallback = QString()) const
    {
        const QJsonValue v = o.value(key);
        // Undefined means that the key is absent. A key written with the value null is present, so
        // it fails the type check below and does not get the fallback.
        if (v.isUndefined()) {
            if (required)
                Fail(where, QStringLiteral("missing key \"%1\"").arg(key));
            return fallback;
        }
        if (!v.isString())
            Fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
        return v.toString();
    }

    QString Name(const QJsonObject &o, const QString &where, const QString &key) const
    {
        const QString s = Text(o, where, key, true);
        // Blanks are trimmed for this test only; the name is returned with them.
        if (s.trimmed().isEmpty())
            Fail(where, QStringLiteral("\"%1\" must not be empty").arg(key));
        return s;
    }

    double Number(const QJsonObject &o, const QString &where, const QString &key, bool required,
                  double fallback, double low, double high) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) {
            if (required)
                Fail(where, QStringLiteral("missing key \"%1\"").arg(key));
            // The fallback is not held against the range, so callers may give one that lies
            // outside it.
            return fallback;
        }
        if (!v.isDouble())
            Fail(where, QStringLiteral("\"%1\" must be a number").arg(key));
        const double d = v.toDouble();
        // Both ends are allowed. Put as a negation, the test would refuse a NaN too.
        if (!(d >= low && d <= high))
            Fail(where, QStringLiteral("\"%1\" must lie between %2 and %3").arg(key).arg(low).arg(high));
        return d;
    }

    bool Flag(const QJsonObject &o, const QString &where, const QString &key, bool fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            Fail(where, QStringLiteral("\"%1\" must be true or false").arg(key));
        return v.toBool();
    }

    QString Choice(const QJsonObject &o, const QString &where, const QString &key, const QStringList &choices,
                   const QString &fallback) const
    {
        // The fallback passes through the same list, so it has to be one of the choices itself.
        const QString s = Text(o, where, key, false, fallback);
        if (!choices.contains(s))
            Fail(where, QStringLiteral("\"%1\" must be one of %2").arg(key, choices.join(QStringLiteral(", "))));
        return s;
    }

    FontSpec Font(const QJsonValue &v, const QString &where) const
    {
        FontSpec f;
        // A missing font gives the defaults of FontSpec, and a font without a family or size keeps
        // those two defaults as well.
        if (v.isUndefined())
            return f;
        const QJsonObject o = Object(v, where);
        OnlyKeys(o, where, {"family", "size", "bold", "italic", "underline"});
        f.family = Text(o, where, "family", false, f.family);
        f.size = Number(o, where, "size", false, f.size, 1, 144);
        f.bold = Flag(o, where, "bold", false);
        f.italic = Flag(o, where, "italic", false);
        f.underline = Flag(o, where, "underline", false);
        return f;
    }

    // Where the band stands decides what its sums and counts run over.
    struct BandPlace {
        bool inSubreport = false;
        bool pageBand = false;
        // The group's index in its section's "groups" list, or -1 for a band outside the groups.
        int groupLevel = -1;
    };

    Item ReadItem(const QJsonValue &v, const QString &where, const BandPlace &place) const
    {
        static const QMap<QString, ItemKind> kinds = {
            {"text", ItemKind::Text}, {"field", ItemKind::Field}, {"sum", ItemKind::Sum},
            {"count", ItemKind::Count}, {"pageNumber", ItemKind::PageNumber},
            {"printDate", ItemKind::PrintDate}, {"parameter", ItemKind::Parameter},
            {"picture", ItemKind::Picture}, {"richText", ItemKind::RichText}, {"line", ItemKind::Line},
            {"box", ItemKind::Box}, {"subreport", ItemKind::Subreport},
        };
        const QJsonObject o = Object(v, where);
        const QString kindName = Text(o, where, "kind", true);
        if (!kinds.contains(kindName))
            Fail(where, QStringLiteral("unknown item kind \"%1\"").arg(kindName));
        Item item;
        item.kind = kinds.value(kindName);

        // The list of allowed keys is put together per kind, so a key that is valid elsewhere is
        // still refused where it would have no effect: "format" on a "text" item is reported as
        // unknown.
        QStringList keys = {"kind", "x", "y", "width", "height"};
        // The kinds that come out as a piece of text and share font, alignment and growing. Rich
        // text is not among them: it takes none of those keys and must state its height.
        const bool textual = item.kind == ItemKind::Text || item.kind == ItemKind::Field || item.kind == ItemKind::Sum
            || item.kind == ItemKind::Count || item.kind == ItemKind::PageNumber
            || item.kind == ItemKind::PrintDate || item.kind == ItemKind::Parameter;
        if (textual)
            keys << "font" << "align" << "grow";
        switch (item.kind) {
        case ItemKind::Text: keys << "text"; break;
        case ItemKind::Field: keys << "column" << "format"; break;
        case ItemKind::Sum:
        case ItemKind::Count: keys << "column" << "format" << "scope"; break;
        case ItemKind::PageNumber: keys << "text"; break;
        case ItemKind::PrintDate: keys << "format"; break;
        case ItemKind::Parameter: keys << "name" << "format"; break;
        case ItemKind::Picture:
        case ItemKind::RichText: keys << "column"; break;
        case ItemKind::Line:
        case ItemKind::Box: keys << "lineWidth"; break;
        case ItemKind::Subreport: keys << "name" << "link"; break;
        }
        OnlyKeys(o, where, keys);

        item.x = Number(o, where, "x", true, 0, 0, MaxLength);
        item.y = Number(o, where, "y", true, 0, 0, MaxLength);
        // A line may leave out width and height, which then are 0: a line with just a width of 100
        // is horizontal. A sub-report may leave them out too, but a width it does give is checked
        // like that of a box.
        const bool sized = item.kind != ItemKind::Line;
        // A column of text needs some width to be laid out in; pictures, boxes and sub-reports may
        // have a width of 0.
        const double minWidth = (textual || item.kind == ItemKind::RichText) ? 0.5 : 0;
        item.width = Number(o, where, "width", sized && item.kind != ItemKind::Subreport, 0, sized ? minWidth : 0,
                            MaxLength);
        // Textual items may omit the height, which is then 0; pictures, rich text and boxes must
        // give one.
        item.height = Number(o, where, "height", sized && item.kind != ItemKind::Subreport && !textual, 0, 0,
                             MaxLength);
        if (textual) {
            item.font = Font(o.value("font"), where + QStringLiteral(".font"));
            const QString align = Choice(o, where, "align", {"left", "centre", "center", "right"}, "left");
            // Both spellings of the middle choice end in the last branch; Choice has already
            // refused anything else.
            item.align = align == "right" ? Align::Right : align == "left" ? Align::Left : Align::Centre;
            item.grow = Flag(o, where, "grow", true);
        }
        switch (item.kind) {
        case ItemKind::Text: item.text = Text(o, where, "text", true); break;
        // A page number without a text of its own gets the bare placeholder "%1".
        case ItemKind::PageNumber: item.text = Text(o, where, "text", false, QStringLiteral("%1")); break;
        case ItemKind::Field:
            item.column = Name(o, where, "column");
            item.format = Text(o, where, "format", false);
            break;
        case ItemKind::Sum:
        case ItemKind::Count: {
            // A count can do without a column, a sum cannot.
            item.column = item.kind == ItemKind::Sum ? Name(o, where, "column") : Text(o, where, "column", false);
            item.format = Text(o, where, "format", false);
            // Without a "scope" the total runs over what its band belongs to: in groups[1].footer
            // it is a group total of level 1, in pageFooter a page total, and in detail or
            // reportFooter a report total.
            const QString fallback = place.groupLevel >= 0 ? "group" : place.pageBand ? "page" : "report";
            const QString scope = Choice(o, where, "scope", {"group", "page", "report"}, fallback);
            if (scope == "group") {
                // Group scope takes its level from the band's place, so outside a group there
                // would be no level to store.
                if (place.groupLevel < 0)
                    Fail(where, QStringLiteral("a group total stands only in a group's header or footer"));
                item.scope = Scope::Group;
                item.groupLevel = place.groupLevel;
            } else if (scope == "page") {
                // Bands of the main report may all ask for page scope, not just the page header
                // and footer.
                if (place.inSubreport)
                    Fail(where, QStringLiteral("a sub-report has no page totals"));
                item.scope = Scope::Page;
            } else {
                item.scope = Scope::Report;
            }
            break;
        }
        case ItemKind::PrintDate: item.format = Text(o, where, "format", false, QStringLiteral("dd/MM/yyyy")); break;
        case ItemKind::Parameter:
            item.name = Name(o, where, "name");
            item.format = Text(o, where, "format", false);
            break;
        case ItemKind::Picture:
        case ItemKind::RichText: item.column = Name(o, where, "column"); break;
        case ItemKind::Line:
        case ItemKind::Box: item.lineWidth = Number(o, where, "lineWidth", false, 0.3, 0, 20); break;
        case ItemKind::Subreport: {
            // This keeps the nesting one level deep, and it is why CheckSubreportItems need not
            // look inside the sub-reports.
            if (place.inSubreport)
                Fail(where, QStringLiteral("a sub-report cannot hold a sub-report"));
            if (place.pageBand)
                Fail(where, QStringLiteral("a sub-report cannot stand in a page header or footer"));
            item.name = Name(o, where, "name");
            // The link is optional, but once given it must name both columns; half a link is an
            // error.
            if (o.contains("link")) {
                const QString w = where + QStringLiteral(".link");
                const QJsonObject link = Object(o.value("link"), w);
                OnlyKeys(link, w, {"column", "to"});
                item.linkColumn = Name(link, w, "column");
                item.linkTo = Name(link, w, "to");
            }
            break;
        }
        }
        return item;
    }

    Band ReadBand(const QJsonValue &v, const QString &where, const BandPlace &place, double bodyHeight) const
    {
        Band band;
        const QJsonObject o = Object(v, where);
        OnlyKeys(o, where, {"height", "items"});
        // Tells a band that was written with height 0 from one that was left out.
        band.present = true;
        // A band can be at most as high as the page between its margins.
        band.height = Number(o, where, "height", true, 0, 0, bodyHeight);
        if (o.contains("items")) {
            const QJsonArray items = Array(o.value("items"), where + QStringLiteral(".items"));
            // The index goes into the place, so a fault in the third item of the detail band is
            // reported at "bands.detail.items[2]".
            for (int i = 0; i < items.size(); ++i)
                band.items << ReadItem(items.at(i), QStringLiteral("%1.items[%2]").arg(where).arg(i), place);
        }
        return band;
    }

    void ReadSection(const QJsonObject &o, const QString &where, bool subreport, double bodyHeight,
                     Section *section) const
    {
        // The main report has no place of its own, so its groups are "groups[0]", while those of a
        // sub-report are "subreports.Lines.groups[0]".
        const QString prefix = where.isEmpty() ? QString() : where + QLatin1Char('.');
        if (o.contains("groups")) {
            const QString gw = prefix + QStringLiteral("groups");
            const QJsonArray groups = Array(o.value("groups"), gw);
            for (int i = 0; i < groups.size(); ++i) {
                const QString w = QStringLiteral("%1[%2]").arg(gw).arg(i);
                const QJsonObject g = Object(groups.at(i), w);
                OnlyKeys(g, w, {"column", "newPage", "header", "footer"});
                Group group;
                group.column = Name(g, w, "column");
                group.newPage = Flag(g, w, "newPage", false);
                // The index doubles as the group level that the totals in this header and footer
                // receive.
                const BandPlace place{subreport, false, i};
                if (g.contains("header"))
                    group.header = ReadBand(g.value("header"), w + QStringLiteral(".header"), place, bodyHeight);
                if (g.contains("footer"))
                    group.footer = ReadBand(g.value("footer"), w + QStringLiteral(".footer"), place, bodyHeight);
                section->groups << group;
            }
        }
        const QString bw = prefix + QStringLiteral("bands");
        // The object itself is required, though each band in it is optional: "bands": {} is
        // accepted.
        if (!o.contains("bands"))
            Fail(where, QStringLiteral("missing key \"bands\""));
        const QJsonObject bands = Object(o.value("bands"), bw);
        QStringList names = {"reportHeader", "detail", "reportFooter"};
        // Page bands exist in the main report only.
        if (!subreport)
            names << "pageHeader" << "pageFooter";
        for (auto it = bands.begin(); it != bands.end(); ++it)
            if (!names.contains(it.key()))
                Fail(bw, subreport && (it.key() == "pageHeader" || it.key() == "pageFooter")
                             ? QStringLiteral("a sub-report has no band \"%1\"").arg(it.key())
                             : QStringLiteral("unknown band \"%1\"").arg(it.key()));
        // A band that is not in the file leaves its target untouched. For a sub-report the two
        // page bands fall under this, as the loop above has already refused them.
        auto band = [&](const char *name, bool pageBand, Band *out) {
            if (bands.contains(name))
                *out = ReadBand(bands.value(name), bw + QLatin1Char('.') + QLatin1String(name),
                                BandPlace{subreport, pageBand, -1}, bodyHeight);
        };
        band("reportHeader", false, &section->reportHeader);
        band("pageHeader", true, &section->pageHeader);
        band("detail", false, &section->detail);
        band("pageFooter", true, &section->pageFooter);
        band("reportFooter", false, &section->reportFooter);
    }

    void ReadPage(const QJsonObject &root, Definition *def) const
    {
        // Without a "page" the definition keeps its own default size, orientation and margins.
        if (!root.contains("page"))
            return;
        const QString w = QStringLiteral("page");
        const QJsonObject page = Object(root.value("page"), w);
        OnlyKeys(page, w, {"size", "orientation", "margins"});
        if (page.contains("size")) {
            const QJsonValue size = page.value("size");
            // The size is either a name, matched exactly with its case, or an object with a width
            // and height in millimetres.
            if (size.isString()) {
                static const QMap<QString, QPageSize::PageSizeId> named = {
                    {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"A3", QPageSize::A3},
                    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},
                };
                if (!named.contains(size.toString()))
                    Fail(w, QStringLiteral("unknown page size \"%1\" (A3, A4, A5, Letter, Legal or "
                                           "{\"width\": mm, \"height\": mm})").arg(size.toString()));
                def->pageSize = QPageSize(named.value(size.toString()));
            } else {
                const QString sw = w + QStringLiteral(".size");
                const QJsonObject s = Object(size, sw);
                OnlyKeys(s, sw, {"width", "height"});
                const double width = Number(s, sw, "width", true, 0, 20, MaxLength);
                const double height = Number(s, sw, "height", true, 0, 20, MaxLength);
                // An exact match keeps the measures as given; a looser one could swap them for a
                // standard size that is nearly the same.
                def->pageSize = QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(),
                                          QPageSize::ExactMatch);
            }
        }
        const QString orientation = Choice(page, w, "orientation", {"portrait", "landscape"}, "portrait");
        def->orientation = orientation == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait;
        if (page.contains("margins")) {
            const QString mw = w + QStringLiteral(".margins");
            const QJsonObject m = Object(page.value("margins"), mw);
            OnlyKeys(m, mw, {"left", "top", "right", "bottom"});
            // Sides left out of a given "margins" object are 15 mm: {"left": 5} gives 5, 15, 15
            // and 15.
            def->margins = QMarginsF(Number(m, mw, "left", false, 15, 0, MaxLength),
                                     Number(m, mw, "top", false, 15, 0, MaxLength),
                                     Number(m, mw, "right", false, 15, 0, MaxLength),
                                     Number(m, mw, "bottom", false, 15, 0, MaxLength));
        }
        // This has to come after size, orientation and margins, since it measures the page as
        // turned. On A4 landscape, 297 mm wide, left and right margins of 145 mm each leave 7 mm
        // and are refused.
        const QSizeF size = def->PageSizeMm();
        if (size.width() - def->margins.left() - def->margins.right() < 10
            || size.height() - def->margins.top() - def->margins.bottom() < 10)
            Fail(w, QStringLiteral("the margins leave less than 10 mm of the page"));
    }

    Definition Read(const QByteArray &bytes) const
    {
        // Catches binary and other foreign files before the JSON parser does, so that the user
        // reads what kind of file is expected and not a syntax error.
        if (bytes.contains('\0') || !LooksLikeJsonText(bytes))
            Fail(QString(), QStringLiteral("this is no report definition of this program "
                                           "(report files of other programs cannot be read; "
                                           "a definition is a JSON text, see FORMAT.md)"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            int line = 1, column = 1;
            for (int i = 0; i < error.offset && i < bytes.size(); ++i) {
                if (bytes[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            Fail(QStringLiteral("line %1, column %2").arg(line).arg(column), error.errorString());
        }
        // A list passes the first look at the bytes and is turned away here.
        if (!doc.isObject())
            Fail(QString(), QStringLiteral("the definition must be one JSON object"));
        const QJsonObject root = doc.object();
        // Tested before the keys, so that some other JSON file is told it is no report and not
        // that its first key is unknown. A missing marker or one that is no text reads as empty
        // and fails as well.
        if (root.value("format").toString() != QLatin1String(FormatMarker))
            Fail(QString(), QStringLiteral("this is no report definition of this program "
                                           "(it lacks \"format\": \"%1\")").arg(FormatMarker));
        OnlyKeys(root, QString(), {"format", "version", "page", "parameters", "groups", "bands", "subreports"});
        const double version = Number(root, QString(), "version", true, 1, 1, 1000000);
        // The range above lets through values such as 1.5 or 2, which are refused here with a
        // message that names the version.
        if (version != 1)
            Fail(QString(), QStringLiteral("version %1 is not known (this program reads version 1)").arg(version));

        Definition def;
        def.file = m_file;
        ReadPage(root, &def);
        // For A4 portrait with margins of 15 mm this is 297 - 15 - 15 = 267 mm. Sub-reports are
        // held to the same height.
        const double body = def.PageSizeMm().height() - def.margins.top() - def.margins.bottom();
        if (root.contains("parameters")) {
            const QJsonArray params = Array(root.value("parameters"), "parameters");
            QSet<QString> seen;
            for (int i = 0; i < params.size(); ++i) {
                const QString w = QStringLiteral("parameters[%1]").arg(i);
                const QJsonObject p = Object(params.at(i), w);
                OnlyKeys(p, w, {"name", "default"});
                Parameter parameter{Name(p, w, "name"), Text(p, w, "default", false)};
                // Names that differ only in case are two parameters, in line with the exact
                // comparison of HasParameter.
                if (seen.contains(parameter.name))
                    Fail(w, QStringLiteral("the parameter \"%1\" is named twice").arg(parameter.name));
                seen.insert(parameter.name);
                def.parameters << parameter;
            }
        }
        // A Definition is itself a Section, so the main report's groups and bands are written
        // straight into it.
        ReadSection(root, QString(), false, body, &def);
        if (root.contains("subreports")) {
            const QJsonObject subs = Object(root.value("subreports"), "subreports");
            for (auto it = subs.begin(); it != subs.end(); ++it) {
                const QString w = QStringLiteral("subreports.%1").arg(it.key());
                if (it.key().trimmed().isEmpty())
                    Fail(QStringLiteral("subreports"), QStringLiteral("a sub-report needs a name"));
                const QJsonObject s = Object(it.value(), w);
                OnlyKeys(s, w, {"groups", "bands"});
                Section section;
                ReadSection(s, w, true, body, &section);
                // Sub-reports are found without regard to case, so "Lines" and "lines" collide
                // here. The second map keeps the spelling of the file.
                const QString key = it.key().toLower();
                if (def.subreports.contains(key))
                    Fail(w, QStringLiteral("the sub-report is named twice"));
                def.subreports.insert(key, section);
                def.subreportNames.insert(key, it.key());
            }
        }
        // Must wait until the loop above is done: the main bands are read first and may name
        // sub-reports that had not been read by then.
        CheckSubreportItems(def);
        return def;
    }

private:
    static bool LooksLikeJsonText(const QByteArray &bytes)
    {
        for (char c : bytes) {
            // Skips the blanks that JSON allows; the first other byte decides. A file that is
            // empty or all blanks is refused.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            return c == '{' || c == '[';
        }
        return false;
    }

    // Every sub-report item of the main report names a sub-report it has.
    void CheckSubreportItems(const Definition &def) const
    {
        const Section &section = def;
        // Visits the bands that can hold a sub-report item. The page header and footer are left
        // out because ReadItem refuses such items there.
        auto check = [&](const Band &band, const QString &where) {
            for (int i = 0; i < band.items.size(); ++i)
                if (band.items[i].kind == ItemKind::Subreport && !def.Subreport(band.items[i].name))
                    Fail(QStringLiteral("%1.items[%2]").arg(where).arg(i),
                         QStringLiteral("no sub-report named \"%1\" in \"subreports\"").arg(band.items[i].name));
        };
        check(section.reportHeader, "bands.reportHeader");
        check(section.detail, "bands.detail");
        check(section.reportFooter, "bands.reportFooter");
        for (int g = 0; g < section.groups.size(); ++g) {
            check(section.groups[g].header, QStringLiteral("groups[%1].header").arg(g));
            check(section.groups[g].footer, QStringLiteral("groups[%1].footer").arg(g));
        }
    }

    QString m_file;
};

} // namespace

QSizeF Definition::PageSizeMm() const
{
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    // The stored page size stays upright and is turned here: A4, 210 by 297, becomes 297 by 210 in
    // landscape. Checks against the page must use this result and not pageSize.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QPageLayout Definition::PageLayout() const
{
    // The layout carries no margins, so it covers the whole sheet; the definition's own margins
    // have to be taken from it separately.
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

const Section *Definition::Subreport(const QString &name) const
{
    // The map's keys are in lower case, so the name must be too. The pointer leads into this
    // definition and is valid only while the definition lives and its map is unchanged; null means
    // there is no such sub-report.
    auto it = subreports.constFind(name.toLower());
    return it == subreports.constEnd() ? nullptr : &it.value();
}

bool Definition::HasParameter(const QString &name) const
{
    for (const Parameter &p : parameters)
        if (p.name == name)
            return true;
    return false;
}

Definition ParseDefinition(const QByteArray &bytes, const QString &fileLabel)
{
    return Reader(fileLabel).Read(bytes);
}

Definition LoadDefinitionFile(const QString &path, const QString &fileLabel)
{
    QFile file(path);
    // A file that cannot be opened ends in the same exception type as a faulty one, with the
    // system's reason in the text, so callers handle a single kind of failure.
    if (!file.open(QIODevice::ReadOnly))
        throw DefinitionError(QStringLiteral("%1: cannot be read: %2").arg(fileLabel, file.errorString()));
    return ParseDefinition(file.readAll(), fileLabel);
}

QString DefinitionPath(const QString &name)
{
    QString why;
    // The name is tested before it becomes part of a path, and the reason for a refusal is thrown
    // as the message.
    if (!Paths::IsPlainFileName(name, &why))
        throw DefinitionError(why);
    const QString path = Paths::Resolve(QStringLiteral("Report/") + name + QStringLiteral(".rpt"));
    // A folder of that name does not count as a report.
    if (!QFileInfo(path).isFile())
        throw DefinitionError(QStringLiteral("Report/%1.rpt: the report file does not exist").arg(name));
    return path;
}

Definition LoadDefinition(const QString &name)
{
    const QString path = DefinitionPath(name);
    // The label is taken from the resolved path, so messages show the file's name as Resolve
    // returned it.
    return LoadDefinitionFile(path, QStringLiteral("Report/") + QFileInfo(path).fileName());
}

} // namespace ReportEngine
