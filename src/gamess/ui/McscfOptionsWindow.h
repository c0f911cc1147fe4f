#pragma once
// The "MCSCF Options" window (TForm34): mirrors the core window
// (gamess/McscfOptionsForm.h), always on top and owned by the GAMESS options
// dialog's window, which opens it when the dialog's Form34 opens and closes it
// when that form closes.
#include <QWidget>

#include "gamess/ui/ControlBinder.h"

namespace vx {

class McscfOptionsForm;
class TForm12;

class TForm34 : public QWidget {
    Q_OBJECT
public:
    TForm34(TForm12& dialog, McscfOptionsForm& form);
    void Mirror();
    // The core window this one shows; null once the dialog freed it.
    McscfOptionsForm* Form() const;
    bool Closing() const { return closing_; }

protected:
    // The close box closes the core window without applying.
    void closeEvent(QCloseEvent* e) override;

private:
    TForm12& dialog_;
    McscfOptionsForm* form_;
    ControlBinder binder_;
    bool closing_ = false;
};

}  // namespace vx
