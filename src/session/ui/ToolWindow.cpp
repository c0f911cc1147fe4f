#include "session/ui/ToolWindow.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"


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

namespace {

// The text the window last gave a bar's box (ShowBarText).
constexpr char kShownText[] = "vxShownText";
// Marks the bars NewValueBar makes.
constexpr char kValueBar[] = "vxValueBar";

QString ShownText(const QLineEdit* box) { return box->property(kShownText).toString(); }

// A value bar as the accessibility interface gives it: a scroll bar with its
// value, range and step. A grey bar refuses a value written through it, as
// it refuses the mouse and the keys.
class ValueBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueBarAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? QString::number(Bar()->value()) : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override {
        if (Bar()->isEnabled()) Bar()->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }
};

QAccessibleInterface* ValueBarAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QScrollBar") || !object || !object->property(kValueBar).toBool()) return nullptr;
    return new ValueBarAccessible(static_cast<QScrollBar*>(object));
}

}  // namespace

QScrollBar* NewValueBar(Qt::Orientation orientation, QWidget* parent, const QString& objectName) {
    static const bool installed = [] {
        QAccessible::installFactory(&ValueBarAccessibleFactory);
        return true;
    }();
    (void)installed;
    auto* b = new QScrollBar(orientation, parent);
    b->setProperty(kValueBar, true);
    if (!objectName.isEmpty()) b->setObjectName(objectName);
    b->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys and wheel are inverted (Up, Page Up and the wheel
    // turned up move it towards its minimum, as over a page, and so does Right
    // on a horizontal one); a horizontal value bar moves up with Right, Up,
    // Page Up and the wheel turned up, as a slider does. A vertical one keeps
    // its page-like keys.
    if (orientation == Qt::Horizontal) b->setInvertedControls(false);
    return b;
}

void NameBarRow(const BarRow& row, const QString& label) {
    const QString name = label.simplified();
    row.Bar->setAccessibleName(name);
    row.Edit->setAccessibleName(name);
}

void NameBarsAfterLabels(QGridLayout* grid) {
    const auto widgetAt = [grid](int row, int column) -> QWidget* {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    for (int i = 0; i < grid->count(); ++i) {
        auto* bar = qobject_cast<QScrollBar*>(grid->itemAt(i)->widget());
        if (!bar || !bar->accessibleName().isEmpty()) continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        QLabel* label = nullptr;
        for (int c = column - 1; c >= 0 && !label; --c) label = qobject_cast<QLabel*>(widgetAt(row, c));
        if (!label) continue;
        auto* box = qobject_cast<QLineEdit*>(widgetAt(row, column + columns));
        const QString name = label->text().simplified();
        bar->setAccessibleName(name);
        if (box && box->accessibleName().isEmpty()) box->setAccessibleName(name);
    }
}

void ShowBarText(QLineEdit* box, const QString& text) {
    if (!box->property(kShownText).isValid())
        QObject::connect(box, &QLineEdit::textChanged, box, [box] {
            if (box->isReadOnly() && box->text() != ShownText(box)) box->setText(ShownText(box));
        });
    box->setProperty(kShownText, text);
    if (box->hasFocus() && box->isModified()) return;
    if (box->text() != text) box->setText(text);
}

void TakeTypedValues(const BarRow& row, const QString& caption, BarScale scale,
                     std::function<void(const std::string&)> refuse) {
    QScrollBar* bar = row.Bar;
    QLineEdit* box = row.Edit;
    box->setReadOnly(false);
    // Takes the whole text of the box: a value within the bar's range moves
    // the bar (its handler runs once, with the complete value); other text
    // changes nothing and is refused, at once or, for a writer that is not the
    // keyboard, after its call has returned. Either way the box then shows
    // the value the window uses.
    const auto take = [bar, box, caption, scale, refuse](bool afterTheCall) {
        const std::string text = box->text().toStdString();
        box->setModified(false);
        const std::optional<int> p = TypedBarPosition(text, bar->minimum(), bar->maximum(), scale);
        if (p && bar->isEnabled()) bar->setValue(*p);
        if (box->text() != ShownText(box)) box->setText(ShownText(box));
        if (p || !bar->isEnabled()) return;
        const std::string message =
            TypedBarRefusal(caption.simplified().toStdString(), text, bar->minimum(), bar->maximum(), scale);
        if (afterTheCall) QMetaObject::invokeMethod(box, [refuse, message] { refuse(message); }, Qt::QueuedConnection);
        else refuse(message);
    };
    // Keystrokes only edit the text (isModified); a text set whole (by a
    // program or an assistive tool) is complete as it arrives.
    QObject::connect(box, &QLineEdit::textChanged, bar, [box, take] {
        if (box->text() != ShownText(box) && !box->isModified()) take(true);
    });
    // Typing is complete at Enter or when the box loses focus.
    QObject::connect(box, &QLineEdit::editingFinished, bar, [box, take] {
        if (box->isModified()) take(false);
    });
}

BarRow MakeBarRow(QWidget* parent, QGridLayout* grid, int row, const QString& label, int n, const QString& name) {
    BarRow r;
    auto* l = new QLabel(label, parent);
    r.Bar = NewValueBar(Qt::Horizontal, parent, QString("ScrollBar%1").arg(n));
    r.Bar->setSingleStep(1);
    r.Bar->setMinimumWidth(150);
    r.Edit = new QLineEdit(parent);
    r.Edit->setObjectName(QString("Edit%1").arg(n));
    r.Edit->setMaximumWidth(60);
    r.Edit->setReadOnly(true);
    NameBarRow(r, name.isEmpty() ? label : name);
    grid->addWidget(l, row, 0);
    grid->addWidget(r.Bar, row, 1);
    grid->addWidget(r.Edit, row, 2);
    return r;
}

BarRow ToolWindow::AddBarRow(QGridLayout* grid, int row, const QString& label, int n, int largeStep,
                             std::function<void(int)> moved, const QString& name) {
    BarRow r = MakeBarRow(this, grid, row, label, n, name);
    r.Bar->setPageStep(largeStep);
    connect(r.Bar, &QScrollBar::valueChanged, this, [this, moved](int v) { Run([&] { moved(v); }); });
    return r;
}

void ToolWindow::TakeTypedValues(const BarRow& row, const QString& caption, BarScale scale) {
    vx::TakeTypedValues(row, caption, scale, [this](const std::string& m) { Refuse(m); });
}

void ToolWindow::Refuse(const std::string& message) {
    host_.Guarded([&] { host_.session().prompt().Message(message); });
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
        bars[k - 1] = AddBarRow(grid, r++, caption, k, 10, [moved, k](int v) { moved(k, v); },
                                QString(title).simplified() + " " + QString(caption).simplified());
    }
    top->addWidget(box);
}

void ShowBarWaitsFor(const BarRow& row, bool enabled, const QString& why, const QString& hint) {
    for (QWidget* w : {static_cast<QWidget*>(row.Bar), static_cast<QWidget*>(row.Edit)})
        if (w && (!enabled || !w->isEnabled() || !hint.isEmpty())) ShowWaitsFor(w, enabled, why, hint);
}

void ToolWindow::MirrorBar(const BarRow& row, const ScrollBarCtl& st, const QString& why, const QString& hint) {
    const QSignalBlocker block(row.Bar);
    row.Bar->setRange(st.Min, st.Max);
    row.Bar->setValue(st.Position);
    ShowBarWaitsFor(row, st.Enabled, why.isEmpty() ? QString::fromStdString(st.Why) : why, hint);
    ShowBarText(row.Edit, QString::fromStdString(st.Edit));
}

void ToolWindow::closeEvent(QCloseEvent* e) {
    host_.Guarded([&] {
        if (!FormClosed()) FormClose();
        FormRelease();
    });
    QWidget::closeEvent(e);
}

}  // namespace vx
