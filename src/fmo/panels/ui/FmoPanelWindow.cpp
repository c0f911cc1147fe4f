#include "fmo/panels/ui/FmoPanelWindow.h"

#include <algorithm>
#include <optional>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {

FmoPanelForm* HeldPanel(Session& s) { return s.Fmo.Panel.get(); }

// Boxes in columns beside each other: each box goes into the current column
// while that stays below `columnHeight`, else into a new column. The boxes are
// measured as they will show (polished by the style).
void PackColumns(QHBoxLayout* top, const std::vector<QWidget*>& holders, int columnHeight) {
    QVBoxLayout* column = nullptr;
    int height = 0;
    for (QWidget* holder : holders) {
        holder->ensurePolished();
        const int h = holder->sizeHint().height();
        if (!column || height + h > columnHeight) {
            column = new QVBoxLayout;
            column->setSpacing(2);
            top->addLayout(column);
            height = 0;
        }
        column->addWidget(holder);
        height += h + column->spacing();
    }
    top->addStretch();
}

void UnpackColumns(QHBoxLayout* top) {
    while (QLayoutItem* column = top->takeAt(0)) delete column;
}

// The room a window frame and a desktop's panel take around the panel: it is
// laid out within its screen's available area less this.
constexpr QSize kFrameRoom(40, 100);
// The left half's columns are no taller than this.
constexpr int kLeftColumnHeight = 660;

// The controls of `entries`, one grid per run of controls of the same box (a
// titled group, or none; an uncaptioned run is cut every `perHolder`
// controls); the titled groups also in `groups`.
std::vector<QWidget*> AddHolders(QWidget* parent, const std::vector<ControlEntry>& entries, ControlBinder& binder,
                                 int perHolder, std::vector<QGroupBox*>* groups) {
    std::vector<QWidget*> holders;
    QGridLayout* grid = nullptr;
    std::string box = "\x01";
    int inHolder = 0;
    for (const ControlEntry& e : entries) {
        if (!grid || e.Box != box || (box.empty() && inHolder == perHolder)) {
            box = e.Box;
            inHolder = 0;
            QWidget* holder = nullptr;
            if (box.empty()) holder = new QWidget(parent);
            else {
                auto* g = new QGroupBox(QString::fromStdString(box), parent);
                if (groups) groups->push_back(g);
                holder = g;
            }
            grid = new QGridLayout(holder);
            grid->setContentsMargins(4, 2, 4, 2);
            grid->setVerticalSpacing(1);
            holders.push_back(holder);
        }
        binder.Add(e, grid);
        ++inHolder;
    }
    return holders;
}

}  // namespace

TFmoPanelWindow::TFmoPanelWindow(WindowHost& host, const PanelProfile& profile)
    : HeldFormWindow(host, profile.FormName, profile.Caption, HeldPanel, ReleaseFmoPanel),
      left_([this](const std::function<void(FormEvents&)>& event) { Act([&](FmoPanelForm& f) { event(f); }); }),
      options_([this](const std::function<void(FormEvents&)>& event) { Act([&](FmoPanelForm& f) { event(f); }); }) {
    FmoPanelForm* f = Form();
    // The two halves lie side by side, each with its boxes in columns; the
    // options half shows while "Show FMO Input Options" is checked. Both fit
    // the screen less the room of a frame.
    const QRect area = MainWindowScreen(host.HostWidget())->availableGeometry();
    QSize most = area.size() - kFrameRoom;
    auto* leftHalf = new QWidget(this);
    auto* leftTop = new QHBoxLayout(leftHalf);
    leftTop->setContentsMargins(6, 6, 6, 6);
    std::vector<QGroupBox*> groups;
    const std::vector<QWidget*> leftHolders = AddHolders(leftHalf, f->LeftControls(), left_, 6, &groups);
    for (QGroupBox* g : groups)
        if (g->title() == " Manual Definition of Non-Bonded Fractioning Points ") {
            nonBonded_ = g;
            g->setObjectName("GroupBox10");
            auto* grid = static_cast<QGridLayout*>(g->layout());
            for (const char* line : {"These FPs are not used for bond fractioning.", "Used only for $FMOBND data. ",
                                     "--- For Expert Users Only ---"})
                grid->addWidget(new QLabel(line, g), grid->rowCount(), 0, 1, 2);
        }
    const int leftMargins = leftTop->contentsMargins().top() + leftTop->contentsMargins().bottom();
    PackColumns(leftTop, leftHolders, std::min(kLeftColumnHeight, most.height() - leftMargins));
    leftHalf->adjustSize();
    optionsHalf_ = new QGroupBox(" FMO Input Options ", this);
    optionsHalf_->setObjectName("GroupBox1");
    auto* optionsFrame = new QVBoxLayout(optionsHalf_);
    optionsFrame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(optionsHalf_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    optionsFrame->addWidget(scroll);
    auto* options = new QWidget(scroll);
    auto* optionsTop = new QHBoxLayout(options);
    optionsTop->setContentsMargins(4, 4, 4, 4);
    const std::vector<QWidget*> optionHolders = AddHolders(options, f->OptionControls(), options_, 14, nullptr);
    scroll->setWidget(options);
    // The room the box's title and border take around its columns.
    optionsHalf_->ensurePolished();
    const QMargins box = optionsHalf_->contentsMargins();
    const QSize chrome(box.left() + box.right(), box.top() + box.bottom());
    // Where the left half fits below the main window's menu bar, in shorter
    // columns where it has to, leaving room beside them for a column of the
    // options, or at least half of one that then scrolls across (the panel,
    // frame and all, no wider than the screen), the panel is laid out so, its
    // options too: it opens off the bar, and stays off it as they show.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    int optionsColumn = 0;
    for (const QWidget* h : optionHolders) optionsColumn = std::max(optionsColumn, h->sizeHint().width());
    const QMargins inner = optionsTop->contentsMargins();
    optionsColumn += inner.left() + inner.right() + chrome.width() + bar;
    const auto* main = qobject_cast<const QMainWindow*>(host.HostWidget());
    const int frameWidth = main ? main->frameGeometry().width() - main->width() : 0;
    // The widest the options may stand beside the left half where they
    // scroll across.
    std::optional<int> acrossRoom;
    if (const auto below = HeightBelowMenuBar(host.HostWidget(), area); below && *below < leftHalf->height()) {
        const int tall = leftHalf->height();
        UnpackColumns(leftTop);
        PackColumns(leftTop, leftHolders, *below - leftMargins);
        leftHalf->adjustSize();
        const int beside = area.width() - frameWidth - leftHalf->width();
        if (leftHalf->height() <= *below && leftHalf->width() <= most.width() && 2 * beside >= optionsColumn) {
            most.setHeight(std::min(most.height(), *below));
            if (beside < optionsColumn) acrossRoom = beside - chrome.width();
        } else {
            UnpackColumns(leftTop);
            PackColumns(leftTop, leftHolders, tall - leftMargins);
            leftHalf->adjustSize();
        }
    } else if (below) {
        most.setHeight(std::min(most.height(), *below));
    }
    const int roomWidth = most.width() - leftHalf->width() - chrome.width();
    const int roomHeight = most.height() - chrome.height();
    // The options' columns grow taller until the widened panel fits the
    // screen; where no height fits, they scroll in a box as tall as the
    // screen allows, in as many columns as fit beside the left half.
    bool scrolls = false;
    for (int height = kLeftColumnHeight;; height += 40) {
        PackColumns(optionsTop, optionHolders, height);
        const QSize need = options->sizeHint();
        if (need.height() > roomHeight) scrolls = true;
        const bool oneColumn = optionsTop->count() <= 2;  // a column and the stretch
        if (need.width() + (scrolls ? bar : 0) <= roomWidth || oneColumn) break;
        UnpackColumns(optionsTop);
    }
    const QSize content = options->sizeHint();
    QSize view(content.width() + (scrolls ? bar : 0), scrolls ? roomHeight : content.height());
    // Too wide for the room beside the short left half: the options scroll
    // across as well (a control Tab reaches scrolls into view).
    if (acrossRoom && view.width() > *acrossRoom) {
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        const int across = scroll->horizontalScrollBar()->sizeHint().height();
        view = QSize(*acrossRoom, std::min(view.height() + across, roomHeight));
    }
    scroll->setFixedWidth(view.width());
    optionsHalf_->resize(view + chrome);
    optionsHalf_->move(leftHalf->width(), 0);

    narrow_ = leftHalf->size();
    wide_ = QSize(leftHalf->width() + optionsHalf_->width(), std::max(leftHalf->height(), optionsHalf_->height()));
    MoveToKeptPlace(this, {f->Left, f->Top}, host.session().Ini("WinPos.ini"), profile.FormName,
                    std::string(profile.KeyPrefix) + "L");
    ResizeToForm(*f);
    appliedSizeRequests_ = f->SizeRequests;
    Mirror();
}

// The size the form asks for, widened where it would cut a control.
void TFmoPanelWindow::ResizeToForm(const FmoPanelForm& f) {
    const QSize need = f.CheckBox1.Checked ? wide_ : narrow_;
    optionsHalf_->setVisible(f.CheckBox1.Checked);
    // A size kept from a larger screen is cut to this one's; the window's
    // placer keeps the panel on the screen as it grows.
    const QRect area = MainWindowScreen(host_.HostWidget())->availableGeometry();
    QSize size = QSize(std::max(f.Width, need.width()), std::max(f.Height, need.height()))
                     .boundedTo((area.size() - kFrameRoom).expandedTo(need));
    // Where its controls fit below the main window's menu bar, frame and
    // all, it is no taller than that: it opens off the bar.
    if (const auto below = HeightBelowMenuBar(host_.HostWidget(), area); below && *below >= need.height())
        size.setHeight(std::min(size.height(), *below));
    resize(size);
}

void TFmoPanelWindow::Mirror() {
    FmoPanelForm* f = MirroredForm();
    if (!f) return;
    f->Edit3.Text = f->Bda();
    f->Edit4.Text = f->Baa();
    const QColor text = palette().color(QPalette::WindowText);
    left_.Mirror(text);
    options_.Mirror(text);
    if (nonBonded_) nonBonded_->setVisible(f->GroupBox10Visible);
    if (f->SizeRequests != appliedSizeRequests_) {
        appliedSizeRequests_ = f->SizeRequests;
        ResizeToForm(*f);
    }
}

void TFmoPanelWindow::Resized() {
    if (FmoPanelForm* f = Form(); f && !f->Closed) Run([&] { f->FormResize(width(), height()); });
}

void TFmoPanelWindow::resizeEvent(QResizeEvent* e) {
    HeldFormWindow::resizeEvent(e);
    if (isVisible()) Resized();
}

void TFmoPanelWindow::showEvent(QShowEvent* e) {
    HeldFormWindow::showEvent(e);
    Resized();
}

void TFmoPanelWindow::moveEvent(QMoveEvent* e) {
    HeldFormWindow::moveEvent(e);
    if (FmoPanelForm* f = Form()) f->FormMove(y(), x());
}

void TFmoPanelWindow::closeEvent(QCloseEvent* e) {
    if (FmoPanelForm* f = Form(); f && !f->Closed) {
        f->FormMove(y(), x());
        f->Height = height();
    }
    HeldFormWindow::closeEvent(e);
}

void ShowFmoPanel(WindowHost& host, const char* formName) {
    const PanelProfile* profile = ProfileForForm(formName);
    if (!profile) return;
    auto* w = host.HostWidget()->findChild<TFmoPanelWindow*>(formName, Qt::FindDirectChildrenOnly);
    if (!w) {
        host.Guarded([&] {
            if (OpenFmoPanel(host.session(), formName)) w = new TFmoPanelWindow(host, *profile);
        });
        if (!w) return;
    }
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
