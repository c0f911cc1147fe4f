#include "gamess/ui/ControlBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include "common/ui/QtText.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

QColor FromColorNumber(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void ControlBinder::Add(const ControlEntry& e, QGridLayout* grid) {
    QWidget* parent = grid->parentWidget();
    const int row = grid->rowCount();
    FormControl* c = e.Control;
    Bound b{c, e.Kind, nullptr, nullptr, nullptr};
    auto labelled = [&](QWidget* w) {
        b.Label = new QLabel(Q(c->Caption), parent);
        grid->addWidget(b.Label, row, 0);
        grid->addWidget(w, row, 1);
    };
    Runner run = run_;
    switch (e.Kind) {
        case ControlKind::ComboBox: {
            auto* w = new QComboBox(parent);
            w->setEditable(true);
            w->setMaximumWidth(130);
            w->setInsertPolicy(QComboBox::NoInsert);
            auto* box = static_cast<ComboBoxCtl*>(c);
            // The list follows its text, whoever changes it (a choice from
            // the drop-down, a keystroke, an assistive tool, a program): one
            // run of its rule per new text. The mirror sets the text with the
            // signals blocked, so it does not come round again.
            QObject::connect(w, &QComboBox::editTextChanged, parent, [run, box](const QString& t) {
                run([&](FormEvents& f) { f.UserType(*box, t.toStdString()); });
            });
            b.Widget = w;
            labelled(w);
            break;
        }
        case ControlKind::CheckBox: {
            auto* w = new QCheckBox(Q(c->Caption), parent);
            auto* box = static_cast<CheckBoxCtl*>(c);
            // Every change of state reaches the form (a click, the keyboard, an
            // assistive tool, a program); the mirror sets the box back with its
            // signals blocked, so it does not come round again.
            QObject::connect(w, &QCheckBox::toggled, parent,
                             [run, box](bool on) { run([&](FormEvents& f) { f.SetChecked(*box, on); }); });
            b.Widget = w;
            grid->addWidget(w, row, 0, 1, 2);
            break;
        }
        case ControlKind::RadioButton: {
            // The radio buttons of one widget are one exclusive set, as the
            // form keeps them: a screen reader hears radio buttons, Tab stops
            // once in the set and the arrow keys move the choice.
            QButtonGroup*& set = radioSets_[parent];
            if (!set) set = new QButtonGroup(parent);
            auto* w = new QRadioButton(Q(c->Caption), parent);
            set->addButton(w);
            b.Group = set;
            auto* radio = static_cast<RadioButtonCtl*>(c);
            // Every choice of the button reaches the form, whoever makes it.
            OnChecked(w, parent, [run, radio] { run([&](FormEvents& f) { f.UserCheck(*radio); }); });
            b.Widget = w;
            grid->addWidget(w, row, 0, 1, 2);
            break;
        }
        case ControlKind::RadioGroup: {
            auto* group = static_cast<RadioGroupCtl*>(c);
            auto* w = new QGroupBox(Q(c->Caption), parent);
            auto* buttons = new QGridLayout(w);
            // One exclusive set: the arrow keys move the choice within it.
            b.Group = new QButtonGroup(w);
            const int columns = std::max(1, group->Columns);
            for (int i = 0; i < int(group->Items.size()); ++i) {
                auto* r = new QRadioButton(Q(group->Items[size_t(i)]), w);
                r->setObjectName(Q(c->Name) + "_" + QString::number(i));
                // Items such as "2" and "3" recur in other groups: the
                // group's title tells them apart.
                if (const QString title = Q(c->Caption).simplified(); !title.isEmpty())
                    r->setAccessibleName(title + ": " + r->text().simplified());
                buttons->addWidget(r, i / columns, i % columns);
                b.Group->addButton(r, i);
            }
            // A new choice, by a click, the keyboard, an assistive tool or a
            // program, runs the group's rule once.
            OnChosen(b.Group, parent, [run, group](int i) { run([&](FormEvents& f) { f.UserClick(*group, i); }); });
            b.Widget = w;
            grid->addWidget(w, row, 0, 1, 2);
            break;
        }
        case ControlKind::Edit: {
            auto* w = new QLineEdit(parent);
            w->setMaximumWidth(130);
            auto* edit = static_cast<EditCtl*>(c);
            QObject::connect(w, &QLineEdit::textChanged, parent, [run, edit](const QString& t) {
                run([&](FormEvents& f) { f.UserEdit(*edit, t.toStdString()); });
            });
            b.Widget = w;
            labelled(w);
            break;
        }
        case ControlKind::Memo: {
            auto* w = new QPlainTextEdit(parent);
            w->setMaximumHeight(80);
            auto* memo = static_cast<MemoCtl*>(c);
            QObject::connect(w, &QPlainTextEdit::textChanged, parent, [run, w, memo] {
                const std::string text = w->toPlainText().toStdString();
                run([&](FormEvents& f) { f.UserEdit(*memo, SplitLines(text)); });
            });
            b.Widget = w;
            b.Label = new QLabel(Q(c->Caption), parent);
            grid->addWidget(b.Label, row, 0, 1, 2);
            grid->addWidget(w, row + 1, 0, 1, 2);
            break;
        }
        case ControlKind::Button: {
            auto* w = new QPushButton(Q(c->Caption), parent);
            auto* button = static_cast<ButtonCtl*>(c);
            QObject::connect(w, &QPushButton::clicked, parent,
                             [run, button] { run([&](FormEvents& f) { f.Click(*button); }); });
            b.Widget = w;
            grid->addWidget(w, row, 0, 1, 2);
            break;
        }
        case ControlKind::Label: {
            b.Widget = new QLabel(Q(c->Caption), parent);
            grid->addWidget(b.Widget, row, 0, 1, 2);
            break;
        }
    }
    b.Widget->setObjectName(Q(c->Name));
    if (!c->SpokenName.empty()) b.Widget->setAccessibleName(Q(c->SpokenName));
    if (!c->Hint.empty()) b.Widget->setToolTip(Q(c->Hint));
    bound_.push_back(b);
}

void ControlBinder::Mirror(const QColor& textColor) {
    for (const Bound& b : bound_) {
        const QSignalBlocker block(b.Widget);
        ShowWaitsFor(b.Widget, b.Control->Enabled, Q(b.Control->Why), Q(b.Control->Hint));
        if (b.Label) {
            b.Label->setEnabled(b.Control->LabelEnabled);
            b.Label->setText(Q(b.Control->Caption));
        }
        switch (b.Kind) {
            case ControlKind::ComboBox: {
                auto* w = static_cast<QComboBox*>(b.Widget);
                const auto* c = static_cast<const ComboBoxCtl*>(b.Control);
                QStringList items;
                for (const std::string& it : c->Items) items << Q(it);
                QStringList shown;
                for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
                const QSignalBlocker blockEdit(w->lineEdit());
                if (shown != items) {
                    w->clear();
                    w->addItems(items);
                }
                if (w->currentIndex() != c->ItemIndex) w->setCurrentIndex(c->ItemIndex);
                if (w->currentText() != Q(c->Text)) w->setEditText(Q(c->Text));
                break;
            }
            case ControlKind::CheckBox: {
                auto* w = static_cast<QCheckBox*>(b.Widget);
                w->setText(Q(b.Control->Caption));
                w->setChecked(static_cast<const CheckBoxCtl*>(b.Control)->Checked);
                break;
            }
            case ControlKind::RadioButton: {
                // The form may uncheck every button of the set: the set is
                // opened while this one takes the form's state.
                const QSignalBlocker blockSet(b.Group);
                b.Group->setExclusive(false);
                const bool on = static_cast<const RadioButtonCtl*>(b.Control)->Checked;
                static_cast<QRadioButton*>(b.Widget)->setChecked(on);
                b.Group->setExclusive(true);
                break;
            }
            case ControlKind::RadioGroup: {
                const auto* g = static_cast<const RadioGroupCtl*>(b.Control);
                CheckOnly(b.Group, g->ItemIndex);
                // Grey with its group, each button says why.
                for (QAbstractButton* r : b.Group->buttons()) ShowWaitsFor(r, g->Enabled, Q(g->Why));
                break;
            }
            case ControlKind::Edit: {
                auto* w = static_cast<QLineEdit*>(b.Widget);
                const QString t = Q(static_cast<const EditCtl*>(b.Control)->Text);
                if (w->text() != t) w->setText(t);
                break;
            }
            case ControlKind::Memo: {
                auto* w = static_cast<QPlainTextEdit*>(b.Widget);
                const StringList& lines = static_cast<const MemoCtl*>(b.Control)->Lines;
                if (SplitLines(w->toPlainText().toStdString()) != lines) {
                    QString t = Q(JoinLines(lines, "\n"));
                    t.chop(t.endsWith('\n') ? 1 : 0);
                    w->setPlainText(t);
                }
                break;
            }
            case ControlKind::Button:
                static_cast<QPushButton*>(b.Widget)->setText(Q(b.Control->Caption));
                break;
            case ControlKind::Label: {
                auto* w = static_cast<QLabel*>(b.Widget);
                w->setText(Q(b.Control->Caption));
                QPalette p = w->palette();
                p.setColor(QPalette::WindowText,
                           b.Control->Color == kColorDefault ? textColor : FromColorNumber(b.Control->Color));
                w->setPalette(p);
                break;
            }
        }
    }
}

QGridLayout* BinderSlot(QWidget* parent, QHBoxLayout* row, int stretch) {
    auto* w = new QWidget(parent);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    row->addWidget(w, stretch);
    return g;
}

}  // namespace vx
