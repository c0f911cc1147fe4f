/*
 * Shows the list of cube files and passes what the user does on to the form object, which holds
 * the real state. Clicks and drops go to the form through Run, and a changed selection is copied
 * into it directly. Mirror works the other way and brings the widgets in line with the form, so
 * list contents and button states should be changed in the form, not in the widgets.
 */
#include "results/readers/ui/CubeMOListWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

#include "session/Session.h"
#include "session/ui/WaitsFor.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

// The parent given to the constructor owns the button, so nobody has to delete the returned
// pointer.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    return b;
}

}  // namespace

TForm85::TForm85(WindowHost& host)
    : ToolWindow(host, "Form85", kCubeListCaption, QColor(128, 128, 0)), Form(host.session()) {
    // A fixed single border with the minimise box, on top of other windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    QFont font("Arial");
    // A size in pixels matches the fixed pixel positions of the widgets.
    font.setPixelSize(12);
    setFont(font);
    setAcceptDrops(true);
    list_ = new QListWidget(this);
    list_->setObjectName("ListBox1");
    list_->setAccessibleName("Cube files");
    list_->setGeometry(8, 7, 400, 333);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAcceptDrops(false);  // the window takes the drop
    auto* hint = new QLabel(kCubeListHint, this);
    hint->setObjectName("Label4");
    hint->setGeometry(43, 352, 335, 15);
    QPalette white = hint->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    hint->setPalette(white);
    load_ = Button(this, "Button1", "Load All", 246, 373, 85, 25);
    delete_ = Button(this, "Button2", "Delete Selected Item(s)", 80, 373, 154, 25);
    setTabOrder(list_, load_);
    setTabOrder(load_, delete_);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        // The flags are sized by the form's list, not by the widget, as the two can differ until
        // the next Mirror; the loop stops at the shorter one.
        Form.Selected.assign(Form.ListBox1.size(), false);
        for (int i = 0; i < list_->count() && size_t(i) < Form.Selected.size(); ++i)
            Form.Selected[size_t(i)] = list_->item(i)->isSelected();
    });
    connect(load_, &QPushButton::clicked, this, [this] { Run([this] { Form.Button1Click(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { Run([this] { Form.Button2Click(); }); });
    setFixedSize(418, 404);
    move(6, 254);
    Mirror();
}

void TForm85::Mirror() {
    // Without the block, each setSelected below would run the selection handler and overwrite the
    // flags still to be read. With flags 0, 1, 1, selecting the second item would store 0, 1, 0
    // and the third would be lost.
    const QSignalBlocker block(list_);
    bool same = list_->count() == int(Form.ListBox1.size());
    for (int i = 0; same && i < list_->count(); ++i) same = list_->item(i)->text() == Q(Form.ListBox1[size_t(i)]);
    // An unchanged list is left alone, since clearing it would also drop the current item.
    if (!same) {
        list_->clear();
        for (const std::string& p : Form.ListBox1) list_->addItem(Q(p));
    }
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSelected(size_t(i) < Form.Selected.size() && Form.Selected[size_t(i)]);
    ShowWaitsFor(load_, Form.Button1Enabled, Form.ButtonsWhy);
    ShowWaitsFor(delete_, Form.Button2Enabled, Form.ButtonsWhy);
}

void TForm85::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the drag was accepted here; which URLs count is decided later
    // in DropFiles.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm85::dropEvent(QDropEvent* e) {
    e->acceptProposedAction();
    DropFiles(e->mimeData()->urls());
}

void TForm85::DropFiles(const QList<QUrl>& urls) {
    std::vector<std::string> paths;
    for (const QUrl& u : urls)
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) paths.push_back(u.toLocalFile().toStdString());
    // The lambda holds a reference to the local paths, so it must run before this function
    // returns. The form is called even when no local file was among the URLs.
    Run([&] { Form.DropFiles(paths); });
}

void OpenCubeMOListWindow(WindowHost& host) {
    auto* w = new TForm85(host);
    w->show();
}

}  // namespace vx
