#pragma once

#include <QString>
#include <optional>

#include "platform/ui/file_dialog_request.h"

class QWidget;

namespace platform {

// Shows the toolkit's own file dialog (the same on every desktop) modally
// over parent, with Japanese texts, and returns the host path chosen, or
// nothing when the user cancelled.
std::optional<QString> ShowFileDialog(const FileDialogRequest& request, QWidget* parent);

}  // namespace platform
