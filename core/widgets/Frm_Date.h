#pragma once
// "Enter Period": the program-wide modal dialog that asks for a period of
// days and leaves it, as two Jet date literals, in the shared variables
// below. Callers may preset Msk_FromDate and/or Msk_ToDate (dd/mm/yyyy)
// after constructing the dialog and before exec(); the dialog's own default
// (the to-date today) is applied in the constructor, so a preset replaces it.
#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

class MaskedBox;

namespace Ui {
class Frm_Date;
}

namespace Globel {

// The period chosen last: "#MM/dd/yyyy#" literals (made by Globel::SqlDate)
// and true after OK; "", "" and false after Cancel. Opening the dialog does
// not reset them.
extern QString RangeFromDate;
extern QString RangeToDate;
extern bool RangeChosen;

// What OK does with the two box texts, apart from the widgets.
struct DateRangeOk {
    bool accepted = false;    // false: the from-date is filled but no date
    QString message;          // the information text when not accepted
    QString fromLiteral;
    QString toLiteral;
    bool toBoxReplaced = false;  // the to-date box takes the from-date's text
    QString toBoxText;

    static DateRangeOk Decide(const QString &fromText, const QString &toText);
};

// Leaving the to-date box: the from-date box takes the to-date's text when it
// holds no valid date. Returns the from-date box's new text.
QString FromDateAfterLeavingTo(const QString &fromText, const QString &toText);

} // namespace Globel

class Frm_Date : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Date(QWidget *parent = nullptr);
    ~Frm_Date() override;

    // The dialog run modally, preset from `daysBack` days before today to
    // today: the two dates chosen (the literals are in RangeFromDate and
    // RangeToDate); nothing after Cancel or when a box holds no date.
    struct Period {
        QDate from;
        QDate to;
    };
    static std::optional<Period> AskPeriod(QWidget *parent, int daysBack);

    MaskedBox *Msk_FromDate() const;
    MaskedBox *Msk_ToDate() const;

public slots:
    void Cmd_OK_Click();
    void Cmd_Cancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::Frm_Date> ui;
};
