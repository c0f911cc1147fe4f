/*
 * Builds a Qt tool window over an options form that the parent dialog holds, with the form's
 * controls laid out in three titled boxes and one untitled area. User events travel through the
 * dialog's RunOnForm and reach the form only while the dialog still holds it. Mirror carries the
 * form's state back to the widgets. After construction the stored form pointer can go stale, so
 * the methods obtain the form through Form() instead of using the pointer directly.
 */
#include "gamess/ui/McscfOptionsWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include "gamess/GamessOptionsForm.h"
#include "gamess/McscfOptionsForm.h"
#include "gamess/ui/GamessOptionsWindow.h"

namespace vx {

TForm34::TForm34(TForm12& dialog, McscfOptionsForm& form)
    : QWidget(&dialog, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                           Qt::CustomizeWindowHint),
      dialog_(dialog),
      form_(&form),
      binder_([this](const std::function<void(FormEvents&)>& event) {
          // Every event goes through the dialog, which mirrors both windows after it.
          dialog_.RunOnForm([&](GamessOptionsForm&) {
              if (McscfOptionsForm* f = Form()) event(*f);
          });
      }) {
    setObjectName("Form34");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdString(form.Caption));

    // $MCSCF and $DRT on the left; $DET and the rest on the right.
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    QMap<QString, QGridLayout*> grids;
    for (const char* name : {"$MCSCF", "$DRT", "$DET"}) {
        auto* box = new QGroupBox(name, this);
        box->setObjectName(QString("Box_") + QString(name).mid(1));
        grids[name] = new QGridLayout(box);
        (QString(name) == "$DET" ? right : left)->addWidget(box);
    }
    auto* rest = new QWidget(this);
    // Controls with an empty Box land here. A Box name without an entry in grids would hand the
    // binder a null layout.
    grids[""] = new QGridLayout(rest);
    right->addWidget(rest);
    left->addStretch();
    right->addStretch();
    for (const ControlEntry& e : form.Controls()) binder_.Add(e, grids.value(QString::fromStdString(e.Box)));

    move(McscfOptionsForm::DesignLeft, McscfOptionsForm::DesignTop);
    resize(McscfOptionsForm::DesignWidth, McscfOptionsForm::DesignHeight);
}

McscfOptionsForm* TForm34::Form() const {
    GamessOptionsForm* d = dialog_.Form();
    // The stored pointer is compared by address and never dereferenced here, so a freed form, or
    // another form now in its place, gives null.
    return d && d->Form34.get() == form_ ? form_ : nullptr;
}

void TForm34::Mirror() {
    if (Form()) binder_.Mirror(palette().color(QPalette::WindowText));
}

void TForm34::closeEvent(QCloseEvent* e) {
    // Set before RunOnForm, so code that runs during the close can already see it through
    // Closing().
    closing_ = true;
    dialog_.RunOnForm([&](GamessOptionsForm&) {
        // The Closed test keeps FormClose from running again when the form was closed first and
        // the window follows.
        if (McscfOptionsForm* f = Form(); f && !f->Closed) f->FormClose();
    });
    QWidget::closeEvent(e);
}

}  // namespace vx
