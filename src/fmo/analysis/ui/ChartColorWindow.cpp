// "Column Chart Color" (TForm117): three 0-255 bars over the colour being
// edited, its preview, "Temporarily Apply" / "Apply and Save" and "Cancel".
// Created hidden at start; shown and hidden as the colour state says.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "fmo/analysis/ChartColors.h"
#include "fmo/analysis/ui/ChartPainter.h"
#include "fmo/analysis/ui/PiedaChartWindow.h"
#include "session/Session.h"

namespace vx {

namespace {


class TForm117 : public QWidget, public MirroredWindow {
public:
    explicit TForm117(WindowHost& host)
        : QWidget(host.HostWidget(), Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
          host_(host) {
        setObjectName("Form117");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        auto* top = new QVBoxLayout(this);
        label1_ = new QLabel(this);
        label1_->setObjectName("Label1");
        QFont bold = label1_->font();
        bold.setBold(true);
        label1_->setFont(bold);
        top->addWidget(label1_);
        preview_ = new QLabel(this);
        preview_->setObjectName("Panel1");
        preview_->setFixedSize(156, 41);
        preview_->setAutoFillBackground(true);
        top->addWidget(preview_);
        auto* grid = new QGridLayout;
        const char* names[3] = {"R", "G", "B"};
        const QColor inks[3] = {Qt::red, Qt::darkGreen, Qt::blue};
        for (int k = 0; k < 3; ++k) {
            auto* name = new QLabel(names[k], this);
            name->setFont(bold);
            QPalette p = name->palette();
            p.setColor(QPalette::WindowText, inks[k]);
            name->setPalette(p);
            bars_[size_t(k)] = new QScrollBar(Qt::Horizontal, this);
            bars_[size_t(k)]->setObjectName(QString("ScrollBar%1").arg(k + 1));
            bars_[size_t(k)]->setRange(0, 255);
            values_[size_t(k)] = new QLabel(this);
            values_[size_t(k)]->setObjectName(QString("Label%1").arg(k + 5));
            grid->addWidget(name, k, 0);
            grid->addWidget(bars_[size_t(k)], k, 1);
            grid->addWidget(values_[size_t(k)], k, 2);
            connect(bars_[size_t(k)], &QScrollBar::valueChanged, this, [this, k](int v) {
                ColorScrollBarChange(host_.session().Fmo.Colors, k, v);
                Mirror();
            });
        }
        top->addLayout(grid);
        apply_ = new QPushButton("Temporarily Apply", this);
        apply_->setObjectName("Button1");
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setObjectName("Button2");
        save_ = new QCheckBox("Save to FMOColumnChart.ini", this);
        save_->setObjectName("CheckBox1");
        save_->setStyleSheet("background: yellow;");
        top->addWidget(apply_);
        top->addWidget(cancel);
        top->addWidget(save_);
        connect(save_, &QCheckBox::clicked, this, [this](bool on) {
            ColorCheckBox1Click(host_.session().Fmo.Colors, on);
            Mirror();
        });
        connect(apply_, &QPushButton::clicked, this, [this] {
            Session& s = host_.session();
            host_.Guarded([&] {
                if (!ColorButton1Click(s.Fmo.Colors, s.Ini("FMOColumnChart.ini")))
                    s.log.Add("FMOColumnChart.ini could not be written.");
            });
            host_.MirrorWindows();
        });
        connect(cancel, &QPushButton::clicked, this, [this] {
            ColorButton2Click(host_.session().Fmo.Colors);
            host_.MirrorWindows();
        });
        move(115, 478);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    }

    void Mirror() override {
        const ChartColorState& c = host_.session().Fmo.Colors;
        setWindowTitle(QString::fromStdString(c.Caption));
        label1_->setText(QString::fromStdString(c.Label1));
        QPalette p = preview_->palette();
        p.setColor(QPalette::Window, Bgr(c.Panel1));
        preview_->setPalette(p);
        for (size_t k = 0; k < 3; ++k) {
            const QSignalBlocker block(bars_[k]);
            bars_[k]->setValue(c.ScrollBar[k]);
            values_[k]->setText(QString::fromStdString(c.Label567[k]));
        }
        {
            const QSignalBlocker block(save_);
            save_->setChecked(c.CheckBox1);
        }
        apply_->setText(QString::fromStdString(c.Button1Caption));
        if (c.Visible && !isVisible()) {
            show();
            raise();
        } else if (!c.Visible && isVisible()) {
            hide();
        }
    }

protected:
    // The close box only hides the dialog.
    void closeEvent(QCloseEvent* e) override {
        host_.session().Fmo.Colors.Visible = false;
        QWidget::closeEvent(e);
    }

private:
    WindowHost& host_;
    QLabel* label1_;
    QLabel* preview_;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLabel*, 3> values_{};
    QPushButton* apply_;
    QCheckBox* save_;
};

}  // namespace

QWidget* CreateTForm117(WindowHost& host) { return new TForm117(host); }

}  // namespace vx
