/*
 * Opens the modal pick list and hands back the chosen row. Widths left by SetBrowseColWidth wait
 * in a program-wide map until PickRow takes them; it then puts the query into BrowseSql, runs
 * Frm_Browse and empties BrowseSql again. ShowBrowse is PickRow with the returned row ignored.
 */
#include "core/widgets/GlobelBrowse.h"

#include "core/widgets/Frm_Browse.h"
#include "core/GlobelMessages.h"

#include <QApplication>
#include <QMap>
#include <QWidget>

namespace Globel {

BrowseQuery BrowseSql;
TextArray BrowseResult;

namespace {

QMap<int, int> &PresetWidths()
{
    static QMap<int, int> widths;
    return widths;
}

} // namespace

QString &TextArray::operator[](int index)
{
    // Only this writable form throws for a negative index. Index 40 on 32 elements grows the array
    // to 41, and growing can invalidate references returned earlier.
    if (index < 0)
        throw std::out_of_range("Subscript out of range");
    if (index >= m_items.size())
        m_items.resize(index + 1);
    return m_items[index];
}

void TextArray::Clear()
{
    // The elements become empty but the array keeps its size.
    for (QString &item : m_items)
        item.clear();
}

void ClearBrowseResult()
{
    BrowseResult.Clear();
}

void SetBrowseColWidth(int col, int twips)
{
    if (col >= 0)
        PresetWidths()[col] = twips;
}

void ShowBrowse(const QString &sql, const QString &caption, int defaultCol)
{
    ShowBrowse(sql, QVariantList(), caption, defaultCol);
}

void ShowBrowse(const QString &sql, const QVariantList &params, const QString &caption, int defaultCol)
{
    PickRow(sql, params, caption, defaultCol);
}

std::optional<QStringList> PickRow(const QString &sql, const QVariantList &params, const QString &caption,
                                   int defaultCol)
{
    QVector<int> widths;
    // Taken and cleared before the query runs, so a failed opening uses the widths up too.
    const QMap<int, int> presets = PresetWidths();
    PresetWidths().clear();
    for (auto it = presets.begin(); it != presets.end(); ++it) {
        // Columns without a preset get -1: widths 5 for column 0 and 90 for column 3 become 5, -1,
        // -1, 90.
        if (widths.size() <= it.key())
            widths.resize(it.key() + 1, -1);
        widths[it.key()] = it.value();
    }
    std::optional<QStringList> chosen;
    try {
        BrowseSql.sql = sql;
        BrowseSql.params = params;
        QWidget *parent = QApplication::activeWindow();
        Frm_Browse browse(parent);
        browse.DefaultCol = defaultCol & 0xFF;
        browse.SetCaption(caption);
        browse.SetPresetWidths(widths);
        if (browse.Activate()) {
            browse.exec();
            chosen = browse.Chosen();
        }
    } catch (const std::exception &e) {
        ShowMessage(QString::fromUtf8(e.what()), 1);
    }
    // Stands after the catch so that the query is emptied on failure as well.
    BrowseSql.Clear();
    return chosen;
}

} // namespace Globel
