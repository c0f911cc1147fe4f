#include "fmo/deck/ui/FmoPanelWindow.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

namespace {

FmoPanelForm* HeldPanel(Session& s) { return s.Fmo.Panel.get(); }

// The controls of `entries` into `top`, one grid per run of controls of the
// same box (a titled group, or none); the groups by title in `groups`.
void AddControls(QWidget* parent, QVBoxLayout* top, const std::vector<ControlEntry>& entries, ControlBinder& binder,
                 std::vector<QGroupBox*>* groups) {
    QGridLayout* grid = nullptr;
    std::string box = "\x01";
    for (const ControlEntry& e : entries) {
        if (!grid || e.Box != box) {
            box = e.Box;
            QWidget* holder = nullptr;
            if (box.empty()) holder = new QWidget(parent);
            else {
                auto* g = new QGroupBox(QString::fromStdString(box), parent);
                if (groups) groups->push_back(g);
                holder = g;
            }
            grid = new QGridLayout(holder);
            grid->setContentsMargins(4, 4, 4, 4);
            top->addWidget(holder);
        }
        binder.Add(e, grid);
    }
}

// The input options in columns beside each other: each box (an uncaptioned
// run cut every `perHolder` controls) goes into the first column it fits
// below `columnHeight`, else a new column.
void AddOptionColumns(QWidget* parent, QHBoxLayout* top, const std::vector<ControlEntry>& entries,
                      ControlBinder& binder, int columnHeight) {
    constexpr int perHolder = 14;
    std::vector<QWidget*> holders;
    QGridLayout* grid = nullptr;
    std::string box = "\x01";
    int inHolder = 0;
    for (const ControlEntry& e : entries) {
        if (!grid || e.Box != box || (box.empty() && inHolder == perHolder)) {
            box = e.Box;
            inHolder = 0;
            QWidget* holder = box.empty() ? new QWidget(parent) : new QGroupBox(QString::fromStdString(box), parent);
            grid = new QGridLayout(holder);
            grid->setContentsMargins(4, 2, 4, 2);
            grid->setVerticalSpacing(1);
            holders.push_back(holder);
        }
        binder.Add(e, grid);
        ++inHolder;
    }
    std::vector<std::pair<QVBoxLayout*, int>> columns;
    for (QWidget* holder : holders) {
        const int h = holder->sizeHint().height();
        if (columns.empty() || columns.back().second + h > columnHeight) {
            auto* column = new QVBoxLayout;
            column->setSpacing(2);
            top->addLayout(column);
            columns.push_back({column, 0});
        }
        columns.back().first->addWidget(holder);
        columns.back().second += h;
    }
    for (auto& column : columns) column.first->addStretch();
}

}  // namespace

TFmoPanelWindow::TFmoPanelWindow(WindowHost& host, const PanelProfile& profile)
    : HeldFormWindow(host, profile.FormName, profile.Caption, HeldPanel, ReleaseFmoPanel),
      left_([this](const std::function<void(FormEvents&)>& event) { Act([&](FmoPanelForm& f) { event(f); }); }),
      options_([this](const std::function<void(FormEvents&)>& event) { Act([&](FmoPanelForm& f) { event(f); }); }) {
    FmoPanelForm* f = Form();
    // The two halves lie side by side at fixed places; the window's width
    // decides how much of the options half shows.
    auto* leftHalf = new QWidget(this);
    auto* leftTop = new QVBoxLayout(leftHalf);
    leftTop->setContentsMargins(6, 6, 6, 6);
    leftTop->setSpacing(2);
    std::vector<QGroupBox*> groups;
    AddControls(leftHalf, leftTop, f->LeftControls(), left_, &groups);
    for (QGroupBox* g : groups)
        if (g->title() == " Manual Definition of Non-Bonded Fractioning Points ") {
            nonBonded_ = g;
            g->setObjectName("GroupBox10");
            auto* grid = static_cast<QGridLayout*>(g->layout());
            for (const char* line : {"These FPs are not used for bond fractioning.", "Used only for $FMOBND data. ",
                                     "--- For Expert Users Only ---"})
                grid->addWidget(new QLabel(line, g), grid->rowCount(), 0, 1, 2);
        }
    leftHalf->adjustSize();

    auto* optionsHalf = new QGroupBox(" FMO Input Options ", this);
    optionsHalf->setObjectName("GroupBox1");
    auto* optionsTop = new QHBoxLayout(optionsHalf);
    optionsTop->setContentsMargins(4, 4, 4, 4);
    AddOptionColumns(optionsHalf, optionsTop, f->OptionControls(), options_, std::max(f->Height - 80, 300));
    optionsHalf->adjustSize();
    optionsHalf->move(leftHalf->width(), 0);

    move(f->Left, f->Top);
    resize(f->Width, f->Height);
    appliedSizeRequests_ = f->SizeRequests;
    Mirror();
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
        resize(f->Width, f->Height);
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
