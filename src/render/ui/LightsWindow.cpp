/*
 * Lays out the bars of five lights, the material and the view in three columns, and ties each one
 * to the form by its number. The number k is the key throughout: a moved bar calls Form.MoveBar(k,
 * v), its widgets sit in bars_[k - 1], and Mirror reads Form.Bar(k) back into them. Opening a
 * window builds it first, then runs the form's FormCreate under the host's guard and mirrors
 * again. The start-up path runs the same FormCreate on a form without a window.
 */
#include "render/ui/LightsWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/Session.h"

namespace vx {

TForm152::TForm152(WindowHost& host) : ToolWindow(host, "Form152", "OpenGL Lights", QColor(255, 255, 255)), Form(host.session()) {
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    // Three columns, so that the window fits a laptop screen: light 0 with
    // its colours; lights 1 and 2; lights 3 and 4 with the material and
    // view bars and the buttons.
    auto* top = new QHBoxLayout(this);
    QVBoxLayout* columns[3] = {new QVBoxLayout, new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* c : columns) top->addLayout(c, 0);
    // Each row is named by its group, heading and caption ("Light 2 Position
    // W"); its box takes a typed value.
    const auto addRows = [this](QGridLayout* grid, int& row, const QString& group, const char* heading,
                                std::initializer_list<std::pair<int, const char*>> bars, int largeStep) {
        // A heading takes a grid row of its own across three columns; a null heading takes none,
        // so the bars start at the current row.
        if (heading) grid->addWidget(new QLabel(heading, this), row++, 0, 1, 3);
        for (const auto& [k, caption] : bars) {
            // A null heading or empty caption leaves stray spaces in the join, which simplified()
            // removes: "Light 0 Constant Attenuation" with neither stays exactly that.
            const QString name = QStringList{group, heading, caption}.join(' ').simplified();
            // k = k makes a real variable of the structured binding, and the copy outlives the
            // loop.
            BarRow r = AddBarRow(
                grid, row++, caption, k, largeStep, [this, k = k](int v) { Form.MoveBar(k, v); }, name);
            TakeTypedValues(r, name, OpenGLLightsForm::Scale(k));
            bars_[size_t(k - 1)] = r;
        }
    };
    // The first of four consecutive bar numbers for each light's X, Y, Z and W. They don't follow
    // the light order: light 2 has 18 to 21, light 3 has 14 to 17.
    const int positionBars[5] = {1, 5, 18, 14, 22};
    for (int light = 0; light < 5; ++light) {
        const QString group = QString("Light %1").arg(light);
        auto* box = new QGroupBox(group, this);
        auto* grid = new QGridLayout(box);
        int row = 0;
        const int p = positionBars[light];
        addRows(grid, row, group, "Position", {{p, "X"}, {p + 1, "Y"}, {p + 2, "Z"}, {p + 3, "W"}}, 10);
        if (light == 0) {
            addRows(grid, row, group, "Specular", {{10, "R"}, {11, "G"}, {12, "B"}, {13, "A"}}, 1);
            addRows(grid, row, group, "Ambient", {{26, "R"}, {27, "G"}, {28, "B"}, {29, "A"}}, 1);
            addRows(grid, row, group, "Diffuse", {{30, "R"}, {31, "G"}, {32, "B"}, {33, "A"}}, 1);
        }
        const int att = LightAttenuationBar(light);
        // The bar gets an empty caption because a word-wrapping label, kept so that Mirror can
        // grey it, takes that place. addRows has already stepped row on, hence row - 1 below.
        addRows(grid, row, group + " Constant Attenuation", nullptr, {{att, ""}}, 10);
        attenuationLabels_[size_t(light)] = new QLabel("Constant Attenuation", box);
        attenuationLabels_[size_t(light)]->setWordWrap(true);
        grid->addWidget(attenuationLabels_[size_t(light)], row - 1, 0);
        // Light 0 goes to column 0, lights 1 and 2 to column 1, lights 3 and 4 to column 2.
        columns[(light + 1) / 2]->addWidget(box);
    }
    for (QVBoxLayout* c : {columns[0], columns[1]}) c->addStretch(1);
    auto* other = new QGroupBox(this);
    auto* grid = new QGridLayout(other);
    int row = 0;
    addRows(grid, row, "", nullptr, {{9, "Shininess"}}, 1);
    addRows(grid, row, "", nullptr, {{39, "Fovy"}, {40, "EyeZ"}}, 10);
    columns[2]->addWidget(other);
    // The third column gets its stretch here, between the last group and the buttons, which pushes
    // the buttons to the bottom.
    columns[2]->addStretch(1);
    columns[2]->addLayout(MakeApplyCancelRow(
        this, "Button2", "Button1", [this] { Run([this] { Form.Button2Click(); }); },
        [this] { Run([this] { Form.Button1Click(); }); }));
    // Walks the whole array, so each number from 1 to kBars must have passed through addRows by
    // now; an entry left out would have no bar to call.
    for (const BarRow& r : bars_) r.Bar->setMinimumWidth(110);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Mirror();
}

void TForm152::Mirror() {
    // An attenuation's bar and box grey together (MirrorBar); its caption
    // beside them with them.
    for (int k = 1; k <= OpenGLLightsForm::kBars; ++k) MirrorBar(bars_[size_t(k - 1)], Form.Bar(k));
    for (int light = 0; light < 5; ++light)
        attenuationLabels_[size_t(light)]->setEnabled(Form.Bar(LightAttenuationBar(light)).Enabled);
}

void OpenLightsWindow(WindowHost& host) {
    auto* w = new TForm152(host);
    host.Guarded([&] { w->Form.FormCreate(); });
    // The constructor mirrored the form as it stood before FormCreate, so the bars are brought up
    // to date before the window shows.
    w->Mirror();
    w->show();
    host.session().Menu.SetEnabled("OpenGL1", false);
}

QWidget* CreateTForm152(WindowHost& host) {
    // The form is a local that ends with this call, so only what FormCreate does to the session
    // remains. The result is null in every case.
    OpenGLLightsForm form(host.session());
    host.Guarded([&] { form.FormCreate(); });
    return nullptr;
}

}  // namespace vx
