#pragma once
// The windows of the edit modes: "Change Atom" (Form13) and "Move Atom"
// (Form19), created hidden at start and shown by a pick in their mode, and
// the edit tool box (Form41), opened from Edit > "Open Edit Tool Box". Each
// mirrors its core form (s.ChangeAtom, s.MoveAtom, s.Modes) and runs the
// core handlers.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <array>
#include <string>

#include "session/ui/ToolWindow.h"

namespace vx {

struct Session;

// A window created once at start and kept: the close box runs the form's
// close handler and only hides it.
class KeptToolWindow : public ToolWindow {
    Q_OBJECT
public:
    KeptToolWindow(WindowHost& host, const char* formName, const QString& caption);
    // Shows or hides the window as the form's Visible says.
    void MirrorVisible(bool visible);
};

class TForm13 : public KeptToolWindow {
    Q_OBJECT
public:
    explicit TForm13(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    QButtonGroup* buttons_ = nullptr;
    QLineEdit* edit1_ = nullptr;
};

class TForm19 : public KeptToolWindow {
    Q_OBJECT
public:
    explicit TForm19(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    std::array<BarRow, 3> bars_;
};

// "Angle / Length Modification Panel": created hidden at start, fixed in size.
class TForm17 : public KeptToolWindow {
    Q_OBJECT
public:
    explicit TForm17(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    BarRow angle_, length_;
    QLineEdit* edit3_ = nullptr;
    QCheckBox* fine_ = nullptr;
};

class TForm41 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm41(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    QButtonGroup* entries_ = nullptr;
};

QWidget* CreateTForm13(WindowHost& host);
QWidget* CreateTForm19(WindowHost& host);
QWidget* CreateTForm17(WindowHost& host);

// The edit windows in the application's registry: the forms core asks for
// ("Form13", "Form17", "Form19", "Form41", shown from their core state) and
// the three created hidden at start.
class WindowRegistry;
void RegisterEditWindows(WindowRegistry& r);
// Mirrors the edit windows that exist (after a click or a menu command).
void MirrorEditForms(WindowHost& host);

}  // namespace vx
