#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

// Reads the heads of text files as ReadTextFileHead does, and gives the last
// head read again, without opening the file, when the same file is asked for
// within the same turn of the event loop and has not changed since (its
// identity, size and change times are the same): the start and a user's
// choice show the first file twice in a row. A file changed within the last
// few milliseconds is read each time, since a change within the same tick of
// the file system's clock would not show in its times.
//
// Without a running application object nothing is kept. User-interface
// thread only.
class TextHeadReader {
 public:
  TextHeadReader();
  ~TextHeadReader();
  TextHeadReader(const TextHeadReader&) = delete;
  TextHeadReader& operator=(const TextHeadReader&) = delete;

  // Throws like ReadTextFileHead.
  QByteArray Read(const QString& hostPath);

 private:
  struct State;
  std::shared_ptr<State> state_;  // shared with the posted drop
};

}  // namespace platform
