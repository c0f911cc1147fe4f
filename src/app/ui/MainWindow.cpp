#include "app/ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/Banner.h"
#include "app/Commands.h"
#include "app/LoaderMenu.h"
#include "app/MainFormCreate.h"
#include "session/MenuTable.h"
#include "app/Startup.h"
#include "session/ui/BoxAccessible.h"
#include "session/ui/ControlNames.h"
#include "session/ui/FocusInView.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WaitsFor.h"
#include "session/ui/WindowKeys.h"
#include "app/ui/MenuItemAccessible.h"
#include "app/ui/WindowOpeners.h"
#include "app/ui/WorksheetWindow.h"
#include "edit/ui/EditWindows.h"
#include "render/ui/LocalStructureViewerWindow.h"
#include "io/LoadDispatch.h"
#include "model/ui/DistanceWarningWindow.h"
#include "render/Animation.h"
#include "render/Capture.h"
#include "render/ViewControl.h"
#include "render/ViewState.h"
#include "render/gl/Scene.h"
#include "render/ui/MainView.h"
#include "render/ui/StyleWindows.h"
#include "common/ui/QtText.h"

namespace vx {

namespace {

// The idle timer's period: a normal-mode animation alone steps one frame per
// drawn frame at no more than the display's refresh rate; spinning and the
// highlight box run at once.
int MainIdleInterval(const Session& s, const QScreen* screen) {
    if (!s.Frames.MultiFrameMode || s.View.AutoRotation || s.Windows.ShowAtomHighlight) return 0;
    const double hz = screen ? screen->refreshRate() : 0;
    return hz >= 1 ? int(1000 / hz) : 16;
}

// A colour number 0x00BBGGRR.
QColor FromBgr(unsigned c) { return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)); }

QScrollBar* MakeBar(Qt::Orientation o, const ScrollBarState& st, const char* name, QWidget* parent) {
    QScrollBar* b = NewValueBar(o, parent, name);
    b->setAccessibleName(Q(st.Hint));
    b->setRange(st.Min, st.Max);
    b->setSingleStep(1);
    b->setPageStep(5);
    b->setValue(st.Position);
    b->setToolTip(Q(st.Hint));
    return b;
}

}  // namespace

TMainForm::TMainForm(Session& s, QWidget* parent, bool useQtPrompts)
    : QMainWindow(parent), s_(s), prompts_(this) {
    setObjectName("MainForm");
    setWindowTitle(ProgramTitle);
    setAcceptDrops(true);
    if (useQtPrompts) s_.SetPrompts(&prompts_);
    // Every window opened from here on, by whatever route, this one too, is
    // placed on the screen where it hides no other,
    placer_ = new WindowPlacer(this);
    // and answers Tab and Escape as every other window does, keeps its
    // focused control in sight; each of its controls has a name a screen
    // reader says, and a grey or read-only box refuses an assistive tool's
    // writes as it refuses the keyboard.
    new WindowKeys(this);
    new FocusInView(this);
    new ControlNamer(this);
    InstallBoxAccessibility();

    // The 3D view between its three scroll bars.
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view_ = new MainView(s_, central);
    placer_->SetMainView(view_);
    bar1_ = MakeBar(Qt::Vertical, s_.View.ScrollBar1, "ScrollBar1", central);
    bar2_ = MakeBar(Qt::Horizontal, s_.View.ScrollBar2, "ScrollBar2", central);
    bar3_ = MakeBar(Qt::Vertical, s_.View.ScrollBar3, "ScrollBar3", central);
    grid->addWidget(bar1_, 0, 0);
    grid->addWidget(view_, 0, 1);
    grid->addWidget(bar3_, 0, 2);
    grid->addWidget(bar2_, 1, 1);
    setCentralWidget(central);
    view_->ViewChanged = [this] { MirrorView(); };
    // A file opened while the view is empty has the view's shaders compiled
    // while it is read.
    prompts_.FileChosen = [this] { view_->CompileAhead(); };
    view_->Guard = [this](const std::function<void()>& f) { Guarded(f); };

    auto barMoved = [this](void (*set)(Session&, int)) {
        return [this, set](int value) {
            if (mirroring_) return;
            Guarded([&] {
                s_.View.ShiftKeyDown = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
                set(s_, value);
            });
            MirrorView();
        };
    };
    connect(bar1_, &QScrollBar::valueChanged, this, barMoved(&SetScrollBar1Position));
    connect(bar2_, &QScrollBar::valueChanged, this, barMoved(&SetScrollBar2Position));
    connect(bar3_, &QScrollBar::valueChanged, this, barMoved(&SetScrollBar3Position));

    s_.SetWindows(this);

    idle_ = new QTimer(this);
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this, &TMainForm::AppIdle);

    // The menu tree from the one table; the window mirrors every change.
    InstallMenuItemAccessibility();
    LoadMenuTable(s_.Menu);
    BuildMenus();
    s_.Menu.OnChangeContext = this;
    s_.Menu.OnChange = &TMainForm::OnMenuChange;

    // The worksheet, then everything of the creation that is logic.
    form2_ = new TForm2(s_, this);
    Guarded([&] {
        MainFormCreate(s_, int(QRandomGenerator::securelySeeded().bounded(kProverbCount)));
    });
    form2_->SetBackground(QColor(255, 255, 255));

    // Places from the PositionAndSize settings.
    ApplyWindowPlacement();
    form2_->show();
    MirrorView();
}

TMainForm::~TMainForm() {
    s_.Menu.OnChange = nullptr;
    s_.Menu.OnChangeContext = nullptr;
    s_.SetWindows(nullptr);
    s_.SetPrompts(nullptr);
}

void TMainForm::BuildMenus() {
    for (const std::string& name : s_.Menu.Order()) {
        const MenuItem* it = s_.Menu.Find(name);
        if (!it) continue;
        const QString qname = Q(name);
        bool hasChildren = false;
        for (const MenuRow& r : MenuTable())
            if (name == r.Parent) {
                hasChildren = true;
                break;
            }
        QMenu* parentMenu = it->Parent.empty() ? nullptr : menus_.value(Q(it->Parent));
        if (!it->Parent.empty() && !parentMenu) continue;
        if (it->Caption == "-") {
            if (parentMenu) parentMenu->addSeparator();
            continue;
        }
        if (hasChildren || it->Parent.empty()) {
            QMenu* m = parentMenu ? parentMenu->addMenu(Q(it->Caption)) : menuBar()->addMenu(Q(it->Caption));
            m->setObjectName(qname);
            menus_.insert(qname, m);
            m->menuAction()->setObjectName(qname);
            actions_.insert(qname, m->menuAction());
            MirrorItem(*it);
            continue;
        }
        auto* a = parentMenu->addAction(Q(it->Caption));
        a->setObjectName(qname);
        if (!it->Shortcut.empty()) a->setShortcut(QKeySequence(Q(it->Shortcut)));
        if (!it->Hint.empty()) {
            a->setToolTip(Q(it->Hint));
            a->setStatusTip(Q(it->Hint));
            parentMenu->setToolTipsVisible(true);
        }
        actions_.insert(qname, a);
        connect(a, &QAction::triggered, this, [this, qname] { ChooseMenuItem(qname); });
        MirrorItem(*it);
    }
}

void TMainForm::OnMenuChange(void* ctx, const MenuItem& item) { static_cast<TMainForm*>(ctx)->MirrorItem(item); }

void TMainForm::MirrorItem(const MenuItem& item) {
    QAction* a = actions_.value(Q(item.Name));
    if (!a) return;
    const bool checkable = item.Checkable || item.Checked;
    if (!menus_.contains(Q(item.Name))) {
        a->setCheckable(checkable);
        a->setChecked(item.Checked);
    }
    a->setEnabled(item.Enabled);
    a->setVisible(item.Visible);
    a->setText(Q(item.Caption));
    // A grey item says what it waits for (a model, an output, an outside
    // program), as tool tip, status tip and accessible description.
    const std::string tip(ItemTip(item));
    if (a->statusTip() != Q(tip)) {
        a->setToolTip(Q(tip));
        a->setStatusTip(Q(tip));
        if (auto* menu = qobject_cast<QMenu*>(a->parent())) menu->setToolTipsVisible(true);
    }
}

void TMainForm::ChooseMenuItem(const QString& itemName) {
    const std::string name = itemName.toStdString();
    Guarded([&] {
        ToggleMenuItem(s_.Menu, name.c_str());
        if (CommandFn run = FindCommand(name)) run(s_);
        else if (WindowOpener open = FindWindowOpener(name)) open(*this);
    });
    // The action's own check follows the session, whatever the click did.
    if (const MenuItem* it = s_.Menu.Find(name)) MirrorItem(*it);
    MirrorView();
}

void TMainForm::MirrorView() {
    // Every window of core state shows it as it is now.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* m = dynamic_cast<MirroredWindow*>(w)) m->Mirror();
    mirroring_ = true;
    const ViewState& v = s_.View;
    const std::pair<QScrollBar*, const ScrollBarState*> bars[] = {
        {bar1_, &v.ScrollBar1}, {bar2_, &v.ScrollBar2}, {bar3_, &v.ScrollBar3}};
    for (auto [bar, st] : bars) {
        if (bar->value() != st->Position) bar->setValue(st->Position);
        ShowWaitsFor(bar, st->Enabled && !v.ViewPointLock, kViewPointLockWhy, Q(st->Hint));
    }
    mirroring_ = false;
    if (windowTitle() != Q(s_.Load.MainCaption)) setWindowTitle(Q(s_.Load.MainCaption));
    MirrorEditForms(*this);
    if (form2_) {
        form2_->SetBackground(v.WorksheetCream ? QColor(255, 251, 240) : QColor(255, 255, 255));
        form2_->SetTextColor(FromBgr(s_.Set.WorksheetTextColor));
    }
    if (IdleWanted(s_) && !idle_->isActive()) {
        idle_->setInterval(MainIdleInterval(s_, screen()));
        idle_->start();
    }
}

void TMainForm::ProcessEvents() { QApplication::processEvents(); }

void TMainForm::CaptureScreen() {
    // The picture as the view shows it now (device pixels), then the dialog.
    const QImage frame = view_->grabFramebuffer();
    const int margin = int(std::lround(3 * view_->devicePixelRatioF()));
    const TRectangle a = ScreenshotArea(frame.width(), frame.height(), margin);
    if (a.Width == 0) return;
    const QImage picture = frame.copy(a.Left, a.Top, a.Width, a.Height).convertToFormat(QImage::Format_RGB32);
    const std::string name = AskCaptureScreenFileName(s_);
    if (name.empty()) return;
    // Written under a temporary name and renamed, so a failed save leaves
    // any file of that name as it was.
    QSaveFile file(QString::fromStdString(name));
    const char* format = CaptureScreenDialog(s_.Set.asPNG).Extension;
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, format) || !file.commit())
        throw std::runtime_error("Cannot write " + name);
}

TMainForm::FrameSave TMainForm::SaveViewFrame(const std::string& file, bool png) {
    if (!view_ || !view_->isVisible()) return FrameSave::NoPicture;
    const QImage frame = view_->DrawAndRead();
    if (frame.isNull()) return FrameSave::NoPicture;
    QSaveFile out(QString::fromStdString(file));
    const QImage picture = frame.convertToFormat(QImage::Format_RGB32);
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, png ? "png" : "bmp") || !out.commit())
        return FrameSave::WriteFailed;
    return FrameSave::Saved;
}

bool TMainForm::IdleRunning() const { return idle_->isActive(); }

void TMainForm::AppIdle() {
    bool again = false;
    const bool series = s_.Anim.CaptureRotSeries;
    const int captured = s_.Anim.CaptureFrameCount;
    Guarded([&] { again = vx::AppIdle(s_); });
    // The capture window shows when a series ends.
    if (series != s_.Anim.CaptureRotSeries) MirrorView();
    if (!again) {
        idle_->stop();
        return;
    }
    ++idlePasses_;
    if (const int period = MainIdleInterval(s_, screen()); idle_->interval() != period) idle_->setInterval(period);
    // The frame is drawn now, so each pass costs exactly one frame; a pass
    // that took a frame of a series drew it already.
    if (!series || s_.Anim.CaptureFrameCount == captured) view_->DrawNow();
}

void TMainForm::ShowForm(const std::string& formName) {
    if (WindowOpener show = Windows().FindForm(formName)) show(*this);
}

bool TMainForm::HasForm(const std::string& formName) { return Windows().FindForm(formName) != nullptr; }

void TMainForm::ApplyLightState() {
    if (!view_ || !view_->context()) return;
    view_->makeCurrent();
    ApplyLights(s_.Set);
    view_->doneCurrent();
}

void TMainForm::SendLights(const std::vector<LightCall>& calls) {
    // A view without its context takes the settings when it gets one.
    if (!view_ || !view_->context()) return;
    view_->makeCurrent();
    SendLightCalls(calls);
    view_->doneCurrent();
}

QSize TMainForm::SizeFromSettings() const {
    const QSize stored(s_.Set.MFWidth, s_.Set.MFHeight);
    // One too small to show every menu title on the menu bar (a size of 0
    // or less among them) is no size for this window: the default serves.
    const QSize need(menuBar()->sizeHint().width(), minimumSizeHint().height());
    if (stored.width() >= need.width() && stored.height() >= need.height()) return stored;
    const Settings defaults;
    return {defaults.MFWidth, defaults.MFHeight};
}

void TMainForm::ApplyWindowPlacement() {
    move(s_.Set.MFLeft, s_.Set.MFTop);
    resize(SizeFromSettings());
    if (form2_) form2_->move(s_.Set.F2Left, s_.Set.F2Top);
    // Places read from the settings stay on this screen.
    for (QWidget* w : std::initializer_list<QWidget*>{this, form2_})
        if (w && w->isVisible()) placer_->Keep(w);
}

QPoint TMainForm::UserPlace() const { return placer_->UserPlace(); }

void TMainForm::setVisible(bool visible) {
    // Placed before its native windows are made: the view's first frame is
    // drawn for the size the window shows at.
    if (visible && !isVisible()) placer_->Place(this);
    QMainWindow::setVisible(visible);
}

void TMainForm::CloseLocalStructureWindows() { vx::CloseLocalStructureWindows(*this); }

void TMainForm::FormPaint() {
    if (!view_) return;
    // Every change of what is shown draws at once; a view that is not on
    // the screen draws when it shows. Then every open mirror window: the MO
    // thumbnails 1 to 20, the multi-file display windows 1 to 10, then the
    // local structure viewers 1 to 4.
    view_->DrawNow();
    mirrors_.PaintAll();
}

void TMainForm::Guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        AppException(QString::fromUtf8(e.what()));
    } catch (...) {
        AppException("Unknown error");
    }
}

void TMainForm::AppException(const QString& message) {
    lastException_ = message;
    if (s_.Set.ExceptionMessage != "ON" && s_.Set.ExceptionMessage != "on") return;
    CentredMessageBox box(QMessageBox::Warning, ProgramTitle, message, QMessageBox::Ok, this);
    box.exec();
}

void TMainForm::CommandLineWakeUp(const QString& fileName) {
    // The view's shaders are compiled while the file is read.
    view_->CompileAhead();
    Guarded([&] { vx::CommandLineWakeUp(s_, fileName.toStdString(), NamedFileReaders()); });
    MirrorView();
}

void TMainForm::LoadDroppedFile(const QString& fileName) {
    view_->CompileAhead();
    Guarded([&] { WMDropFiles(s_, {fileName.toStdString()}, NamedFileReaders()); });
    MirrorView();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    e->acceptProposedAction();
    LoadDroppedFile(urls.first().toLocalFile());
}

void TMainForm::closeEvent(QCloseEvent* e) {
    Guarded([&] { SaveSettingsOnClose(s_); });
    if (form2_) form2_->close();
    QMainWindow::closeEvent(e);
}

}  // namespace vx
