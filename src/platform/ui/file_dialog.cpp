/*
 * Turns a request into the toolkit's modal file dialog and hands back one path or nothing. The
 * options, labels and filter list are set first; then a proxy between the dialog's file model and
 * its views decides row by row what shows. The dialog lives only for the call, and so does the
 * proxy.
 */
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <algorithm>

#include "platform/core/file_pattern.h"
#include "platform/ui/program_palette.h"

namespace platform {
namespace {

// Filters the dialog's folder by the classic wildcard rules ("*.*" is every
// name, letters compare without case), where "*.exe" also takes program
// files. Folders always show, so the user can walk into them.
class PatternProxy : public QSortFilterProxyModel {
 public:
  void SetPatterns(const QString& patterns) {
    pattern_ = FilePattern(patterns);
    // The piece must be exactly "*.exe" in any case: "*.txt;*.EXE" turns this on, "*.exec" does
    // not.
    programs_ = patterns.split(u';').contains(QStringLiteral("*.exe"), Qt::CaseInsensitive);
    // Rows already judged under the old patterns are judged again.
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // With no file model as the source there is nothing to judge by, so every row passes.
    if (!files) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    if (info.isDir()) return true;
    if (pattern_.Matches(info.fileName())) return true;
    // Reached only when the name fails the pattern: under "*.exe" a regular file "run" with
    // execute permission still shows.
    return programs_ && info.isFile() && info.isExecutable();
  }

 private:
  FilePattern pattern_{QString()};
  bool programs_ = false;
};

}  // namespace

std::optional<QString> ShowFileDialog(const FileDialogRequest& request, QWidget* parent) {
  const bool save = request.mode == FileDialogRequest::Mode::kSaveAs;
  QFileDialog dialog(parent);
  dialog.setPalette(ProgramPalette());
  // Set before the rest: a proxy model works only in the toolkit's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && (request.flags & kOfnFileMustExist) ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
  if (save && !(request.flags & kOfnOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setWindowTitle(!request.title.isEmpty() ? request.title
                        : save                   ? QStringLiteral("名前を付けて保存")
                                                 : QStringLiteral("ファイルを開く"));
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("ファイルの場所:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
  dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存") : QStringLiteral("開く"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral("ｷｬﾝｾﾙ"));

  // Every name reaches the proxy; it applies the pattern of the filter chosen.
  auto* proxy = new PatternProxy;
  // The dialog becomes the proxy's parent and gives it its file model as source, which the cast in
  // filterAcceptsRow needs.
  dialog.setProxyModel(proxy);
  QStringList names;
  // "(*)" makes the dialog's own name filter pass everything, leaving the choice to the proxy.
  for (const FileFilter& f : request.filters) names.append(f.description + QStringLiteral(" (*)"));
  if (!names.isEmpty()) {
    dialog.setNameFilters(names);
    // With three filters, 5 becomes 2 and -1 becomes 0. An empty list would give an upper bound of
    // -1, hence the check above.
    const auto index = std::clamp<qsizetype>(request.filterIndex, 0, names.size() - 1);
    dialog.selectNameFilter(names[index]);
    proxy->SetPatterns(request.filters[index].patterns);
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy, [&](const QString& name) {
      const auto i = names.indexOf(name);
      if (i >= 0) proxy->SetPatterns(request.filters[i].patterns);
    });
  }
  // A folder that is missing, or is a file, is passed over and the dialog keeps its own starting
  // folder.
  if (!request.directory.isEmpty() && QFileInfo(request.directory).isDir())
    dialog.setDirectory(request.directory);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

}  // namespace platform
