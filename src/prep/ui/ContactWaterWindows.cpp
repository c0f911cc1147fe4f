/*
 * Runs the two contacting-water windows, one for a single pair of files and one for two lists of
 * files, over a shared base. Typed text goes straight into the form, other actions pass through
 * Run, and Mirror copies the form back into the widgets with their signals blocked. During a
 * search the form's Pump mirrors the window and processes events, so a close request can arrive in
 * the middle; closeEvent turns it into a stop and RunSearch closes the window afterwards. Both
 * constructors must add the criterion row and the search buttons before Mirror is first called,
 * since MirrorBase uses those widgets unchecked.
 */
#include "prep/ui/ContactWaterWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMimeData>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "prep/ui/PdbFormWindow.h"
#include "session/Session.h"
#include "session/ui/ChoiceSignals.h"
#include "session/ui/WaitsFor.h"

namespace vx {

namespace {

QLabel* ContactNote(QWidget* parent) {
    auto* note = new QLabel("Before using this utility, please prepare two files, PDB1 and PDB2.", parent);
    note->setObjectName("Label1");
    note->setStyleSheet("QLabel { background-color: yellow; padding: 3px; }");
    return note;
}

}  // namespace

// The form is a member of the derived window and is constructed only after this constructor ends.
// So the reference is just bound here, and nothing may be read from or written to the form yet.
ContactWaterWindowBase::ContactWaterWindowBase(WindowHost& host, const char* formName, const QString& caption,
                                               ContactWaterFormBase& form)
    : ToolWindow(host, formName, caption, QColor()), base_(form) {}

void ContactWaterWindowBase::AddCriterionRow(QBoxLayout* top, const char* editName) {
    // The form is a member of the window class and lives by now: the search
    // lets this window show its progress and take the close box.
    base_.Pump = [this] {
        // Mirror goes first, so the label already holds the new progress text when processEvents
        // delivers the paint event.
        Mirror();
        QApplication::processEvents();
    };
    top->addWidget(new QLabel("Contact Distance Criterion", this));
    auto* row = new QHBoxLayout;
    bar_ = NewValueBar(Qt::Horizontal, this, "ScrollBar1");
    bar_->setRange(1, 200);
    bar_->setPageStep(base_.LargeChange);
    bar_->setMinimumWidth(200);
    criterion_ = new QLineEdit(this);
    criterion_->setObjectName(editName);
    criterion_->setMaximumWidth(70);
    row->addWidget(bar_);
    row->addWidget(criterion_);
    row->addWidget(new QLabel("Angstroms", this));
    NameBarRow({bar_, criterion_}, "Contact Distance Criterion (Angstroms)");
    top->addLayout(row);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { Run([&] { base_.ScrollBar1Change(v); }); });
    // The text is stored exactly as typed, without a number check, so the form may hold an empty
    // or unfinished value such as "3." while the user is typing.
    connect(criterion_, &QLineEdit::textChanged, this, [this](const QString& t) { base_.Criterion = t.toStdString(); });
}

// The form closes first, so that the mirrored windows show the state after the close.
void ContactWaterWindowBase::FormClose() {
    base_.FormClose(host_.session());
    host_.MirrorWindows();
}

// This can be entered from inside a running search, through Pump. The form being searched is a
// member of this window, so the window has to outlast the search. The close made later by
// RunSearch comes through here again and goes ahead only if Running is false by then.
void ContactWaterWindowBase::closeEvent(QCloseEvent* e) {
    if (base_.Running) {
        // The search stops at its next water; the window goes after it.
        base_.Stopped = true;
        closeAfterRun_ = true;
        e->ignore();
        return;
    }
    ToolWindow::closeEvent(e);
}

void ContactWaterWindowBase::AddSearchButtons(QBoxLayout* top, const char* searchName, const char* closeName) {
    progress_ = new QLabel(this);
    progress_->setObjectName("Label8");
    progress_->setMinimumWidth(100);
    top->addWidget(progress_);
    auto* row = new QHBoxLayout;
    search_ = new QPushButton("Find Contacting Waters and Save As PDB", this);
    search_->setObjectName(searchName);
    close_ = new QPushButton("Close", this);
    close_->setObjectName(closeName);
    row->addWidget(search_);
    row->addWidget(close_);
    top->addLayout(row);
    // Search is virtual and is looked up at the click, when the derived window is complete, so
    // each window starts its own form's search.
    connect(search_, &QPushButton::clicked, this, [this] { RunSearch([this] { Search(); }); });
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
}

void ContactWaterWindowBase::MirrorBase() {
    {
        // With signals blocked, setValue does not call ScrollBar1Change, which would otherwise
        // handle a mirrored value as a move by the user. The bar limits a value outside 1 to 200
        // on screen only; the form keeps its own.
        const QSignalBlocker b(bar_);
        bar_->setValue(base_.ScrollBar1);
    }
    const QSignalBlocker b(criterion_);
    // setText moves the cursor to the end, so the box is left alone when it already matches.
    // Without this test, a mirror while the user edits the middle of the number would throw the
    // cursor off.
    if (criterion_->text() != QString::fromStdString(base_.Criterion))
        criterion_->setText(QString::fromStdString(base_.Criterion));
    progress_->setText(QString::fromStdString(base_.Label8));
    // Both buttons follow the same flag, so while it is off the Close button is disabled too and
    // the window's own close box is the way to ask for a stop.
    ShowWaitsFor(search_, base_.ButtonsEnabled, base_.ButtonsWhy);
    ShowWaitsFor(close_, base_.ButtonsEnabled, base_.ButtonsWhy);
}

// The close has to follow Run: closeEvent refused the earlier request while Running was set and
// left closeAfterRun_ as the reminder.
void ContactWaterWindowBase::RunSearch(const std::function<void()>& search) {
    Run(search);
    if (closeAfterRun_) close();
}

// ---- TForm131 -------------------------------------------------------------------------

TForm131::TForm131(WindowHost& host) : ContactWaterWindowBase(host, "Form131", "Find Contacting Waters", Form) {
    auto* top = new QVBoxLayout(this);
    top->addWidget(ContactNote(this));
    auto* grid = new QGridLayout;
    const char* names[2][2] = {{"PDB1", "(Other than Water)"}, {"PDB2", "(Water)"}};
    for (int k = 0; k < 2; ++k) {
        grid->addWidget(new QLabel(names[k][0], this), k, 0);
        grid->addWidget(new QLabel(names[k][1], this), k, 1);
        paths_[k] = new QLineEdit(this);
        paths_[k]->setObjectName(QString("Edit%1").arg(k + 1));
        paths_[k]->setMinimumWidth(320);
        grid->addWidget(paths_[k], k, 2);
        auto* browse = new QPushButton("Browse", this);
        browse->setObjectName(QString("Button%1").arg(k + 1));
        browse->setAccessibleName(QString("Browse for %1").arg(names[k][0]));
        grid->addWidget(browse, k, 3);
        // Rows count from 0 but the form counts its files from 1, so the button in the PDB2 row (k
        // = 1) asks for file 2.
        connect(browse, &QPushButton::clicked, this, [this, k] { Run([&] { Form.Browse(host_.session(), k + 1); }); });
        // Typed or pasted paths reach the form at once, so the search can work from the form and
        // never has to read the boxes.
        connect(paths_[k], &QLineEdit::textChanged, this,
                [this, k](const QString& t) { (k == 0 ? Form.Edit1 : Form.Edit2) = t.toStdString(); });
    }
    top->addLayout(grid);
    AddCriterionRow(top, "Edit3");
    AddSearchButtons(top, "Button3", "Button4");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm131::Mirror() {
    MirrorBase();
    for (int k = 0; k < 2; ++k) {
        const QString t = QString::fromStdString(k == 0 ? Form.Edit1 : Form.Edit2);
        const QSignalBlocker b(paths_[k]);
        // Rewritten only when different, to keep the cursor where the user is editing.
        if (paths_[k]->text() != t) paths_[k]->setText(t);
    }
}

void TForm131::Search() { Form.Button3Click(host_.session()); }

// ---- TForm132 -------------------------------------------------------------------------

TForm132::TForm132(WindowHost& host)
    : ContactWaterWindowBase(host, "Form132", "Find Contacting Waters ( in Multi Job Mode )", Form) {
    setAcceptDrops(true);
    auto* top = new QVBoxLayout(this);
    top->addWidget(ContactNote(this));
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    const char* captions[2] = {"PDB1   (Other than Water)", "PDB2   (Water)"};
    for (int k = 0; k < 2; ++k) {
        radios_[k] = new QRadioButton(captions[k], group);
        radios_[k]->setObjectName(QString("RadioButton%1").arg(k + 1));
        lists_[k] = new QListWidget(group);
        lists_[k]->setObjectName(QString("ListBox%1").arg(k + 1));
        lists_[k]->setAccessibleName(QString(captions[k]).simplified() + " files");
        lists_[k]->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lists_[k]->setMinimumSize(260, 180);
        grid->addWidget(radios_[k], 0, k);
        grid->addWidget(lists_[k], 1, k);
        // Chosen, 0 or 1, selects the list that is shown in yellow and that the delete button
        // reads its selection from.
        OnChecked(radios_[k], this, [this, k] { Run([&] { Form.Chosen = k; }); });
    }
    top->addWidget(group);
    delete_ = new QPushButton(this);
    delete_->setObjectName("Button3");
    top->addWidget(delete_);
    // Row numbers are gathered in rising order before the form changes anything, so they all refer
    // to the list as displayed. With the first and third files selected, rows is {0, 2}. They fit
    // the form's list because Mirror shows its entries in the same order.
    connect(delete_, &QPushButton::clicked, this, [this] {
        std::vector<int> rows;
        QListWidget* list = lists_[Form.Chosen];
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->isSelected()) rows.push_back(r);
        Run([&] { Form.DeleteSelected(rows); });
    });
    AddCriterionRow(top, "Edit1");
    AddSearchButtons(top, "Button1", "Button2");
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm132::Mirror() {
    MirrorBase();
    for (int k = 0; k < 2; ++k) {
        const QSignalBlocker b(radios_[k]);
        radios_[k]->setChecked(Form.Chosen == k);
        lists_[k]->setStyleSheet(Form.Chosen == k ? "QListWidget { background-color: yellow; }"
                                                  : "QListWidget { background-color: white; }");
        QStringList items;
        for (const std::string& p : Form.Lists[size_t(k)]) items << QString::fromStdString(p);
        // The list is rebuilt only when its texts differ from the form's. Clearing it on every
        // mirror would lose the user's selection and scroll position, and Pump mirrors repeatedly
        // during a search.
        QStringList shown;
        for (int r = 0; r < lists_[k]->count(); ++r) shown << lists_[k]->item(r)->text();
        if (shown != items) {
            lists_[k]->clear();
            lists_[k]->addItems(items);
        }
    }
    // The button is created without a caption and gets its text here, on each mirror.
    delete_->setText(QString::fromStdString(Form.DeleteCaption()));
}

void TForm132::Search() { Form.Button1Click(host_.session()); }

// Anything carrying URLs is accepted at this point; which of them are local files is sorted out on
// the drop.
void TForm132::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm132::dropEvent(QDropEvent* e) {
    std::vector<std::string> paths;
    // A web address in the drop is skipped. If no local file is left, DropFiles is still called,
    // with an empty vector.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
    Run([&] { Form.DropFiles(paths); });
    e->acceptProposedAction();
}

// These windows do not derive from PdbFormWindow, but the opener template needs only a public Form
// with Open, plus Mirror and the usual widget calls.
void OpenTForm131(WindowHost& host) { OpenPdbFormWindow<TForm131>(host); }
void OpenTForm132(WindowHost& host) { OpenPdbFormWindow<TForm132>(host); }

}  // namespace vx
