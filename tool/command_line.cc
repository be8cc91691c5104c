// Reading a command's arguments.
#include "tool/command_line.h"

#include <algorithm>

// Sorts a command's words into files, options and a request, throwing UsageError at the first that
// does not fit the form. The lookups then read back what parsing stored: here the first value, or
// null when the option was not given.
const std::string* ParsedArguments::value(std::string_view option) const {
  const auto found = options.find(option);
  return found == options.end() || found->second.empty() ? nullptr : &found->second.front();
}

std::vector<std::string> ParsedArguments::values(std::string_view option) const {
  const auto found = options.find(option);
  return found == options.end() ? std::vector<std::string>{} : found->second;
}

namespace {

void check_file_count(const CommandForm& form, std::size_t count) {
  if (count < form.least_files) throw UsageError(std::string(form.name) + " needs a file");
  // A most_files of 0 means no upper limit.
  if (form.most_files != 0 && count > form.most_files) {
    throw UsageError(
        std::string(form.name) + " takes " +
        (form.most_files == 1 ? "one file" : std::to_string(form.most_files) + " files") +
        ", not " + std::to_string(count));
  }
}

}  // namespace

ParsedArguments parse_command_line(const CommandForm& form, const std::vector<std::string>& args) {
  ParsedArguments a;
  a.command = form.name;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" or an empty word counts as a file, as does everything after "--".
    if (options_end || word == "-" || word.empty() || word[0] != '-') {
      a.files.push_back(word);
      continue;
    }
    if (word == "--") {
      options_end = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      a.request = Request::Help;
      continue;
    }
    if (word == "--version" || word == "-V") {
      // Help wins over version in either order.
      if (a.request == Request::Run) a.request = Request::Version;
      continue;
    }
    const auto option = std::find_if(form.options.begin(), form.options.end(),
                                     [&](const OptionForm& o) { return word == o.name; });
    if (option == form.options.end())
      throw UsageError("unknown option " + word + " for " + form.name);
    std::vector<std::string>& values = a.options[word];
    if (!values.empty() && !option->repeatable) throw UsageError("option " + word + " given twice");
    if (!option->takes_value) {
      // The empty string marks the option as given, so value() is not null and a repeat is
      // noticed.
      values.emplace_back();
      continue;
    }
    if (i + 1 >= args.size()) throw UsageError("option " + word + " needs a value");
    // The next word is taken whatever it looks like, so "-o -" and "--node -1" work.
    values.push_back(args[++i]);
  }
  // Help and version need no files, but a wrong option still throws beside them.
  if (a.request == Request::Run) check_file_count(form, a.files.size());
  return a;
}
