#pragma once
// The one-shot file tools of FMO > "PDB Utilities": "Delete TER Serial
// Number" (TForm136), "Make Serial Number Serial" (TForm139), "Extract MODEL"
// (TForm135), "Translate to Center" (TForm129) and "PDB Atom Name Converter
// (for Xleap/AMBER)" (TForm130). Each runs its tool once from its button and
// closes; its menu item is disabled while it is open.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "prep/PdbModels.h"
#include "prep/PdbSerials.h"
#include "prep/PdbTranslate.h"
#include "prep/XleapNames.h"
#include "prep/ui/PdbFormWindow.h"
#include "session/ui/WaitsFor.h"

namespace vx {

// A window over a one-shot form F: its run button (`button_`, made by
// AddRunButton) mirrors the form's enabled state.
template <class F>
class OneShotPdbWindow : public PdbFormWindow<F> {
public:
    OneShotPdbWindow(WindowHost& host, const char* formName, const QString& caption)
        : PdbFormWindow<F>(host, formName, caption, QColor()) {}
    void Mirror() override {
        if (button_) ShowWaitsFor(button_, this->Form.Button1Enabled, kWaitsForPdbToolRun);
    }

protected:
    // A labelled "Edit1" whose text the form keeps in `text`.
    QLineEdit* AddSuffixRow(QBoxLayout* top, const char* label, std::string& text);

    QPushButton* button_ = nullptr;
};

class TForm136 : public OneShotPdbWindow<TerSerialForm> {
    Q_OBJECT
public:
    explicit TForm136(WindowHost& host);
};

class TForm139 : public OneShotPdbWindow<SerialNumberForm> {
    Q_OBJECT
public:
    explicit TForm139(WindowHost& host);
};

class TForm135 : public OneShotPdbWindow<ExtractModelForm> {
    Q_OBJECT
public:
    explicit TForm135(WindowHost& host);
};

class TForm129 : public OneShotPdbWindow<TranslateForm> {
    Q_OBJECT
public:
    explicit TForm129(WindowHost& host);
    void Mirror() override;

private:
    QComboBox* range_ = nullptr;
    BarRow bars_[3];
};

class TForm130 : public OneShotPdbWindow<XleapForm> {
    Q_OBJECT
public:
    explicit TForm130(WindowHost& host);
};

// The menu items' openers: each disables its item and shows its window.
void OpenTForm136(WindowHost& host);
void OpenTForm139(WindowHost& host);
void OpenTForm135(WindowHost& host);
void OpenTForm129(WindowHost& host);
void OpenTForm130(WindowHost& host);

}  // namespace vx
