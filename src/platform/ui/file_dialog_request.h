#pragma once

#include <QList>
#include <QString>

namespace platform {

// The option flags of the classic common file dialog that this program uses.
enum FileDialogFlags : int {
  kOfnOverwritePrompt = 0x2,   // save-as: ask before replacing a file
  kOfnHideReadOnly = 0x4,      // no "read-only" check box (this dialog never has one)
  kOfnPathMustExist = 0x800,   // the folder of the name typed must exist
  kOfnFileMustExist = 0x1000,  // open: the file must exist
};

// One pair of a filter list: what the user reads and the ";"-separated
// wildcards it stands for ("*.exe" also names program files: regular files
// with an execute permission).
struct FileFilter {
  QString description;
  QString patterns;
};

// What a file dialog is asked to show, in host terms.
struct FileDialogRequest {
  enum class Mode { kOpen, kSaveAs };
  Mode mode = Mode::kOpen;
  QString title;  // empty: the usual title of the mode
  QList<FileFilter> filters;
  int filterIndex = 0;  // 0-based
  QString directory;    // host folder shown first; empty: the working directory
  QString fileName;     // the name proposed, without a folder
  int flags = 0;
};

// Splits "description|pattern|description|pattern" into its pairs; a
// description without its pattern is dropped.
QList<FileFilter> ParseFileFilter(const QString& filter);

}  // namespace platform
