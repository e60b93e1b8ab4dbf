#pragma once
// The print backend of tests: it sends nothing anywhere and keeps every job
// instead, the exact bytes of each raw job and, of each painted page, every
// run of text drawn on it with its font and position (in points from the
// printable area's top-left corner) and the number of pictures.
//
//     Print::RecordingBackend printer;   // installed until it goes
//     ... the screen prints ...
//     EXPECT_EQ(printer.RawJobs().at(0).bytes, expected);
//     EXPECT_EQ(printer.PageJobs().at(0).pages.at(1).Text(), "...");
#include "platform/print/PrintBackend.h"

#include <QList>
#include <QPointF>

namespace Print {

struct TextRun {
    QString text;
    QString family;
    double pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QPointF position;  // of the run's baseline start, in points
};

struct RecordedPage {
    QList<TextRun> runs;
    int pictures = 0;
    // The runs' texts in drawing order, a line feed where a run starts
    // lower on the page than the one before it.
    QString Text() const;
};

struct RecordedRawJob {
    QByteArray bytes;
    QString jobName;
};

struct RecordedPageJob {
    QString title;
    QString printerName;
    int copies = 1;
    QPageLayout layout;
    QList<RecordedPage> pages;
};

class RecordingBackend : public Backend {
public:
    // Installs itself as the current backend; the destructor puts the one
    // before back.
    RecordingBackend();
    ~RecordingBackend() override;
    RecordingBackend(const RecordingBackend &) = delete;
    RecordingBackend &operator=(const RecordingBackend &) = delete;

    bool PrintRaw(const QByteArray &bytes, const QString &jobName, QString *error) override;
    bool PrintPages(const PageJob &job, QString *error) override;

    // The next job fails with this description (and is not recorded).
    void FailNextJob(const QString &error) { m_failure = error; }

    const QList<RecordedRawJob> &RawJobs() const { return m_raw; }
    const QList<RecordedPageJob> &PageJobs() const { return m_pages; }
    // Every page of every painted job, in order.
    QList<RecordedPage> AllPages() const;
    void Clear();

private:
    QList<RecordedRawJob> m_raw;
    QList<RecordedPageJob> m_pages;
    QString m_failure;
    Backend *m_previous = nullptr;
};

} // namespace Print
