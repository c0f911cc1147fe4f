#pragma once
#include <QLabel>
#include <QWidget>

#include "session/Session.h"
#include "session/ui/WindowHost.h"

namespace vx {

class WindowHost;

// "Checking Interatomic Distance" (Form123): created hidden at start and kept;
// shown, always on top and without a close box, when a load finds two atoms
// that nearly coincide; "O.K." hides it again.
class TForm123 : public QWidget, public MirroredWindow {
    Q_OBJECT
public:
    TForm123(Session& s, QWidget* owner);
    // Shows the window with the last pair found while the session asks for
    // it; hides it otherwise.
    void Mirror() override;
    void Button1Click();

protected:
    // Opens centred on the screen that holds the main window.
    void showEvent(QShowEvent* e) override;

private:
    Session& s_;
    QLabel* Label4_;
    QLabel* Label5_;
};

QWidget* CreateTForm123(WindowHost& host);

}  // namespace vx
