#pragma once
// The subcommands of the tool. Each lives in a file of its own and offers one function
// that adds it to the application; main.cpp lists them.

#include <CLI/CLI.hpp>
#include <functional>

namespace orvchem::cli {

// Exit statuses shared by every subcommand.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;       // the command ran but something it checked failed
constexpr int kExitBadArgument = 2;  // the arguments could not be used

// Adds the subcommand to App; the returned callback runs it and gives the exit status.
using CommandSetup = std::function<int()> (*)(CLI::App& App);

std::function<int()> AddCasCommand(CLI::App& App);
std::function<int()> AddCompressCommand(CLI::App& App);
std::function<int()> AddConvertCommand(CLI::App& App);
std::function<int()> AddDecompressCommand(CLI::App& App);
std::function<int()> AddDrawCommand(CLI::App& App);
std::function<int()> AddEdxCommand(CLI::App& App);
std::function<int()> AddElementCommand(CLI::App& App);
std::function<int()> AddFindFormulaCommand(CLI::App& App);
std::function<int()> AddFormulaCommand(CLI::App& App);
std::function<int()> AddGroupsCommand(CLI::App& App);
std::function<int()> AddInfoCommand(CLI::App& App);
std::function<int()> AddRelaxCommand(CLI::App& App);
std::function<int()> AddSearchCommand(CLI::App& App);
std::function<int()> AddVersionCommand(CLI::App& App);

}  // namespace orvchem::cli
