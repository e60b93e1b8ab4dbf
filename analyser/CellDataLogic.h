#pragma once
// What the cell-counter data screen decides, apart from its widgets: the
// list of one capture date's stored messages, the values and histograms of
// the row clicked, ticking and deleting rows, the fill switch and the ten-
// second refresh.
//
// The screen copies its date box, its two check boxes and "Reg No." into
// the public fields before an action and shows the state afterwards. Boxes
// go through the current prompter; while one is open, or a listing runs, a
// timer tick does nothing, so nested event loops never stack boxes.
#include "analyser/Cls_Machine.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Db {
class Connection;
}

class CellDataLogic {
public:
    // On Globel::CellDeredarion and Globel::Deredarion, or on the given
    // connections. While it lives, histograms are drawn filled as Fill says.
    CellDataLogic(Db::Connection *cell = nullptr, Db::Connection *main = nullptr);
    ~CellDataLogic();
    CellDataLogic(const CellDataLogic &) = delete;
    CellDataLogic &operator=(const CellDataLogic &) = delete;

    // The date text split at the separator into day, month and year, as
    // "dd/mmm/yyyy" ("05/Dec/2026"); "" unless it is a real calendar day.
    static QString ConvtDMY(const QString &text, const QString &separator);

    static constexpr const char *BadDateText = "Please Fill Dated in dd/mm/yy.";
    static constexpr const char *NoDataText = "Data not found";
    static constexpr int TicksPerListing = 100;

    // ---- the controls' state
    QString DateText;     // txt_Dated
    bool Captured = false;  // "&Captured Data"
    bool Fill = false;      // "Print &Fill Graph"
    QString RegNo;        // "Reg No."

    // ---- what the screen shows
    struct Column {
        QString key;
        QString caption;
        int twips;
    };
    struct Row {
        qint64 id = 0;
        QString key;        // the ID followed by "ID"
        QStringList cells;  // SampleNo, Cap Date, Cap Time
        bool ticked = false;
    };
    const QVector<Column> &Columns() const { return m_columns; }
    const QVector<Row> &Rows() const { return m_rows; }
    // Goes up whenever rows are listed or removed.
    int ListRevision() const { return m_revision; }
    void SetTicked(int row, bool ticked);
    QString SampleId() const { return m_sampleId; }
    // The printable values of the row clicked last: name and value text.
    const QVector<QPair<QString, QString>> &Values() const { return m_values; }
    // The collection of the row clicked last (null until a row is clicked).
    std::shared_ptr<Cls_TestValues> Current() const { return m_current; }
    QImage Graph(int curve) const;

    // Where the screen puts the focus after an action.
    enum class Focus { None, DateBox, List };
    Focus TakeFocus();

    // ---- the actions
    // The window's load: today's date, uncaptured rows, the fill switch of
    // the setting, then the listing.
    void Load(const QDate &today = QDate::currentDate());
    // Lists the rows of the date and captured state. An unreadable date
    // shows its message (none when silent) and leaves the list as it was;
    // so does a failing query, with its description. True when listed.
    bool Show(bool silent = false);
    // Enter in the date box: the listing, then the focus on the list.
    void DateEnter();
    // One tick of the 100 ms timer: every hundredth lists silently.
    void Tick();
    int TickCount() const { return m_ticks; }
    // Whether the next tick lists.
    bool ListingDue() const { return !Busy() && m_ticks + 1 >= TicksPerListing; }
    // Whether a box of this screen is open or a listing runs.
    bool Busy() const { return m_busy > 0; }
    // A click on a row: its values and histograms.
    void Click(int row);
    void SelectAll();
    // Deletes the ticked rows, from the last to the first; no question.
    void DeleteTicked();
    // Deletes the CellData row and its list row (key: the ID and "ID").
    void DeleteRecord(qint64 id);
    // "Print &Fill Graph" clicked (Fill already set): with a row clicked,
    // the flag, the setting and its MasterList row follow the box.
    void FillClicked();
    // "&Result Entry": true when there are values to hand over; else
    // "Data not found" has been shown. The screen closes either way.
    bool ResultEntry();

private:
    // Runs a prompter box with the timer held off.
    void Box(const QString &text, bool information = false);
    Db::Connection &Main() const;
    Db::Connection &Cell() const;

    Db::Connection *m_cell;
    Db::Connection *m_main;
    Cls_Machine m_machine;
    QVector<Column> m_columns;
    QVector<Row> m_rows;
    QString m_sampleId;
    QVector<QPair<QString, QString>> m_values;
    std::shared_ptr<Cls_TestValues> m_current;
    Focus m_focus = Focus::None;
    int m_ticks = 0;
    int m_busy = 0;
    int m_revision = 0;
};
