#pragma once
// Watches for the report viewer while a screen's "&Print" runs: keeps the
// text of the pages it shows and closes it with Enter, as a user does.
#include "platform/reportengine/ReportLayout.h"
#include "reports/Frm_CRViewer.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>

struct ViewerWatch {
    QStringList shown;  // the pages' text of each report shown
    QTimer timer;

    ViewerWatch()
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *viewer = qobject_cast<Frm_CRViewer *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown << ReportEngine::PagesAsText(viewer->Viewer()->Report());
            QTest::keyClick(viewer->Viewer()->Preview(), Qt::Key_Return);
        });
        timer.start();
    }
};
