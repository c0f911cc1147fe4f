#include "app/ui/AtomPropertiesWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ui/MainWindow.h"
#include "model/Elements.h"

namespace vx {

TForm6::TForm6(WindowHost& main)
    : ToolWindow(main, "Form6", "Atom Properties", QColor(0, 0, 128)), Form(main.session()) {
    setStyleSheet("QLabel { color: white; }");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Atom", this), 0, 0);
    combo_ = new QComboBox(this);
    combo_->setObjectName("ComboBox1");
    combo_->setEditable(true);
    combo_->setCompleter(nullptr);  // the typed text is taken as typed ("cl" names no element)
    combo_->setStyleSheet("QComboBox { background: yellow; }");
    for (const ElementDefault& e : kElementDefaults) combo_->addItem(e.Symbol);
    grid->addWidget(combo_, 0, 1);
    connect(combo_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { Run([&] { Form.ComboBox1Change(t.toStdString()); }); });

    const char* labels[4] = {" Red ", " Green ", " Blue ", "Radius in Ball Model"};
    for (int k = 0; k < 4; ++k)
        bars_[k] = AddBarRow(grid, k + 1, labels[k], k + 1, 10, [this, k](int v) { Form.MoveBar(k, v); });

    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("Button1");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button2");
    auto* save = new QPushButton("Save to AtomProp.ini", this);
    save->setObjectName("Button3");
    auto* defaults = new QPushButton("Load Default Atom Properties", this);
    defaults->setObjectName("Button4");
    defaults->setToolTip("Default values are stored in Vexil.");
    grid->addWidget(apply, 5, 0);
    grid->addWidget(cancel, 5, 1);
    grid->addWidget(save, 6, 0, 1, 2);
    grid->addWidget(defaults, 7, 0, 1, 3);
    grid->addWidget(new QLabel("X : Unknown Atom     Du : Dummy Atom", this), 8, 0, 1, 3);
    connect(apply, &QPushButton::clicked, this, [this] { Run([&] { Form.Button1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Run([&] { Form.Button2Click(); }); });
    connect(save, &QPushButton::clicked, this, [this] { Run([&] { Form.Button3Click(); }); });
    connect(defaults, &QPushButton::clicked, this, [this] { Run([&] { Form.Button4Click(); }); });
    move(77, 343);
    Mirror();
}

void TForm6::Mirror() {
    {
        const QSignalBlocker block(combo_);
        const QString text = QString::fromStdString(Form.ComboText);
        if (combo_->currentText() != text) {
            if (text.isEmpty()) combo_->setCurrentIndex(-1);
            combo_->setEditText(text);
        }
    }
    for (int k = 0; k < 4; ++k) MirrorBar(bars_[k], Form.Bars[size_t(k)], Form.BarsWhy);
}

void OpenAtomPropertiesWindow(WindowHost& main) {
    auto* w = new TForm6(main);
    bool ok = false;
    main.Guarded([&] { ok = w->Form.Open(); });
    if (!ok) {
        w->Form.Closed = true;  // never opened: nothing to enable again
        delete w;
        return;
    }
    w->show();
}

}  // namespace vx
