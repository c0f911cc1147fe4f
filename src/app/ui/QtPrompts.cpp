#include "app/ui/QtPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vx {

namespace {
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

QString QtFilter(std::string_view filter) {
    QStringList out;
    for (const QString& entry : Q(filter).split("||", Qt::SkipEmptyParts)) {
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

void QtPrompts::Message(std::string_view text) {
    QMessageBox::information(parent_, "Vexil", Q(text));
}

Answer QtPrompts::Ask(std::string_view text) {
    return QMessageBox::question(parent_, "Confirm", Q(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
               ? Answer::Yes
               : Answer::No;
}

Answer QtPrompts::Confirm(std::string_view, std::string_view text) {
    return QMessageBox::question(parent_, "Confirmation", Q(text), QMessageBox::Yes | QMessageBox::No) ==
                   QMessageBox::Yes
               ? Answer::Yes
               : Answer::No;
}

std::string QtPrompts::OpenFileName(std::string_view title, std::string_view filter, std::string_view initialDir) {
    return QFileDialog::getOpenFileName(parent_, Q(title), Q(initialDir), QtFilter(filter)).toStdString();
}

std::string QtPrompts::SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                                    std::string_view defaultExt) {
    QFileDialog dlg(parent_, Q(title), Q(initialDir), QtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(Q(defaultExt));
    // Overwriting is asked by the caller with the program's own question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first().toStdString();
}

}  // namespace vx
