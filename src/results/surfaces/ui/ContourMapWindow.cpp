#include "results/surfaces/ui/ContourMapWindow.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "results/surfaces/CrossSectionExport.h"
#include "results/surfaces/ui/CrossSectionWindow.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {

// Puts the top-level window `w` to the right of `opener` (to its left where
// the right has no room), top edges level, inside the available screen area.
void PlaceBesideOpener(QWidget* w, const QWidget* opener, const QWidget* mainWindow) {
    QScreen* screen = MainWindowScreen(mainWindow);
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect by = opener->frameGeometry();
    const QSize size = w->isVisible() ? w->frameGeometry().size() : w->sizeHint().expandedTo(w->size());
    constexpr int kGap = 8;
    int x = by.right() + 1 + kGap;
    if (x + size.width() > area.right() + 1) x = by.left() - kGap - size.width();
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(by.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    w->move(x, y);
}

}  // namespace

TContourMapWindow::TContourMapWindow(WindowHost& host)
    : ToolWindow(host, kContourMapForm, kContourMapCaption, QColor(Qt::white)) {
    auto* grid = new QGridLayout(this);
    const struct {
        Pane* pane;
        const char* title;
        const char* name;
    } panes[] = {{&map_, "Contour Map", "Picture1"}, {&wire_, "Wire Model", "Picture2"}};
    int column = 0;
    for (const auto& p : panes) {
        auto* title = new QLabel(p.title, this);
        title->setAlignment(Qt::AlignCenter);
        p.pane->Picture = new QLabel(this);
        p.pane->Picture->setObjectName(p.name);
        p.pane->Picture->setFixedSize(kContourPictureSize, kContourPictureSize);
        p.pane->Picture->setAlignment(Qt::AlignCenter);
        p.pane->Picture->setWordWrap(true);
        p.pane->File = new QLabel(this);
        p.pane->File->setObjectName(QString(p.name) + "File");
        p.pane->File->setWordWrap(true);
        p.pane->File->setMaximumWidth(kContourPictureSize);
        p.pane->File->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(title, 0, column);
        grid->addWidget(p.pane->Picture, 1, column);
        grid->addWidget(p.pane->File, 2, column);
        ++column;
    }
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    grid->addWidget(close, 3, 1, Qt::AlignRight);
    ShowPictures({}, {});
}

void TContourMapWindow::Show(const Pane& pane, const QString& file, const QString& none) {
    const QPixmap picture = file.isEmpty() ? QPixmap() : QPixmap(file);
    if (picture.isNull()) {
        pane.Picture->setPixmap(QPixmap());
        pane.Picture->setText(file.isEmpty() ? none : "\"" + file + "\" is not a picture.");
        pane.File->clear();
        return;
    }
    pane.Picture->setPixmap(picture.scaled(pane.Picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pane.File->setText(QFileInfo(file).absoluteFilePath());
}

void TContourMapWindow::ShowPictures(const QString& map, const QString& wire) {
    Show(map_, map,
         "No contour map yet: \"Extract and Show As Contour Map\" of the Cross Section Controller draws one.");
    Show(wire_, wire, "No wire model yet.");
}

void OpenContourMapWindow(WindowHost& host) {
    QWidget* top = host.HostWidget();
    auto* controller = top->findChild<TForm33*>("Form33", Qt::FindDirectChildrenOnly);
    if (controller && controller->Form.Closed) controller = nullptr;
    auto* w = top->findChild<TContourMapWindow*>(kContourMapForm, Qt::FindDirectChildrenOnly);
    const bool fresh = !w;
    if (fresh) {
        host.Guarded([&] { w = new TContourMapWindow(host); });
        if (!w) return;
    }
    w->ShowPictures(controller ? QString::fromStdString(controller->Form.MapPicture) : QString(),
                    controller ? QString::fromStdString(controller->Form.WirePicture) : QString());
    if (fresh) {
        w->adjustSize();
        if (controller && controller->isVisible()) PlaceBesideOpener(w, controller, top);
        else CentreOnScreen(w, top);
    }
    w->show();
    w->raise();
}

}  // namespace vx
