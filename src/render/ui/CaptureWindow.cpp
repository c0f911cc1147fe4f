/*
 * Puts widgets over a capture form that belongs to the session, not to the window. Clicks reach
 * the form through Act, typed text is written straight into its fields, and Mirror copies the
 * form's state back into the widgets. The form may be absent, so the text handlers, Mirror and
 * ShowCaptureWindow each test for it first.
 */
#include "render/ui/CaptureWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {
// Handed to the base class as the way to look the form up; gives null while the session holds
// none.
CaptureForm* HeldForm47(Session& s) { return s.Anim.Form47.get(); }
}  // namespace

TForm47::TForm47(WindowHost& host)
    : HeldFormWindow(host, "Form47", "Screenshot Capture", HeldForm47, CloseCaptureWindow) {
    auto* top = new QVBoxLayout(this);
    button1_ = new QPushButton("Capture and Save", this);
    button1_->setObjectName("Button1");
    png_ = new QRadioButton("as PNG", this);
    png_->setObjectName("RadioButton1");
    bmp_ = new QRadioButton("as Bitmap", this);
    bmp_->setObjectName("RadioButton2");
    auto* row = new QHBoxLayout;
    row->addWidget(button1_);
    row->addWidget(png_);
    row->addWidget(bmp_);
    top->addLayout(row);
    top->addWidget(new QLabel("Number of Frames for Spinning Molecule", this));
    frames_ = new QComboBox(this);
    frames_->setObjectName("ComboBox1");
    frames_->setEditable(true);
    top->addWidget(frames_);
    top->addWidget(new QLabel("----- Folder where screenshots are saved ----- ", this));
    folder_ = new QLineEdit(this);
    folder_->setObjectName("Edit1");
    folder_->setMinimumWidth(320);
    top->addWidget(folder_);

    connect(button1_, &QPushButton::clicked, this, [this] { Act([](CaptureForm& f) { f.Button1Click(); }); });
    OnChecked(png_, this, [this] { Act([](CaptureForm& f) { f.RadioButton1Click(); }); });
    OnChecked(bmp_, this, [this] { Act([](CaptureForm& f) { f.RadioButton2Click(); }); });
    // Follows every keystroke as well as picks from the list, so the form has the current text
    // before the button is clicked.
    connect(frames_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (CaptureForm* f = Form()) f->ComboBox1 = text.toStdString();
    });
    connect(folder_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (CaptureForm* f = Form()) f->Edit1 = text.toStdString();
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm47::Mirror() {
    CaptureForm* f = MirroredForm();
    if (!f) return;
    button1_->setText(QString::fromStdString(f->Button1Caption));
    ShowWaitsFor(button1_, f->CaptureEnabled(), f->CaptureWhy);
    // Blocked until Mirror returns: otherwise setting the widgets below would run the handlers
    // that write back into the form.
    const QSignalBlocker block(frames_), b1(png_), b2(bmp_), b3(folder_);
    png_->setChecked(f->RadioButton1);
    // Both buttons derive from one flag, so exactly one of them is set.
    bmp_->setChecked(!f->RadioButton1);
    if (frames_->count() != int(f->ComboBox1Items.size()))
        for (const std::string& item : f->ComboBox1Items) frames_->addItem(QString::fromStdString(item));
    // Compared after the list is filled, because adding to an empty combo box makes its first
    // entry current and replaces the text.
    if (frames_->currentText() != QString::fromStdString(f->ComboBox1))
        frames_->setEditText(QString::fromStdString(f->ComboBox1));
    // Set only on a difference: setText moves the cursor to the end, which would disturb someone
    // typing in the middle of the path.
    if (folder_->text() != QString::fromStdString(f->Edit1)) folder_->setText(QString::fromStdString(f->Edit1));
}

void ShowCaptureWindow(WindowHost& host) {
    if (!host.session().Anim.Form47) return;
    // A window already open is found by its object name and raised, so a second call adds no
    // second window.
    auto* w = host.HostWidget()->findChild<TForm47*>("Form47");
    if (!w) w = new TForm47(host);
    w->Mirror();
    w->show();
    w->raise();
}

void OpenCaptureWindow(WindowHost& host) {
    host.Guarded([&] { ShowCaptureScreenButton1Click(host.session()); });
    // If the click left no form in the session, this returns without opening anything.
    ShowCaptureWindow(host);
}

}  // namespace vx
