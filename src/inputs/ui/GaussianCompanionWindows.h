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

// What both companions share: the frame over the Gaussian window, the close
// when their form is gone, and the form's own close handler run from the
// close box.
class GaussianCompanion : public QWidget {
    Q_OBJECT
public:
    GaussianCompanion(TForm36* owner, Qt::WindowFlags flags, const char* name, const char* caption,
                      const QColor& background);
    // Mirrors the form, or closes the window once the form is gone.
    void Mirror();

protected:
    void closeEvent(QCloseEvent* e) override;
    // Whether the owner still holds this window's form.
    virtual bool FormOpen() const = 0;
    virtual void MirrorForm() = 0;
    virtual void CloseForm() = 0;

    QPointer<TForm36> owner_;
};

class TForm58 : public GaussianCompanion {
    Q_OBJECT
public:
    explicit TForm58(TForm36* owner);

protected:
    bool FormOpen() const override;
    void MirrorForm() override;
    void CloseForm() override;

private:
    QButtonGroup* group_ = nullptr;
    QPushButton* checkpoint_ = nullptr;
};

class TForm59 : public GaussianCompanion {
    Q_OBJECT
public:
    explicit TForm59(TForm36* owner);

protected:
    bool FormOpen() const override;
    void MirrorForm() override;
    void CloseForm() override;

private:
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace vx
