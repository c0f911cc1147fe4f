#include "fmo/analysis/ui/LevelsEditorWindow.h"

#include <QKeyEvent>
#include <QMoveEvent>
#include <QSignalBlocker>

#include "common/Prompts.h"
#include "fmo/analysis/PiedaChart.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

LevelsEditorForm* HeldForm126(Session& s) { return s.Fmo.Form110 ? s.Fmo.Form126.get() : nullptr; }
LevelsEditorForm* HeldForm161(Session& s) { return s.Fmo.Form161.get(); }

// The close box only hides the editor; it lives as long as its chart.
void HideForm126(Session& s) {
    if (LevelsEditorForm* f = HeldForm126(s))
        if (LevelsEditorLink* l = f->Link()) l->Visible = false;
}

// A level box: characters outside the filter never arrive, Enter commits.
class LevelEdit : public QLineEdit {
public:
    LevelEdit(QWidget* parent, std::function<void()> enter) : QLineEdit(parent), enter_(std::move(enter)) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            enter_();
            return;
        }
        const QString t = e->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && !(e->modifiers() & Qt::ControlModifier) &&
            (t[0].unicode() > 127 || !LevelsEditorForm::KeyAllowed(char(t[0].unicode()))))
            return;
        QLineEdit::keyPressEvent(e);
    }

private:
    std::function<void()> enter_;
};

const char* const kSignedNames[10] = {"Level_5",  "Level_4",  "Level_3",  "Level_2",  "Level_1",
                                      "Level_M1", "Level_M2", "Level_M3", "Level_M4", "Level_M5"};

}  // namespace

LevelsEditorWindow::LevelsEditorWindow(WindowHost& host, const LevelsEditorProfile& profile, FormOf form,
                                       Release hide)
    : PlacedFormWindow(host, profile.FormName, "Predefined Levels Editor for FMO 2D Map", form, hide) {
    ChartWindowLook(this);
    setFixedSize(373, 385);

    auto label = [this](int n, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString("Label%1").arg(n));
        l->setGeometry(x, y, w, 16);
        labels_[size_t(n)] = l;
        return l;
    };
    QLabel* title = label(11, "Total Pair Interaction", 103, 6, 260);
    QFont bold = font();
    bold.setBold(true);
    bold.setItalic(true);
    title->setFont(bold);
    const int labelTop[10] = {30, 55, 79, 100, 124, 183, 206, 230, 254, 279};
    const int barTop[10] = {29, 53, 76, 99, 122, 181, 205, 229, 253, 278};
    const int editTop[10] = {26, 51, 74, 97, 121, 180, 204, 227, 251, 276};
    for (int k = 1; k <= kLevelRows; ++k) {
        label(k, kSignedNames[k - 1], 9, labelTop[k - 1], 58);
        QScrollBar* b = NewValueBar(Qt::Horizontal, this, QString("ScrollBar%1").arg(k));
        b->setGeometry(69, barTop[k - 1], 230, 17);
        b->setRange(0, kLevelScale);
        b->setSingleStep(1);
        b->setPageStep(100);
        connect(b, &QScrollBar::valueChanged, this,
                [this, k](int v) { Act([k, v](LevelsEditorForm& f) { f.SetPosition(k, v); }); });
        bars_[size_t(k)] = b;
        auto* e = new LevelEdit(this, [this, k] { Act([k](LevelsEditorForm& f) { f.EditEnter(k); }); });
        e->setObjectName(QString("Edit%1").arg(k));
        e->setGeometry(307, editTop[k - 1], 55, 21);
        connect(e, &QLineEdit::textChanged, this, [this, k](const QString& text) {
            if (LevelsEditorForm* f = Form()) f->Edit[size_t(k)] = text.toStdString();
        });
        edits_[size_t(k)] = e;
    }
    symmetrize_ = new QPushButton("Symmetrize", this);
    symmetrize_->setObjectName("Button2");
    symmetrize_->setGeometry(74, 148, 79, 25);
    connect(symmetrize_, &QPushButton::clicked, this, [this] { Act([](LevelsEditorForm& f) { f.Symmetrize(); }); });
    positive_ = new QCheckBox("with respect to positive values", this);
    positive_->setObjectName("CheckBox1");
    positive_->setGeometry(159, 152, 200, 17);
    connect(positive_, &QCheckBox::toggled, this, [this](bool on) {
        if (LevelsEditorForm* f = Form()) f->CheckBox1 = on;
    });
    save_ = new QPushButton("Save As FMO2DMap.ini", this);
    save_->setObjectName("Button1");
    save_->setGeometry(101, 304, 188, 25);
    connect(save_, &QPushButton::clicked, this, [this] {
        Session& s = host_.session();
        Act([&s](LevelsEditorForm& f) {
            const std::string message = f.Save(s.Ini("FMO2DMap.ini"));
            if (!message.empty()) s.prompt().Message(message);
        });
    });
    label(12, "Comment : ", 7, 339, 64);
    auto* comment = new QLineEdit(this);
    comment->setObjectName("Edit11");
    comment->setGeometry(72, 337, 290, 21);
    connect(comment, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (LevelsEditorForm* f = Form())
            if (MapLevels* m = f->Levels()) m->Comment_Levels = text.toStdString();
    });
    edits_[11] = comment;
    status_ = new QLabel(this);
    status_->setObjectName("StatusLabel");
    status_->setGeometry(7, 363, 360, 16);
    status_->setStyleSheet("color: maroon;");
    setTabOrder(bars_[1], bars_[2]);
    for (int k = 2; k < kLevelRows; ++k) setTabOrder(bars_[size_t(k)], bars_[size_t(k + 1)]);
    setTabOrder(bars_[10], edits_[1]);
    for (int k = 1; k < kLevelRows; ++k) setTabOrder(edits_[size_t(k)], edits_[size_t(k + 1)]);
    setTabOrder(edits_[10], save_);
    setTabOrder(save_, comment);
    setTabOrder(comment, symmetrize_);
    setTabOrder(symmetrize_, positive_);
}

void LevelsEditorWindow::Mirror() {
    LevelsEditorForm* f = MirroredForm();
    if (!f) return;
    const LevelsEditorLink* l = f->Link();
    if (l && !l->Visible) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    labels_[11]->setText(Q(l ? l->Label11 : std::string("Total Pair Interaction")));
    for (int k = 1; k <= kLevelRows; ++k) {
        labels_[size_t(k)]->setText(Q(l ? l->LevelNames[size_t(k - 1)] : std::string(kSignedNames[k - 1])));
        QScrollBar* b = bars_[size_t(k)];
        {
            const QSignalBlocker block(b);
            b->setValue(f->Bar[size_t(k)].Position);
        }
        QLineEdit* e = edits_[size_t(k)];
        if (e->text() != Q(f->Edit[size_t(k)])) e->setText(Q(f->Edit[size_t(k)]));
        ShowBarWaitsFor({b, e}, f->Enabled, Q(f->Why));
    }
    ShowWaitsFor(save_, f->Enabled, Q(f->Why));
    const QString symmetrizeWhy = Q(f->SymmetrizeWhy());
    ShowWaitsFor(symmetrize_, f->SymmetrizeEnabled, symmetrizeWhy);
    {
        const QSignalBlocker block(positive_);
        positive_->setChecked(f->CheckBox1);
    }
    ShowWaitsFor(positive_, f->SymmetrizeEnabled, symmetrizeWhy);
    if (const MapLevels* m = f->Levels(); m && edits_[11]->text() != Q(m->Comment_Levels))
        edits_[11]->setText(Q(m->Comment_Levels));
    status_->setText(Q(f->Status));
}

TForm126::TForm126(WindowHost& host) : LevelsEditorWindow(host, Form126Profile(), HeldForm126, HideForm126) {}

TForm161::TForm161(WindowHost& host) : LevelsEditorWindow(host, Form161Profile(), HeldForm161, CloseForm161) {}

namespace {

template <class Window>
void ShowEditor(WindowHost& host, LevelsEditorForm* f, const char* name) {
    if (!f) return;
    if (LevelsEditorLink* l = f->Link()) l->Visible = true;
    RaisePlacedWindow(
        host.HostWidget()->findChild<Window*>(name), [&] { return new Window(host); },
        [f, &host](Window* w) {
            MoveToKeptPlace(w, {f->Left, f->Top}, host.session().Ini("WinPos.ini"), f->Profile().WinPosSection,
                            f->Profile().LeftKey);
        });
}

}  // namespace

void ShowForm126(WindowHost& host) { ShowEditor<TForm126>(host, HeldForm126(host.session()), "Form126"); }
void ShowForm161(WindowHost& host) { ShowEditor<TForm161>(host, HeldForm161(host.session()), "Form161"); }

}  // namespace vx
