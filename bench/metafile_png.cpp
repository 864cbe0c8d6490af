// For bench_metafile's whole-process comparison: a program that starts, reads
// a metafile with the program's own reader, renders it at its size and writes
// it as PNG, as `wmf2gd -t png` does. Usage: metafile_to_png IN.wmf OUT.png;
// exit code 0 when the PNG is written.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <optional>

#include "platform/metafile/metafile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QGuiApplication app(argc, argv);  // fonts for the text records
  QFile in(QFile::decodeName(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) return 1;
  const std::optional<platform::Metafile> picture = platform::Metafile::Load(in.readAll());
  if (!picture) return 1;
  return picture->ToImage().save(QFile::decodeName(argv[2]), "PNG") ? 0 : 1;
}
