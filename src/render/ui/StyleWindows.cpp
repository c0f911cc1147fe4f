/*
 * Builds two check box windows that edit display settings held in the session. A toggled box calls
 * a style function with its index, and that function is given the session to work on. TForm20
 * reads its boxes once, when built, as each showing makes a new window; TForm128 lives on between
 * showings, so Mirror must reload it whenever the session may have changed. Box and button indexes
 * are the link between widget, session entry and style function, so their order matters.
 */
#include "render/ui/StyleWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "session/Session.h"
#include "session/ui/WindowHost.h"
#include "render/StyleCommands.h"
#include "render/TQRepresentation.h"

namespace vx {

TForm20::TForm20(Session& s, QWidget* owner) : QWidget(owner, Qt::Window), s_(s) {
    setObjectName("Form20");
    // ShowTForm20 keeps no pointer to the window, so closing it has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Quaternary Structure Visibility");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Options are valid only for Wire Colored by Quaternary Structure.", this));
    layout->addWidget(new QLabel("Check the color of the chain which you want to be visible.", this));
    static const char* kCaptions[10] = {"Red", "Yellow", "Orange", "Green", "Cyan",
                                        "Blue", "Violet", "Gray", "Moss", "White"};
    auto* grid = new QGridLayout();
    for (int k = 0; k < 10; ++k) {
        auto* box = new QCheckBox(kCaptions[k], this);
        box->setObjectName(QString("CheckBox%1").arg(k + 1));
        // The state is set before the signal is connected, so filling the box from the session
        // does not count as a click.
        box->setChecked(s_.Scene.ChainVisible[size_t(k)]);
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { ChainVisibleClick(s_, k, on); });
        // Five boxes to a row: k = 7, "Gray", goes to row 1, column 2.
        grid->addWidget(box, k / 5, k % 5);
        boxes_[size_t(k)] = box;
    }
    layout->addLayout(grid);
    for (const char* note : {"White color  represent a chain which consists of",
                             "non-standard residues. ( HETATM records in PDB ) ",
                             "Other colors represents standard residue chains.", "( ATOM records in PDB )"})
        layout->addWidget(new QLabel(note, this));
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close);
}

void TForm20::closeEvent(QCloseEvent* e) {
    ChainVisibilityWindowClosed(s_);
    QWidget::closeEvent(e);
}

// WA_DeleteOnClose is not set, so closing only hides the window and ShowTForm128 can find it
// again.
TForm128::TForm128(Session& s, QWidget* owner) : QWidget(owner, Qt::Window), s_(s) {
    setObjectName("Form128");
    setWindowTitle("TQ Representation");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select Amino Residue(s) to Show", this));
    auto* grid = new QGridLayout();
    const auto& boxes = TQBoxes();
    int row[5] = {0, 0, 0, 0, 0};
    // Mirror dereferences all 21 entries of boxes_, so TQBoxes has to supply exactly 21 boxes; the
    // index k also selects the session flag and the style function's box.
    for (int k = 0; k < int(boxes.size()); ++k) {
        auto* box = new QCheckBox(boxes[size_t(k)].Caption, this);
        box->setObjectName(QString("CheckBox%1").arg(k + 1));
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { TQCheckBoxClick(s_, k, on); });
        const int column = boxes[size_t(k)].Group < 0 ? 4 : boxes[size_t(k)].Group;
        // row counts the boxes already placed in each column, and row 0 is left for the group
        // buttons. The third box of group 2 thus lands in row 3, column 2; a negative group goes
        // to column 4, which has no button.
        grid->addWidget(box, 1 + row[column]++, column);
        boxes_[size_t(k)] = box;
    }
    for (int g = 0; g < 4; ++g) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString("Button%1").arg(g + 1));
        connect(b, &QPushButton::clicked, this, [this, g] {
            TQGroupButtonClick(s_, g);
            // The group click works on the session and not on the widgets, so the boxes and
            // captions are read back afterwards.
            Mirror();
        });
        grid->addWidget(b, 0, g);
        buttons_[size_t(g)] = b;
    }
    layout->addLayout(grid);
    // Comes last because Mirror uses every box and button pointer.
    Mirror();
}

void TForm128::Mirror() {
    for (size_t k = 0; k < boxes_.size(); ++k) {
        // setChecked emits toggled when the state changes; unblocked, each box would send the
        // session's own value back as a click.
        const QSignalBlocker block(boxes_[k]);
        boxes_[k]->setChecked(s_.Windows.TQRepresentationChecked[k]);
    }
    // Each button checks or unchecks the column below it, named by its
    // first residue.
    const auto& boxes = TQBoxes();
    for (int g = 0; g < 4; ++g) {
        const QString caption = QString::fromStdString(TQGroupButtonCaption(s_, g));
        buttons_[size_t(g)]->setText(caption);
        for (const auto& b : boxes)
            if (b.Group == g) {
                buttons_[size_t(g)]->setAccessibleName(caption + " the column of " + QString(b.Caption));
                // The first match in TQBoxes order is also the top box of the column, since the
                // constructor places boxes in that same order.
                break;
            }
    }
}

QWidget* CreateTForm128(WindowHost& host) { return new TForm128(host.session(), host.HostWidget()); }

void ShowTForm20(WindowHost& host) {
    auto* w = new TForm20(host.session(), host.HostWidget());
    w->show();
}

void ShowTForm128(WindowHost& host) {
    auto* w = host.HostWidget()->findChild<TForm128*>("Form128");
    // The cast holds because CreateTForm128 returns nothing but a TForm128.
    if (!w) w = static_cast<TForm128*>(CreateTForm128(host));
    w->Mirror();
    w->show();
    w->raise();
}

}  // namespace vx
