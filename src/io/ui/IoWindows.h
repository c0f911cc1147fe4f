#pragma once
// The windows of a second molecule: "Adjust Position/Tilting Angles"
// (Form18), "Load and Append Another Molecule" (Form133) and the two-file /
// geometric-information drop window (Form111). Each mirrors its core form in
// s.Load.Two and runs the core handlers; the two drop windows take local
// files dropped from the desktop.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <array>
#include <string>
#include <vector>

#include "session/ui/ToolWindow.h"

class QDragEnterEvent;
class QDropEvent;

namespace vx {

class WindowRegistry;

class TForm18 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm18(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;

private:
    std::array<BarRow, 6> bars_;
    QCheckBox* fine_ = nullptr;
    QCheckBox* colours_ = nullptr;
    QComboBox* range_ = nullptr;
    QButtonGroup* views_ = nullptr;
};

// What both drop windows share: local files dropped on them.
class DropToolWindow : public ToolWindow {
    Q_OBJECT
public:
    DropToolWindow(WindowHost& host, const char* formName, const QString& caption);

protected:
    virtual void FilesDropped(const std::vector<std::string>& paths) = 0;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    QListWidget* list_ = nullptr;
    void MirrorList(const std::vector<std::string>& names);
};

class TForm133 : public DropToolWindow {
    Q_OBJECT
public:
    explicit TForm133(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;
    void FilesDropped(const std::vector<std::string>& paths) override;

private:
    QPushButton* load_ = nullptr;
};

class TForm111 : public DropToolWindow {
    Q_OBJECT
public:
    explicit TForm111(WindowHost& host);
    void Mirror() override;

protected:
    void FormClose() override;
    bool FormClosed() const override;
    void FilesDropped(const std::vector<std::string>& paths) override;

private:
    QPushButton* load_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label3_ = nullptr;
    QWidget* legend_ = nullptr;
};

// The forms core asks for ("Form18", "Form133", "Form111").
void RegisterIoWindows(WindowRegistry& r);

}  // namespace vx
