#pragma once
// The information windows: "About Vexil" (TAboutBox), the two notes on
// running under Wine (TForm148, TForm149), the periodic tables (TForm55,
// TForm134), "SSH / SFTP Connection Properties" (TForm42) and the
// confirmation dialog TOKBottomDlg1, made hidden at start. Their pictures are
// drawn by the program.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "app/PlatformModes.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class WindowRegistry;

class ElementCell;

// A periodic table drawn from the element table: symbol, atomic number and,
// in the Kanji table, the name in traditional Chinese characters; each cell
// in its element's colour. Each element is a button of its own, named to
// assistive technology by its symbol and name: Tab and the arrow keys (along
// the table's rows and columns) reach it, and a click, Enter or Space picks
// it, the table then showing its number, symbol and name above the
// transition metals.
class PeriodicTableView : public QWidget {
    Q_OBJECT
public:
    // At its designed size, 927 x 612, or shorter, as tall as `most` allows
    // (its cells scale with it).
    PeriodicTableView(const Session& s, bool kanji, QWidget* parent, int most = kDesignedHeight);
    static constexpr int kDesignedHeight = 612;
    QSize sizeHint() const override { return size(); }
    // The button of element z (1..86).
    QAbstractButton* Element(int z) const;
    // The picked element's atomic number; 0 before any is picked.
    int Picked() const { return picked_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    friend class ElementCell;
    // The element next to z in the direction of arrow key `key`; z when
    // there is none.
    int Next(int z, int key) const;
    void Pick(int z);

    const Session& s_;
    bool kanji_;
    std::array<ElementCell*, 87> cells_{};
    int picked_ = 0;
};

class TForm42 : public ToolWindow {
    Q_OBJECT
public:
    explicit TForm42(WindowHost& host);
    SshForm Form;
    void Mirror() override;
    QLineEdit* Box(int k) const { return boxes_[size_t(k)]; }
    QCheckBox* Check(int k) const { return checks_[size_t(k)]; }

protected:
    void FormClose() override { Form.Close(); }
    bool FormClosed() const override { return Form.Closed; }

private:
    std::array<QLineEdit*, 5> boxes_{};
    std::array<QCheckBox*, 5> checks_{};
};

// TMainForm.SSHSFTPConnection1Click (no menu item: the form "Form42").
void OpenSshWindow(WindowHost& host);

void RegisterInformationWindows(WindowRegistry& r);

}  // namespace vx
