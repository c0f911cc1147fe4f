#pragma once
// "Find Neighboring Fragments" (Form137) and its viewer (Form138, created
// hidden with each opening of the search window, replacing the one of an
// earlier opening; shown and hidden by the search window). Both mirror
// s.Fmo.NF and s.Scene.NeighborViewer and run the handlers of
// fmo/local/NeighborFragments.h and fmo/local/NeighborFragmentViewer.h.
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "fmo/local/NeighborFragmentState.h"
#include "render/ui/SnapshotViewerWindow.h"
#include "session/ui/ToolWindow.h"

namespace vx {

// The result grid as a model over the form's rows: the texts are made when
// a row shows, so a grid of any length fills at once.
class NfRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NfRowsModel(QObject* parent) : QAbstractTableModel(parent) {}
    // Takes the rows of a new search (the model resets).
    void SetRows(const std::vector<NfRow>* rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    const std::vector<NfRow>* rows_ = nullptr;
};

class TForm138 : public SnapshotViewerWindow {
    Q_OBJECT
public:
    explicit TForm138(WindowHost& host);
    void Mirror() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};

class TForm137 : public HeldFormWindow<NeighborFragmentsForm> {
    Q_OBJECT
public:
    explicit TForm137(WindowHost& host);
    void Mirror() override;

private:
    QComboBox *reference_ = nullptr, *neighbor_ = nullptr;
    QCheckBox *longRange_ = nullptr, *inBetween_ = nullptr, *labels_ = nullptr, *renumber_ = nullptr;
    BarRow min_, max_;
    QLabel* maxLabel_ = nullptr;
    QPushButton *find_ = nullptr, *viewer_ = nullptr, *save_ = nullptr;
    QTableView* grid_ = nullptr;
    NfRowsModel* rows_ = nullptr;
    int rowsGeneration_ = -1;
};

void ShowTForm137(WindowHost& host);

}  // namespace vx
