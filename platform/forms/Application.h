#pragma once
// The application object of a widget program (TarvoLab, the tests).
//
// It makes the Qt prompter the default one, and its event dispatch is the
// last edge a failure can reach: an exception that escapes a slot, an event
// handler or an event filter is stopped here, its description shown
// through the current prompter, and the event loop goes on. No exception
// may cross Qt's event loop; the one deliberate end of the program (after a
// failed record save) stops the loop itself and throws nothing.
#include <QApplication>

namespace Forms {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace Forms
