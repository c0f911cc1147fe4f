#pragma once
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

#include "session/Session.h"
#include "session/ui/WindowHost.h"
#include "app/ui/QtPrompts.h"

class QAction;
class QMenu;
class QScrollBar;
class QTimer;

namespace vx {

class MainView;
class TForm2;
class WindowPlacer;

// The main window: the 3D view with its three scroll bars (zoom on the left,
// vertical rotation on the right, horizontal rotation below) and the menu bar
// built from the menu table and mirrored from the session's menu state.
class TMainForm : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    // With useQtPrompts false the session keeps its own prompt service
    // (tests answer from a script).
    explicit TMainForm(Session& s, QWidget* parent = nullptr, bool useQtPrompts = true);
    ~TMainForm() override;

    Session& session() override { return s_; }
    QWidget* HostWidget() override { return this; }
    MainView* View() const { return view_; }
    TForm2* Worksheet() const { return form2_; }
    QAction* Action(const QString& itemName) const { return actions_.value(itemName); }
    QMenu* Menu(const QString& itemName) const { return menus_.value(itemName); }
    QScrollBar* ScrollBar1() const { return bar1_; }
    QScrollBar* ScrollBar2() const { return bar2_; }
    QScrollBar* ScrollBar3() const { return bar3_; }

    // Loads the file named on the command line when its type is one the
    // program reads; other files are ignored.
    void CommandLineWakeUp(const QString& fileName);
    void FormPaint();
    // The window service of the session.
    void Repaint() override { FormPaint(); }
    void ShowForm(const std::string& formName) override;
    bool HasForm(const std::string& formName) override;
    void ApplyLightState() override;
    void ApplyWindowPlacement() override;
    // The window's place as the user has it, not where a viewer that plays
    // frames in the view moved it for a while.
    QPoint UserPlace() const;
    // TMainForm.CloseLSV: the local structure viewers, the definer and
    // "Closely Located Atoms".
    void CloseLocalStructureWindows() override;
    // TMainForm.CaptureScreen: the view's picture less 3 pixels at the left,
    // the right and the bottom, saved as PNG or BMP under a name the user
    // chooses. A file that cannot be written raises an error.
    void CaptureScreen() override;
    void ProcessEvents() override;
    void SendLights(const std::vector<LightCall>& calls) override;
    // A frame of a series: the whole view (device pixels) as it shows now.
    FrameSave SaveViewFrame(const std::string& file, bool png) override;
    // TMainForm.AppIdle: the idle loop, a zero-interval timer that runs only
    // while a motion or an animated mark wants frames; one pass, one frame.
    bool IdleRunning() const;
    int IdlePasses() const { return idlePasses_; }
    // Chooses a menu item as the user does.
    void ChooseMenuItem(const QString& itemName);

    // Runs a task under the exception policy: an exception shows
    // its message when ExceptionMessage is "ON" or "on" and is dropped
    // otherwise; the program carries on either way.
    void Guarded(const std::function<void()>& f) override;
    void MirrorWindows() override { MirrorView(); }
    // The mirror windows FormPaint repaints after the main view.
    MirrorRegistry* Mirrors() override { return &mirrors_; }
    // TMainForm.AppException: shows the message of an exception in a box
    // centred on the screen when ExceptionMessage is "ON" or "on".
    void AppException(const QString& message);
    // The message of the last exception the policy caught (tests read it).
    QString LastException() const { return lastException_; }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // The size the PositionAndSize settings give the window.
    QSize SizeFromSettings() const;
    void BuildMenus();
    void MirrorItem(const MenuItem& item);
    void MirrorView();
    void AppIdle();
    void LoadDroppedFile(const QString& fileName);
    static void OnMenuChange(void* ctx, const MenuItem& item);

    Session& s_;
    QtPrompts prompts_;
    WindowPlacer* placer_ = nullptr;
    MainView* view_ = nullptr;
    TForm2* form2_ = nullptr;
    QScrollBar* bar1_ = nullptr;
    QScrollBar* bar2_ = nullptr;
    QScrollBar* bar3_ = nullptr;
    QMap<QString, QAction*> actions_;
    QMap<QString, QMenu*> menus_;
    QString lastException_;
    bool mirroring_ = false;
    QTimer* idle_ = nullptr;
    int idlePasses_ = 0;
    MirrorRegistry mirrors_;
};

}  // namespace vx
