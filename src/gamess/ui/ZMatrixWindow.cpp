#include "gamess/ui/ZMatrixWindow.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "session/Session.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

ZMatrixForm* HeldForm86(Session& s) { return s.Gamess.Form86.get(); }

// A colour swatch of the legend: the mark's colour in the main view.
QFrame* Swatch(QWidget* parent, const char* name, const QColor& c, const QString& tip) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedSize(24, 14);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, c);
    f->setPalette(p);
    f->setToolTip(tip);
    return f;
}

}  // namespace

TForm86::TForm86(WindowHost& host, QWidget* dialog)
    : HeldFormWindow(host, "Form86", "Z-Matrix and Relaxed PES Scan Options", HeldForm86, ReleaseZMatrixForm),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          Act([&](ZMatrixForm& f) { event(f); });
      }) {
    // Owned by the options dialog: it goes when the dialog goes.
    if (dialog) setParent(dialog, windowFlags() | Qt::WindowMinimizeButtonHint);
    ZMatrixForm* form = Form();
    if (form) form->FormCreate(logicalDpiY());

    auto* top = new QVBoxLayout(this);
    auto* legend = new QHBoxLayout;
    legend->addWidget(Swatch(this, "Panel1", Qt::yellow, "The atom of the selected row"));
    legend->addWidget(new QLabel("Atom", this));
    legend->addWidget(Swatch(this, "Panel2", Qt::red, "Its bond reference (i1)"));
    legend->addWidget(new QLabel("i1", this));
    legend->addWidget(Swatch(this, "Panel3", QColor(0, 255, 0), "Its angle reference (i2)"));
    legend->addWidget(new QLabel("i2", this));
    legend->addWidget(Swatch(this, "Panel4", Qt::blue, "Its torsion reference (i3)"));
    legend->addWidget(new QLabel("i3", this));
    legend->addStretch();
    top->addLayout(legend);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("StringGrid1");
    grid_->setColumnCount(ZMatrixGrid::ColCount);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int c = 0; c < ZMatrixGrid::ColCount; ++c) grid_->setColumnWidth(c, ZMatrixGrid::ColWidths[size_t(c)]);
    top->addWidget(grid_, 1);
    // Widget row k is grid row k + 1: row 0 is the header.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row < 0 || col < 0) return;
        Act([&](ZMatrixForm& f) { f.StringGrid1SelectCell(col, row + 1); });
    });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        const int row = item->row(), col = item->column();
        const std::string text = item->text().toStdString();
        Act([&](ZMatrixForm& f) { f.StringGrid1SetEditText(col, row + 1, text); });
    });

    auto* upper = new QWidget(this);
    auto* upperGrid = new QGridLayout(upper);
    upperGrid->setContentsMargins(0, 0, 0, 0);
    auto* surf = new QGroupBox(" $SURF ", this);
    surf->setObjectName("GroupBox1");
    auto* surfGrid = new QGridLayout(surf);
    auto* lower = new QWidget(this);
    auto* lowerGrid = new QGridLayout(lower);
    lowerGrid->setContentsMargins(0, 0, 0, 0);
    top->addWidget(upper);
    top->addWidget(surf);
    top->addWidget(lower);
    if (form)
        for (const ControlEntry& e : form->Controls()) {
            QGridLayout* g = e.Box == " $SURF " ? surfGrid : e.Control->Name == "Button2" || e.Control->Name == "Button3"
                                                                  ? lowerGrid
                                                                  : upperGrid;
            binder_.Add(e, g);
        }
    resize(ZMatrixForm::DesignWidth + 80, ZMatrixForm::DesignHeight);
    Mirror();
}

void TForm86::MirrorGrid(const ZMatrixForm& f) {
    const ZMatrixGrid& g = f.StringGrid1;
    const QSignalBlocker block(grid_);
    const int rows = std::max(g.RowCount - 1, 0);
    if (grid_->rowCount() != rows) grid_->setRowCount(rows);
    QStringList header;
    for (int c = 0; c < ZMatrixGrid::ColCount; ++c) header << Q(g.Cell(c, 0));
    for (int c = 0; c < ZMatrixGrid::ColCount; ++c) {
        QTableWidgetItem* h = grid_->horizontalHeaderItem(c);
        if (!h || h->text() != header[c]) grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(header[c]));
    }
    for (int r = 0; r < rows; ++r) {
        grid_->setRowHeight(r, g.DefaultRowHeight);
        for (int c = 0; c < ZMatrixGrid::ColCount; ++c) {
            const QString text = Q(g.Cell(c, r + 1));
            QTableWidgetItem* item = grid_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                // The atom numbers are the fixed column.
                if (c == 0) item->setFlags(Qt::ItemIsEnabled);
                grid_->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    if (g.Row >= 1 && g.Row <= rows && (grid_->currentRow() != g.Row - 1 || grid_->currentColumn() != g.Col))
        grid_->setCurrentCell(g.Row - 1, g.Col);
    // The designed widths, wider where the texts need it; a dozen rows in view.
    int width = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ZMatrixGrid::ColCount; ++c) {
        grid_->resizeColumnToContents(c);
        if (grid_->columnWidth(c) < ZMatrixGrid::ColWidths[size_t(c)])
            grid_->setColumnWidth(c, ZMatrixGrid::ColWidths[size_t(c)]);
        width += grid_->columnWidth(c);
    }
    grid_->setMinimumWidth(width);
    grid_->setMinimumHeight(grid_->horizontalHeader()->height() + 2 * grid_->frameWidth() +
                            std::min(rows, 12) * g.DefaultRowHeight);
}

void TForm86::Mirror() {
    ZMatrixForm* f = MirroredForm();
    if (!f) return;
    setWindowTitle(Q(f->Caption));
    if (f->Color != kColorDefault) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, FromColorNumber(f->Color));
        setPalette(pal);
        setAutoFillBackground(true);
    }
    binder_.Mirror(palette().color(QPalette::WindowText));
    MirrorGrid(*f);
}

void ShowTForm86(WindowHost& host) {
    if (!host.session().Gamess.Form86) return;
    QWidget* dialog = host.HostWidget()->findChild<QWidget*>("Form12", Qt::FindDirectChildrenOnly);
    auto* w = new TForm86(host, dialog);
    w->show();
    w->raise();
}

}  // namespace vx
