// .param values and brace expressions: parameters defined in any order and in terms of each
// other, evaluated when first used, in nested scopes (a subcircuit instance's parameters above
// the netlist's).
#ifndef CIRQ_TOOL_IMPORT_PARAMETER_SCOPE_H
#define CIRQ_TOOL_IMPORT_PARAMETER_SCOPE_H

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a card stands: the file (empty for the netlist itself) and its line, 1-based.
struct SourcePlace {
  std::string file;
  int line = 0;
};

class ParameterScope {
 public:
  explicit ParameterScope(ParameterScope* parent = nullptr) : parent_(parent) {}

  // A parameter defined by an expression in this scope; a later definition replaces it.
  void define(const std::string& name, const std::string& expression, const SourcePlace& place);
  // A parameter with a value already known (an instance's override, a study's changed value).
  void set_value(const std::string& name, double value);
  bool defines(const std::string& name) const { return entries_.count(name) != 0; }

  struct Definition {
    std::string name;
    std::string expression;  // empty for a value set directly
    SourcePlace place;
    std::optional<double> value;  // once evaluated
  };
  // This scope's own parameters in order of name.
  std::vector<Definition> definitions() const;

  // The parameter's value, found here or in the scopes above. Throws ExpressionError for a name
  // no scope defines, a definition that cannot be read, and a cycle (named).
  double value_of(const std::string& name);

  // Whether an evaluation since the last call read pi, which no scope defined, as π.
  bool take_pi_use();

 private:
  struct Entry {
    std::string expression;
    SourcePlace place;
    std::optional<double> value;
    bool evaluating = false;
  };
  Entry* find(const std::string& name, ParameterScope*& owner);

  ParameterScope* parent_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> evaluating_;  // the chain being evaluated, for a cycle's name
  bool pi_used_ = false;                 // kept in the outermost scope
};

struct ExpressionError {
  std::string text;
};

// The expression that begins at text[from] (a number, a name, operators + - * / ^ **,
// parentheses, unary signs and the functions sqrt exp log log10 sin cos tan atan abs pow min
// max; log is the natural logarithm, as in ngspice), evaluated in scope. Stops before the first
// character that cannot continue it; end is set there. Throws ExpressionError.
double evaluate_expression(std::string_view text, std::size_t from, std::size_t& end,
                           ParameterScope& scope);

// A value field: {expression}, 'expression' or a SPICE number (its units allowed).
// Throws ExpressionError for anything else.
double evaluate_value(std::string_view field, ParameterScope& scope);

// Whether a field is written as an expression ({...} or '...').
bool is_expression_field(std::string_view field);

#endif  // CIRQ_TOOL_IMPORT_PARAMETER_SCOPE_H
