// The window registry: each area's windows under their menu item and form
// names, every item a menu item, the startup windows in creation order.
#include <QtTest>
#include <stdexcept>

#include "app/ui/WindowOpeners.h"
#include "session/MenuState.h"
#include "session/MenuTable.h"
#include "session/ui/WindowHost.h"

using namespace vx;

namespace {
// The tests compare this function's address with what the registry returns, so its empty body is
// enough.
void Nothing(WindowHost&) {}
QWidget* NoWindow(WindowHost&) { return nullptr; }
}  // namespace

class WindowRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void namesAreRegisteredOnce() {
        WindowRegistry r;
        r.AddItem("Background1", Nothing);
        r.AddForm("Form20", Nothing);
        r.AddStartupForm("Form123", NoWindow);
        // Each repeat passes the same name with the same function, so even an identical second
        // registration must throw rather than be ignored.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.AddItem("Background1", Nothing));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.AddForm("Form20", Nothing));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, r.AddStartupForm("Form123", NoWindow));
        QVERIFY(r.FindItem("Background1") == &Nothing);
        QVERIFY(r.FindItem("Form20") == nullptr);  // items and forms are apart
        QVERIFY(r.FindForm("Form20") == &Nothing);
    }

    void everyAreaIsInTheList() {
        // A local menu state filled from the menu table lets the loop check each item on both
        // sides: an opener in the registry and an entry in the menu.
        MenuState m;
        LoadMenuTable(m);
        for (const char* item : {"AtomProperties1", "ArrowProperties1", "LabelProperties1", "Gamess1", "WinGamess1"}) {
            QVERIFY2(Windows().FindItem(item) != nullptr, item);
            QVERIFY2(m.Has(item), item);
        }
        // Form13, Form17, Form19 and Form128 are also startup forms below, while Form20 and Form41
        // are not, so lookup by form name has to cover both kinds.
        for (const char* form : {"Form20", "Form128", "Form13", "Form17", "Form19", "Form41"}) QVERIFY2(Windows().FindForm(form) != nullptr, form);
        // The whole list is compared in order, so a startup form added, dropped or moved fails
        // here until this list is changed to match.
        QStringList startup;
        for (const auto& row : Windows().StartupForms()) startup << QString::fromStdString(row.first);
        QCOMPARE(startup, (QStringList{"Form13", "Form17", "Form19", "OKBottomDlg1", "Form122", "Form123", "Form128", "Form152", "Form117", "Form147"}));
    }
};

QTEST_MAIN(WindowRegistryTest)
#include "WindowRegistry.moc"
