#pragma once
// The controls of a colour dialog that edits one colour: a bold title, a
// preview swatch, red, green and blue bars (0 .. 255) with their values,
// "Temporarily Apply", "Cancel" and a "Save to ..." box; mirrored from a
// form that keeps them under the same names.
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <array>
#include <functional>

namespace vx {

struct ColorBarsEditor {
    QLabel* title = nullptr;                // "Label1"
    QLabel* preview = nullptr;              // "Panel1"
    std::array<QScrollBar*, 3> bars{};     // "ScrollBar1" .. "ScrollBar3"
    std::array<QLabel*, 3> values{};       // "Label5" .. "Label7"
    QPushButton* apply = nullptr;           // "Button1"
    QPushButton* cancel = nullptr;          // "Button2"
    QCheckBox* save = nullptr;              // "CheckBox1"

    // Adds the controls to `top` in `window`; a move of bar k runs moved(k, position).
    void Build(QWidget* window, QBoxLayout* top, QSize previewSize, const QString& saveCaption,
               const std::function<void(int, int)>& moved) {
        title = new QLabel(window);
        title->setObjectName("Label1");
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        top->addWidget(title);
        preview = new QLabel(window);
        preview->setObjectName("Panel1");
        preview->setFixedSize(previewSize);
        preview->setAutoFillBackground(true);
        top->addWidget(preview);
        auto* grid = new QGridLayout;
        const std::array<const char*, 3> names = {"R", "G", "B"};
        const std::array<const char*, 3> fullNames = {"Red", "Green", "Blue"};
        const std::array<QColor, 3> inks = {Qt::red, Qt::darkGreen, Qt::blue};
        for (int k = 0; k < 3; ++k) {
            auto* name = new QLabel(names[size_t(k)], window);
            name->setFont(bold);
            QPalette pal = name->palette();
            pal.setColor(QPalette::WindowText, inks[size_t(k)]);
            name->setPalette(pal);
            QScrollBar* bar = bars[size_t(k)] = NewValueBar(Qt::Horizontal, window, QString("ScrollBar%1").arg(k + 1));
            bar->setAccessibleName(fullNames[size_t(k)]);
            bar->setRange(0, 255);
            QLabel* value = values[size_t(k)] = new QLabel(window);
            value->setObjectName(QString("Label%1").arg(k + 5));
            grid->addWidget(name, k, 0);
            grid->addWidget(bar, k, 1);
            grid->addWidget(value, k, 2);
            QObject::connect(bar, &QScrollBar::valueChanged, window, [moved, k](int v) { moved(k, v); });
        }
        top->addLayout(grid);
        apply = new QPushButton("Temporarily Apply", window);
        apply->setObjectName("Button1");
        cancel = new QPushButton("Cancel", window);
        cancel->setObjectName("Button2");
        save = new QCheckBox(saveCaption, window);
        save->setObjectName("CheckBox1");
        top->addWidget(apply);
        top->addWidget(cancel);
        top->addWidget(save);
    }

    // The form's title, bars, values, box and button caption, the preview in
    // `swatch`; `window` shown (and raised) or hidden as the form says.
    template <class Form>
    void Mirror(const Form& f, const QColor& swatch, QWidget* window) {
        title->setText(QString::fromStdString(f.Label1));
        QPalette pal = preview->palette();
        pal.setColor(QPalette::Window, swatch);
        preview->setPalette(pal);
        for (size_t k = 0; k < 3; ++k) {
            const QSignalBlocker block(bars[k]);
            bars[k]->setValue(f.ScrollBar[k]);
            values[k]->setText(QString::fromStdString(f.Label567[k]));
        }
        {
            const QSignalBlocker block(save);
            save->setChecked(f.CheckBox1);
        }
        apply->setText(QString::fromStdString(f.Button1Caption));
        if (f.Visible && !window->isVisible()) {
            window->show();
            window->raise();
        } else if (!f.Visible && window->isVisible()) {
            window->hide();
        }
    }
};

}  // namespace vx
