#include "fmo/deck/ui/FmoPanelWindow.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

namespace {

FmoPanelForm* HeldPanel(Session& s) { return s.Fmo.Panel.get(); }

// Boxes in columns beside each other: each box goes into the current column
// while that stays below `columnHeight`, else into a new column.
void PackColumns(QHBoxLayout* top, const std::vector<QWidget*>& holders, int columnHeight) {
    QVBoxLayout* column = nullptr;
    int height = 0;
    for (QWidget* holder : holders) {
        const int h = holder->sizeHint().height();
        if (!column || height + h > columnHeight) {
            column = new QVBoxLayout;
            column->setSpacing(2);
            top->addLayout(column);
            height = 0;
        }
        column->addWidget(holder);
        height += h;
    }
    top->addStretch();
}

// The largest panel: room for a window frame within a 1 600 x 1 200 screen.
constexpr int kMostWidth = 1560, kMostHeight = 1100;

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
    // options half shows while "Show FMO Input Options" is checked.
    constexpr int columnHeight = 660;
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
    PackColumns(leftTop, leftHolders, columnHeight);
    leftHalf->adjustSize();

    optionsHalf_ = new QGroupBox(" FMO Input Options ", this);
    optionsHalf_->setObjectName("GroupBox1");
    auto* optionsTop = new QHBoxLayout(optionsHalf_);
    optionsTop->setContentsMargins(4, 4, 4, 4);
    // The options' columns grow taller until the widened panel fits the screen.
    const std::vector<QWidget*> optionHolders = AddHolders(optionsHalf_, f->OptionControls(), options_, 14, nullptr);
    for (int height = columnHeight;; height += 40) {
        PackColumns(optionsTop, optionHolders, height);
        if (height >= kMostHeight ||
            leftHalf->sizeHint().width() + optionsHalf_->sizeHint().width() <= kMostWidth)
            break;
        while (QLayoutItem* column = optionsTop->takeAt(0)) delete column;
    }
    optionsHalf_->adjustSize();
    optionsHalf_->move(leftHalf->width(), 0);

    narrow_ = leftHalf->size();
    wide_ = QSize(leftHalf->width() + optionsHalf_->width(), std::max(leftHalf->height(), optionsHalf_->height()));
    move(f->Left, f->Top);
    ResizeToForm(*f);
    appliedSizeRequests_ = f->SizeRequests;
    Mirror();
}

// The size the form asks for, widened where it would cut a control.
void TFmoPanelWindow::ResizeToForm(const FmoPanelForm& f) {
    const QSize need = f.CheckBox1.Checked ? wide_ : narrow_;
    optionsHalf_->setVisible(f.CheckBox1.Checked);
    resize(std::max(f.Width, need.width()), std::max(f.Height, need.height()));
    // Kept on the screen when it grows past the screen's edge.
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint shift(std::min(0, screen.right() - frame.right()), std::min(0, screen.bottom() - frame.bottom()));
    if (!shift.isNull()) move(std::max(screen.left(), x() + shift.x()), std::max(screen.top(), y() + shift.y()));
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
