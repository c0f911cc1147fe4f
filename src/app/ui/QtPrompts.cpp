/*
 * Turns the program's prompt calls into modal Qt dialogs and their results into plain answers and
 * UTF-8 strings. Filters pass through QtFilter before a file dialog sees them. Confirm looks for a
 * named dialog and falls back to a plain Yes/No box when there is none. A cancelled file or folder
 * dialog gives an empty string.
 */
#include "app/ui/QtPrompts.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QStringList>

#include "app/ui/ConfirmationDialogs.h"
#include "session/ui/ScreenPlacement.h"

namespace vx {

namespace {
// The length is passed along because a string_view need not end in a null character.
QString QView(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

// "Images|*.png;*.bmp||All|*.*" becomes "Images (*.png *.bmp);;All (*.*)". An entry without a bar
// goes through unchanged, and empty entries are dropped.
QString QtFilter(std::string_view filter) {
    QStringList out;
    for (const QString& entry : QView(filter).split("||", Qt::SkipEmptyParts)) {
        const int bar = entry.indexOf('|');
        if (bar < 0) {
            out << entry;
            continue;
        }
        QString pats = entry.mid(bar + 1);
        pats.replace(';', ' ');
        out << entry.left(bar) + " (" + pats + ")";
    }
    return out.join(";;");
}

namespace {
Answer YesNo(QWidget* mainWindow, const QString& title, const QString& text) {
    CentredMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, mainWindow);
    // Whatever ends the box other than the Yes button counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
}  // namespace

void QtPrompts::Message(std::string_view text) {
    CentredMessageBox box(QMessageBox::Information, "Vexil", QView(text), QMessageBox::Ok, parent_);
    box.exec();
}

Answer QtPrompts::Ask(std::string_view text) { return YesNo(parent_, "Confirm", QView(text)); }

Answer QtPrompts::Confirm(std::string_view which, std::string_view text) {
    // "TOKBottomDlg3|Use|Discard": the dialog, then the captions its two
    // buttons wear for this question only.
    const QStringList parts = QView(which).split('|');
    TOKBottomDlg* d = ConfirmationDialog(parent_, parts.value(0));
    if (!d) return YesNo(parent_, "Confirmation", QView(text));
    // The question's lines go to the dialog's two labels; a caller's text
    // stays until the next caller sets its own.
    QString body = QView(text);
    // Line ends are unified first, or a carriage return would stay at the end of each label line.
    body.replace("\r\n", "\n");
    const QStringList lines = body.split('\n');
    if (!body.isEmpty()) {
        // The first line goes to Label1 and the rest, joined by spaces, to Label2: "A\nB\nC" gives
        // "A" and "B C". Label2 is hidden for a single line.
        d->Label1->setText(lines.value(0));
        d->Label2->setText(lines.mid(1).join(' '));
        d->Label2->setVisible(lines.size() > 1);
    }
    // Both captions must be given; with one alone the buttons keep theirs.
    if (parts.size() >= 3) {
        d->OKBtn->setText(parts[1]);
        d->CancelBtn->setText(parts[2]);
    }
    const bool yes = d->exec() == QDialog::Accepted;
    // The dialog may serve a later question, so the usual captions are put back.
    d->OKBtn->setText("Yes");
    d->CancelBtn->setText("No");
    // Without a parent no widget owns the dialog, so it is deleted here, after its last use.
    if (!parent_) delete d;
    return yes ? Answer::Yes : Answer::No;
}

std::string QtPrompts::OpenFileName(std::string_view title, std::string_view filter, std::string_view initialDir) {
    const std::string name =
        QFileDialog::getOpenFileName(parent_, QView(title), QView(initialDir), QtFilter(filter)).toStdString();
    // The test of FileChosen is needed because calling an empty std::function throws.
    if (!name.empty() && FileChosen) FileChosen();
    return name;
}

std::string QtPrompts::SelectFolder(std::string_view caption, std::string_view root) {
    return QFileDialog::getExistingDirectory(parent_, QView(caption), QView(root)).toStdString();
}

std::string QtPrompts::SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                                    std::string_view defaultExt) {
    QFileDialog dlg(parent_, QView(title), QView(initialDir), QtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the typed name has none.
    dlg.setDefaultSuffix(QView(defaultExt));
    // Overwriting is asked by the caller with the program's own question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first().toStdString();
}

}  // namespace vx
