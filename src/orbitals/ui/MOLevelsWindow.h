#pragma once
// "Alpha MO Levels" (TForm40) and "Beta MO Levels" (TForm88): the window of
// the core form orbitals/MOLevels.h, its controls at their designed places
// and the paint box that draws the form's display list.
#include <QWidget>
#include <functional>
#include <vector>

#include "orbitals/MOLevels.h"
#include "session/ui/ToolWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QScrollBar;

namespace vx {

// Paints a diagram's spans, one pixel row each, the last column of a span
// being X + Width - 1.
void PaintLevelSpans(QPainter& p, const std::vector<LevelSpan>& spans);

// The diagram's paint box: no background of its own, the window shows through.
class LevelPaintBox : public QWidget {
    Q_OBJECT
public:
    // `fill` gives the spans of the current diagram at every paint.
    LevelPaintBox(QWidget* parent, std::function<void(std::vector<LevelSpan>&)> fill);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void(std::vector<LevelSpan>&)> fill_;
    std::vector<LevelSpan> spans_;
};

class TMOLevelsWindow : public HeldFormWindow<MOLevelsForm> {
    Q_OBJECT
public:
    TMOLevelsWindow(WindowHost& host, Spin spin);
    void Mirror() override;
    Spin Which() const { return spin_; }
    LevelPaintBox* PaintBox() const { return paintBox_; }

private:
    Spin spin_;
    QLabel* label4_ = nullptr;
    QLineEdit *edit1_ = nullptr, *edit2_ = nullptr, *edit3_ = nullptr, *edit4_ = nullptr, *edit5_ = nullptr;
    QPushButton* button4_ = nullptr;
    QScrollBar *bar1_ = nullptr, *bar2_ = nullptr, *bar3_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr;
    QComboBox *combo1_ = nullptr, *combo2_ = nullptr;
    LevelPaintBox* paintBox_ = nullptr;
};

// Opens the window of the spin (the one already open comes to the front).
void ShowTForm40(WindowHost& host);
void ShowTForm88(WindowHost& host);

}  // namespace vx
