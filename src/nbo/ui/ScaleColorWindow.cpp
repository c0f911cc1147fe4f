// "Scale Color": the level's title, a preview of the colour being edited,
// three 0-255 bars, "Temporarily Apply" / "Apply and Save", "Cancel" and
// "Save to NBONEDA.ini".
#include "nbo/ui/ScaleColorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>

#include "nbo/ProbeResultScaling.h"
#include "nbo/ScaleColor.h"
#include "session/Session.h"
#include "session/ui/WindowHost.h"

namespace vx {

namespace {

class TForm147 : public QWidget, public MirroredWindow {
public:
    explicit TForm147(WindowHost& host)
        : QWidget(host.HostWidget(), Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
          host_(host) {
        setObjectName("Form147");
        setWindowTitle("Scale Color");
        auto* top = new QVBoxLayout(this);
        title_ = new QLabel(this);
        title_->setObjectName("Label1");
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        top->addWidget(title_);
        preview_ = new QLabel(this);
        preview_->setObjectName("Panel1");
        preview_->setFixedSize(160, 40);
        preview_->setAutoFillBackground(true);
        top->addWidget(preview_);
        auto* grid = new QGridLayout;
        const std::array<const char*, 3> names = {"R", "G", "B"};
        const std::array<QColor, 3> inks = {Qt::red, Qt::darkGreen, Qt::blue};
        for (int k = 0; k < 3; ++k) {
            auto* name = new QLabel(names[size_t(k)], this);
            name->setFont(bold);
            QPalette pal = name->palette();
            pal.setColor(QPalette::WindowText, inks[size_t(k)]);
            name->setPalette(pal);
            QScrollBar*& bar = bars_[size_t(k)];
            bar = new QScrollBar(Qt::Horizontal, this);
            bar->setObjectName(QString("ScrollBar%1").arg(k + 1));
            bar->setRange(0, 255);
            bar->setMinimumWidth(200);
            values_[size_t(k)] = new QLabel("0", this);
            values_[size_t(k)]->setObjectName(QString("Label%1").arg(k + 5));
            values_[size_t(k)]->setMinimumWidth(30);
            grid->addWidget(name, k, 0);
            grid->addWidget(bar, k, 1);
            grid->addWidget(values_[size_t(k)], k, 2);
            connect(bar, &QScrollBar::valueChanged, this, [this, k](int v) {
                ScaleColorBarChange(host_.session().ProbeResults.Form147, k, v);
                Mirror();
            });
        }
        top->addLayout(grid);
        apply_ = new QPushButton("Temporarily Apply", this);
        apply_->setObjectName("Button1");
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("Button2");
        save_ = new QCheckBox("Save to NBONEDA.ini", this);
        save_->setObjectName("CheckBox1");
        top->addWidget(apply_);
        top->addWidget(cancel);
        top->addWidget(save_);
        connect(save_, &QCheckBox::clicked, this, [this](bool on) {
            ScaleColorCheckBox1Click(host_.session().ProbeResults.Form147, on);
            Mirror();
        });
        connect(apply_, &QPushButton::clicked, this, [this] {
            host_.Guarded([&] { ScaleColorButton1Click(host_.session()); });
            host_.MirrorWindows();
        });
        connect(cancel, &QPushButton::clicked, this, [this] {
            ScaleColorButton2Click(host_.session());
            host_.MirrorWindows();
        });
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    void Mirror() override {
        const ScaleColorForm& f = host_.session().ProbeResults.Form147;
        title_->setText(QString::fromStdString(f.Label1));
        QPalette pal = preview_->palette();
        pal.setColor(QPalette::Window, QColor(ProbeRed(f.Panel1), ProbeGreen(f.Panel1), ProbeBlue(f.Panel1)));
        preview_->setPalette(pal);
        for (size_t k = 0; k < 3; ++k) {
            const QSignalBlocker block(bars_[k]);
            bars_[k]->setValue(f.ScrollBar[k]);
            values_[k]->setText(QString::fromStdString(f.Label567[k]));
        }
        {
            const QSignalBlocker block(save_);
            save_->setChecked(f.CheckBox1);
        }
        apply_->setText(QString::fromStdString(f.Button1Caption));
        if (f.Visible && !isVisible()) {
            show();
            raise();
        } else if (!f.Visible && isVisible()) {
            hide();
        }
    }

protected:
    // The close box only hides the window.
    void closeEvent(QCloseEvent* e) override {
        host_.session().ProbeResults.Form147.Visible = false;
        QWidget::closeEvent(e);
    }

private:
    WindowHost& host_;
    QLabel* title_ = nullptr;
    QLabel* preview_ = nullptr;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLabel*, 3> values_{};
    QPushButton* apply_ = nullptr;
    QCheckBox* save_ = nullptr;
};

}  // namespace

QWidget* CreateTForm147(WindowHost& host) { return new TForm147(host); }

}  // namespace vx
