#pragma once
// The modal "Confirmation" dialogs TOKBottomDlg2, TOKBottomDlg3 and
// TOKBottomDlg4: a question in a framed box, "Yes" (Enter, result 1) and
// "No" (Esc or the close box, result 2). Logic asks through the prompt
// service (Prompts::Confirm); QtPrompts shows these.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vx {

class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    TOKBottomDlg(QWidget* parent, const char* formName, const QString& line1, const QString& line2);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    // Opens centred on the screen that holds the main window (the owner).
    void showEvent(QShowEvent* e) override;
};

// "Are you sure that GAMESS was compiled with" / "MXATM larger than 2000 and
// related parameters?"
class TOKBottomDlg2 : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TOKBottomDlg2(QWidget* parent);
};

// "How do you treat existing hydrogens?"
class TOKBottomDlg3 : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TOKBottomDlg3(QWidget* parent);
};

// "Do you want to force FMO to use isolated atom(s)?"
class TOKBottomDlg4 : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TOKBottomDlg4(QWidget* parent);
};

// "Do you really want to delete the file or directory?" with "OK" and
// "Cancel": made hidden at start; no command shows it.
class TOKBottomDlg1 : public TOKBottomDlg {
    Q_OBJECT
public:
    explicit TOKBottomDlg1(QWidget* parent);
};

// The dialog `which` names ("TOKBottomDlg2" ...), kept as a hidden child of
// `owner` once made; nullptr for an unknown name.
TOKBottomDlg* ConfirmationDialog(QWidget* owner, const QString& which);

}  // namespace vx
