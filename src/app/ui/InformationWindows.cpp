#include "app/ui/InformationWindows.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "app/PeriodicTable.h"
#include "app/ui/ConfirmationDialogs.h"
#include "model/Rebuild.h"
#include "session/Session.h"
#include "session/ui/ScreenPlacement.h"
#include "session/ui/WindowRegistry.h"

namespace vx {

namespace {

QColor ToQColor(const RGBA& c) {
    auto v = [](float x) { return int(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return QColor(v(c[0]), v(c[1]), v(c[2]));
}

// A small drawn picture: a ball-and-stick chain of `atoms` coloured by the
// element table, on a dark-blue view.
class MoleculeSketch : public QWidget {
public:
    MoleculeSketch(const Session& s, std::vector<const char*> atoms, QSize size, QWidget* parent)
        : QWidget(parent), s_(s), atoms_(std::move(atoms)), size_(size) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0, 97, 171));
        const int n = int(atoms_.size());
        std::vector<QPointF> at;
        for (int i = 0; i < n; ++i) {
            const double x = width() * (i + 1.0) / (n + 1);
            const double y = height() * (0.5 + 0.22 * std::sin(i * 2.1));
            at.emplace_back(x, y);
        }
        p.setPen(QPen(QColor(230, 230, 230), 4));
        for (int i = 1; i < n; ++i) p.drawLine(at[size_t(i - 1)], at[size_t(i)]);
        const double r = std::min(width(), height()) * 0.12;
        for (int i = 0; i < n; ++i) {
            QRadialGradient g(at[size_t(i)] - QPointF(r / 3, r / 3), r * 1.3);
            const QColor c = ToQColor(s_.Elements.Of(atoms_[size_t(i)]).Color);
            g.setColorAt(0, c.lighter(170));
            g.setColorAt(1, c.darker(130));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(at[size_t(i)], r, r);
        }
    }

private:
    const Session& s_;
    std::vector<const char*> atoms_;
    QSize size_;
};

// A drawn screenshot: the main window with its menu bar and a molecule.
class ScreenSketch : public QWidget {
public:
    ScreenSketch(const Session& s, QWidget* parent) : QWidget(parent), molecule_(s, {"O", "C", "N", "C", "S", "H"}, {300, 160}, this) {
        setFixedSize(340, 230);
        molecule_.move(20, 50);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(60, 60, 70));
        p.fillRect(QRect(10, 10, 320, 210), QColor(240, 240, 240));
        p.fillRect(QRect(10, 10, 320, 18), QColor(40, 80, 140));
        p.setPen(Qt::white);
        p.drawText(QRect(16, 10, 300, 18), Qt::AlignVCenter, "Vexil");
        p.setPen(Qt::black);
        p.drawText(QRect(16, 28, 300, 18), Qt::AlignVCenter, "File  Edit  Models  Utilities  ...");
    }

private:
    MoleculeSketch molecule_;
};

// An information window: released when closed, its item enabled again.
class InformationWindow : public QWidget {
public:
    InformationWindow(WindowHost& host, const char* formName, const QString& caption, const char* item)
        : QWidget(host.HostWidget(), Qt::Window), host_(host), item_(item) {
        setObjectName(formName);
        setWindowTitle(caption);
        setAttribute(Qt::WA_DeleteOnClose);
        host_.Guarded([&] { OpenInformationWindow(host_.session(), item_); });
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        host_.Guarded([&] { Closed(); });
        QWidget::closeEvent(e);
    }
    virtual void Closed() { CloseInformationWindow(host_.session(), item_); }
    QPushButton* AddCloseButton(QBoxLayout* l, const char* caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(b);
        row->addStretch();
        l->addLayout(row);
        connect(b, &QPushButton::clicked, this, &QWidget::close);
        return b;
    }
    WindowHost& host_;
    const char* item_;
};

class TAboutBox : public InformationWindow {
public:
    explicit TAboutBox(WindowHost& host) : InformationWindow(host, "AboutBox", "About Vexil", "AboutVexil") {
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(0, 0, 0, 0);
        // Laid out more compactly where it would be taller than the room
        // below the main window's menu bar (a laptop's screen): first the
        // small pictures beside the heading, then the features in three
        // columns. It then opens off the bar.
        const QScreen* screen = MainWindowScreen(host.HostWidget());
        const auto below = screen ? HeightBelowMenuBar(host.HostWidget(), screen->availableGeometry()) : std::nullopt;
        QWidget* body = nullptr;
        for (int compact = 0; compact < 3; ++compact) {
            delete body;
            body = Body(compact);
            if (!below || body->sizeHint().height() <= *below) break;
        }
        top->addWidget(body);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

private:
    // The box's contents, the more compact the higher `compact` (0 to 2).
    QWidget* Body(int compact) {
        const Session& s = host_.session();
        auto* body = new QWidget(this);
        auto* top = new QVBoxLayout(body);
        auto* head = new QHBoxLayout;
        head->addWidget(new MoleculeSketch(s, {"C", "N", "O"}, {96, 96}, body));
        auto* names = new QVBoxLayout;
        auto* product = new QLabel("Vexil", body);
        QFont big = product->font();
        big.setPointSize(22);
        big.setBold(true);
        product->setFont(big);
        names->addWidget(product);
        for (const char* t : {"25.1.2", "64-Bit Version", "Build Date :  July 17, 2023"}) names->addWidget(new QLabel(t, body));
        head->addLayout(names);
        head->addStretch();
        top->addLayout(head);
        top->addWidget(new QLabel("A program for molecular modeling and for preparing and viewing the work of\n"
                                  "computational chemistry programs. It comes without any guarantee.",
                                  body));
        top->addWidget(new QLabel("----------- Selected Features -----------", body), 0, Qt::AlignHCenter);
        const char* features[] = {
            "OpenGL-based 3D Graphics", "Display of Molecular Structure in PDB, MDL Mol, etc.",
            "Interactive Molecular Modeling", "Geometry Optimization with GAMESS, MOPAC and TINKER",
            "Solvent Excluded Surface Representation with MSMS", "Rendezvous and Docking of Two Molecules",
            "Visualization of Normal Mode of Vibration",
            "Visualization of Molecular Orbitals, Electron Density\n  and Electrostatic Potentital",
            "Visualization of PES Scan Results ", "Assigning Atoms to SIMOMM Layers of WinGamess ",
            "RMS fit by quaternion method",
            "Visualization of IRC and Trajectory Structure Sequence", "Simulation of IR , Raman and  VCD Spectrum",
            "Building Polypeptide & Polynucleotide with TINKER", "Glycosyl Set for Polysaccharide Modeling",
            "Visualization of Firefly and Gaussian CUBE MOs", "Mapping Electrostatic Potential Onto Molecular Surface",
            "Completion of Missing Hydrogen Atoms", "Assigning Atoms to ONIOM Layers of Gaussian",
            "Detection and Display of Hydrogen Bonds", "GUI for Fragment MO calculation with GAMESS",
            "Quaternion Rotation ", "GUI for GAMESS / FMO 5.5"};
        const int count = int(std::size(features));
        // Two columns of 11 and 12, or three of 8, 8 and 7.
        const std::vector<int> starts = compact >= 2 ? std::vector<int>{0, 8, 16} : std::vector<int>{0, 11};
        auto* columns = new QHBoxLayout;
        for (size_t c = 0; c < starts.size(); ++c) {
            auto* column = new QVBoxLayout;
            for (int k = starts[c]; k < (c + 1 < starts.size() ? starts[c + 1] : count); ++k)
                column->addWidget(new QLabel(QString("* ") + features[k], body));
            column->addStretch();
            columns->addLayout(column);
        }
        top->addLayout(columns);
        for (const char* t :
             {"Although Vexil is a native application of Windows environment, it can run on Linux and Mac with a help of  Wine.",
              "For Mac OS X (10.6 or later) and upto macOS 10.14 Mojave, you can run 32-bit ver. with Wine (stable 5.0).",
              "For Linux and macOS (Catalina, Big Sur or later), you may run 64-bit ver. with Wine64.",
              "(At least, 64-bit ver. runs with Wine64 on Ubuntu 20.04.2 LTS)"})
            top->addWidget(new QLabel(t, body));
        auto* pictures = new QHBoxLayout;
        const std::vector<std::vector<const char*>> sketches = {
            {"C", "C", "O"}, {"N", "C", "C", "O"}, {"P", "O", "O"}, {"S", "C", "N"}, {"Fe", "N", "C"}};
        for (const auto& atoms : sketches) pictures->addWidget(new MoleculeSketch(s, atoms, {110, 70}, body));
        if (compact >= 1) head->addLayout(pictures);
        else top->addLayout(pictures);
        auto* credits = new QLabel("Built with Qt, OpenGL and the C++ standard library.", body);
        credits->setFrameShape(QFrame::Panel);
        credits->setFrameShadow(QFrame::Sunken);
        top->addWidget(credits);
        top->addWidget(new QLabel("Thanks to everyone who reported problems and ideas.", body));
        top->addWidget(new QLabel("Molecular pictures in this box are drawn by the program itself.", body));
        AddCloseButton(top, "OK", "OKButton");
        return body;
    }

protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        CentreOnScreen(this, parentWidget());
    }
};

class WineNote : public InformationWindow {
public:
    WineNote(WindowHost& host, const char* formName, const QString& caption, const char* item,
             std::initializer_list<const char*> lines)
        : InformationWindow(host, formName, caption, item) {
        auto* top = new QVBoxLayout(this);
        top->addWidget(new ScreenSketch(host.session(), this), 0, Qt::AlignHCenter);
        for (const char* l : lines) top->addWidget(new QLabel(l, this));
        AddCloseButton(top, "Close", "Button1");
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
};

class PeriodicTableWindow : public InformationWindow {
public:
    PeriodicTableWindow(WindowHost& host, const char* formName, const QString& caption, const char* item, bool kanji)
        : InformationWindow(host, formName, caption, item) {
        setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        auto* top = new QVBoxLayout(this);
        top->setContentsMargins(0, 0, 0, 0);
        // Shorter where that fits it below the main window's menu bar (a
        // frame's title bar makes it too tall on a laptop's screen): it opens
        // off the bar. Not below three quarters of its height.
        int most = PeriodicTableView::kDesignedHeight;
        const QRect area = MainWindowScreen(host.HostWidget())->availableGeometry();
        if (const auto below = HeightBelowMenuBar(host.HostWidget(), area);
            below && *below < most && 4 * *below >= 3 * most)
            most = *below;
        top->addWidget(new PeriodicTableView(host.session(), kanji, this, most));
        WindowPlace at;
        host.Guarded([&] { at = OpenPeriodicTable(host.session(), item); });
        move(at.Left, at.Top);
        // Where the user left a table, the other opens too, over the menu bar as well.
        if (at.LeftByUser) MarkStoredPlace(this);
    }

protected:
    void Closed() override { ClosePeriodicTable(host_.session(), item_, {y(), x()}); }
};

template <class W, class... A>
void Show(WindowHost& host, A... args) {
    auto* w = new W(host, args...);
    w->show();
}

}  // namespace

namespace {

// The table's grid: 18.6 cells across and 9.4 down, a margin of 0.3 cells
// at the left and 0.4 at the top, the lanthanides 0.3 cells below period 6.
QRectF CellRect(int z, const QSize& view) {
    const double cw = view.width() / 18.6, ch = view.height() / 9.4;
    const PeriodicPlace at = PeriodicTablePlace(z);
    return {cw * 0.3 + at.Column * cw, ch * 0.4 + at.Row * ch + (at.Row >= 7 ? ch * 0.3 : 0), cw - 2, ch - 2};
}

QString Symbol(int z) { return QString::fromStdString(AtomicNumberToAtomName(z)); }
QString Utf8(std::string_view t) { return QString::fromUtf8(t.data(), qsizetype(t.size())); }

}  // namespace

// One element of the table: a button painted as its cell, checked by a click,
// Enter or Space (picking the picked one again keeps it), the arrow keys
// moving on to the next element across the table.
class ElementCell : public QAbstractButton {
public:
    ElementCell(PeriodicTableView* view, int z) : QAbstractButton(view), view_(view), z_(z) {
        setObjectName(QString("Element%1").arg(z));
        setText(Symbol(z));
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(Symbol(z) + " " + Utf8(ElementName(z)));
        QString about = QString("atomic number %1").arg(z);
        if (view->kanji_) about += ", " + Utf8(KanjiElementName(z));
        setAccessibleDescription(about);
        connect(this, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) view_->Pick(z_);
        });
    }

protected:
    void nextCheckState() override { setChecked(true); }
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            view_->Element(view_->Next(z_, e->key()))->setFocus(Qt::OtherFocusReason);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        default:
            QAbstractButton::keyPressEvent(e);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF cell = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor c = ToQColor(view_->s_.Elements.Of(AtomicNumberToAtomName(z_)).Color);
        p.setPen(isChecked() ? QPen(Qt::black, 3) : QPen(QColor(90, 90, 90)));
        p.setBrush(c.lighter(115));
        p.drawRect(cell);
        const QColor ink = c.lightness() > 110 ? Qt::black : Qt::white;
        if (hasFocus()) {
            p.setPen(QPen(ink, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(3, 3, -3, -3));
        }
        QFont small = font(), symbol = font(), name = QFont("WenQuanYi Zen Hei");
        small.setPointSize(7);
        symbol.setPointSize(13);
        symbol.setBold(true);
        name.setPointSize(16);
        p.setPen(ink);
        p.setFont(small);
        p.drawText(cell.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(z_));
        if (view_->kanji_) {
            p.setFont(name);
            p.drawText(cell.adjusted(0, 6, 0, 0), Qt::AlignCenter, Utf8(KanjiElementName(z_)));
            p.setFont(small);
            p.drawText(cell.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, text());
        } else {
            p.setFont(symbol);
            p.drawText(cell.adjusted(0, 6, 0, 0), Qt::AlignCenter, text());
        }
    }

private:
    PeriodicTableView* view_;
    int z_;
};

PeriodicTableView::PeriodicTableView(const Session& s, bool kanji, QWidget* parent, int most)
    : QWidget(parent), s_(s), kanji_(kanji) {
    setObjectName("PeriodicTableView");
    setAccessibleName(kanji ? "Periodic Table of the Elements ( in Kanji )" : "Periodic Table of the Elements");
    setFixedSize(927, std::min(most, kDesignedHeight));
    for (int z = 1; z <= kPeriodicTableElements; ++z) {
        cells_[size_t(z)] = new ElementCell(this, z);
        cells_[size_t(z)]->setGeometry(CellRect(z, size()).toRect());
    }
}

QAbstractButton* PeriodicTableView::Element(int z) const { return cells_[size_t(z)]; }

int PeriodicTableView::Next(int z, int key) const {
    const PeriodicPlace from = PeriodicTablePlace(z);
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    // Across a row: the nearest element that way. Up or down: the element
    // of the same column in the nearest row that has one.
    int best = z, bestDistance = 0;
    for (int o = 1; o <= kPeriodicTableElements; ++o) {
        const PeriodicPlace at = PeriodicTablePlace(o);
        const int distance = across ? (at.Column - from.Column) * step : (at.Row - from.Row) * step;
        const bool inLine = across ? at.Row == from.Row : at.Column == from.Column;
        if (inLine && distance > 0 && (best == z || distance < bestDistance)) {
            best = o;
            bestDistance = distance;
        }
    }
    return best;
}

void PeriodicTableView::Pick(int z) {
    if (picked_ && picked_ != z) cells_[size_t(picked_)]->setChecked(false);
    picked_ = z;
    update();
}

void PeriodicTableView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 251, 240));
    const double cw = width() / 18.6, ch = height() / 9.4;
    const double y0 = ch * 0.4;
    QFont title = font();
    title.setPointSize(14);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(cw * 3, y0, cw * 9, ch * 0.8), Qt::AlignCenter,
               kanji_ ? QString::fromUtf8("元素週期表") : QString("Periodic Table of the Elements"));
}

TForm42::TForm42(WindowHost& host)
    : ToolWindow(host, "Form42", "SSH / SFTP Connection Properties", QColor()), Form(host.session()) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    const char* captions[] = {"SSH Server", "Port", "User Name", "Batch Job Script for Gaussian", "Private Key File"};
    std::string* fields[] = {&Form.SshServer, &Form.SshPort, &Form.SshUser, &Form.SshBatchScript, &Form.SshKeyFile};
    for (int k = 0; k < 5; ++k) {
        grid->addWidget(new QLabel(captions[k], this), k, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QString("Edit%1").arg(k + 1));
        e->setMinimumWidth(260);
        grid->addWidget(e, k, 1);
        boxes_[size_t(k)] = e;
        std::string* field = fields[k];
        connect(e, &QLineEdit::textChanged, this, [field](const QString& t) { *field = t.toStdString(); });
    }
    auto* browse = new QPushButton("Browse", this);
    browse->setObjectName("Button2");
    grid->addWidget(browse, 4, 2);
    connect(browse, &QPushButton::clicked, this, [this] { Run([this] { Form.Button2Click(); }); });
    auto* checks = new QHBoxLayout;
    const char* names[] = {"SSH_v1", "SSH_v2", "SFTP_v2", "SFTP_v3", "SFTP_v4"};
    bool* flags[] = {&Form.SshV1, &Form.SshV2, &Form.SftpV2, &Form.SftpV3, &Form.SftpV4};
    for (int k = 0; k < 5; ++k) {
        auto* c = new QCheckBox(names[k], this);
        c->setObjectName(QString("CheckBox%1").arg(k + 1));
        checks->addWidget(c);
        checks_[size_t(k)] = c;
        bool* flag = flags[k];
        connect(c, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
    }
    top->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton("Apply and Save", this);
    apply->setObjectName("Button3");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Button1");
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { Run([this] { Form.Button3Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { Run([this] { Form.Close(); }); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm42::Mirror() {
    const std::string* fields[] = {&Form.SshServer, &Form.SshPort, &Form.SshUser, &Form.SshBatchScript,
                                   &Form.SshKeyFile};
    const bool flags[] = {Form.SshV1, Form.SshV2, Form.SftpV2, Form.SftpV3, Form.SftpV4};
    for (size_t k = 0; k < 5; ++k) {
        const QSignalBlocker b1(boxes_[k]), b2(checks_[k]);
        const QString t = QString::fromStdString(*fields[k]);
        if (boxes_[k]->text() != t) boxes_[k]->setText(t);
        checks_[k]->setChecked(flags[k]);
    }
}

void OpenSshWindow(WindowHost& host) {
    auto* w = new TForm42(host);
    host.Guarded([&] { w->Form.Open(); });
    w->Mirror();
    w->show();
}

void RegisterInformationWindows(WindowRegistry& r) {
    r.AddItem("AboutVexil", [](WindowHost& h) { Show<TAboutBox>(h); });
    r.AddItem("WineskinApp1", [](WindowHost& h) {
        Show<WineNote>(h, "Form148", QString("Vexil on Mac with Wine Crossover"), "WineskinApp1",
                       std::initializer_list<const char*>{
                           "Vexil 24.1.1.64 working on my macOS Monterey (12.4) with Wine Crossover (21.0.0) "});
    });
    r.AddItem("WithWINEonUbuntu1", [](WindowHost& h) {
        Show<WineNote>(h, "Form149", QString("Vexil on Ubuntu Linux with Wine"), "WithWINEonUbuntu1",
                       std::initializer_list<const char*>{
                           "Vexil 24.1.1.64 working on my Ubuntu Linux (20.04 LTS) with Wine-5  ",
                           "Please be sure to install Wine and set Vexil to Linux-WINE mode. "});
    });
    r.AddItem("ShowPeriodicTable1", [](WindowHost& h) {
        Show<PeriodicTableWindow>(h, "Form55", QString("Periodic Table of the Elements"), "ShowPeriodicTable1", false);
    });
    r.AddItem("ShowPeriodicTable2", [](WindowHost& h) {
        Show<PeriodicTableWindow>(h, "Form134", QString("Periodic Table of the Elements ( in Kanji )"),
                                  "ShowPeriodicTable2", true);
    });
    r.AddForm("Form42", OpenSshWindow);
    r.AddStartupForm("OKBottomDlg1", [](WindowHost& h) -> QWidget* { return new TOKBottomDlg1(h.HostWidget()); });
}

}  // namespace vx
