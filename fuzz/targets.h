#pragma once
// The fuzz targets' bodies: plain functions, so that libFuzzer drives them in the fuzz
// build and the test suite replays their corpora and past findings in the ordinary one.
// A body returns an empty text when the input kept every property it checks, else what
// went wrong; crashes and sanitizer reports speak for themselves.

#include <string>
#include <string_view>
#include <vector>

namespace orvchem::fuzz {

using TFuzzBody = std::string (*)(std::string_view Data);

struct TFuzzTarget {
  const char* Name;  // also the folder of its corpus and findings
  TFuzzBody Body;
};

const std::vector<TFuzzTarget>& FuzzTargets();
// The target of that name; none when there is no such target.
const TFuzzTarget* FindFuzzTarget(std::string_view Name);

// Structure files (structure_targets.cpp).
std::string FuzzMolfile(std::string_view Data);
std::string FuzzSDFile(std::string_view Data);
std::string FuzzContab(std::string_view Data);
std::string FuzzCtabg(std::string_view Data);
std::string FuzzMolConnX(std::string_view Data);
std::string FuzzRecordReader(std::string_view Data);
// Texts (text_targets.cpp).
std::string FuzzFormulaText(std::string_view Data);
std::string FuzzCASText(std::string_view Data);
std::string FuzzNameDecompression(std::string_view Data);
std::string FuzzTextFileTokens(std::string_view Data);
// Components and images (control_targets.cpp).
std::string FuzzPropertyText(std::string_view Data);
std::string FuzzPNGLoading(std::string_view Data);

}  // namespace orvchem::fuzz
