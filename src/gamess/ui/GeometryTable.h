#pragma once
// What the windows with an editable Z-matrix table share (the Z-matrix
// options and the MOPAC input windows): the legend of the colours the main
// view marks the selected row's atoms in, the table and its edits, and the
// mirror of the form's cells into it.
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <string>

#include "common/ui/QtText.h"

namespace vx {

// A colour swatch of the legend: the mark's colour in the main view.
inline QFrame* GeometrySwatch(QWidget* parent, const char* name, const QColor& c, const QString& tip) {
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

// The legend in `row`: the selected row's atom ("Panel1", yellow) and its
// bond, angle and torsion references ("Panel2" .. "Panel4": red, green,
// blue), the references named by `refs` (the column heads) and the torsion
// called `torsion`; a stretch ends the row.
inline void AddGeometryLegend(QWidget* parent, QHBoxLayout* row, const char* const (&refs)[3], const char* torsion) {
    const auto tip = [](const char* what, const char* ref) {
        return QString("Its %1 reference (%2)").arg(QString::fromLatin1(what), QString::fromLatin1(ref));
    };
    row->addWidget(GeometrySwatch(parent, "Panel1", Qt::yellow, "The atom of the selected row"));
    row->addWidget(new QLabel("Atom", parent));
    row->addWidget(GeometrySwatch(parent, "Panel2", Qt::red, tip("bond", refs[0])));
    row->addWidget(new QLabel(refs[0], parent));
    row->addWidget(GeometrySwatch(parent, "Panel3", QColor(0, 255, 0), tip("angle", refs[1])));
    row->addWidget(new QLabel(refs[1], parent));
    row->addWidget(GeometrySwatch(parent, "Panel4", Qt::blue, tip(torsion, refs[2])));
    row->addWidget(new QLabel(refs[2], parent));
    row->addStretch();
}

// The table "StringGrid1" of `columns` columns, one cell chosen at a time and
// every cell editable at once, added to `top` with the stretch. Choosing and
// editing a cell run the form's StringGrid1SelectCell and
// StringGrid1SetEditText through `act` (the window's way of running a
// handler); widget row k is the form's row k + 1, row 0 being the header.
template <class Form, class ActFn>
QTableWidget* AddGeometryTable(QWidget* parent, QBoxLayout* top, int columns, ActFn act) {
    auto* grid = new QTableWidget(parent);
    grid->setObjectName("StringGrid1");
    grid->setAccessibleName("Geometry");
    grid->setColumnCount(columns);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    top->addWidget(grid, 1);
    QObject::connect(grid, &QTableWidget::currentCellChanged, parent, [act](int row, int col, int, int) {
        if (row < 0 || col < 0) return;
        act([&](Form& f) { f.StringGrid1SelectCell(col, row + 1); });
    });
    QObject::connect(grid, &QTableWidget::itemChanged, parent, [act](QTableWidgetItem* item) {
        const int row = item->row(), col = item->column();
        const std::string text = item->text().toStdString();
        act([&](Form& f) { f.StringGrid1SetEditText(col, row + 1, text); });
    });
    return grid;
}

// How a geometry table follows its form.
struct GeometryTableLook {
    Qt::ItemFlags AtomColumn;  // the flags of the fixed column of atom numbers
    bool FollowCell;           // the form's chosen cell becomes the current one
    int MinRows, MaxRows;      // the rows the table's least height shows, at the least and at the most
};

// Mirrors the form's grid `g` (its header row, cells, row height and, as
// `look` says, chosen cell) into `grid` (signals blocked) and sizes the table
// to its columns (the designed widths, wider where the texts need it) and to
// its rows as `look` says.
template <class Grid>
void MirrorGeometryTable(QTableWidget* grid, const Grid& g, const GeometryTableLook& look) {
    const QSignalBlocker block(grid);
    const int rows = std::max(g.RowCount - 1, 0);
    if (grid->rowCount() != rows) grid->setRowCount(rows);
    for (int c = 0; c < Grid::ColCount; ++c) {
        const QString text = Q(g.Cell(c, 0));
        QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        if (!h || h->text() != text) grid->setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    }
    for (int r = 0; r < rows; ++r) {
        grid->setRowHeight(r, g.DefaultRowHeight);
        for (int c = 0; c < Grid::ColCount; ++c) {
            const QString text = Q(g.Cell(c, r + 1));
            QTableWidgetItem* item = grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(text);
                if (c == 0) item->setFlags(look.AtomColumn);
                grid->setItem(r, c, item);
            } else if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    if (look.FollowCell && g.Row >= 1 && g.Row <= rows &&
        (grid->currentRow() != g.Row - 1 || grid->currentColumn() != g.Col))
        grid->setCurrentCell(g.Row - 1, g.Col);
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Grid::ColCount; ++c) {
        grid->resizeColumnToContents(c);
        if (grid->columnWidth(c) < Grid::ColWidths[size_t(c)]) grid->setColumnWidth(c, Grid::ColWidths[size_t(c)]);
        width += grid->columnWidth(c);
    }
    grid->setMinimumWidth(width);
    grid->setMinimumHeight(grid->horizontalHeader()->height() + 2 * grid->frameWidth() +
                           std::clamp(rows, look.MinRows, look.MaxRows) * g.DefaultRowHeight);
}

}  // namespace vx
