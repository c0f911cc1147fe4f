// "Scale Color": the level's title, a preview of the colour being edited,
// three 0-255 bars, "Temporarily Apply" / "Apply and Save", "Cancel" and
// "Save to NBONEDA.ini".
#include "nbo/ui/ScaleColorWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "nbo/ProbeResultScaling.h"
#include "nbo/ScaleColor.h"
#include "session/Session.h"
#include "session/ui/ColorBarsEditor.h"
#include "session/ui/WindowHost.h"

namespace vx {

namespace {

// The colour editor window. Its controls change Form147 in the session through the ScaleColor
// handlers, and Mirror then redraws the editor from that form, so the form and not the widgets
// holds the colour.
class TForm147 : public QWidget, public MirroredWindow {
public:
    explicit TForm147(WindowHost& host)
        : QWidget(host.HostWidget(), Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
          host_(host) {
        setObjectName("Form147");
        setWindowTitle("Scale Color");
        auto* top = new QVBoxLayout(this);
        // Bar k moved to v. This handler and the check box below touch only Form147, so mirroring
        // this window is enough.
        ed_.Build(this, top, QSize(160, 40), "Save to NBONEDA.ini", [this](int k, int v) {
            ScaleColorBarChange(host_.session().ProbeResults.Form147, k, v);
            Mirror();
        });
        for (size_t k = 0; k < 3; ++k) {
            ed_.bars[k]->setMinimumWidth(200);
            ed_.values[k]->setText("0");
            ed_.values[k]->setMinimumWidth(30);
        }
        connect(ed_.save, &QCheckBox::toggled, this, [this](bool on) {
            ScaleColorCheckBox1Click(host_.session().ProbeResults.Form147, on);
            Mirror();
        });
        connect(ed_.apply, &QPushButton::clicked, this, [this] {
            // Apply takes the whole session and runs under Guarded; afterwards all windows are
            // mirrored, since the change can show outside this one.
            host_.Guarded([&] { ScaleColorButton1Click(host_.session()); });
            host_.MirrorWindows();
        });
        connect(ed_.cancel, &QPushButton::clicked, this, [this] {
            ScaleColorButton2Click(host_.session());
            host_.MirrorWindows();
        });
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    void Mirror() override {
        const ScaleColorForm& f = host_.session().ProbeResults.Form147;
        // Panel1 holds the preview colour in one number, taken apart here into red, green and
        // blue.
        ed_.Mirror(f, QColor(ProbeRed(f.Panel1), ProbeGreen(f.Panel1), ProbeBlue(f.Panel1)), this);
    }

protected:
    // The close box only hides the window.
    void closeEvent(QCloseEvent* e) override {
        // The form must learn of the closing, or the next mirroring would find Visible still set
        // and show the window again.
        host_.session().ProbeResults.Form147.Visible = false;
        QWidget::closeEvent(e);
    }

private:
    WindowHost& host_;
    ColorBarsEditor ed_;
};

}  // namespace

QWidget* CreateTForm147(WindowHost& host) { return new TForm147(host); }

}  // namespace vx
