/*
 * Replaces printing with bookkeeping: a raw job is stored as its bytes, while a page job is really
 * painted, on a paint device whose engine collects text runs and a picture count instead of
 * pixels. PrintPages hands the painter to PaintPages, which calls back between pages so that the
 * finished page can be taken out of the engine. Both kinds of job first look at the same pending
 * failure, which is used up by the job it stops. Instances put each other back on destruction, so
 * nested ones must go in the reverse order of their creation.
 */
#include "platform/print/RecordingBackend.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>


namespace Print {

namespace {

// A paint engine that keeps the text drawn on it and counts pictures; it
// claims every feature so that the painter never falls back to raster
// emulation.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Nothing is cached here, because drawTextItem reads the transform from the engine's state at
    // the moment of drawing.
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++page.pictures; }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        ++page.pictures;
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { ++page.pictures; }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawPath(const QPainterPath &) override {}
    void drawEllipse(const QRectF &) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QFont font = item.font();
        TextRun run;
        run.text = item.text();
        run.family = font.family();
        run.pointSize = font.pointSizeF();
        run.bold = font.bold();
        run.italic = font.italic();
        // The underline may be set on the font or only in the item's render flags; either one
        // counts.
        run.underline = font.underline() || (item.renderFlags() & QTextItem::Underline);
        // The painter passes logical coordinates. With the painter moved by (10, 20), a run drawn
        // at (5, 5) is kept at (15, 25).
        run.position = state ? state->transform().map(p) : p;
        page.runs.append(run);
    }

    RecordedPage page;
};

// A page of the job's layout at 72 dots per inch, so that one device unit
// is one point.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QPageLayout &layout) : m_rect(layout.paintRect(QPageLayout::Point)) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return int(m_rect.width());
        case PdmHeight: return int(m_rect.height());
        // Fractions are cut off: a width of 595 points is 209.9 mm and is reported as 209.
        case PdmWidthMM: return int(m_rect.width() * 25.4 / 72);
        case PdmHeightMM: return int(m_rect.height() * 25.4 / 72);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QRectF m_rect;
    // Mutable because QPaintDevice declares paintEngine() const but wants an engine that can be
    // changed.
    mutable RecordingEngine m_engine;
};

} // namespace

QString RecordedPage::Text() const
{
    QString text;
    double lastY = 0;
    for (int i = 0; i < runs.size(); ++i) {
        // Each run is compared with the one just before it, with half a point of tolerance. Runs
        // at y 100, 100.3 and 112 give one line feed, before the third; a run that stands higher
        // is joined on without one.
        if (i > 0 && runs.at(i).position.y() > lastY + 0.5)
            text += '\n';
        text += runs.at(i).text;
        lastY = runs.at(i).position.y();
    }
    return text;
}

RecordingBackend::RecordingBackend() : m_previous(SetBackend(this)) {}

RecordingBackend::~RecordingBackend()
{
    SetBackend(m_previous);
}

bool RecordingBackend::PrintRaw(const QByteArray &bytes, const QString &jobName, QString *error)
{
    // Checked before anything is stored and cleared at once, so the job after this one goes
    // through. An empty description counts as no failure.
    if (!m_failure.isEmpty()) {
        if (error)
            *error = m_failure;
        m_failure.clear();
        return false;
    }
    m_raw.append({bytes, jobName});
    return true;
}

bool RecordingBackend::PrintPages(const PageJob &job, QString *error)
{
    if (!m_failure.isEmpty()) {
        if (error)
            *error = m_failure;
        m_failure.clear();
        return false;
    }
    RecordedPageJob recorded;
    recorded.title = job.title;
    recorded.printerName = job.printerName;
    recorded.copies = job.copies;
    recorded.layout = job.layout;
    // A job without pages is still recorded, with an empty page list and no painter opened.
    if (job.pageCount > 0) {
        RecordingDevice device(job.layout);
        QPainter painter(&device);
        const bool ok = PaintPages(painter, job,
                                   [&] {
                                       recorded.pages.append(device.engine().page);
                                       // Without this reset the next page would repeat the runs
                                       // and pictures of this one.
                                       device.engine().page = RecordedPage();
                                       return true;
                                   },
                                   error);
        painter.end();
        // The pages gathered so far are dropped with the local record, so a job that failed
        // halfway leaves no trace.
        if (!ok)
            return false;
        // No page break follows the last page, so it is still in the engine: of three pages, two
        // come through the callback and the third from here.
        recorded.pages.append(device.engine().page);
    }
    m_pages.append(recorded);
    return true;
}

QList<RecordedPage> RecordingBackend::AllPages() const
{
    QList<RecordedPage> pages;
    for (const RecordedPageJob &job : m_pages)
        pages += job.pages;
    return pages;
}

void RecordingBackend::Clear()
{
    m_raw.clear();
    m_pages.clear();
    // A failure set but not yet used is forgotten too; the backend itself stays installed.
    m_failure.clear();
}

} // namespace Print
