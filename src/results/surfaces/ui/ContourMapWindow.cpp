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
    ShowPictures(nullptr);
}

namespace {

// The open Cross Section Controller; null without one.
TForm33* OpenController(WindowHost& host) {
    auto* controller = host.HostWidget()->findChild<TForm33*>("Form33", Qt::FindDirectChildrenOnly);
    return controller && !controller->Form.Closed ? controller : nullptr;
}

}  // namespace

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

void TContourMapWindow::ShowPictures(const CrossSectionController* c) {
    shownMap_ = c ? c->MapPicture : std::string();
    shownWire_ = c ? c->WirePicture : std::string();
    shownExtracted_ = c && c->Extracted;
    Show(map_, QString::fromStdString(shownMap_),
         shownExtracted_
             ? "The last extraction drew no contour map; the worksheet says why."
             : "No contour map yet: \"Extract and Show As Contour Map\" of the Cross Section Controller draws one.");
    Show(wire_, QString::fromStdString(shownWire_),
         shownExtracted_ ? "The last extraction drew no wire model." : "No wire model yet.");
}

void TContourMapWindow::FitBelowMenuBar() {
    const QScreen* screen = MainWindowScreen(host_.HostWidget());
    if (!screen) return;
    const auto below = HeightBelowMenuBar(host_.HostWidget(), screen->availableGeometry());
    if (!below) return;
    const int twoLines = 2 * map_.File->fontMetrics().lineSpacing();
    const int spare = std::max(0, twoLines - map_.File->sizeHint().height());
    const int over = sizeHint().height() + spare - *below;
    if (over <= 0) return;
    const int side = std::max(kContourPictureSize * 3 / 4, map_.Picture->width() - over);
    for (const Pane* p : {&map_, &wire_}) {
        p->Picture->setFixedSize(side, side);
        p->File->setMaximumWidth(side);
    }
    Show(map_, QString::fromStdString(shownMap_), map_.Picture->text());
    Show(wire_, QString::fromStdString(shownWire_), wire_.Picture->text());
}

void TContourMapWindow::Mirror() {
    const TForm33* controller = OpenController(host_);
    const CrossSectionController* c = controller ? &controller->Form : nullptr;
    if (c && (c->MapPicture != shownMap_ || c->WirePicture != shownWire_ || c->Extracted != shownExtracted_))
        ShowPictures(c);
}

void OpenContourMapWindow(WindowHost& host) {
    QWidget* top = host.HostWidget();
    TForm33* controller = OpenController(host);
    auto* w = top->findChild<TContourMapWindow*>(kContourMapForm, Qt::FindDirectChildrenOnly);
    const bool fresh = !w;
    if (fresh) {
        host.Guarded([&] { w = new TContourMapWindow(host); });
        if (!w) return;
    }
    w->ShowPictures(controller ? &controller->Form : nullptr);
    if (fresh) {
        w->FitBelowMenuBar();
        w->adjustSize();
        QScreen* screen = MainWindowScreen(top);
        if (controller && controller->isVisible() && screen) {
            // Beside the controller, top edges level, as the placer puts a window beside its opener.
            const QRect area = screen->availableGeometry();
            const QSize size = w->sizeHint().expandedTo(w->size());
            w->move(FreePlace(w, BesidePlace(controller->frameGeometry(), size, area), area));
        } else {
            CentreOnScreen(w, top);
        }
    }
    w->show();
    w->raise();
}

}  // namespace vx
