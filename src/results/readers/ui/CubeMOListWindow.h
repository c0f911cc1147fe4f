#pragma once
// "Gaussian Cube MO List " (TForm85): the window over its own list form.
#include <QList>
#include <QUrl>

#include "results/readers/CubeMOList.h"
#include "session/ui/ToolWindow.h"

class QListWidget;
class QPushButton;

namespace vx {

class TForm85 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm85(WindowHost& host);
    CubeMOListForm Form;
    void Mirror() override;
    QListWidget* List() const { return list_; }
    // Files dropped from the desktop (other dropped items are ignored).
    void DropFiles(const QList<QUrl>& urls);

protected:
    void FormClose() override { Form.FormClose(); }
    bool FormClosed() const override { return Form.Closed; }
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QListWidget* list_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// The window the menu item asks for by its form name ("Form85").
void OpenCubeMOListWindow(WindowHost& host);

}  // namespace vx
