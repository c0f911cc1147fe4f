#include "app/ui/BackgroundColorWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/MainWindow.h"

namespace vx {

TForm5::TForm5(WindowHost& main)
    : ToolWindow(main, "Form5", "Background Color", QColor(255, 255, 0)), Form(main.session()) {
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    const char* labels[3] = {" Red ", " Green ", " Blue "};
    for (int n = 1; n <= 3; ++n)
        bars_[n - 1] = AddBarRow(grid, n - 1, labels[n - 1], n, 10, [this, n](int v) { Form.MoveBar(n, v); });

    // The preset swatches, in approximations of their colours.
    const QColor swatch[6] = {QColor(0, 0, 0),    QColor(0, 97, 204),    QColor(130, 140, 140),
                              QColor(0, 70, 125), QColor(255, 255, 205), QColor(255, 255, 255)};
    auto* presets = new QHBoxLayout;
    presets->addWidget(new QLabel("Preset\nColors", this));
    for (int i = 0; i < 6; ++i) {
        auto* p = new QFrame(this);
        p->setObjectName(QString("Panel%1").arg(i + 1));
        p->setFixedSize(30, 30);
        p->setFrameShape(QFrame::Box);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, swatch[i]);
        p->setPalette(pal);
        p->installEventFilter(this);
        panels_[i] = p;
        presets->addWidget(p);
    }
    top->addLayout(presets);

    top->addLayout(ApplyCancelRow([this] { Form.Button1Click(); }, [this] { Form.Button2Click(); }));
    top->addWidget(new QLabel("To save the changed color, please use", this));
    top->addWidget(new QLabel("\"Save Current Preferences\" in Preferences Menu.", this));
    Mirror();
}

bool TForm5::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 6; ++i)
            if (o == panels_[i]) {
                Run([&] { Form.PanelClick(i + 1); });
                return true;
            }
    return ToolWindow::eventFilter(o, e);
}

void TForm5::Mirror() {
    for (int n = 0; n < 3; ++n) MirrorBar(bars_[n], Form.Bars[size_t(n)]);
}

void OpenBackgroundColorWindow(WindowHost& main) {
    auto* w = new TForm5(main);
    main.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

}  // namespace vx
