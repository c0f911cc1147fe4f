/*
 * Shows the residue list of a ResidueSequenceForm with the chosen residue's name and chain, and
 * saves the list under a typed file name. Choosing a residue and pressing the save button call the
 * form through Run, while the file name is stored as it is typed. Mirror writes the form's state
 * back to the controls. The constructor leaves the list empty, so ShowTForm102 has to open the
 * form and then mirror it before showing the window.
 */
#include "prep/ui/ResidueSequenceWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"

namespace vx {

TForm102::TForm102(WindowHost& host) : ToolWindow(host, "Form102", "Residue Sequence Viewer", QColor()) {
    // Above the other windows, with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const auto label = [this](const char* text) { return new QLabel(text, this); };
    residues_ = new QComboBox(this);
    residues_->setObjectName("ComboBox1");
    residues_->setMaxVisibleItems(20);
    residues_->setMinimumContentsLength(6);
    grid->addWidget(label("Residue Sequence #"), 0, 0);
    grid->addWidget(residues_, 0, 1);
    name_ = new QLineEdit(this);
    name_->setObjectName("Edit1");
    // Name and chain follow from the chosen residue, so the user cannot edit them; Mirror fills
    // both.
    name_->setReadOnly(true);
    grid->addWidget(label("Res Name"), 1, 0);
    grid->addWidget(name_, 1, 1);
    chain_ = new QLineEdit(this);
    chain_->setObjectName("Edit2");
    chain_->setReadOnly(true);
    grid->addWidget(label("Chain ID"), 2, 0);
    grid->addWidget(chain_, 2, 1);
    file_ = new QLineEdit(this);
    file_->setObjectName("Edit3");
    file_->setMinimumWidth(180);
    grid->addWidget(label("File Name"), 3, 0);
    grid->addWidget(file_, 3, 1);
    grid->addWidget(label(".rsq "), 3, 2);
    top->addLayout(grid);
    save_ = new QPushButton("Save Residue Sequence As RSQ File", this);
    save_->setObjectName("Button1");
    top->addWidget(save_);
    for (const char* note : {"RSQ File can be used for FMO fragment naming.", "Format : Resisue Sequence # ( 5 cols )",
                             "Residue Name ( 5 cols )", "Serial # of Alpha Carbon or",
                             "the 1st atom of non-amino acid residues ( 5 cols )"})
        top->addWidget(label(note));

    // The list is filled in Mirror with signals blocked, so the form hears of a new choice but not
    // of the filling.
    connect(residues_, &QComboBox::currentIndexChanged, this,
            [this](int index) { Run([this, index] { Form.ComboBox1Change(host_.session(), index); }); });
    connect(file_, &QLineEdit::textChanged, this, [this](const QString& t) { Form.Edit3 = t.toStdString(); });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The button is shown disabled before the save starts, so a second click cannot start
        // another one. The form has to set the flag again for a further save.
        Form.Button1Enabled = false;
        Mirror();
        Run([this] { Form.Button1Click(host_.session()); });
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm102::Mirror() {
    // Holds for the whole function: clearing, adding and selecting would each send an index change
    // and call ComboBox1Change.
    const QSignalBlocker b(residues_);
    if (residues_->count() != int(Form.ComboBox1.size())) {
        residues_->clear();
        for (const std::string& r : Form.ComboBox1) residues_->addItem(QString::fromStdString(r));
    }
    // Comes after the filling because the first item added to an empty box is selected by itself.
    // An index of -1 shows no selection.
    residues_->setCurrentIndex(Form.ItemIndex);
    name_->setText(QString::fromStdString(Form.Edit1));
    chain_->setText(QString::fromStdString(Form.Edit2));
    // Rewriting equal text would throw the cursor to the end during typing.
    if (file_->text().toStdString() != Form.Edit3) file_->setText(QString::fromStdString(Form.Edit3));
    ShowWaitsFor(save_, Form.Button1Enabled, Form.Button1Why);
}

// The form gets the session to undo what it did there, and then all windows are mirrored so that
// they show the result.
void TForm102::FormClose() {
    Form.FormClose(host_.session());
    host_.MirrorWindows();
}

void ShowTForm102(WindowHost& host) {
    auto* w = new TForm102(host);
    // The form is opened before the first Mirror, which would otherwise show an empty list.
    host.Guarded([&] { w->Form.Open(host.session()); });
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
