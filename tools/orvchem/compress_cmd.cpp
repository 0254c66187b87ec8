/*
 * Compresses a chemical name into fragment codes, or expands compressed text back into a name.
 * Compressed bytes are written and read in an escaped text form: Escape produces it, and Unescape
 * reverses it and reports where a bad escape starts. The two subcommands share one options type
 * and one setup helper. With --json they print the name, the escaped text and the raw byte values.
 */
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "cdata/namecompress.h"
#include "cli_util.h"
#include "command.h"
#include "diagnostics.h"

namespace orvchem::cli {
namespace {

// Compressed names hold fragment codes 128 to 255. They are shown as "\xNN" (two hex
// digits), as are control characters; a backslash is shown as "\\"; everything else
// stands as it is. The form reads back exactly.
constexpr const char* kEscapeHelp =
    "Compressed text is written and read with escapes: \\xNN (two hex digits) for bytes "
    "128 to 255 (fragment codes) and control bytes, \\\\ for a backslash; other characters "
    "stand as they are.";

std::string Escape(const std::string& Bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string Text;
  // Each byte grows to at most four characters ("\xNN"), so this reserve covers the worst case.
  Text.reserve(Bytes.size() * 4);
  for (const char C : Bytes) {
    const auto Byte = static_cast<unsigned char>(C);
    // The backslash is doubled so that a literal one cannot be read back as the start of an
    // escape.
    if (C == '\\') {
      Text += "\\\\";
    } else if (Byte < 0x20 || Byte >= 0x7F) {
      Text += "\\x";
      Text += kHex[Byte >> 4];
      Text += kHex[Byte & 0xF];
    } else {
      Text += C;
    }
  }
  return Text;
}

// The -1 lets the caller treat a missing digit and a non-hex character the same way.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Reverses Escape. False, with the 1-based position of the offending backslash, for a
// backslash that starts neither "\\" nor "\xNN".
bool Unescape(const std::string& Text, std::string& Bytes, std::size_t& BadAt) {
  Bytes.clear();
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '\\') {
      Bytes += Text[I];
      continue;
    }
    // When the backslash is the last character, I + 1 equals the size, so Rest is empty and the
    // text is reported as bad below.
    const std::string_view Rest = std::string_view(Text).substr(I + 1);
    if (Rest.starts_with('\\')) {
      Bytes += '\\';
      I += 1;
      continue;
    }
    // A failure at any step leaves Low at -1, so one test catches every malformed case; "a\x4"
    // fails because Rest "x4" is too short.
    const int High = Rest.size() >= 3 && Rest[0] == 'x' ? HexDigit(Rest[1]) : -1;
    const int Low = High >= 0 ? HexDigit(Rest[2]) : -1;
    if (Low < 0) {
      // The position is 1-based; for "ab\q" the backslash has I = 2, so BadAt is 3.
      BadAt = I + 1;
      return false;
    }
    Bytes += static_cast<char>(High * 16 + Low);
    I += 3;
  }
  return true;
}

// The name, the escaped compressed text and its byte values.
nlohmann::json NameJson(const std::string& Name, const std::string& Compressed) {
  nlohmann::json Codes = nlohmann::json::array();
  // The cast to unsigned char makes fragment codes show as 128 to 255 rather than as negative
  // numbers.
  for (const char C : Compressed) Codes.push_back(static_cast<unsigned char>(C));
  return {{"name", Name}, {"compressed", Escape(Compressed)}, {"codes", Codes}};
}

struct NameOptions {
  std::string Text;
  bool Json = false;
};

int RunCompress(const NameOptions& Options) {
  const std::string Compressed = CompressChemName(Options.Text);
  if (Options.Json) {
    PrintJson(NameJson(Options.Text, Compressed));
  } else {
    std::cout << Escape(Compressed) << '\n';
  }
  return kExitOk;
}

int RunDecompress(const NameOptions& Options) {
  std::string Compressed;
  std::size_t BadAt = 0;
  if (!Unescape(Options.Text, Compressed, BadAt)) {
    // A bad escape stops the command as an argument error before any decompression runs.
    return ReportBadArgument("bad escape at character " + std::to_string(BadAt) +
                             " (use \\xNN or \\\\): " + Options.Text);
  }
  const std::string Name = DeCompressChemName(Compressed);
  if (Options.Json) {
    PrintJson(NameJson(Name, Compressed));
  } else {
    std::cout << Name << '\n';
  }
  return kExitOk;
}

CLI::App* AddNameCommand(CLI::App& App, const char* Name, const char* Description,
                         const char* ArgHelp, NameOptions& Options) {
  CLI::App* Cmd = App.add_subcommand(Name, Description);
  Cmd->footer(kEscapeHelp);
  Cmd->add_option("text", Options.Text, ArgHelp)->required();
  Cmd->add_flag("--json", Options.Json, "write name, escaped compressed text and codes as JSON");
  return Cmd;
}

}  // namespace

std::function<int()> AddCompressCommand(CLI::App& App) {
  // AddNameCommand binds CLI11 to *Options by reference, so the shared pointer held by the
  // callback keeps that storage alive until the command runs.
  auto Options = std::make_shared<NameOptions>();
  AddNameCommand(App, "compress", "Compress a chemical name into fragment codes",
                 "the name (quote a name with blanks)", *Options);
  return [Options] { return RunCompress(*Options); };
}

std::function<int()> AddDecompressCommand(CLI::App& App) {
  auto Options = std::make_shared<NameOptions>();
  AddNameCommand(App, "decompress", "Expand a compressed chemical name",
                 "the compressed text in escaped form", *Options);
  return [Options] { return RunDecompress(*Options); };
}

}  // namespace orvchem::cli
