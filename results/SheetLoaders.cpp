/*
 * Turns a key press in a booking box into a filled result sheet. Each handler reads its key from
 * the host's boxes and builds a LoadRequest; LoadInto adds the screen's settings, runs Load and
 * writes the result back through the host's callbacks. Nothing is kept here between calls.
 */
#include "results/SheetLoaders.h"

#include "core/GlobelStartup.h"
#include "core/widgets/GlobelKeys.h"
#include "platform/prompt/Prompter.h"
#include "platform/values/Dates.h"
#include "results/ResultSheet.h"
#include "results/SheetLoader.h"

namespace Sheet {

namespace {

constexpr int KeyEnter = 13;

void LoadInto(const SheetHost &host, LoadRequest request)
{
    // The handlers leave these fields at their defaults, so both ways of finding a booking get the
    // same settings.
    request.screen = host.screen;
    request.printRefValues = Globel::Settings.PrintRefValues;
    request.ageBands = host.screen == Screen::Booking && Globel::Settings.TestAgeCaption == 1;
    if (request.ageBands)
        request.sexBox = host.box("Sex");
    Data data;
    if (Load(request, data) == LoadEnd::NotFound) {
        // The optional callbacks and the sheet are tested before use; box, setBox and focus are
        // called untested, so a host must supply them.
        if (host.refresh)
            host.refresh();
        return;
    }
    const Header &h = data.header;
    const std::pair<const char *, QString> boxes[] = {
        {"Txt_input", h.Remark},         {"Patient", h.Patient},   {"Doctor", h.Doctor},
        {"BookingID", h.BookingID},       {"BookingCode", h.BookingCode}, {"RegNo", h.RegNo},
        {"DiagnoseCode1", h.DiagnoseCode1}, {"DiagnoseName1", h.DiagnoseName1},
        {"DiagnoseCode2", h.DiagnoseCode2}};
    for (const auto &[name, text] : boxes)
        host.setBox(name, text);
    // A booking without a date leaves the date the user typed.
    if (!h.Dated.isEmpty())
        host.setBox("Dated", h.Dated);
    if (data.editMode && host.setEditMode)
        host.setEditMode();
    if (host.sheet)
        host.sheet->Show(data);
}

} // namespace

bool ValidSave(const SheetHost &host)
{
    if (!Globel::CheckDate(host.box("Dated"))) {
        host.focus("Dated");
        return false;
    }
    if (host.box("RegNo").trimmed().isEmpty()) {
        host.focus("RegNo");
        return false;
    }
    return true;
}

void RegNo_KeyDown(const SheetHost &host, int keyCode, int shift)
{
    Q_UNUSED(shift);
    // The check comes before the key code is looked at, so ValidSave can move the focus on other
    // keys too.
    if (!(host.validSave ? host.validSave() : ValidSave(host)))
        return;
    // RegNo is tested again because a host's own check may accept an empty one.
    if (keyCode != KeyEnter || host.box("RegNo").trimmed().isEmpty())
        return;
    LoadRequest request;
    request.key = Key::RegNo;
    request.regNo = host.box("RegNo").trimmed();
    request.dated = Values::ParseScreenDate(host.box("Dated")).value_or(QDate());
    LoadInto(host, request);
}

void BookingCode_KeyDown(const SheetHost &host, int keyCode, int shift)
{
    Q_UNUSED(shift);
    if (keyCode != KeyEnter)
        return;
    const QString bookingId = host.box("BookingID").trimmed();
    if (bookingId.isEmpty()) {
        Forms::CurrentPrompter().Inform("press F1 or F2 to Select from booking List");
        return;
    }
    LoadRequest request;
    request.key = Key::BookingId;
    request.bookingId = bookingId;
    request.dated = Values::ParseScreenDate(host.box("Dated")).value_or(QDate());
    LoadInto(host, request);
}

} // namespace Sheet
