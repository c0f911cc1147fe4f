#pragma once
// The two companions of "Gaussian Input" (TForm36), owned by it and closed
// with it: "User-defined Gaussian Route Sections" (TForm58), the thirty route
// presets, and "Additional Keywords / Multi-Step Jobs Editor" (TForm59), the
// further job steps. Each mirrors its form in the Gaussian window's form and
// enables the button that opened it again when it closes.
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace vx {

class TForm36;

class TForm58 : public QWidget {
    Q_OBJECT
public:
    explicit TForm58(TForm36* owner);
    void Mirror();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<TForm36> owner_;
    QButtonGroup* group_ = nullptr;
    QPushButton* checkpoint_ = nullptr;
};

class TForm59 : public QWidget {
    Q_OBJECT
public:
    explicit TForm59(TForm36* owner);
    void Mirror();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<TForm36> owner_;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace vx
