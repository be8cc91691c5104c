// Where CIRQ finds its data files (CIRQ.CFG and the help files): the current folder first, so
// that a CIRQ.CFG written there by cirqcfg wins, then the executable's own folder (the build's
// run/ folder), then ../share/cirq/ beside it (an installation, wherever it was moved).
#ifndef CIRQ_COMMON_DATA_FOLDERS_H
#define CIRQ_COMMON_DATA_FOLDERS_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The folder of the running executable, ending in "/" ("" when it cannot be found).
std::string executable_folder();

// The folders searched, in order, each absolute and ending in "/", without repeats.
std::vector<std::string> data_folders();

// Tells whether a file of that path is there.
using FileExists = std::function<bool(const std::string& path)>;

// The path to open for a data file: the bare name when it is in the current folder (or nowhere,
// so that the open fails as it always did), else its path in the first other folder holding it.
std::string find_data_file(std::string_view name, const FileExists& exists);

// The same, asking the files the program opens through.
class FileSystem;
std::string find_data_file(std::string_view name, FileSystem& files);

#endif  // CIRQ_COMMON_DATA_FOLDERS_H
