#pragma once

namespace platform {

// Why a metafile failed to load.
enum class MetafileError {
  kNone,
  kTooShort,   // smaller than the headers
  kBadHeader,  // not a Windows metafile header
  kBadRecord,  // a record length below the minimum: the stream is corrupt
  kNoSize,     // the picture has an empty or unusable frame
};

}  // namespace platform
