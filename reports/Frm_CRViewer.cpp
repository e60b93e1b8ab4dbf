/*
 * Shows a laid-out report in a maximised dialog and closes that dialog on Enter. The constructor
 * puts an event filter on the whole application, so keys are seen before the child with the focus
 * gets them, and the destructor takes it off. The filter pairs a press with its release through
 * m_enterDown, while resizeEvent keeps the viewer fitted to the window.
 */
#include "reports/Frm_CRViewer.h"

#include "platform/forms/Controls.h"
#include "ui_Frm_CRViewer.h"

#include <QApplication>
#include <QKeyEvent>

Frm_CRViewer::Frm_CRViewer(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::Frm_CRViewer>())
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Press Enter key to Close Screen"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    qApp->installEventFilter(this);
}

Frm_CRViewer::~Frm_CRViewer()
{
    qApp->removeEventFilter(this);
}

void Frm_CRViewer::SetReport(ReportEngine::LaidOutReport report, const ReportEngine::ReportViewer::Options &options)
{
    ui->CRViewer->SetReport(std::move(report), options);
}

ReportEngine::ReportViewer *Frm_CRViewer::Viewer() const
{
    return ui->CRViewer;
}

void Frm_CRViewer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    // Takes 300 twips off the width, about 20 pixels at 96 dpi (300 / 1440 * 96). qMax keeps a
    // very narrow window from giving a negative width.
    ui->CRViewer->setGeometry(0, 0, w > 0 ? qMax(0, w - Forms::TwipsToPixels(300, this)) : 0, height());
}

// The key-up of Enter anywhere in the window closes it. Only an Enter
// pressed inside the window counts, so the release of the key that opened
// the report does not close it again at once.
bool Frm_CRViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt also delivers key events to the QWindow, which is not a widget; the cast then gives
        // null and the event passes on untouched.
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool inside = widget && (widget == this || isAncestorOf(widget));
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (inside && enter && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) {
                m_enterDown = true;
            } else if (m_enterDown) {
                m_enterDown = false;
                accept();
            }
            // Press and release are both swallowed, so no focused child or default button acts on
            // the same Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
