#pragma once
#include <QWidget>

#include "session/Session.h"
#include "render/Overlays.h"

class QLineEdit;
class QScrollBar;

namespace vx {

// "Arrow Properties": colours and sizes of the arrow shaft and head and the
// dipole's magnifying factor. Each bar writes its setting at once; "Cancel"
// restores what the window found, "Apply" and the close box keep the values.
class TForm35 : public QWidget {
    Q_OBJECT
public:
    TForm35(Session& s, QWidget* owner);
    QScrollBar* Bar(int k) const { return bars_[k - 1]; }
    QLineEdit* Edit(int k) const { return edits_[k - 1]; }
    ArrowPropertiesBackup Backup;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    Session& s_;
    QScrollBar* bars_[10] = {};
    QLineEdit* edits_[10] = {};
};

// TMainForm.ArrowProperties1Click: opens the window (owned by `owner`,
// named "Form35") with its bars set from the settings.
TForm35* ArrowProperties1Click(Session& s, QWidget* owner);

}  // namespace vx
