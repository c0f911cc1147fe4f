#pragma once
#include <QWidget>
#include <functional>

#include "common/Prompts.h"

namespace vx {

// The prompt service answered with Qt dialogs, centred on the screen that
// holds the main window.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* p) { parent_ = p; }
    void Message(std::string_view text) override;
    Answer Ask(std::string_view text) override;
    Answer Confirm(std::string_view which, std::string_view text) override;
    std::string OpenFileName(std::string_view title, std::string_view filter, std::string_view initialDir) override;
    std::string SaveFileName(std::string_view title, std::string_view filter, std::string_view initialDir,
                             std::string_view defaultExt) override;
    std::string SelectFolder(std::string_view caption, std::string_view root) override;
    // Runs once a file to open was chosen, before the caller reads it.
    std::function<void()> FileChosen;

private:
    QWidget* parent_;
};

// Converts a "Caption|*.a;*.b||Caption2|*.c" filter to Qt's form.
QString QtFilter(std::string_view filter);

}  // namespace vx
