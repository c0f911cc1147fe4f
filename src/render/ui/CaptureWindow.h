#pragma once
// "Screenshot Capture" (TForm47): mirrors the session's capture form
// (s.Anim.Form47). "Capture and Save" is disabled while a series runs.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "render/Capture.h"
#include "session/ui/ToolWindow.h"

namespace vx {

class TForm47 : public HeldFormWindow<CaptureForm> {
    Q_OBJECT
public:
    explicit TForm47(WindowHost& host);
    void Mirror() override;
    QPushButton* CaptureButton() const { return button1_; }
    QRadioButton* AsPNG() const { return png_; }
    QRadioButton* AsBitmap() const { return bmp_; }
    QComboBox* Frames() const { return frames_; }
    QLineEdit* Folder() const { return folder_; }

private:
    QPushButton* button1_ = nullptr;
    QRadioButton* png_ = nullptr;
    QRadioButton* bmp_ = nullptr;
    QComboBox* frames_ = nullptr;
    QLineEdit* folder_ = nullptr;
};

// TMainForm.ShowCaptureScreenButton1Click, and the window a viewer set up
// for its series (OpenCaptureForSeries, then ShowForm("Form47")).
void OpenCaptureWindow(WindowHost& host);
void ShowCaptureWindow(WindowHost& host);

}  // namespace vx
