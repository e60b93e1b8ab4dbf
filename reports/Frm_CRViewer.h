#pragma once
// The report viewer window: maximised, the viewer as its only content
// (300 twips narrower than the window), closed by Enter anywhere in it.
#include "platform/reportengine/ReportViewer.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Frm_CRViewer;
}

class Frm_CRViewer : public QDialog {
    Q_OBJECT
public:
    explicit Frm_CRViewer(QWidget *parent = nullptr);
    ~Frm_CRViewer() override;

    void SetReport(ReportEngine::LaidOutReport report, const ReportEngine::ReportViewer::Options &options);
    ReportEngine::ReportViewer *Viewer() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_CRViewer> ui;
    bool m_enterDown = false;
};
