#pragma once
// Line-oriented reading and writing of streams and text files.

#include <string>

#include "framework/stream.h"

namespace orvchem {

// Returns the next line of Stream without its end and leaves the stream behind that
// end. AtEnd is set to whether the end of the stream has been reached, so the read that
// fetches the last line already reports it. Mode 0 ends lines at LF, CR LF or a lone
// CR; any other Mode ends them at LF only and keeps a CR in the text. A missing stream
// gives an empty text and AtEnd true.
std::string ReadLnStream(TStream* Stream, bool& AtEnd, int Mode);

// Writes Line and a line end (LF) to Stream.
void WriteLnStream(TStream* Stream, const std::string& Line);

// Appends Line as a new last line of the text file FileName, creating the file when it
// does not exist. When the file's last line lacks its end, the end is supplied first so
// that Line stands on a line of its own. Failures raise EInOutError.
void AppendToTextFile(const std::string& FileName, const std::string& Line);

}  // namespace orvchem
