// Any bytes either decode to a picture or fail as an invalid picture.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/error.h"
#include "platform/picture/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_picture_decode";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);  // image plugins (ICO) need an application
  try {
    const platform::Picture picture = platform::DecodePicture(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (picture.isNull()) std::abort();
  } catch (const platform::Error& e) {
    if (e.number() != platform::kErrInvalidPicture) std::abort();
  }
  return 0;
}
