#include "session/ui/ToolWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>


namespace vx {

ToolWindow::ToolWindow(WindowHost& host, const char* formName, const QString& caption,
                                   const QColor& background)
    : QWidget(host.HostWidget(), Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      host_(host) {
    setObjectName(formName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (background.isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, background);
        setPalette(pal);
        setAutoFillBackground(true);
    }
}

void ToolWindow::Run(const std::function<void()>& handler) {
    host_.Guarded(handler);
    Mirror();
    if (FormClosed()) close();
}

BarRow MakeBarRow(QWidget* parent, QGridLayout* grid, int row, const QString& label, int n) {
    BarRow r;
    auto* l = new QLabel(label, parent);
    r.Bar = new QScrollBar(Qt::Horizontal, parent);
    r.Bar->setObjectName(QString("ScrollBar%1").arg(n));
    r.Bar->setSingleStep(1);
    r.Bar->setMinimumWidth(150);
    r.Edit = new QLineEdit(parent);
    r.Edit->setObjectName(QString("Edit%1").arg(n));
    r.Edit->setMaximumWidth(60);
    grid->addWidget(l, row, 0);
    grid->addWidget(r.Bar, row, 1);
    grid->addWidget(r.Edit, row, 2);
    return r;
}

BarRow ToolWindow::AddBarRow(QGridLayout* grid, int row, const QString& label, int n, int largeStep,
                                   std::function<void(int)> moved) {
    BarRow r = MakeBarRow(this, grid, row, label, n);
    r.Bar->setPageStep(largeStep);
    connect(r.Bar, &QScrollBar::valueChanged, this, [this, moved](int v) { Run([&] { moved(v); }); });
    return r;
}

QHBoxLayout* MakeApplyCancelRow(QWidget* parent, const char* applyName, const char* cancelName,
                                std::function<void()> apply, std::function<void()> cancel) {
    auto* a = new QPushButton("Apply", parent);
    a->setObjectName(applyName);
    auto* c = new QPushButton("Cancel", parent);
    c->setObjectName(cancelName);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(a);
    row->addWidget(c);
    QObject::connect(a, &QPushButton::clicked, parent, std::move(apply));
    QObject::connect(c, &QPushButton::clicked, parent, std::move(cancel));
    return row;
}

QHBoxLayout* ToolWindow::ApplyCancelRow(std::function<void()> apply, std::function<void()> cancel) {
    return MakeApplyCancelRow(
        this, "Button1", "Button2", [this, apply] { Run(apply); }, [this, cancel] { Run(cancel); });
}

void ToolWindow::AddBarGroup(QBoxLayout* top, const char* title, std::initializer_list<std::pair<int, const char*>> rows,
                             BarRow* bars, const std::function<void(int, int)>& moved) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    int r = 0;
    for (const auto& [k, caption] : rows) {
        bars[k - 1] = AddBarRow(grid, r++, caption, k, 10, [moved, k](int v) { moved(k, v); });
        bars[k - 1].Edit->setReadOnly(true);
    }
    top->addWidget(box);
}

void ToolWindow::MirrorBar(const BarRow& row, const ScrollBarCtl& st) {
    const QSignalBlocker block(row.Bar);
    row.Bar->setRange(st.Min, st.Max);
    row.Bar->setValue(st.Position);
    row.Bar->setEnabled(st.Enabled);
    // The edit box only displays: typing changes nothing, the next mirror
    // writes the form's text back.
    if (row.Edit->text() != QString::fromStdString(st.Edit)) row.Edit->setText(QString::fromStdString(st.Edit));
}

void ToolWindow::closeEvent(QCloseEvent* e) {
    host_.Guarded([&] {
        if (!FormClosed()) FormClose();
        FormRelease();
    });
    QWidget::closeEvent(e);
}

}  // namespace vx
