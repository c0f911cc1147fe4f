// "Column Chart Color" (TForm117): three 0-255 bars over the colour being
// edited, its preview, "Temporarily Apply" / "Apply and Save" and "Cancel".
// Created hidden at start; shown and hidden as the colour state says.
#include <QVBoxLayout>

#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "session/Session.h"
#include "session/ui/ColorBarsEditor.h"

namespace vx {

namespace {


class TForm117 : public QWidget, public MirroredWindow {
public:
    explicit TForm117(WindowHost& host)
        : QWidget(host.HostWidget(), Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
          host_(host) {
        setObjectName("Form117");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        auto* top = new QVBoxLayout(this);
        ed_.Build(this, top, QSize(156, 41), "Save to FMOColumnChart.ini", [this](int k, int v) {
            ColorScrollBarChange(host_.session().Fmo.Colors, k, v);
            Mirror();
        });
        ed_.save->setStyleSheet("background: yellow;");
        connect(ed_.save, &QCheckBox::toggled, this, [this](bool on) {
            ColorCheckBox1Click(host_.session().Fmo.Colors, on);
            Mirror();
        });
        connect(ed_.apply, &QPushButton::clicked, this, [this] {
            Session& s = host_.session();
            host_.Guarded([&] {
                if (!ColorButton1Click(s.Fmo.Colors, s.Ini("FMOColumnChart.ini")))
                    s.log.Add("FMOColumnChart.ini could not be written.");
            });
            host_.MirrorWindows();
        });
        connect(ed_.cancel, &QPushButton::clicked, this, [this] {
            ColorButton2Click(host_.session().Fmo.Colors);
            host_.MirrorWindows();
        });
        move(115, 478);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    void Mirror() override {
        const ChartColorState& c = host_.session().Fmo.Colors;
        setWindowTitle(QString::fromStdString(c.Caption));
        ed_.Mirror(c, Bgr(c.Panel1), this);
    }

protected:
    // The close box only hides the dialog.
    void closeEvent(QCloseEvent* e) override {
        host_.session().Fmo.Colors.Visible = false;
        QWidget::closeEvent(e);
    }

private:
    WindowHost& host_;
    ColorBarsEditor ed_;
};

}  // namespace

QWidget* CreateTForm117(WindowHost& host) { return new TForm117(host); }

}  // namespace vx
