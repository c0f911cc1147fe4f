// "OpenGL Lights" in the window, read back from the main view's context: the
// start rounds the lights onto the bars (shininess 128 after a start without
// a model), a bar sends its value at once (moved by code, keys, an assistive
// tool, or a value typed into its box), and "Cancel" (or Escape) restores.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "app/ui/ApplicationForms.h"
#include "render/gl/GlHeaders.h"
#include "render/ui/LightsWindow.h"

using namespace vx;

class LightsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Session> s_;
    std::unique_ptr<TMainForm> w_;

    // Starts as the program does: the window, the start-up forms, then show.
    bool Start(float l0sr) {
        s_ = std::make_unique<Session>(dir_.path().toStdString());
        w_ = std::make_unique<TMainForm>(*s_, nullptr, false);
        s_->Set.L0SR = s_->Set.Light0Specular[0] = l0sr;
        CreateApplicationForms(*w_);
        w_->resize(500, 400);
        w_->show();
        return QTest::qWaitForWindowExposed(w_.get());
    }
    // Starts with light 0's specular red at 0.4, then opens the window by its
    // menu item and makes it the active one; null when that fails.
    TForm152* StartAndOpenActive() {
        if (!Start(0.4f) || !QTest::qWaitFor([this] { return w_->View()->FramesDrawn() >= 1; })) return nullptr;
        w_->ChooseMenuItem("OpenGL1");
        auto* f = w_->findChild<TForm152*>("Form152");
        if (!f || !QTest::qWaitForWindowExposed(f)) return nullptr;
        f->activateWindow();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }
    // Component `k` of a light's parameter in the main view's context.
    GLfloat Light(GLenum light, GLenum what, int k = 0) {
        GLfloat v[4] = {};
        w_->View()->makeCurrent();
        glGetLightfv(light, what, v);
        w_->View()->doneCurrent();
        return v[k];
    }
    GLfloat Shininess() {
        GLfloat v = 0;
        w_->View()->makeCurrent();
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &v);
        w_->View()->doneCurrent();
        return v;
    }

private slots:
    void cleanup() {
        w_.reset();
        s_.reset();
    }

    void startRoundsTheLightsOntoTheBars() {
        QVERIFY(Start(0.45f));
        QTRY_VERIFY(w_->View()->FramesDrawn() >= 1);
        QCOMPARE(Shininess(), 128.0f);
        QCOMPARE(s_->Set.L0SR, 0.4f);
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.4f);
        QVERIFY(!w_->findChild<TForm152*>());
    }

    // The window, every bar and box shown, fits a laptop screen with its
    // frame.
    void fitsALaptopScreen() {
        QVERIFY(Start(0.4f));
        w_->ChooseMenuItem("OpenGL1");
        auto* f = w_->findChild<TForm152*>("Form152");
        QVERIFY(f && QTest::qWaitForWindowExposed(f));
        QCOMPARE(vxtest::NotShownWhole(f, true), QString());
    }

    void barsSendAtOnceAndCancelRestores_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;  // pressed in a bar: the window's Cancel
    }
    void barsSendAtOnceAndCancelRestores() {
        QFETCH(bool, escape);
        QVERIFY(Start(0.4f));
        QTRY_VERIFY(w_->View()->FramesDrawn() >= 1);
        s_->Set.L0SR = s_->Set.Light0Specular[0] = 0.45f;
        w_->ChooseMenuItem("OpenGL1");
        auto* f = w_->findChild<TForm152*>("Form152");
        QVERIFY(f && f->isVisible());
        QVERIFY(!w_->Action("OpenGL1")->isEnabled());
        QCOMPARE(f->Bar(10)->value(), 4);
        QCOMPARE(f->Edit(10)->text(), QString("0.4"));
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.4f);
        f->Bar(21)->setValue(1);  // light 2 positional: its attenuation is live
        f->Bar(36)->setValue(150);
        QCOMPARE(Light(GL_LIGHT2, GL_CONSTANT_ATTENUATION), 1.5f);
        f->Bar(9)->setValue(40);
        QCOMPARE(Shininess(), 40.0f);
        if (escape) QTest::keyClick(f->Bar(9), Qt::Key_Escape);
        else f->findChild<QPushButton*>("Button1")->click();  // "Cancel"
        QCOMPARE(s_->Set.L0SR, 0.45f);
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.45f);
        QCOMPARE(Light(GL_LIGHT2, GL_CONSTANT_ATTENUATION), 1.0f);
        QCOMPARE(Shininess(), 128.0f);
        QVERIFY(w_->Action("OpenGL1")->isEnabled());
        QTRY_VERIFY(!w_->findChild<TForm152*>("Form152"));
    }

    // A directional light's "Constant Attenuation" bar is grey with its box,
    // saying the same reason, as the window opens and after its W went back
    // to 0; clicks on its arrow, keys and an assistive tool's value change
    // nothing. Positional, the bar sets the light.
    void greyAttenuationHoldsForEveryClient() {
        TForm152* f = StartAndOpenActive();
        QVERIFY(f);
        QScrollBar* bar = f->Bar(34);  // light 0
        QAccessibleValueInterface* value = QAccessible::queryAccessibleInterface(bar)->valueInterface();
        QVERIFY(value);
        const auto holds = [&] {
            QVERIFY(!bar->isEnabled() && !f->Edit(34)->isEnabled());
            QVERIFY(!bar->toolTip().isEmpty());
            QCOMPARE(bar->toolTip(), f->Edit(34)->toolTip());
            QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description), bar->toolTip());
            for (int k = 0; k < 3; ++k)
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 4, bar->height() / 2));
            QTest::keyClick(bar, Qt::Key_Right);
            value->setCurrentValue(103);
            QCOMPARE(bar->value(), 100);
            QCOMPARE(f->Edit(34)->text(), QString("1"));
            QCOMPARE(s_->Set.L0CA, 1.0f);
            QCOMPARE(Light(GL_LIGHT0, GL_CONSTANT_ATTENUATION), 1.0f);
        };
        holds();
        if (QTest::currentTestFailed()) return;
        f->Bar(4)->setValue(1);
        QVERIFY(bar->isEnabled() && f->Edit(34)->isEnabled());
        value->setCurrentValue(103);
        QCOMPARE(Light(GL_LIGHT0, GL_CONSTANT_ATTENUATION), 1.03f);
        QCOMPARE(f->Edit(34)->text(), QString("1.03"));
        value->setCurrentValue(100);
        f->Bar(4)->setValue(0);
        holds();
    }

    // The bars move by keys and their boxes take typed values, by the
    // keyboard and through the accessibility interface; each reaches the main
    // view's lights. A value outside a bar's range is refused naming it.
    void keysAndTypedValuesReachTheLights() {
        TForm152* f = StartAndOpenActive();
        QVERIFY(f);
        QCOMPARE(QAccessible::queryAccessibleInterface(f->Bar(10))->text(QAccessible::Name),
                 QString("Light 0 Specular R"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f->Edit(10))->text(QAccessible::Name),
                 QString("Light 0 Specular R"));

        QVERIFY(f->Bar(9)->focusPolicy() & Qt::TabFocus);
        f->Bar(9)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Bar(9), Qt::Key_Home);
        QCOMPARE(Shininess(), 0.0f);
        QTest::keyClick(f->Bar(9), Qt::Key_Right);
        QCOMPARE(Shininess(), 1.0f);
        QTest::keyClick(f->Bar(9), Qt::Key_End);
        QCOMPARE(Shininess(), 128.0f);
        f->Bar(10)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Bar(10), Qt::Key_PageUp);
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.5f);

        QLineEdit* box = f->Edit(10);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, "0.7");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f->Bar(10)->value(), 7);
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.7f);
        box->selectAll();
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QString("0.7"));
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.7f);
        QVERIFY(!s_->scripted().messages.empty());
        QCOMPARE(QString::fromStdString(s_->scripted().messages.back()),
                 QString("\"Light 0 Specular R\" takes a number from -1 to 1 (it reads \"2\")."));

        // An assistive tool sets a bar's value: the field of view follows.
        QAccessibleInterface* fovy = QAccessible::queryAccessibleInterface(f->Bar(39));
        QVERIFY(fovy && fovy->valueInterface());
        fovy->valueInterface()->setCurrentValue(60);
        QCOMPARE(s_->View.FieldOfViewY, 60.0);
        QCOMPARE(f->Edit(39)->text(), QString("60"));

        QAccessible::queryAccessibleInterface(f->Edit(9))->setText(QAccessible::Value, "40");
        QCOMPARE(Shininess(), 40.0f);
        QCOMPARE(f->Bar(9)->value(), 40);
        f->findChild<QPushButton*>("Button1")->click();  // "Cancel"
        QCOMPARE(Shininess(), 128.0f);
        QCOMPARE(Light(GL_LIGHT0, GL_SPECULAR), 0.4f);
        QCOMPARE(s_->View.FieldOfViewY, 45.0);
    }

    // A typed value acts when complete; a refused one changes nothing, while
    // it is typed (the "1" of "15" alone is in range) nor after, by keys or
    // as an assistive tool writes it (refused after its call returns). A
    // value between two steps rounds a half to the even step, as opening does.
    void refusedTypedValueLeavesTheLight() {
        TForm152* f = StartAndOpenActive();
        QVERIFY(f);
        QLineEdit* box = f->Edit(31);
        QCOMPARE(box->accessibleName(), QString("Light 0 Diffuse G"));
        vxtest::TypeInto(box, "0.2");
        QCOMPARE(f->Bar(31)->value(), 2);
        QCOMPARE(Light(GL_LIGHT0, GL_DIFFUSE, 1), 0.2f);

        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, "15");
        QCOMPARE(Light(GL_LIGHT0, GL_DIFFUSE, 1), 0.2f);
        QCOMPARE(f->Bar(31)->value(), 2);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(s_->scripted().messages.back()),
                 QString("\"Light 0 Diffuse G\" takes a number from -1 to 1 (it reads \"15\")."));
        const size_t refusals = s_->scripted().messages.size();
        vxtest::WriteAsAssistiveTool(box, "15");
        QCOMPARE(s_->scripted().messages.size(), refusals);
        QTRY_COMPARE(s_->scripted().messages.size(), refusals + 1);
        QCOMPARE(Light(GL_LIGHT0, GL_DIFFUSE, 1), 0.2f);
        QCOMPARE(s_->Set.L0DG, 0.2f);
        QCOMPARE(f->Bar(31)->value(), 2);
        QCOMPARE(box->text(), QString("0.2"));

        vxtest::WriteAsAssistiveTool(box, "0.35");
        QCOMPARE(f->Bar(31)->value(), 4);
        QCOMPARE(box->text(), QString("0.4"));
        QCOMPARE(Light(GL_LIGHT0, GL_DIFFUSE, 1), 0.4f);
        vxtest::TypeInto(box, "-0.25", Qt::Key_Tab);
        QCOMPARE(f->Bar(31)->value(), -2);
        QCOMPARE(Light(GL_LIGHT0, GL_DIFFUSE, 1), -0.2f);
        QCOMPARE(s_->scripted().messages.size(), refusals + 1);
    }

    void shadingFollowsTheBarsAndCancel() {
        QVERIFY(Start(0.4f));
        w_->CommandLineWakeUp(vxtest::TestData("styles_two_chains.pdb").c_str());
        const Molecule& m = s_->Mol;
        QVERIFY(m.MaxAtmNum > 0);
        const QPoint p = vxtest::ProjectToView(*s_, w_->View(), m.AtomX[0], m.AtomY[0], m.AtomZ[0]);
        const QColor lit = vxtest::GrabViewAtWidgetSize(w_->View()).pixelColor(p);
        w_->ChooseMenuItem("OpenGL1");
        auto* f = w_->findChild<TForm152*>("Form152");
        QVERIFY(f);
        // Light 0's diffuse colour to black: the atom darkens.
        for (int bar : {30, 31, 32}) f->Bar(bar)->setValue(0);
        const QColor dark = vxtest::GrabViewAtWidgetSize(w_->View()).pixelColor(p);
        QVERIFY2(dark.lightness() + 30 < lit.lightness(), qPrintable(dark.name() + " " + lit.name()));
        f->findChild<QPushButton*>("Button1")->click();  // "Cancel"
        const QColor back = vxtest::GrabViewAtWidgetSize(w_->View()).pixelColor(p);
        QVERIFY2(vxtest::NearColor(back, lit, 3), qPrintable(back.name() + " " + lit.name()));
    }
};

QTEST_MAIN(LightsWindow)
#include "LightsWindow.moc"
