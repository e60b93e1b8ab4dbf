#pragma once
// The signature picker of the report page setup, a child window of the
// main window: a picture chosen from a bitmap or JPEG file, handed to the
// page setup window by its save (nothing reaches the database before the
// page setup's "&Save && Exit").
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class Frm_ReportPageSetup_ScanSig;
}

class Frm_ReportPageSetup_ScanSig : public QWidget {
    Q_OBJECT
public:
    explicit Frm_ReportPageSetup_ScanSig(QWidget *parent = nullptr);
    ~Frm_ReportPageSetup_ScanSig() override;

    void SetPicture(const QImage &picture);
    QImage Picture() const { return m_picture; }

    // The file dialog: the file chosen in the folder with the filter, or
    // empty (tests install their own).
    static std::function<QString(QWidget *parent, const QString &folder, const QString &filter)> ChooseFile;
    // The filter text the dialog is opened with.
    static constexpr const char *Filter = "*.Bmp;*.Jpg";

public slots:
    void Cmd_Open_Click();
    void Cmd_Save_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_ReportPageSetup_ScanSig> ui;
    QImage m_picture;
};
